// The parallel-port desk on a fake port: status decoding, lamp writes, the matrix scan, and
// the mapping of port numbers to base addresses and Linux devices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/core/LPTIO.h"
#include "sim/core/LptDevice.h"
#include "sim/core/circuits.h"
#include "sim/core/settings.h"

namespace {

// A port whose status lines show the switch matrix: with row address a on the data lines, the
// status reads 0x7F (all open) minus the lines of the switches closed in row (a - 1) mod 8.
struct FakePort {
  std::uint8_t data = 0;
  std::vector<std::uint8_t> dataWrites;
  int statusReads = 0;
  std::vector<std::uint8_t> otherAddresses;  // anything not aimed at port 0x20
  std::uint8_t closedLines[8] = {};          // status bits pulled low, by row
  bool fail = false;
  bool* destroyed = nullptr;
};

class FakeBackend final : public LptBackend {
 public:
  explicit FakeBackend(FakePort& port) : port_(port) {}
  ~FakeBackend() override {
    if (port_.destroyed) *port_.destroyed = true;
  }
  bool ReadPairs(TLptPair* pairs, int count) override {
    for (int i = 0; i < count; ++i) {
      if ((pairs[i].Address & 0xF0) != 0x20) port_.otherAddresses.push_back(pairs[i].Address);
      if ((pairs[i].Address & 7) == LptStatusRegisterNumber) {
        ++port_.statusReads;
        const int row = ((port_.data & 7) + 7) % 8;
        pairs[i].Value = static_cast<std::uint8_t>(0x7F & ~port_.closedLines[row]);
      } else {
        pairs[i].Value = port_.data;
      }
    }
    return !port_.fail;
  }
  bool WritePairs(const TLptPair* pairs, int count) override {
    for (int i = 0; i < count; ++i) {
      if ((pairs[i].Address & 0xF0) != 0x20) port_.otherAddresses.push_back(pairs[i].Address);
      if ((pairs[i].Address & 7) == LptDataRegisterNumber) {
        port_.data = pairs[i].Value;
        port_.dataWrites.push_back(pairs[i].Value);
      }
    }
    return !port_.fail;
  }

 private:
  FakePort& port_;
};

class Desk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(AttachPanelDesk(std::make_unique<FakeBackend>(port_), 0x20, error)) << error;
    port_.statusReads = 0;
    LocomotiveType = 1462;
  }
  void TearDown() override {
    PanelKeepDevice = 0;
    FreePanel();
    PanelScanEnabled = 0;
    for (auto& input : PanelInputs)
      for (auto& v : input) v = 0;
    ResetCircuitTables();
  }
  FakePort port_;
};

