// The multiplayer client against scripted servers on 127.0.0.1: the bytes it sends, how it
// takes each reply, framing of what it receives, and that no server can hang it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <future>
#include <limits>

#include "tests/net/loopback.h"
#include "tests/net/net_fixture.h"

namespace {

using nettest::Bytes;
using nettest::Hex;
using nettest::LogLines;
using nettest::WaitUntil;

// Each test plays the server by hand and compares exact bytes, log lines and the client's global
// state. ConnectWith carries out the handshake; after that the client's receive thread takes in
// the frames built by Frame and PeerRecord, so tests poll with WaitUntil before they check.
// SetUpClientWorld has to reset the global state before a scenario, or the log and flags of the
// last one would show through. The closing tests cover the log, the encoders and a process that
// exits while connected.
Bytes PeerRecord(std::uint16_t train, std::uint16_t type, std::uint8_t freight, std::uint16_t segment, float speed,
                 std::uint8_t wagons) {
  // Byte 5 and bytes 13 to 15 are not written below and stay 0.
  Bytes r(16, 0);
  r[0] = train & 0xFF;
  r[1] = train >> 8;
  r[2] = type & 0xFF;
  r[3] = type >> 8;
  r[4] = freight;
  r[6] = segment & 0xFF;
  r[7] = segment >> 8;
  // Copies the float as it lies in memory, so the bytes match the wire only on a little-endian
  // machine, where 10.0f gives 00 00 20 41.
  std::memcpy(&r[8], &speed, 4);
  r[12] = wagons;
  return r;
}

// With 120 aspects and a 16-byte record the result is 136 bytes. There is no header or length, so
// the receiver can find the next frame only by counting.
Bytes Frame(const Bytes& aspects, const Bytes& peer) {
  Bytes f = aspects;
  f.insert(f.end(), peer.begin(), peer.end());
  return f;
}

// The listener exists before SetUp runs, so its port can be handed to the client. Tests that need
// no server, or a special one, use plain TEST and do their own set-up.
class NetClient : public ::testing::Test {
 protected:
  void SetUp() override { nettest::SetUpClientWorld(listener_.Port()); }
  void TearDown() override {
    NetDisconnect();
    for (int fd : fds_) nettest::Close(fd);
  }

  // Runs NetConnect while this thread plays the server: accept, take the hello, send reply.
  int ConnectWith(const Bytes& reply, bool closeAfterReply = false, Bytes* hello = nullptr) {
    // NetConnect blocks until a reply or a time-out, so it needs a thread of its own while this
    // one accepts and answers.
    auto connecting = std::async(std::launch::async, [] { NetConnect(); });
    const int fd = listener_.Accept(3000);
    EXPECT_GE(fd, 0);
    const Bytes got = nettest::Read(fd, 13, 3000);
    if (hello) *hello = got;
    nettest::Write(fd, reply);
    // The close has to come before get(), since with an empty reply it is what ends the client's
    // wait. The result is -1 because no open descriptor is left to hand out.
    if (closeAfterReply) {
      nettest::Close(fd);
      connecting.get();
      return -1;
    }
    // Once get() returns, NetConnect has finished, and the caller can check what it set.
    connecting.get();
    fds_.push_back(fd);
    return fd;
  }

  nettest::Listener listener_;
  std::vector<int> fds_;
};

TEST_F(NetClient, HelloStatusAndByeCarryTheTrain) {
  Bytes hello;
  const int fd = ConnectWith({200, 7, 5}, false, &hello);
  // Low byte first: 11 00 is train 17, 78 00 is 120 signals, 70 03 is type 880 and 28 is 40
  // wagons, all from SetUpClientWorld.
  EXPECT_EQ(hello, Hex("01 11 00 02 00 78 00 01 00 70 03 01 28"));
  EXPECT_EQ(SimClock, 25500.0);
  EXPECT_EQ(Hour, 7);
  EXPECT_EQ(Minute, 5);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"0.0 200 Connection is successful"});

  CurrentSegment = 300;
  TailSegment = 290;
  TrainSpeed = 12.5;
  SendNetStatus();
  // 2C 01 is segment 300, 22 01 is tail 290, then come two zero bytes and 12.5f, which is
  // 0x41480000 with its low byte first.
  EXPECT_EQ(nettest::Read(fd, 13, 10000), Hex("03 11 00 2C 01 22 01 00 00 00 00 48 41"));

  NetDisconnect();
  EXPECT_EQ(nettest::Read(fd, 3, 10000), Hex("02 11 00"));
  EXPECT_TRUE(nettest::WaitClosed(fd, 10000));
  EXPECT_FALSE(NetIsConnected());
}

