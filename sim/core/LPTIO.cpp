/*
 * Runs the driver's desk over one parallel port: a scan puts each row address on the data lines,
 * reads the status lines back and stores the five inputs of that row. Lamps and row address share
 * the output byte PanelOutput, so each change alters only its own bits and rewrites the whole
 * byte. Attaching installs the port object and enables scanning; without a port object, scans and
 * lamp calls do nothing. PanelMutex guards the port object and the output byte throughout.
 */
#include "sim/core/LPTIO.h"

#include <atomic>
#include <cstdio>

#include "sim/core/circuits.h"
#include "sim/core/settings.h"

TLptDevice* PanelDevice = nullptr;
std::uint8_t LptPortNumber = 0x20;
std::uint8_t LptDataRegister = LptDataRegisterNumber;
std::uint8_t PanelOutput = 0;
std::uint8_t PanelKeepDevice = 0;
std::uint8_t PanelInputs[PanelInputCount][PanelRowCount] = {};
std::array<std::uint8_t, 6> PanelLampStates{};
std::int32_t PanelStatusBits[PanelInputCount] = {};
std::int32_t PanelScanEnabled = 0;
std::mutex PanelMutex;

namespace {

void WriteOutput() {
  LptWriteRegister(PanelDevice, LptPortNumber, LptDataRegister, PanelOutput);
}

// Caller holds PanelMutex. The lamp bit is set or cleared, never added twice or taken away
// twice, so the row address bits stay intact whatever states come in.
void SetLampLocked(std::uint8_t lamp, std::uint8_t state) {
  // Also keeps the index inside the six-element state array.
  if (lamp != 4 && lamp != 5) return;
  if (PanelLampStates[lamp] == state) return;
  PanelLampStates[lamp] = state;
  const std::uint8_t bit = lamp == 4 ? PanelLamp4Bit : PanelLamp5Bit;
  if (state == 1)
    PanelOutput = static_cast<std::uint8_t>(PanelOutput | bit);
  else
    PanelOutput = static_cast<std::uint8_t>(PanelOutput & ~bit);
  WriteOutput();
}

std::uint8_t ReadStatus() {
  return LptReadRegister(PanelDevice, LptPortNumber, LptStatusRegisterNumber);
}

bool ScanEnabled() {
  return std::atomic_ref<std::int32_t>(PanelScanEnabled).load(std::memory_order_relaxed) == 1;
}

}  // namespace

void SetPanelLamp(std::uint8_t Lamp, std::uint8_t State) {
  std::lock_guard lock(PanelMutex);
  if (PanelDevice == nullptr) return;
  SetLampLocked(Lamp, State);
}

// The low three status bits must all read 1, otherwise every input is cleared. A failed register
// read yields 0 and so counts as all switches open. For example, 0x7F decodes to no input active,
// and 0x3F to acknowledge alone.
void DecodePanelStatus(std::uint8_t Status) {
  if ((Status & 7) != 7) {
    for (auto& bit : PanelStatusBits) bit = 0;
    return;
  }
  // Each input is 1 while its line is pulled low; busy arrives inverted by the port.
  PanelStatusBits[0] = (Status & 0x40) == 0 ? 1 : 0;  // acknowledge
  PanelStatusBits[1] = (Status & 0x80) != 0 ? 1 : 0;  // busy
  PanelStatusBits[2] = (Status & 0x20) == 0 ? 1 : 0;  // paper end
  PanelStatusBits[3] = (Status & 0x10) == 0 ? 1 : 0;  // select
  PanelStatusBits[4] = (Status & 0x08) == 0 ? 1 : 0;  // error
}

