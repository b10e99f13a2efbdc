// UDP messaging on loopback: the engine's socket against a plain test socket, with a fake clock.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/Net.h"
#include "engine/include/vextrel.h"

using namespace vx;

namespace {

uint32_t g_fakeNow = 1000;
uint32_t FakeClock() {
  return g_fakeNow;
}

int PortOf(int fd) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  return ntohs(a.sin_port);
}

// The other side: a plain UDP socket on 127.0.0.1.
struct Peer {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  Peer() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  ~Peer() { close(fd); }
  int Port() const { return PortOf(fd); }
  void SendTo(int port, const std::string& bytes) const {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  // Every datagram that arrives within a short wait, in order.
  std::vector<std::string> Drain() const {
    std::vector<std::string> out;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 100) > 0) {
      char buf[70000];
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n < 0) break;
      out.emplace_back(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
};

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

// Waits until the engine socket has a datagram, so the non-blocking receive does not race the loopback.
void WaitReadable(int fd) {
  pollfd p{fd, POLLIN, 0};
  poll(&p, 1, 1000);
}

class Net : public ::testing::Test {
 protected:
  void SetUp() override {
    SetNetClock(FakeClock);
    ASSERT_TRUE(NET_Init());
    sock = NET_InitSocket(0);
    ASSERT_GT(sock, 0);
    port = PortOf(sock);
  }
  void TearDown() override {
    NET_Free();
    SetNetClock(nullptr);
  }
  int32_t Recv(std::string& payload, std::string* from = nullptr, int32_t* fromPort = nullptr) {
    char buf[kNetBufferSize];
    const char* addr = nullptr;
    int32_t p = 0, len = 7;
    const int32_t r = NET_Recv(buf, sizeof buf, &addr, &p, &len);
    EXPECT_EQ(len, r);
    if (r > 0) payload.assign(buf, static_cast<std::size_t>(r));
    if (from && addr) *from = addr;
    if (fromPort) *fromPort = p;
    return r;
  }
  int sock = 0;
  int port = 0;
  Peer peer;
};

TEST_F(Net, NothingWaitingReturnsMinusOne) {
  std::string payload;
  EXPECT_EQ(Recv(payload), -1);
}

TEST_F(Net, PlainMessageArrivesWithTheSendersAddress) {
  const char data[] = "0123456789";
  ASSERT_TRUE(NET_Write(data, 10));
  EXPECT_EQ(NET_Send("127.0.0.1", peer.Port(), 0), 11);
  const auto got = peer.Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::string(1, '\0') + "0123456789");

  peer.SendTo(port, Bytes({0, 'h', 'i'}));
  WaitReadable(sock);
  std::string payload, from;
  int32_t fromPort = 0;
  EXPECT_EQ(Recv(payload, &from, &fromPort), 2);
  EXPECT_EQ(payload, "hi");
  EXPECT_EQ(from, "127.0.0.1");
  EXPECT_EQ(fromPort, peer.Port());
}

TEST_F(Net, ReliableIdsStartAtFiveAndAreAcknowledged) {
  ASSERT_TRUE(NET_Write("ab", 2));
  EXPECT_EQ(NET_Send("127.0.0.1", peer.Port(), 1), 5);
  EXPECT_EQ(NET_Send("127.0.0.1", peer.Port(), 1), 5);
  auto got = peer.Drain();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], Bytes({2, 5, 0, 'a', 'b'}));
  EXPECT_EQ(got[1], Bytes({2, 6, 0, 'a', 'b'}));
  EXPECT_EQ(NetPendingCount(), 2u);
  // The acknowledgement of 5 is consumed by the receive, which then finds nothing else.
  peer.SendTo(port, Bytes({1, 5, 0}));
  WaitReadable(sock);
  std::string payload;
  EXPECT_EQ(Recv(payload), -1);
  NET_Update();
  EXPECT_EQ(NetPendingCount(), 1u);
}