TEST_F(NetClient, EachReplyHasItsLogLineAndEffect) {
  struct Case {
    Bytes reply;
    bool serverCloses;
    std::vector<std::string> log;
    bool multiPlayerAfter;
    bool connectedAfter;
  };
  // Replies 2 and 3 switch multiplayer off for good, while a server that closes without answering
  // leaves it on. The unknown reply 7 keeps the connection but logs nothing.
  const Case cases[] = {
      {{2}, false, {"0.0 2 WRONG_SVETOFOR_NUMBERS"}, false, false},
      {{3}, false, {"0.0 3 WRONG_TRAIN_NUMBER"}, false, false},
      {{}, true, {"0.0 0 The server doesnt answer"}, true, false},
      {{7}, false, {}, true, true},  // a reply the client does not know changes nothing
  };
  for (const auto& c : cases) {
    // The fixture's set-up covers only the first case. Later ones need MultiPlayer back on and an
    // empty log.
    nettest::SetUpClientWorld(listener_.Port());
    const int fd = ConnectWith(c.reply, c.serverCloses);
    EXPECT_EQ(LogLines(), c.log) << int(c.reply.empty() ? 0 : c.reply[0]);
    EXPECT_EQ(MultiPlayer, c.multiPlayerAfter);
    EXPECT_EQ(NetIsConnected(), c.connectedAfter);
    // Only reply 200 brings a time, so the clock must not move in any of these cases.
    EXPECT_EQ(SimClock, 0.0);
    if (fd >= 0 && !c.connectedAfter) {
      EXPECT_TRUE(nettest::WaitClosed(fd, 10000));
    }
    NetDisconnect();
  }
}

TEST_F(NetClient, ASilentServerCostsOnlyTheReplyTimeOut) {
  // The listener never accepts: the kernel completes the connection and nobody answers.
  const auto start = std::chrono::steady_clock::now();
  NetConnect();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(15));  // the reply time-out, not the system's minutes
  // The connect itself succeeded, so there is no WSA ERROR_CONNECT line before this one, unlike in
  // the tests where connecting fails.
  EXPECT_EQ(LogLines(), std::vector<std::string>{"0.0 0 The server doesnt answer"});
  EXPECT_FALSE(NetIsConnected());
  EXPECT_TRUE(MultiPlayer);
}

TEST(NetConnectTimeOut, AServerThatTakesNoConnectionCostsOnlyTheConnectTimeOut) {
  // A full accept queue: the kernel drops further connection requests, so connect waits.
  nettest::Listener full(0);
  nettest::SetUpClientWorld(full.Port());
  std::vector<int> waiting;
  for (int i = 0; i < 4; ++i) waiting.push_back(nettest::StartConnect(full.Port()));
  // Gives the waiting connections time to fill the queue before the client tries.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Has to follow SetUpClientWorld, which sets this time-out to 2000.
  NetConnectTimeoutMs = 300;
  const auto start = std::chrono::steady_clock::now();
  NetConnect();
  // Well under the system's own connect time-out of minutes, whatever the machine's load.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"0.0 WSA ERROR_CONNECT", "0.0 0 The server doesnt answer"}));
  EXPECT_FALSE(NetIsConnected());
  for (int fd : waiting) nettest::Close(fd);
}

TEST_F(NetClient, ARefusedConnectionIsLoggedAndGoesOn) {
  NetServerPort = nettest::ClosedPort();
  NetConnect();
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"0.0 WSA ERROR_CONNECT", "0.0 0 The server doesnt answer"}));
  EXPECT_FALSE(NetIsConnected());
  SendNetStatus();  // nothing to send on: no effect, no signal
}

