/*
 * Serves up to two players from one poll loop. Each round reads what has arrived, accepts new
 * connections, queues a frame if one is due, sends what the sockets take and finally removes
 * finished players. Input collects in Player::in until Parse finds whole messages; replies and
 * frames wait in Player::out for WriteTo. Handlers mark a player dead or closing instead of
 * erasing it, and Reap does the removal at the end of the round, so references and indexes into
 * the player list stay valid until then. Listen must succeed before rounds do anything.
 */
#include "tools/mpserver/mpserver.h"
#include "common/bytes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace mpserver {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxPlayers = 2;
constexpr int kMaxSignals = 500;
constexpr std::size_t kMaxPendingOutput = 64 * 1024;  // a player this far behind is not reading
constexpr auto kHelloTimeout = std::chrono::seconds(10);

constexpr std::uint8_t kHello = 1, kBye = 2, kStatus = 3;
// First byte of the answer to a hello. kAccepted is followed by the hour and minute; a refusal is
// this single byte, after which the connection closes.
constexpr std::uint8_t kWrongSignals = 2, kWrongTrain = 3, kAccepted = 200;

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// One connection and its state. Destroying a Player does not close fd: Reap closes it when the
// player is removed, and Impl's destructor closes those still left.
struct Player {
  int fd = -1;
  Clock::time_point connectedAt;
  std::vector<std::uint8_t> in, out;
  bool greeted = false;
  bool closing = false;  // send what is queued, then close
  bool dead = false;
  std::uint16_t trainNum = 0, signalCount = 0, locomotiveType = 0;
  std::uint8_t route = 0, freight = 0, wagons = 0;
  std::uint16_t segment = 0, tailSegment = 0;
  float speed = 0.0f;
  bool placed = false;  // a status has arrived: the train's position is known
};

}  // namespace

std::vector<std::uint8_t> EncodePeerRecord(std::uint16_t trainNum, std::uint16_t locomotiveType, std::uint8_t freight,
                                           std::uint16_t segment, float speed, std::uint8_t wagons) {
  // Bytes not assigned below, 5 and 13 to 15, stay zero.
  std::vector<std::uint8_t> r(16, 0);
  PutU16(r, 0, trainNum);
  PutU16(r, 2, locomotiveType);
  r[4] = freight;
  PutU16(r, 6, segment);
  // The float's bit pattern is written low byte first whatever the host's order: 1.0f is
  // 0x3F800000, so bytes 8 to 11 become 00 00 80 3F.
  std::uint32_t bits = 0;
  std::memcpy(&bits, &speed, sizeof bits);
  for (int i = 0; i < 4; ++i) r[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF);
  r[12] = wagons;
  return r;
}

struct Server::Impl {
  Options options;
  int listenFd = -1;
  std::uint16_t port = 0;
  std::vector<Player> players;
  // The greeted players as of the end of the last round: another thread (a monitor, a test) reads it.
  std::atomic<int> greeted{0};
  Clock::time_point started = Clock::now();
  Clock::time_point nextFrame = Clock::now();
  std::function<void(const std::string&)> report = [](const std::string& line) {
    std::printf("mpserver: %s\n", line.c_str());
    std::fflush(stdout);
  };

  ~Impl() {
    for (auto& p : players)
      if (p.fd >= 0) ::close(p.fd);
    if (listenFd >= 0) ::close(listenFd);
  }

  std::string Who(const Player& p) const {
    return p.greeted ? "train " + std::to_string(p.trainNum) : "connection " + std::to_string(p.fd);
  }

  // Adds the whole minutes since Listen to the configured start time and wraps at midnight: a
  // start of 23:50 plus 15 minutes is 1445, modulo 1440 is 5, hence 0:05.
  void ClockNow(std::uint8_t& hour, std::uint8_t& minute) const {
    const auto elapsedMin = std::chrono::duration_cast<std::chrono::minutes>(Clock::now() - started).count();
    const long long total = (static_cast<long long>(options.hour) * 60 + options.minute + elapsedMin) % (24 * 60);
    hour = static_cast<std::uint8_t>(total / 60);
    minute = static_cast<std::uint8_t>(total % 60);
  }