TEST_F(Net, ReliableWithoutAnAddressIsAPlainBroadcast) {
  ASSERT_TRUE(NET_Write("0123456789", 10));
  const int32_t sent = NET_Send(nullptr, peer.Port(), 1);
  EXPECT_TRUE(sent == 11 || sent == -1) << sent;  // a machine without a broadcast route refuses it
  EXPECT_EQ(NetPendingCount(), 0u);
  // No id was taken: the first reliable message still has id 5.
  NET_Send("127.0.0.1", peer.Port(), 1);
  const auto got = peer.Drain();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().substr(0, 3), Bytes({2, 5, 0}));
}

TEST_F(Net, DuplicateIsDeliveredOnceAndAcknowledgedTwice) {
  const std::string message = Bytes({2, 9, 1, 'x', 'y', 'z'});
  peer.SendTo(port, message);
  peer.SendTo(port, message);
  peer.SendTo(port, Bytes({0, 'e', 'n', 'd'}));
  WaitReadable(sock);
  std::string payload;
  EXPECT_EQ(Recv(payload), 3);
  EXPECT_EQ(payload, "xyz");
  EXPECT_EQ(Recv(payload), 3);  // the duplicate is skipped in the same call
  EXPECT_EQ(payload, "end");
  EXPECT_EQ(Recv(payload), -1);
  const auto acks = peer.Drain();
  ASSERT_EQ(acks.size(), 2u);
  EXPECT_EQ(acks[0], Bytes({1, 9, 1}));
  EXPECT_EQ(acks[1], Bytes({1, 9, 1}));
}

TEST_F(Net, UnacknowledgedMessageIsSentFourTimesThenDropped) {
  ASSERT_TRUE(NET_Write("q", 1));
  NET_Send("127.0.0.1", peer.Port(), 1);
  for (int step = 0; step < 6; ++step) {
    g_fakeNow += 3000;  // not more than the resend interval: nothing yet
    NET_Update();
    g_fakeNow += 1;
    NET_Update();
  }
  EXPECT_EQ(peer.Drain().size(), 4u);
  EXPECT_EQ(NetPendingCount(), 0u);
}

TEST_F(Net, LateAcknowledgementStopsTheResends) {
  ASSERT_TRUE(NET_Write("q", 1));
  NET_Send("127.0.0.1", peer.Port(), 1);
  peer.Drain();
  g_fakeNow += 5000;
  peer.SendTo(port, Bytes({1, 5, 0}));
  WaitReadable(sock);
  std::string payload;
  Recv(payload);
  NET_Update();
  EXPECT_EQ(NetPendingCount(), 0u);
  EXPECT_TRUE(peer.Drain().empty());
}