TEST_F(NetClient, AFrameSplitAcrossSegmentsSetsTheRightAspects) {
  const int fd = ConnectWith({200, 7, 5});
  Bytes aspects(120);
  // Neighbouring signals get different values, so a shift by one byte would show. Byte 0 belongs
  // to signal 1: signal 6 is byte 5 and gets 1 + 5 % 4 = 2.
  for (std::size_t i = 0; i < aspects.size(); ++i) aspects[i] = static_cast<std::uint8_t>(1 + i % 4);
  const Bytes frame = Frame(aspects, PeerRecord(42, 882, 1, 55, 10.0f, 40));
  // Split inside the aspects.
  nettest::Write(fd, Bytes(frame.begin(), frame.begin() + 50));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  nettest::Write(fd, Bytes(frame.begin() + 50, frame.end()));
  // The aspects are checked as soon as the peer data shows up, so the client must have stored them
  // by the time it publishes the other train.
  ASSERT_TRUE(WaitUntil([] { return DecodeNetPeerData(GetNetPeerData()).PeerTrainNumber == 42; }));
  for (int i = 1; i <= 120; ++i) EXPECT_EQ(nettest::AspectOf(i), 1 + (i - 1) % 4) << "signal " << i;
  const TNetPeerStatus peer = DecodeNetPeerData(GetNetPeerData());
  EXPECT_EQ(peer.PeerLocomotiveType, 882);
  EXPECT_EQ(peer.PeerFreight, 1);
  EXPECT_EQ(peer.PeerSegment, 55);
  EXPECT_EQ(peer.PeerSpeed, 10.0f);
  EXPECT_EQ(peer.PeerWagons, 40);

  // Split inside the other train's bytes.
  const Bytes second = Frame(Bytes(120, 11), PeerRecord(42, 882, 1, 56, 10.0f, 40));
  nettest::Write(fd, Bytes(second.begin(), second.begin() + 125));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  nettest::Write(fd, Bytes(second.begin() + 125, second.end()));
  ASSERT_TRUE(WaitUntil([] { return DecodeNetPeerData(GetNetPeerData()).PeerSegment == 56; }));
  for (int i = 1; i <= 120; ++i) EXPECT_EQ(nettest::AspectOf(i), 11) << "signal " << i;
  // The single line is the one for the successful connection; split frames are no error.
  EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(NetClient, AnUnusableOtherTrainIsLeftOutButTheAspectsCount) {
  const int fd = ConnectWith({200, 7, 5});
  // A usable record comes first, so that a rejected one can be recognised by segment 55 staying in
  // place.
  nettest::Write(fd, Frame(Bytes(120, 2), PeerRecord(42, 882, 1, 55, 10.0f, 40)));
  ASSERT_TRUE(WaitUntil([] { return DecodeNetPeerData(GetNetPeerData()).PeerTrainNumber == 42; }));

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Bad {
    std::uint16_t segment;
    float speed;
  };
  // The other main track (track 1 on route 2) has segments 1..100.
  const Bad bad[] = {{0, 1.0f}, {101, 1.0f}, {65535, 1.0f}, {50, nan}, {50, inf}};
  std::uint8_t aspect = 3;
  for (const auto& b : bad) {
    nettest::Write(fd, Frame(Bytes(120, aspect), PeerRecord(42, 882, 1, b.segment, b.speed, 40)));
    ASSERT_TRUE(WaitUntil([&] { return nettest::AspectOf(120) == aspect; })) << b.segment;
    EXPECT_EQ(DecodeNetPeerData(GetNetPeerData()).PeerSegment, 55) << b.segment;
    // Alternating between 3 and 4 makes each frame differ from the one before, so the wait on
    // signal 120 cannot be met by old data.
    aspect = aspect == 3 ? 4 : 3;
  }
  // Segment 100 is the last one of the track; no train (number 0) needs no segment at all.
  nettest::Write(fd, Frame(Bytes(120, 1), PeerRecord(42, 882, 1, 100, 3.0f, 40)));
  ASSERT_TRUE(WaitUntil([] { return DecodeNetPeerData(GetNetPeerData()).PeerSegment == 100; }));
  nettest::Write(fd, Frame(Bytes(120, 1), Bytes(16, 0)));
  ASSERT_TRUE(WaitUntil([] { return DecodeNetPeerData(GetNetPeerData()).PeerTrainNumber == 0; }));
  // Five bad records give just one warning; the client does not repeat it for each frame.
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"0.0 200 Connection is successful", "7.5 Bad other-train data ignored"}));
}

TEST_F(NetClient, ALostConnectionIsRetriedAtTheNextTenthSecond) {
  int fd = ConnectWith({200, 7, 5});
  std::atomic_ref<std::int32_t>(ClockSecond).store(13);  // the receive thread reads it
  nettest::Close(fd);
  // The descriptor is already closed. Left in the list, TearDown would close that number again,
  // and by then it may belong to another connection.
  fds_.clear();
  ASSERT_TRUE(WaitUntil([] { return !NetIsConnected(); }));
  ASSERT_TRUE(WaitUntil([] { return nettest::LogHas("7.5 Error recv signals"); }));
  // Not at second 13: no attempt.
  EXPECT_EQ(listener_.Accept(600), -1);
  std::atomic_ref<std::int32_t>(ClockSecond).store(20);
  fd = listener_.Accept(3000);
  ASSERT_GE(fd, 0);
  fds_.push_back(fd);
  // The retry introduces the train from scratch, with the same 13 bytes as the first hello.
  EXPECT_EQ(nettest::Read(fd, 13, 10000), Hex("01 11 00 02 00 78 00 01 00 70 03 01 28"));
  nettest::Write(fd, {200, 8, 0});
  ASSERT_TRUE(WaitUntil([] { return NetIsConnected(); }));
  EXPECT_TRUE(WaitUntil([] { return std::atomic_ref<std::int32_t>(Hour).load() == 8; }));
  // Exactly one attempt for second 20.
  EXPECT_EQ(listener_.Accept(400), -1);
  // The new connection is read by the receive thread.
  nettest::Write(fd, Frame(Bytes(120, 4), PeerRecord(5, 523, 0, 7, 1.0f, 3)));
  EXPECT_TRUE(WaitUntil([] { return DecodeNetPeerData(GetNetPeerData()).PeerTrainNumber == 5; }));
}

