#pragma once
// Small blocking-with-time-out socket helpers for tests on 127.0.0.1 only.
#include <cstdint>
#include <string>
#include <vector>

namespace nettest {

using Bytes = std::vector<std::uint8_t>;

// A listening socket on 127.0.0.1 with a free port.
class Listener {
 public:
  // backlog 0 leaves room for one waiting connection: further ones hang in their connect.
  explicit Listener(int backlog = 8);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  std::uint16_t Port() const { return port_; }
  // An accepted connection, or -1 when none arrives within timeoutMs.
  int Accept(int timeoutMs);

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

// A port on 127.0.0.1 where nothing listens.
std::uint16_t ClosedPort();
// Connects to 127.0.0.1:port; -1 on failure.
int Connect(std::uint16_t port);
// Starts a connection without waiting for it; the socket, or -1.
int StartConnect(std::uint16_t port);
// Exactly n bytes within timeoutMs; fewer when the peer closes or time runs out.
Bytes Read(int fd, std::size_t n, int timeoutMs);
// True when the peer has closed the connection (EOF) within timeoutMs.
bool WaitClosed(int fd, int timeoutMs);
void Write(int fd, const Bytes& bytes);
void Close(int fd);
Bytes Hex(const std::string& text);  // "01 11 00" -> bytes

}  // namespace nettest