  // Queues the code and leaves closing to WriteTo, which marks the player dead once the byte has
  // gone out. Parse takes no further messages from a closing player.
  void Refuse(Player& p, std::uint8_t code, const std::string& why) {
    p.out.push_back(code);
    p.closing = true;
    report("refused " + std::to_string(p.trainNum) + ": " + why);
  }

  // body points just past the type byte and must hold 12 bytes, which Parse ensures. The fields
  // are stored before the checks so that a refusal can report the train number; greeted is set
  // last, so a refused player never counts as joined.
  void Greet(Player& p, const std::uint8_t* body) {
    p.trainNum = orv::LoadLe16(body + 0);
    p.route = body[2];
    p.signalCount = orv::LoadLe16(body + 4);
    p.locomotiveType = orv::LoadLe16(body + 8);
    p.freight = body[10];
    p.wagons = body[11];
    if (p.trainNum == 0) return Refuse(p, kWrongTrain, "train number 0");
    if (p.signalCount > kMaxSignals) return Refuse(p, kWrongSignals, "more than 500 signals");
    for (const auto& other : players) {
      // A player already marked dead but not yet reaped does not block its train number from
      // joining again.
      if (&other == &p || !other.greeted || other.dead) continue;
      if (other.trainNum == p.trainNum) return Refuse(p, kWrongTrain, "train number already in play");
      if (other.signalCount != p.signalCount)
        return Refuse(
            p, kWrongSignals,
            std::to_string(p.signalCount) + " signals, the other player has " + std::to_string(other.signalCount));
    }
    std::uint8_t hour = 0, minute = 0;
    ClockNow(hour, minute);
    p.out.insert(p.out.end(), {kAccepted, hour, minute});
    p.greeted = true;
    report("train " + std::to_string(p.trainNum) + " joined (type " + std::to_string(p.locomotiveType) + ", route " +
           std::to_string(p.route) + ", " + std::to_string(p.signalCount) + " signals)");
  }

  // Takes every complete message from the player's input.
  void Parse(Player& p) {
    std::size_t pos = 0;
    while (!p.dead && !p.closing && pos < p.in.size()) {
      const std::uint8_t type = p.in[pos];
      // Lengths include the type byte. An unknown type is rejected before the length test, so its
      // first byte is enough to drop the player.
      const std::size_t need = (type == kBye) ? 3 : 13;
      if (type != kHello && type != kBye && type != kStatus) {
        report(Who(p) + " sent unknown message type " + std::to_string(type) + "; dropped");
        p.dead = true;
        break;
      }
      // A partial message waits for more input. With 20 bytes holding a hello and the start of a
      // status, the hello takes 13 and the other 7 remain.
      if (p.in.size() - pos < need) break;
      const std::uint8_t* body = p.in.data() + pos + 1;
      pos += need;
      if (type == kHello) {
        if (p.greeted) {
          report(Who(p) + " sent a second hello; dropped");
          p.dead = true;
        } else {
          Greet(p, body);
        }
      } else if (!p.greeted) {
        report(Who(p) + " sent a message before its hello; dropped");
        p.dead = true;
      } else if (type == kStatus) {
        if (orv::LoadLe16(body) == p.trainNum) {  // another train's status is not this player's to send
          p.segment = orv::LoadLe16(body + 2);
          p.tailSegment = orv::LoadLe16(body + 4);
          std::memcpy(&p.speed, body + 8, sizeof p.speed);  // little-endian host
          p.placed = true;
        }
      } else {
        report(Who(p) + " left");
        p.dead = true;
      }
    }
    // Consumed bytes are removed once, after the loop, because body points into this buffer while
    // messages are handled.
    p.in.erase(p.in.begin(), p.in.begin() + static_cast<std::ptrdiff_t>(std::min(pos, p.in.size())));
  }

