// Reliable messages between this process and a second one on loopback, both through the engine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>

#include "engine/Net.h"
#include "engine/include/vextrel.h"
#include "tests/support/e2e.h"

namespace {

// Starts the peer program as a second process, reads its port from its first line of output, and
// trades reliable messages with it through the engine's UDP calls. Three pings go out, then one
// loop takes in pongs and keeps the resends running until all three are there and nothing awaits
// an acknowledgement. A final bye ends the peer, whose count of answers and exit status are
// checked last.
TEST(NetProcesses, ReliablePingsAreAnsweredAndAllAcknowledged) {
  const std::string command = std::string(VX_NET_PEER) + " '" + (orvtest::DistDir() / "libVextrel.so").string() + "'";
  FILE* peer = popen(command.c_str(), "r");
  ASSERT_NE(peer, nullptr);
  int peerPort = 0;
  // Blocks until the peer prints its port, which it does only after opening its socket, so no ping
  // leaves too early.
  ASSERT_EQ(std::fscanf(peer, "%d", &peerPort), 1);

  ASSERT_TRUE(NET_Init());
  ASSERT_GT(NET_InitSocket(0), 0);
  for (int i = 1; i <= 3; ++i) {
    const std::string ping = "ping " + std::to_string(i);
    NET_Clear();
    ASSERT_TRUE(NET_Write(ping.data(), static_cast<int32_t>(ping.size())));
    // The result counts one type byte and two id bytes as well: 6 + 3 = 9 for "ping 1".
    EXPECT_EQ(NET_Send("127.0.0.1", peerPort, 1), static_cast<int32_t>(ping.size() + 3));
  }
  std::set<std::string> pongs;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((pongs.size() < 3 || vx::NetPendingCount() > 0) && std::chrono::steady_clock::now() < until) {
    char buf[64];
    const char* from = nullptr;
    int32_t port = 0, len = 0;
    const int32_t got = NET_Recv(buf, sizeof buf, &from, &port, &len);
    if (got > 0) {
      pongs.insert(std::string(buf, static_cast<std::size_t>(got)));
      EXPECT_EQ(port, peerPort);
    }
    NET_Update();
    if (got <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(pongs, (std::set<std::string>{"pong 1", "pong 2", "pong 3"}));
  EXPECT_EQ(vx::NetPendingCount(), 0u);  // every ping was acknowledged

  NET_Clear();
  NET_Write("bye", 3);
  NET_Send("127.0.0.1", peerPort, 1);
  // Acknowledge anything the peer resends while it finishes.
  const auto drainUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < drainUntil) {
    char buf[64];
    const char* from = nullptr;
    int32_t port = 0, len = 0;
    NET_Recv(buf, sizeof buf, &from, &port, &len);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  char tail[64] = {};
  // The leading space skips the newline left after the port; the read then waits until the peer
  // has finished its loop.
  std::fscanf(peer, " answered %63s", tail);
  EXPECT_STREQ(tail, "3");
  EXPECT_EQ(pclose(peer), 0);
  NET_Free();
}

}  // namespace
