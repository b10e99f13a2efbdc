// What a player sends the multiplayer server (hello, status, bye, garbage), through a real
// connection on the loopback: the server reads it in one poll loop, as the program does.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "fuzz/support.h"
#include "tools/mpserver/mpserver.h"

namespace {
mpserver::Server* g_server = nullptr;

int Connect(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Closed with a reset: hundreds of thousands of connections must not use up the ports.
  const linger reset{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static mpserver::Server server;
  mpserver::Options o;
  o.bindAddress = "127.0.0.1";
  o.port = 0;
  o.frameIntervalMs = 1;
  std::string error;
  if (!server.Listen(o, error)) __builtin_trap();
  server.SetReporter([](const std::string&) {});
  g_server = &server;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Two players: the second sends the input, split in two halves with a round of the server
  // between them; the first is a good player already in the game.
  static const std::uint8_t hello[] = {1, 42, 0, 1, 0, 20, 0, 0, 0, 0x72, 3, 0, 10};
  const int first = Connect(g_server->Port());
  const int second = Connect(g_server->Port());
  if (first < 0 || second < 0) {
    if (first >= 0) ::close(first);
    if (second >= 0) ::close(second);
    return 0;  // the machine's trouble, not the server's
  }
  (void)::send(first, hello, sizeof hello, MSG_NOSIGNAL);
  g_server->RunOnce(0);
  const std::size_t half = size / 2;
  (void)::send(second, data, half, MSG_NOSIGNAL);
  g_server->RunOnce(0);
  (void)::send(second, data + half, size - half, MSG_NOSIGNAL);
  for (int round = 0; round < 4; ++round) g_server->RunOnce(0);
  ::close(second);
  ::close(first);
  for (int round = 0; round < 3; ++round) g_server->RunOnce(0);
  return 0;
}