  // Reads until the socket has nothing more. Parsing after each chunk means messages sent just
  // before a disconnect are handled before recv returns 0.
  void ReadFrom(Player& p) {
    std::uint8_t buf[4096];
    for (;;) {
      const ssize_t n = ::recv(p.fd, buf, sizeof buf, 0);
      if (n > 0) {
        // Input from a refused player is still read but discarded, so its buffer cannot grow and
        // its disconnect is noticed.
        if (!p.closing) p.in.insert(p.in.end(), buf, buf + n);
        Parse(p);
        if (p.dead) return;
        continue;
      }
      if (n == 0) {
        if (!p.dead) report(Who(p) + " closed the connection");
        p.dead = true;
        return;
      }
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        report(Who(p) + ": " + std::strerror(errno));
        p.dead = true;
      }
      return;
    }
  }

  // Sends as much as the socket takes; the rest stays queued for a later round. MSG_NOSIGNAL turns
  // a write to a closed connection into an error return, which marks the player dead, instead of a
  // SIGPIPE.
  void WriteTo(Player& p) {
    while (!p.out.empty()) {
      const ssize_t n = ::send(p.fd, p.out.data(), p.out.size(), MSG_NOSIGNAL);
      if (n > 0) {
        p.out.erase(p.out.begin(), p.out.begin() + n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      p.dead = true;
      return;
    }
    if (p.closing) p.dead = true;
  }

  void Accept() {
    for (;;) {
      const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;
      // A surplus connection is accepted and closed at once. Left in the backlog, it would keep
      // the listening socket readable and poll would return immediately every round.
      if (static_cast<int>(players.size()) >= kMaxPlayers) {
        report("a third player was turned away (the server is full)");
        ::close(fd);
        continue;
      }
      // Frames are small, so Nagle's algorithm is switched off to keep them from being held back.
      const int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      Player p;
      p.fd = fd;
      p.connectedAt = Clock::now();
      players.push_back(std::move(p));
    }
  }

  // A frame is one aspect byte per signal plus the 16-byte peer record: 120 signals make 136
  // bytes. Without a peer to show, the record is all zeros, which cannot be mistaken for a train
  // because Greet refuses number 0.
  void QueueFrames() {
    for (auto& p : players) {
      if (!p.greeted || p.dead || p.closing) continue;
      p.out.insert(p.out.end(), p.signalCount, options.aspect);
      std::vector<std::uint8_t> peer(16, 0);
      for (const auto& other : players)
        // A train is shown to the other player once its first status tells where it is.
        if (&other != &p && other.greeted && other.placed && !other.dead && !other.closing)
          peer = EncodePeerRecord(other.trainNum, other.locomotiveType, other.freight, other.segment, other.speed,
                                  other.wagons);
      p.out.insert(p.out.end(), peer.begin(), peer.end());
      // At 500 signals a frame has 516 bytes, so the limit is passed when the 128th unsent frame
      // is queued.
      if (p.out.size() > kMaxPendingOutput) {
        report(Who(p) + " does not read its frames; dropped");
        p.dead = true;
      }
    }
  }

  // Drops connections that stay silent past the hello timeout, then closes and erases everyone
  // marked dead. It must run after all loops that hold indexes or references into players.
  void Reap() {
    const auto now = Clock::now();
    for (auto& p : players)
      if (!p.greeted && !p.closing && !p.dead && now - p.connectedAt > kHelloTimeout) {
        report(Who(p) + " sent no hello; dropped");
        p.dead = true;
      }
    for (auto it = players.begin(); it != players.end();) {
      if (it->dead) {
        ::close(it->fd);
        it = players.erase(it);
      } else {
        ++it;
      }
    }
  }

  void RunOnce(int timeoutMs) {
    const auto now = Clock::now();
    // Clamped at zero because a negative timeout would make poll wait indefinitely when a frame is
    // overdue.
    const int untilFrame = static_cast<int>(
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - now).count()));
    std::vector<pollfd> fds;
    fds.push_back({listenFd, POLLIN, 0});
    // POLLOUT is asked for only while output is queued; an idle socket is nearly always writable
    // and would end every poll at once.
    for (const auto& p : players) fds.push_back({p.fd, static_cast<short>(POLLIN | (p.out.empty() ? 0 : POLLOUT)), 0});
    const int r = ::poll(fds.data(), fds.size(), std::min(timeoutMs, untilFrame));
    if (r > 0) {
      // Players are only appended during this round, so indexes 1..n still match fds.
      const std::size_t known = fds.size() - 1;
      for (std::size_t i = 0; i < known; ++i) {
        const short ev = fds[i + 1].revents;
        if (ev & (POLLIN | POLLHUP | POLLERR)) ReadFrom(players[i]);
      }
      if (fds[0].revents & POLLIN) Accept();
    }
    if (Clock::now() >= nextFrame) {
      QueueFrames();
      // Counted from now rather than from the missed due time, so a delayed round is not followed
      // by a burst of catch-up frames.
      nextFrame = Clock::now() + std::chrono::milliseconds(options.frameIntervalMs);
    }
    // Tried for every living player regardless of POLLOUT, so replies and frames queued in this
    // round leave without waiting for another poll.
    for (auto& p : players)
      if (!p.dead) WriteTo(p);
    Reap();
    int n = 0;
    for (const auto& p : players) n += p.greeted && !p.dead ? 1 : 0;
    // Relaxed order is enough: readers take just this number and infer nothing about other data
    // from it.
    greeted.store(n, std::memory_order_relaxed);
  }
};