void ScanPanel() {
  std::lock_guard lock(PanelMutex);
  if (PanelDevice == nullptr) return;
  // This first read refreshes PanelStatusBits even when scanning is disabled and the loop below
  // does not run.
  DecodePanelStatus(ReadStatus());

  // The enable flag is read again before each row, so a scan can stop midway; the remaining rows
  // then keep their earlier values.
  for (int row = 0; row < PanelRowCount && ScanEnabled(); ++row) {
    // Row 0 is read at address 1 and row 7 at address 0, so a full scan leaves the address lines
    // at 0.
    const int address = (row + 1) % PanelRowCount;
    // The row address changes one line at a time, with a write after each.
    for (int b = 0; b < 3; ++b) {
      // Going from address 3 to 4, for example, the lines pass through 2 and 0 before reaching 4.
      // The status is read only after the third write.
      const std::uint8_t mask = static_cast<std::uint8_t>(1u << b);
      if (address & mask)
        PanelOutput = static_cast<std::uint8_t>(PanelOutput | mask);
      else
        PanelOutput = static_cast<std::uint8_t>(PanelOutput & ~mask);
      WriteOutput();
    }
    DecodePanelStatus(ReadStatus());
    for (int input = 0; input < PanelInputCount; ++input)
      std::atomic_ref<std::uint8_t>(PanelInputs[input][row])
          .store(static_cast<std::uint8_t>(PanelStatusBits[input]), std::memory_order_relaxed);
  }

  if (LocomotiveType == 523 || LocomotiveType == 524) {
    // SetPanelLamp would lock PanelMutex a second time, which a std::mutex does not allow, so the
    // locked helper is called directly.
    SetLampLocked(4, std::atomic_ref<std::uint8_t>(ElementById(3781).Flow).load(std::memory_order_relaxed));
    SetLampLocked(5, std::atomic_ref<std::uint8_t>(ElementById(3782).Flow).load(std::memory_order_relaxed));
  }
}

void FreePanel() {
  std::lock_guard lock(PanelMutex);
  if (PanelKeepDevice != 0) return;
  delete PanelDevice;
  PanelDevice = nullptr;
}

bool AttachPanelDesk(std::unique_ptr<LptBackend> backend, std::uint8_t portNumber, std::string& error) {
  auto device = std::make_unique<TLptDevice>(std::move(backend));
  TLptPair probe{static_cast<std::uint8_t>(portNumber | LptStatusRegisterNumber), 0};
  // The probe runs on the new device before the lock is taken, so a failed attach leaves the
  // present desk untouched. Port 0x20 is probed at address 0x21, its status register.
  if (!LptReadPorts(device.get(), &probe, 1)) {
    error = "the desk's port " + LptPortDevicePath(portNumber) + " cannot be read";
    return false;
  }
  std::lock_guard lock(PanelMutex);
  // A device marked as kept belongs to someone else and is only replaced, not deleted. The new one
  // is owned by the desk, hence the flag is cleared below.
  if (PanelKeepDevice == 0) delete PanelDevice;
  PanelDevice = device.release();
  PanelKeepDevice = 0;
  LptPortNumber = portNumber;
  // Output byte and lamp states restart together, because a lamp whose recorded state already
  // matched would not be written. The port itself is first written by the next scan or lamp
  // change.
  PanelOutput = 0;
  PanelLampStates.fill(0);
  std::atomic_ref<std::int32_t>(PanelScanEnabled).store(1, std::memory_order_relaxed);
  return true;
}

bool AttachPanelDeskFromSettings() {
  const TSettingsItem item = GetSetting("LptDesk");
  if (item.IntValue == 0) return false;
  if (item.IntValue < 1 || item.IntValue > 3) {
    std::fprintf(stderr, "Driver's desk: LptDesk=%s is not a port number (1, 2 or 3); the desk stays off\n",
                 item.Value.c_str());
    return false;
  }
  std::string error;
  // The setting becomes the high four bits of the address byte: 2 gives 0x20.
  if (!AttachPanelDesk(CreatePpdevLptBackend(), static_cast<std::uint8_t>(item.IntValue << 4), error)) {
    std::fprintf(stderr, "Driver's desk: %s; the desk stays off\n", error.c_str());
    return false;
  }
  return true;
}
