// The multiplayer server on 127.0.0.1 with the simulator's client as one player and a raw
// socket as the other.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "tests/net/loopback.h"
#include "tests/net/net_fixture.h"
#include "tools/mpserver/mpserver.h"

namespace {

using nettest::Bytes;
using nettest::WaitUntil;

// Runs a real server on its own thread and checks what reaches each player: the greeting, the
// frames of aspects plus the other train, the refusals and the closed connections. Hello and
// Status build the raw player's messages, while the simulator's side goes through NetConnect,
// SendNetStatus and the client's global state. The fixture listens first, then starts the server
// thread, then points the client at the port. Reading the greeting {200, 7, 5} is how a test knows
// that the server has taken a player before it goes on.
Bytes Hello(std::uint16_t train, std::uint8_t route, std::uint16_t signals, std::uint16_t type, std::uint8_t freight,
            std::uint8_t wagons) {
  // Two-byte values go low byte first: type 882 is 0x0372 and gives 0x72, 0x03. The total is 13
  // bytes.
  return {1,     static_cast<std::uint8_t>(train & 0xFF),   static_cast<std::uint8_t>(train >> 8),   route,
          0,     static_cast<std::uint8_t>(signals & 0xFF), static_cast<std::uint8_t>(signals >> 8), 1,
          0,     static_cast<std::uint8_t>(type & 0xFF),    static_cast<std::uint8_t>(type >> 8),    freight,
          wagons};
}

Bytes Status(std::uint16_t train, std::uint16_t segment, std::uint16_t tail, float speed) {
  const auto body = EncodeNetStatus(train, segment, tail, speed);
  // EncodeNetStatus gives 12 bytes without a message type, so the type byte 3 is put in front.
  Bytes m{3};
  m.insert(m.end(), body.begin(), body.end());
  return m;
}

class MpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mpserver::Options options;
    options.bindAddress = "127.0.0.1";
    // Port 0 lets the system pick a free port, which server_.Port() reports once Listen has
    // succeeded.
    options.port = 0;
    options.hour = 7;
    options.minute = 5;
    // SetUpClientWorld sets the client's aspects to 0, so reading a 3 there proves that a frame
    // has arrived.
    options.aspect = 3;
    options.frameIntervalMs = 50;
    server_.SetReporter([this](const std::string& line) {
      std::lock_guard lock(reportMutex_);
      reports_.push_back(line);
    });
    std::string error;
    ASSERT_TRUE(server_.Listen(options, error)) << error;
    thread_ = std::thread([this] { server_.Run(stop_); });
    nettest::SetUpClientWorld(server_.Port());
  }
  // The client says goodbye while the server still runs. The thread must be joined before the
  // members go, since it uses server_ and stop_, and destroying a joinable std::thread ends the
  // program.
  void TearDown() override {
    NetDisconnect();
    for (int fd : fds_) nettest::Close(fd);
    stop_.store(true);
    thread_.join();
  }

  // Sends the hello but leaves the reply unread, so each test can check its own. The descriptor
  // stays in fds_ and is closed in TearDown; callers must not close it.
  int Join(const Bytes& hello) {
    const int fd = nettest::Connect(server_.Port());
    EXPECT_GE(fd, 0);
    fds_.push_back(fd);
    nettest::Write(fd, hello);
    return fd;
  }

  mpserver::Server server_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<int> fds_;
  std::mutex reportMutex_;
  std::vector<std::string> reports_;
};

TEST_F(MpServerTest, TwoPlayersReceiveTheAspectsAndEachOthersTrain) {
  const int other = Join(Hello(42, 1, 120, 882, 1, 40));
  EXPECT_EQ(nettest::Read(other, 3, 10000), (Bytes{200, 7, 5}));
  nettest::Write(other, Status(42, 55, 50, 10.0f));

  NetConnect();
  ASSERT_TRUE(NetIsConnected());
  // The greeting's time becomes seconds since midnight: 7 * 3600 + 5 * 60 = 25500.
  EXPECT_EQ(SimClock, 25500.0);
  CurrentSegment = 30;
  TailSegment = 25;
  TrainSpeed = 5.0;
  SendNetStatus();

  // Frames are taken in by the client's receive thread, so the result has to be polled for. Asking
  // for segment 55 as well as train 42 makes sure that the status has been passed on, not just the
  // hello.
  ASSERT_TRUE(WaitUntil([] {
    const TNetPeerStatus p = DecodeNetPeerData(GetNetPeerData());
    return p.PeerTrainNumber == 42 && p.PeerSegment == 55;
  }));
  const TNetPeerStatus peer = DecodeNetPeerData(GetNetPeerData());
  EXPECT_EQ(peer.PeerLocomotiveType, 882);
  EXPECT_EQ(peer.PeerFreight, 1);
  EXPECT_EQ(peer.PeerSpeed, 10.0f);
  EXPECT_EQ(peer.PeerWagons, 40);
  for (int i = 1; i <= 120; ++i) EXPECT_EQ(nettest::AspectOf(i), 3) << i;

  // The raw player sees the simulator's train once its status has arrived.
  bool seen = false;
  // Frames sent before the simulator's status arrived are still queued and come out first, so a
  // single read is not enough. At 50 ms a frame, 100 frames cover about five seconds.
  for (int frame = 0; frame < 100 && !seen; ++frame) {
    // A frame is 120 aspect bytes followed by the 16-byte record of the other train. Reading
    // exactly 136 keeps the loop aligned to frame starts.
    const Bytes f = nettest::Read(other, 136, 10000);
    ASSERT_EQ(f.size(), 136u);
    for (int i = 0; i < 120; ++i) ASSERT_EQ(f[static_cast<std::size_t>(i)], 3);
    TNetPeerData d{};
    std::memcpy(d.data(), f.data() + 120, 16);
    const TNetPeerStatus p = DecodeNetPeerData(d);
    if (p.PeerTrainNumber == 17 && p.PeerSegment == 30) {
      seen = true;
      EXPECT_EQ(p.PeerLocomotiveType, 880);
      EXPECT_EQ(p.PeerFreight, 1);
      EXPECT_EQ(p.PeerSpeed, 5.0f);
      EXPECT_EQ(p.PeerWagons, 40);
    }
  }
  EXPECT_TRUE(seen);

  // When the other player leaves, its train disappears.
  nettest::Write(other, {2, 42, 0});
  EXPECT_TRUE(WaitUntil([] { return DecodeNetPeerData(GetNetPeerData()).PeerTrainNumber == 0; }));
  EXPECT_TRUE(WaitUntil([this] { return server_.PlayerCount() == 1; }));
}

