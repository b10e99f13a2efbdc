/*
 * Turns one-byte register addresses into port transfers, either directly through /dev/port or
 * through a backend. The single-register helpers build a one-pair request, and the list functions
 * check the device and choose the route by its Handle.
 */
#include "sim/core/LptDevice.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// /dev/port stands in for the in/out instructions: the same bytes, but a user without the
// rights gets an error instead of a fault.
int DevPortFd() {
  // Opened once, at first use, and kept for the life of the process; a failed open is remembered
  // too and not tried again.
  static const int fd = ::open("/dev/port", O_RDWR | O_CLOEXEC);
  return fd;
}

}  // namespace

std::uint16_t LptPortBase(std::uint8_t address) {
  switch (address >> 4) {
    case 1:
      return 0x3BC;
    case 2:
      return 0x378;
    default:
      return 0x278;
  }
}

std::string LptPortDevicePath(std::uint8_t address) {
  switch (LptPortBase(address)) {
    case 0x378:
      return "/dev/parport0";
    case 0x278:
      return "/dev/parport1";
    default:
      return "/dev/parport2";
  }
}

bool PortIoAvailable() {
  return DevPortFd() >= 0;
}

std::uint8_t PortIn(std::uint16_t address) {
  std::uint8_t value = 0xFF;
  // The file offset in /dev/port is the I/O address, so one byte is read at exactly that port.
  if (DevPortFd() >= 0 && ::pread(DevPortFd(), &value, 1, address) != 1) value = 0xFF;
  return value;
}

void PortOut(std::uint16_t address, std::uint8_t value) {
  if (DevPortFd() >= 0) (void)::pwrite(DevPortFd(), &value, 1, address);
}

TLptDevice::TLptDevice() : Handle(-1), AccessDenied(PortIoAvailable() ? 0 : 1) {}

// Handle is declared before Backend and so is initialised first, while the pointer can still be
// tested. A null backend leaves Handle -1 and AccessDenied 1, which makes the device unusable.
TLptDevice::TLptDevice(std::unique_ptr<LptBackend> backend) : Handle(backend ? 0 : -1), Backend(std::move(backend)) {}

TLptDevice::~TLptDevice() = default;

bool LptIsUsable(const TLptDevice* device) {
  return device != nullptr && (device->Handle != -1 || device->AccessDenied == 0);
}

bool LptReadPorts(TLptDevice* device, TLptPair* pairs, int count) {
  if (!LptIsUsable(device) || count < 0) return false;
  if (device->Handle == -1) {
    // Address 0x21, for example, becomes 0x378 + 1 = 0x379.
    for (int i = 0; i < count; ++i)
      pairs[i].Value = PortIn(static_cast<std::uint16_t>(LptPortBase(pairs[i].Address) + (pairs[i].Address & 7)));
    return true;
  }
  // The backend is checked again because Handle is a public field and may be set without one.
  return device->Backend != nullptr && device->Backend->ReadPairs(pairs, count);
}

bool LptWritePorts(TLptDevice* device, const TLptPair* pairs, int count) {
  if (!LptIsUsable(device) || count < 0) return false;
  if (device->Handle == -1) {
    for (int i = 0; i < count; ++i)
      PortOut(static_cast<std::uint16_t>(LptPortBase(pairs[i].Address) + (pairs[i].Address & 7)), pairs[i].Value);
    return true;
  }
  return device->Backend != nullptr && device->Backend->WritePairs(pairs, count);
}

std::uint8_t LptReadRegister(TLptDevice* device, std::uint8_t port, std::uint8_t reg) {
  // The value starts at 0 and the read result is not examined, so an unusable device gives 0.
  TLptPair pair{static_cast<std::uint8_t>(port | reg), 0};
  LptReadPorts(device, &pair, 1);
  return pair.Value;
}

void LptWriteRegister(TLptDevice* device, std::uint8_t port, std::uint8_t reg, std::uint8_t value) {
  const TLptPair pair{static_cast<std::uint8_t>(port | reg), value};
  LptWritePorts(device, &pair, 1);
}