Server::Server() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Server::~Server() = default;

bool Server::Listen(const Options& options, std::string& error) {
  auto& s = *impl_;
  s.options = options;
  if (s.options.frameIntervalMs < 10) s.options.frameIntervalMs = 10;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(options.port);
  if (::inet_pton(AF_INET, options.bindAddress.c_str(), &addr.sin_addr) != 1) {
    error = "not a dotted IPv4 address: " + options.bindAddress;
    return false;
  }
  s.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s.listenFd < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  const int one = 1;
  ::setsockopt(s.listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(s.listenFd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(s.listenFd, 4) != 0) {
    error =
        "cannot listen on " + options.bindAddress + ":" + std::to_string(options.port) + ": " + std::strerror(errno);
    ::close(s.listenFd);
    // Marks the socket as not open, so RunOnce does nothing and Impl's destructor does not close
    // the descriptor twice.
    s.listenFd = -1;
    return false;
  }
  // Reads the address back, since with port 0 the system has picked the number.
  socklen_t len = sizeof addr;
  ::getsockname(s.listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
  s.port = ntohs(addr.sin_port);
  // Restarts the clock base set at construction, so the configured time holds from the moment of
  // listening.
  s.started = Clock::now();
  s.nextFrame = s.started + std::chrono::milliseconds(s.options.frameIntervalMs);
  return true;
}

std::uint16_t Server::Port() const {
  return impl_->port;
}

void Server::RunOnce(int timeoutMs) {
  if (impl_->listenFd >= 0) impl_->RunOnce(timeoutMs);
}

// The flag is checked between rounds, so stopping can take about 100 ms; a signal that interrupts
// poll ends the wait sooner.
void Server::Run(const std::atomic<bool>& stop) {
  while (!stop.load()) RunOnce(100);
}

int Server::PlayerCount() const {
  return impl_->greeted.load(std::memory_order_relaxed);
}

// The reporter is called from inside RunOnce on the serving thread. It must be callable, and
// should be set before serving starts in another thread.
void Server::SetReporter(std::function<void(const std::string&)> reporter) {
  impl_->report = std::move(reporter);
}

}  // namespace mpserver