TEST_F(MpServerTest, ATrainIsShownOnlyOnceItsPositionIsKnown) {
  const int other = Join(Hello(42, 1, 120, 882, 1, 40));
  ASSERT_EQ(nettest::Read(other, 3, 10000), (Bytes{200, 7, 5}));
  NetConnect();
  // Waits for a first frame. Without it the train number would be 0 simply because
  // SetUpClientWorld cleared it.
  ASSERT_TRUE(WaitUntil([] { return nettest::AspectOf(120) == 3; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // three more frames
  EXPECT_EQ(DecodeNetPeerData(GetNetPeerData()).PeerTrainNumber, 0);
  // The client also drops a train whose segment is out of range, and that would leave the number
  // at 0 too. The missing log line shows that the server held the train back itself.
  EXPECT_FALSE(nettest::LogHas("7.5 Bad other-train data ignored"));
  nettest::Write(other, Status(42, 12, 10, 0.0f));
  EXPECT_TRUE(WaitUntil([] { return DecodeNetPeerData(GetNetPeerData()).PeerTrainNumber == 42; }));
}

TEST_F(MpServerTest, RefusesClashingPlayersWithTheirReply) {
  const int first = Join(Hello(42, 1, 120, 882, 1, 40));
  ASSERT_EQ(nettest::Read(first, 3, 10000), (Bytes{200, 7, 5}));
  struct Case {
    Bytes hello;
    std::uint8_t reply;
  };
  // Each hello differs from an acceptable one in a single point, so the reply can have only one
  // cause. The second, for example, has the free number 43 but 119 signals against the first
  // player's 120.
  const Case cases[] = {
      {Hello(42, 2, 120, 880, 0, 10), 3},  // train number already in play
      {Hello(43, 2, 119, 880, 0, 10), 2},  // another route's signals
      {Hello(0, 2, 120, 880, 0, 10), 3},   // no train number
  };
  for (const auto& c : cases) {
    const int fd = Join(c.hello);
    EXPECT_EQ(nettest::Read(fd, 1, 10000), Bytes{c.reply});
    EXPECT_TRUE(nettest::WaitClosed(fd, 10000));
  }
  EXPECT_EQ(server_.PlayerCount(), 1);
}

TEST_F(MpServerTest, TheSimulatorIsToldWhenItsSignalsDoNotMatch) {
  const int first = Join(Hello(42, 1, 118, 882, 1, 40));
  ASSERT_EQ(nettest::Read(first, 3, 10000), (Bytes{200, 7, 5}));
  NetConnect();
  // The log time is still 0.0 because a refusal carries no time to set the clock from.
  EXPECT_TRUE(nettest::LogHas("0.0 2 WRONG_SVETOFOR_NUMBERS"));
  EXPECT_FALSE(MultiPlayer);
  EXPECT_FALSE(NetIsConnected());
}

TEST_F(MpServerTest, ReadsMessagesInAnyPiecesAndDropsGarbage) {
  const Bytes hello = Hello(42, 1, 120, 882, 1, 40);
  // Connects directly because Join would write the whole hello at once.
  const int fd = nettest::Connect(server_.Port());
  fds_.push_back(fd);
  nettest::Write(fd, Bytes(hello.begin(), hello.begin() + 4));
  // The pause makes it likely that the server reads the first four bytes alone and has to keep
  // them until the rest comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  nettest::Write(fd, Bytes(hello.begin() + 4, hello.end()));
  EXPECT_EQ(nettest::Read(fd, 3, 10000), (Bytes{200, 7, 5}));

  const int bad = Join({9, 1, 2, 3});
  EXPECT_TRUE(nettest::WaitClosed(bad, 10000));
  const int early = Join(Status(44, 1, 1, 0.0f));  // a status before any hello
  EXPECT_TRUE(nettest::WaitClosed(early, 10000));
  // Only the player with the split hello counts; neither dropped connection left an entry behind.
  EXPECT_EQ(server_.PlayerCount(), 1);
}

TEST_F(MpServerTest, AThirdPlayerIsTurnedAway) {
  const int a = Join(Hello(1, 1, 120, 882, 1, 40));
  const int b = Join(Hello(2, 2, 120, 880, 0, 20));
  ASSERT_EQ(nettest::Read(a, 3, 10000), (Bytes{200, 7, 5}));
  ASSERT_EQ(nettest::Read(b, 3, 10000), (Bytes{200, 7, 5}));
  // Its train number is unused and its signal count matches, so only the two players already
  // present can be the reason for turning it away.
  const int c = Join(Hello(3, 2, 120, 880, 0, 20));
  EXPECT_TRUE(nettest::WaitClosed(c, 10000));
  EXPECT_EQ(server_.PlayerCount(), 2);
}

}  // namespace
