#pragma once
// Access to the registers of a PC parallel port.
//
// A register address is one byte: the port number in the high four bits (1 = base 0x3BC,
// 2 = base 0x378, any other value = base 0x278) and the register number 0..7 in the low three
// bits (0 data, 1 status, 2 control). A request is a list of (address, value) pairs.
//
// A port object either uses the port I/O instructions directly (Handle -1; on Linux through
// /dev/port, which needs the rights to open it) or a port-access backend (on Linux the ppdev
// driver, /dev/parportN; tests use a fake).
#include <cstdint>
#include <memory>
#include <string>

struct TLptPair {
  std::uint8_t Address = 0;
  std::uint8_t Value = 0;
};

inline constexpr std::uint8_t LptDataRegisterNumber = 0;
inline constexpr std::uint8_t LptStatusRegisterNumber = 1;
inline constexpr std::uint8_t LptControlRegisterNumber = 2;

// Names of the Windows port-access driver that the desk's original opening used; kept for
// reference only, nothing on Linux opens them.
inline constexpr const char* LptDriverDevicePath = "\\\\.\\LptAccessAgent";
inline constexpr const char* LptDriverServiceName = "lptwdmio";
inline constexpr const char* LptDriverServiceDescription = "LPT port direct access service";

// Base I/O address of the port named by the high four bits of an address byte.
std::uint16_t LptPortBase(std::uint8_t address);
// The Linux device of that port: 0x20 (0x378) -> /dev/parport0, 0x30 and others (0x278) ->
// /dev/parport1, 0x10 (0x3BC) -> /dev/parport2.
std::string LptPortDevicePath(std::uint8_t address);

// What a port-access driver does with a request: transfer every pair, in order.
class LptBackend {
 public:
  virtual ~LptBackend() = default;
  // Fills each pair's Value from its register. False when any transfer failed.
  virtual bool ReadPairs(TLptPair* pairs, int count) = 0;
  // Writes each pair's Value to its register. False when any transfer failed.
  virtual bool WritePairs(const TLptPair* pairs, int count) = 0;
};

// The ppdev backend: opens /dev/parportN (LptPortDevicePath) for each port it is asked about,
// claims it, and reads and writes the data, status and control registers. Registers 3..7 fail.
std::unique_ptr<LptBackend> CreatePpdevLptBackend();

class TLptDevice {
 public:
  // Direct port access (Handle -1). AccessDenied stays 1 unless /dev/port can be opened.
  TLptDevice();
  // Access through a backend (Handle 0, the backend's handle).
  explicit TLptDevice(std::unique_ptr<LptBackend> backend);
  virtual ~TLptDevice();
  TLptDevice(const TLptDevice&) = delete;
  TLptDevice& operator=(const TLptDevice&) = delete;

  std::int32_t Handle = -1;       // -1 direct port I/O, else the backend
  std::uint8_t AccessDenied = 1;  // 0 while direct port access is allowed
  std::unique_ptr<LptBackend> Backend;
};

bool LptIsUsable(const TLptDevice* device);
bool LptReadPorts(TLptDevice* device, TLptPair* pairs, int count);
bool LptWritePorts(TLptDevice* device, const TLptPair* pairs, int count);
// One register; 0 when it cannot be read.
std::uint8_t LptReadRegister(TLptDevice* device, std::uint8_t port, std::uint8_t reg);
void LptWriteRegister(TLptDevice* device, std::uint8_t port, std::uint8_t reg, std::uint8_t value);

// The port I/O instructions, through /dev/port. PortIn gives 0xFF when the port cannot be read.
std::uint8_t PortIn(std::uint16_t address);
void PortOut(std::uint16_t address, std::uint8_t value);
// True when /dev/port is open for reading and writing.
bool PortIoAvailable();