TEST_F(Net, MalformedDatagramsAreDropped) {
  // Each malformed datagram is followed by a good one: the caller gets the good one only, its
  // buffer never holds what an earlier receive left there, and nothing is acknowledged.
  const struct {
    const char* what;
    std::string datagram;
  } cases[] = {
      {"acknowledgement without its id", Bytes({1, 5})}, {"reliable message without its id", Bytes({2, 5})},
      {"reliable type byte alone", Bytes({2})},          {"unknown type", Bytes({7, 'o', 'l', 'd'})},
      {"unknown type, type byte alone", Bytes({200})},   {"unknown type 3", Bytes({3, 1, 2, 3, 4, 5, 6, 7, 8})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    peer.SendTo(port, c.datagram);
    peer.SendTo(port, Bytes({0, 'o', 'k'}));
    WaitReadable(sock);
    char buf[16] = "stale bytes";
    const char* addr = nullptr;
    int32_t p = 0, len = 0, got = -1;
    // Loopback delivers at once, but a busy machine gets a generous deadline for the second one.
    for (int tries = 0; tries < 200 && got == -1; ++tries) {
      got = NET_Recv(buf, sizeof buf, &addr, &p, &len);
      if (got == -1) usleep(10000);
    }
    ASSERT_EQ(got, 2);
    EXPECT_EQ(len, 2);
    EXPECT_EQ(std::string(buf, 2), "ok");
    EXPECT_EQ(NET_Recv(buf, sizeof buf, &addr, &p, &len), -1);  // nothing else was delivered
  }
  EXPECT_TRUE(peer.Drain().empty());
}

TEST_F(Net, EmptyPlainMessagesArriveEmpty) {
  peer.SendTo(port, Bytes({0}));
  WaitReadable(sock);
  std::string payload;
  EXPECT_EQ(Recv(payload), 0);
}

TEST(NetDatagrams, ClassifiedByTheirFirstBytes) {
  const struct {
    std::string bytes;
    NetDatagram::Kind what;
    uint16_t id;
    std::size_t offset;
  } cases[] = {
      {"", NetDatagram::Plain, 0, 0},
      {Bytes({0}), NetDatagram::Plain, 0, 1},
      {Bytes({0, 9}), NetDatagram::Plain, 0, 1},
      {Bytes({1, 5, 1}), NetDatagram::Ack, 261, 3},
      {Bytes({2, 7, 0, 'x'}), NetDatagram::Reliable, 7, 3},
      {Bytes({1, 5}), NetDatagram::Drop, 0, 0},
      {Bytes({2}), NetDatagram::Drop, 0, 0},
      {Bytes({3, 1, 2}), NetDatagram::Drop, 0, 0},
      {Bytes({255, 0, 0, 0}), NetDatagram::Drop, 0, 0},
  };
  for (const auto& c : cases) {
    const NetDatagram d = ClassifyDatagram(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(d.What, c.what) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.Id, c.id) << testing::PrintToString(c.bytes);
    EXPECT_EQ(d.Offset, c.offset) << testing::PrintToString(c.bytes);
  }
}

TEST_F(Net, MessageSizeLimits) {
  std::vector<char> big(kNetBufferSize, 'a');
  EXPECT_FALSE(NET_Write(big.data(), static_cast<int32_t>(kNetBufferSize - 1)));  // would reach the limit
  EXPECT_FALSE(NET_Write(big.data(), 0));
  EXPECT_FALSE(NET_Write(big.data(), -3));
  ASSERT_TRUE(NET_Write(big.data(), static_cast<int32_t>(kNetBufferSize - 2)));
  EXPECT_FALSE(NET_Write(big.data(), 1));
  // The biggest plain message fits one datagram, but not with the two id bytes of a reliable one.
  EXPECT_EQ(NET_Send("127.0.0.1", peer.Port(), 1), -1);
  EXPECT_EQ(NetPendingCount(), 0u);
  NET_Clear();
  ASSERT_TRUE(NET_Write("a", 1));
  EXPECT_EQ(NET_Send("not an address", peer.Port(), 0), -1);
  EXPECT_EQ(NET_Send("127.0.0.1", 70000, 0), -1);
}

TEST_F(Net, ReceiveArgumentsAreChecked) {
  char buf[4];
  int32_t len = 5, p = 0;
  const char* addr = nullptr;
  EXPECT_EQ(NET_Recv(buf, 0, &addr, &p, &len), 0);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(NET_Recv(buf, 65508, &addr, &p, &len), 0);
  // A datagram longer than the buffer allows is lost, never written past the buffer.
  peer.SendTo(port, Bytes({0, 1, 2, 3, 4, 5, 6}));
  WaitReadable(sock);
  EXPECT_EQ(NET_Recv(buf, sizeof buf, &addr, &p, &len), -1);
}

TEST(NetWithoutSocket, NothingIsSentOrWritten) {
  NET_Free();
  EXPECT_EQ(NET_InitSocket(0), 0);  // not initialised
  EXPECT_FALSE(NET_Write("a", 1));
  EXPECT_EQ(NET_Send("127.0.0.1", 9, 0), 0);
  ASSERT_TRUE(NET_Init());
  EXPECT_FALSE(NET_Write("a", 1));  // no socket
  EXPECT_EQ(NET_Send("127.0.0.1", 9, 0), 0);
  EXPECT_EQ(NET_Free(), 0);
}

TEST(NetNames, LookupsAnswerTextOrNil) {
  EXPECT_STREQ(NET_HostToIP("localhost"), "127.0.0.1");
  EXPECT_EQ(NET_HostToIP("no-such-host.invalid"), nullptr);
  EXPECT_NE(NET_GetLocalIP(), nullptr);
  EXPECT_NE(NET_GetHost(), nullptr);
}

}  // namespace