TEST_F(NetClient, ConnectingAgainReplacesTheConnection) {
  const int first = ConnectWith({200, 7, 5});
  // Minute 6 instead of 5 changes the time in front of log lines. An error from the old connection
  // could carry either one, so both are looked for below.
  const int second = ConnectWith({200, 7, 6});
  EXPECT_TRUE(nettest::WaitClosed(first, 10000));
  nettest::Write(second, Frame(Bytes(120, 3), PeerRecord(9, 812, 0, 12, 2.0f, 10)));
  ASSERT_TRUE(WaitUntil([] { return DecodeNetPeerData(GetNetPeerData()).PeerTrainNumber == 9; }));
  EXPECT_EQ(nettest::AspectOf(1), 3);
  // Closing the old connection on purpose is no receive error.
  EXPECT_FALSE(nettest::LogHas("7.5 Error recv signals"));
  EXPECT_FALSE(nettest::LogHas("7.6 Error recv signals"));
}

TEST_F(NetClient, DisconnectReturnsWhileAFrameIsHalfRead) {
  const int fd = ConnectWith({200, 7, 5});
  // The receive thread now waits for the other 76 of the frame's 136 bytes, and NetDisconnect has
  // to end that wait.
  nettest::Write(fd, Bytes(60, 2));  // half of the aspects, then silence
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = std::chrono::steady_clock::now();
  NetDisconnect();
  // Well under the system's own connect time-out of minutes, whatever the machine's load.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  EXPECT_EQ(nettest::AspectOf(1), 0);  // an incomplete frame sets nothing
  EXPECT_FALSE(NetIsConnected());
}

TEST(NetLogLines, TheEleventhLineDropsTheOldestAndHasNoTime) {
  // Nothing connects here, so the port does not matter.
  nettest::SetUpClientWorld(0);
  Hour = 7;
  Minute = 5;
  for (int i = 1; i <= 10; ++i) AddNetLog("m" + std::to_string(i));
  auto log = GetNetLog();
  EXPECT_EQ(log[1], "7.5 m1");
  EXPECT_EQ(log[10], "7.5 m10");
  // All ten places are taken, so the lines move up by one and m1 is lost. The new line goes into
  // place 10 as it was given, without the "7.5 " the others have.
  AddNetLog("m11");
  log = GetNetLog();
  EXPECT_EQ(log[1], "7.5 m2");
  EXPECT_EQ(log[9], "7.5 m10");
  EXPECT_EQ(log[10], "m11");
}

TEST(NetWire, StatusCarriesTheSpeedAsAFloatAndZerosInTheReservedBytes) {
  // 70000 is 0x11170, so only 0x1170 is kept and goes out as 70 11. The message type is not part
  // of these bytes.
  const auto b = EncodeNetStatus(17, 70000, 2, 12.5f);
  EXPECT_EQ(Bytes(b.begin(), b.end()), Hex("11 00 70 11 02 00 00 00 00 00 48 41"));  // segments: low 16 bits
  const auto bye = EncodeNetBye(17);
  EXPECT_EQ(Bytes(bye.begin(), bye.end()), Hex("11 00"));
}

}  // namespace

namespace {

// The child process leaves through std::exit with its connection open. A std::thread still
// joinable when a static object holding it is destroyed would call std::terminate, and the exit
// code would not be 0.
TEST(NetShutdown, AProgramEndingWithoutDisconnectStopsTheReceiveThread) {
  // This style runs the test binary afresh for the child instead of just forking, which matters
  // because the statement starts threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        nettest::Listener listener;
        nettest::SetUpClientWorld(listener.Port());
        auto connecting = std::async(std::launch::async, [] { NetConnect(); });
        const int fd = listener.Accept(3000);
        nettest::Read(fd, 13, 3000);
        nettest::Write(fd, {200, 7, 5});
        connecting.get();
        std::exit(NetIsConnected() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