TEST(DeskStatus, DecodesActiveLowLinesOnlyWithTheLowBitsSet) {
  struct Case {
    std::uint8_t status;
    std::array<int, 5> inputs;
  };
  const Case cases[] = {
      {0x87, {1, 1, 1, 1, 1}}, {0x7F, {0, 0, 0, 0, 0}}, {0xEF, {0, 1, 0, 1, 0}},
      {0x05, {0, 0, 0, 0, 0}}, {0xBF, {1, 1, 0, 0, 0}}, {0x7E, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    DecodePanelStatus(c.status);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(PanelStatusBits[i], c.inputs[static_cast<std::size_t>(i)])
          << std::hex << int(c.status) << " input " << i;
  }
}

TEST(DeskPorts, PortNumbersMapToBasesAndDevices) {
  struct Case {
    std::uint8_t number;
    std::uint16_t base;
    const char* device;
  };
  const Case cases[] = {{0x10, 0x3BC, "/dev/parport2"}, {0x20, 0x378, "/dev/parport0"}, {0x30, 0x278, "/dev/parport1"},
                        {0x00, 0x278, "/dev/parport1"}, {0xF1, 0x278, "/dev/parport1"}, {0x21, 0x378, "/dev/parport0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(LptPortBase(c.number), c.base) << int(c.number);
    EXPECT_EQ(LptPortDevicePath(c.number), c.device) << int(c.number);
  }
}

TEST(DeskPorts, WithoutAUsablePortNothingTransfers) {
  TLptPair pair{0x21, 0x55};
  EXPECT_FALSE(LptIsUsable(nullptr));
  EXPECT_FALSE(LptReadPorts(nullptr, &pair, 1));
  TLptDevice noBackend{std::unique_ptr<LptBackend>{}};
  EXPECT_EQ(noBackend.Handle, -1);
  EXPECT_EQ(noBackend.AccessDenied, 1);
  EXPECT_FALSE(LptIsUsable(&noBackend));
  EXPECT_FALSE(LptWritePorts(&noBackend, &pair, 1));
  EXPECT_EQ(pair.Value, 0x55);
}

TEST(DeskPorts, ADeskWhosePortCannotBeReadStaysOff) {
  FakePort port;
  port.fail = true;
  PanelScanEnabled = 0;
  std::string error;
  EXPECT_FALSE(AttachPanelDesk(std::make_unique<FakeBackend>(port), 0x20, error));
  EXPECT_NE(error.find("/dev/parport0"), std::string::npos) << error;
  EXPECT_EQ(PanelScanEnabled, 0);
}

TEST(DeskPorts, SettingsKeyOutsideOneToThreeLeavesTheDeskOff) {
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LptDesk", "9", 9, 9.0}};
  SettingsItemCount = 1;
  PanelScanEnabled = 0;
  EXPECT_FALSE(AttachPanelDeskFromSettings());
  SettingsItems = {TSettingsItem{}};
  SettingsItemCount = 0;
  EXPECT_FALSE(AttachPanelDeskFromSettings());
  EXPECT_EQ(PanelScanEnabled, 0);
}

TEST_F(Desk, LampWritesOncePerChangeAndKeepsTheRowBits) {
  SetPanelLamp(4, 1);
  SetPanelLamp(4, 1);
  ASSERT_EQ(port_.dataWrites.size(), 1u);
  EXPECT_EQ(port_.dataWrites[0], 8);
  SetPanelLamp(5, 1);
  SetPanelLamp(4, 0);
  // A state that is neither 0 nor 1 counts as off; off twice must not take the bit away twice.
  SetPanelLamp(4, 2);
  EXPECT_EQ(port_.dataWrites, (std::vector<std::uint8_t>{8, 24, 16, 16}));
  EXPECT_EQ(PanelOutput, 16);
  EXPECT_TRUE(port_.otherAddresses.empty());
}

TEST_F(Desk, FullScanReadsEveryRow) {
  port_.closedLines[0] = 0x40;         // row 0, input 0 (acknowledge)
  port_.closedLines[5] = 0x20;         // row 5, input 2 (paper end)
  port_.closedLines[7] = 0x08 | 0x10;  // row 7, inputs 3 and 4
  PanelOutput = 16;                    // lamp 5 lit: the scan leaves it alone
  ScanPanel();
  EXPECT_EQ(port_.dataWrites.size(), 24u);
  EXPECT_EQ(port_.statusReads, 9);
  // After the last row the address is back at 0.
  EXPECT_EQ(PanelOutput, 16);
  for (const auto v : port_.dataWrites) EXPECT_EQ(v & 16, 16);
  // Each row's three writes end on its address (r + 1) mod 8.
  for (int r = 0; r < 8; ++r) EXPECT_EQ(port_.dataWrites[static_cast<std::size_t>(r * 3 + 2)] & 7, (r + 1) % 8) << r;
  for (int input = 0; input < 5; ++input)
    for (int row = 0; row < 8; ++row) {
      const bool closed = (input == 0 && row == 0) || (input == 2 && row == 5) || (input >= 3 && row == 7);
      EXPECT_EQ(PanelInputs[input][row], closed ? 1 : 0) << "input " << input << " row " << row;
    }
}

TEST_F(Desk, ScanWithTheDeskSwitchedToTwoOnlyReadsTheStatus) {
  PanelScanEnabled = 2;
  ScanPanel();
  EXPECT_TRUE(port_.dataWrites.empty());
  EXPECT_EQ(port_.statusReads, 1);
}

TEST_F(Desk, ChS4LampsFollowTheirCircuitElements) {
  LocomotiveType = 523;
  RegisterCircuitElement(3781, 3781, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(3782, 3782, 0, 1, 0, 0, 0, 0);
  ElementById(3781).Flow = 1;
  ScanPanel();
  ASSERT_EQ(port_.dataWrites.size(), 25u);
  EXPECT_EQ(port_.dataWrites.back(), 8);
  port_.dataWrites.clear();
  ScanPanel();  // no change: only the row writes
  EXPECT_EQ(port_.dataWrites.size(), 24u);
  ElementById(3781).Flow = 2;
  ElementById(3782).Flow = 1;
  port_.dataWrites.clear();
  ScanPanel();
  ASSERT_EQ(port_.dataWrites.size(), 26u);
  EXPECT_EQ(port_.dataWrites.back(), 16);
}

TEST_F(Desk, ReleaseDestroysThePortUnlessKept) {
  bool destroyed = false;
  port_.destroyed = &destroyed;
  PanelKeepDevice = 1;
  TLptDevice* kept = PanelDevice;
  FreePanel();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(PanelDevice, kept);
  PanelKeepDevice = 0;
  FreePanel();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(PanelDevice, nullptr);
  // Without a port object the desk operations do nothing.
  SetPanelLamp(4, 1);
  ScanPanel();
  FreePanel();
}

}  // namespace
