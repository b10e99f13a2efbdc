#include "sim/core/net_client.h"
#include "common/bytes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <thread>

#include "sim/core/Track.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/signal_table.h"
#include "sim/core/sim_state.h"

TNetHello NetHello;
std::array<std::uint8_t, NetSignalBufferSize> NetSignalBuffer{};
TNetPeerData NetPeerData{};
std::mutex NetPeerMutex;
std::array<std::string, NetLogLines + 1> NetLog;
std::mutex NetLogMutex;

std::uint16_t NetServerPort = NetDefaultPort;
int NetConnectTimeoutMs = 3000;
int NetReplyTimeoutMs = 3000;
int NetSendTimeoutMs = 1000;

namespace {

using Clock = std::chrono::steady_clock;

// One open TCP connection. The descriptor is closed only when the last user lets go, so a
// thread that still holds the connection never reads from a reused descriptor number.
struct Connection {
  int fd = -1;
  std::atomic<bool> dropped{false};  // closed on purpose (reconnect, shut-down), not an error
  bool peerComplaintLogged = false;  // receive thread only
  explicit Connection(int f) : fd(f) {}
  ~Connection() {
    if (fd >= 0) ::close(fd);
  }
};
using ConnectionPtr = std::shared_ptr<Connection>;

struct ClientState {
  std::mutex mutex;  // guards current, thread, wake and NetHello
  ConnectionPtr current;
  std::thread thread;
  std::condition_variable wake;
  std::atomic<bool> stop{false};
  std::mutex connectMutex;  // one connection attempt at a time (window or receive thread)

  // A program that ends without NetDisconnect (the shut-down skips it once a refusal has
  // switched multiplayer off) must still stop the thread before anything it uses goes.
  ~ClientState() {
    stop.store(true);
    std::thread t;
    {
      std::lock_guard lock(mutex);
      if (current) ::shutdown(current->fd, SHUT_RDWR);
      t = std::move(thread);
      wake.notify_all();
    }
    if (t.joinable()) t.join();
  }
};

ClientState& State() {
  static ClientState state;
  return state;
}

ConnectionPtr CurrentConnection() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.current;
}

// Shuts the connection down (waking a thread that polls it) and forgets it.
void DropConnection(const ConnectionPtr& conn) {
  if (!conn) return;
  conn->dropped.store(true);
  ::shutdown(conn->fd, SHUT_RDWR);
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.current == conn) s.current.reset();
}

void DropCurrentConnection() {
  DropConnection(CurrentConnection());
}

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return 0;
  return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

// Waits for events on fd until the deadline, in short slices so that a shut-down request is
// seen. Returns the revents, 0 on time-out or stop, -1 on a poll error.
int WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    if (State().stop.load()) return 0;
    const int left = RemainingMs(deadline);
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, left < 100 ? left : 100);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r > 0) return p.revents;
    if (left == 0) return 0;
  }
}

// Sends all bytes or fails (error, time-out): a half-sent message would break the framing.
bool SendAll(int fd, const std::uint8_t* data, std::size_t size) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(NetSendTimeoutMs);
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int ev = WaitFor(fd, POLLOUT, deadline);
      if (ev <= 0 || (ev & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
      continue;
    }
    return false;
  }
  return true;
}

// A message is its type byte and its body, sent in two calls.
bool SendMessage(int fd, std::uint8_t type, const std::uint8_t* body, std::size_t size) {
  return SendAll(fd, &type, 1) && SendAll(fd, body, size);
}

enum class ReadResult { Ok, Closed, TimedOut };

// Reads exactly size bytes; TCP may deliver a message in any number of pieces.
ReadResult ReadExactly(int fd, std::uint8_t* data, std::size_t size, Clock::time_point deadline) {
  while (size > 0) {
    const ssize_t n = ::recv(fd, data, size, 0);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return ReadResult::Closed;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return ReadResult::Closed;
    const int ev = WaitFor(fd, POLLIN, deadline);
    if (ev < 0) return ReadResult::Closed;
    if (ev == 0) return State().stop.load() ? ReadResult::Closed : ReadResult::TimedOut;
  }
  return ReadResult::Ok;
}

void PutU16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

std::string LogTimePrefix() {
  const auto hour = std::atomic_ref<std::int32_t>(Hour).load(std::memory_order_relaxed);
  const auto minute = std::atomic_ref<std::int32_t>(Minute).load(std::memory_order_relaxed);
  return std::to_string(hour) + "." + std::to_string(minute) + " ";
}

TNetHello BuildHello() {
  TNetHello h;
  h.TrainNum = static_cast<std::uint16_t>(GetSetting("TrainNum").IntValue & 0xFFFF);
  h.Route = static_cast<std::uint8_t>(Route);
  h.Reserved = 0;
  h.SignalCount = static_cast<std::uint16_t>(SignalCount);
  h.One = 1;
  h.LocomotiveType = LocomotiveType;
  h.Freight = Freight;
  h.Wagons = static_cast<std::uint8_t>(WagonsAmount & 0xFF);
  return h;
}

int OpenAndConnect() {
  const std::string ip = GetSetting("IP").Value;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(NetServerPort);
  if (::inet_pton(AF_INET, ip.c_str(), &addr.sin_addr) != 1) return -1;

  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return fd;
  if (errno == EINPROGRESS) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(NetConnectTimeoutMs);
    const int ev = WaitFor(fd, POLLOUT, deadline);
    int err = 0;
    socklen_t len = sizeof err;
    if (ev > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) return fd;
  }
  ::close(fd);
  return -1;
}

// Connects and greets the server. Returns the connection when it stays open (accepted, or a
// reply the client does not know), else null.
ConnectionPtr ConnectAndGreet() {
  const int fd = OpenAndConnect();
  if (fd < 0) AddNetLog("WSA ERROR_CONNECT");
  auto conn = std::make_shared<Connection>(fd);

  const TNetHello hello = BuildHello();
  {
    std::lock_guard lock(State().mutex);
    NetHello = hello;
  }
  std::uint8_t reply = NetReplyNone;
  const auto deadline = Clock::now() + std::chrono::milliseconds(NetReplyTimeoutMs);
  const auto body = EncodeNetHello(hello);
  // Nothing sent or nothing read in time both count as reply 0.
  if (fd >= 0 && SendMessage(fd, NetMsgHello, body.data(), body.size()) &&
      ReadExactly(fd, &reply, 1, deadline) != ReadResult::Ok)
    reply = NetReplyNone;

  switch (reply) {
    case NetReplyWrongSignals:
      AddNetLog("2 WRONG_SVETOFOR_NUMBERS");
      std::atomic_ref<bool>(MultiPlayer).store(false);
      return nullptr;
    case NetReplyWrongTrain:
      AddNetLog("3 WRONG_TRAIN_NUMBER");
      std::atomic_ref<bool>(MultiPlayer).store(false);
      return nullptr;
    case NetReplyAccepted: {
      AddNetLog("200 Connection is successful");
      std::uint8_t clock[2] = {0, 0};
      if (ReadExactly(fd, clock, 2, deadline) == ReadResult::Ok) {
        std::atomic_ref<std::int32_t>(Hour).store(clock[0], std::memory_order_relaxed);
        std::atomic_ref<std::int32_t>(Minute).store(clock[1], std::memory_order_relaxed);
        std::atomic_ref<double>(SimClock).store(clock[0] * 3600.0 + clock[1] * 60.0, std::memory_order_relaxed);
      }
      return conn;
    }
    case NetReplyNone:
      AddNetLog("0 The server doesnt answer");
      return nullptr;
    default:
      return conn;
  }
}

void Publish(const ConnectionPtr& conn) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.current = conn;
  s.wake.notify_all();
}

// Reads one frame: the aspect of every signal, then the other train.
bool ReceiveFrame(Connection& conn) {
  // No time-out inside a frame: a slow server is not an error; shut-down still wakes the read.
  const auto noDeadline = Clock::time_point::max();
  const int count = std::clamp<int>(SignalCount, 0, NetSignalBufferSize);
  for (;;) {
    const ReadResult r = ReadExactly(conn.fd, NetSignalBuffer.data(), static_cast<std::size_t>(count), noDeadline);
    if (r == ReadResult::Ok) break;
    if (r == ReadResult::Closed) return false;
  }
  TNetPeerData peer{};
  for (;;) {
    const ReadResult r = ReadExactly(conn.fd, peer.data(), peer.size(), noDeadline);
    if (r == ReadResult::Ok) break;
    if (r == ReadResult::Closed) return false;
  }

  ApplyNetFrame(NetSignalBuffer.data(), count, peer, conn.peerComplaintLogged);
  return true;
}

}  // namespace

void ApplyNetFrame(const std::uint8_t* aspects, int count, const TNetPeerData& peer, bool& complaintLogged) {
  count = std::clamp(count, 0, std::min<int>(NetSignalBufferSize, static_cast<int>(Signals.size()) - 1));
  for (int i = 0; i < count; ++i)
    std::atomic_ref<std::int32_t>(Signals[static_cast<std::size_t>(i) + 1].Aspect)
        .store(aspects[i], std::memory_order_relaxed);

  // The other train lies on the other main track; a segment outside it or a speed that is no
  // number would misplace it, so such a record is left out and the previous one stays.
  std::int32_t segmentCount = TrackSegmentCount;
  if (Route == 1 || Route == 2) {
    const auto& other = TrackSegments[static_cast<std::size_t>(3 - Route)];
    const auto otherCount = static_cast<std::int32_t>(other.empty() ? 0 : other.size() - 1);
    segmentCount = std::min(segmentCount, otherCount);
  }
  if (NetPeerDataUsable(peer, segmentCount)) {
    std::lock_guard lock(NetPeerMutex);
    NetPeerData = peer;
  } else if (!complaintLogged) {
    complaintLogged = true;
    AddNetLog("Bad other-train data ignored");
  }
}

std::array<std::uint8_t, 12> EncodeNetHello(const TNetHello& h) {
  std::array<std::uint8_t, 12> b{};
  PutU16(&b[0], h.TrainNum);
  b[2] = h.Route;
  b[3] = h.Reserved;
  PutU16(&b[4], h.SignalCount);
  PutU16(&b[6], h.One);
  PutU16(&b[8], h.LocomotiveType);
  b[10] = h.Freight;
  b[11] = h.Wagons;
  return b;
}

std::array<std::uint8_t, 12> EncodeNetStatus(std::uint16_t trainNum, std::int32_t currentSegment,
                                             std::int32_t tailSegment, float speed) {
  std::array<std::uint8_t, 12> b{};
  PutU16(&b[0], trainNum);
  PutU16(&b[2], static_cast<std::uint32_t>(currentSegment));
  PutU16(&b[4], static_cast<std::uint32_t>(tailSegment));
  PutU16(&b[6], 0);
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof speed);
  std::memcpy(&bits, &speed, sizeof bits);
  for (int i = 0; i < 4; ++i) b[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF);
  return b;
}

std::array<std::uint8_t, 2> EncodeNetBye(std::uint16_t trainNum) {
  std::array<std::uint8_t, 2> b{};
  PutU16(&b[0], trainNum);
  return b;
}

TNetPeerStatus DecodeNetPeerData(const TNetPeerData& d) {
  TNetPeerStatus s;
  s.PeerTrainNumber = orv::LoadLe16(&d[0]);
  s.PeerLocomotiveType = orv::LoadLe16(&d[2]);
  s.PeerFreight = d[4];
  s.PeerSegment = orv::LoadLe16(&d[6]);
  const std::uint32_t bits = static_cast<std::uint32_t>(d[8]) | (static_cast<std::uint32_t>(d[9]) << 8) |
                             (static_cast<std::uint32_t>(d[10]) << 16) | (static_cast<std::uint32_t>(d[11]) << 24);
  std::memcpy(&s.PeerSpeed, &bits, sizeof bits);
  s.PeerWagons = d[12];
  return s;
}

bool NetPeerDataUsable(const TNetPeerData& data, std::int32_t segmentCount) {
  const TNetPeerStatus s = DecodeNetPeerData(data);
  if (s.PeerTrainNumber == 0) return true;
  // No train runs at 150 m/s: a speed beyond that is garbage, and would send the track walk far
  // along the track every tick.
  constexpr float kMaxPeerSpeed = 150.0f;
  return s.PeerSegment >= 1 && s.PeerSegment <= segmentCount && std::isfinite(s.PeerSpeed) &&
         std::fabs(s.PeerSpeed) <= kMaxPeerSpeed;
}

void AddNetLog(std::string_view text) {
  const std::string prefix = LogTimePrefix();
  std::lock_guard lock(NetLogMutex);
  for (int i = 1; i <= NetLogLines; ++i) {
    if (NetLog[static_cast<std::size_t>(i)].empty()) {
      NetLog[static_cast<std::size_t>(i)] = prefix + std::string(text);
      return;
    }
  }
  for (int i = 1; i < NetLogLines; ++i)
    NetLog[static_cast<std::size_t>(i)] = std::move(NetLog[static_cast<std::size_t>(i) + 1]);
  NetLog[NetLogLines] = std::string(text);
}

std::array<std::string, NetLogLines + 1> GetNetLog() {
  std::lock_guard lock(NetLogMutex);
  return NetLog;
}

TNetPeerData GetNetPeerData() {
  std::lock_guard lock(NetPeerMutex);
  return NetPeerData;
}

std::uint16_t NetHelloTrainNum() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return NetHello.TrainNum;
}

bool NetIsConnected() {
  return CurrentConnection() != nullptr;
}

void NetConnect() {
  auto& s = State();
  std::lock_guard attempt(s.connectMutex);
  DropCurrentConnection();
  ConnectionPtr conn = ConnectAndGreet();
  if (!conn) return;
  Publish(conn);
  std::lock_guard lock(s.mutex);
  if (!s.thread.joinable()) {
    s.stop.store(false);
    s.thread = std::thread(NetReceiveThread);
  }
}

void SendNetStatus() {
  const ConnectionPtr conn = CurrentConnection();
  if (!conn) return;
  const auto body =
      EncodeNetStatus(NetHelloTrainNum(), CurrentSegment, orv::Shared(TailSegment), static_cast<float>(TrainSpeed));
  if (!SendMessage(conn->fd, NetMsgStatus, body.data(), body.size())) DropConnection(conn);
}

void NetCloseSocket() {
  DropCurrentConnection();
}

void NetDisconnect() {
  if (const ConnectionPtr conn = CurrentConnection()) {
    const auto body = EncodeNetBye(NetHelloTrainNum());
    SendMessage(conn->fd, NetMsgBye, body.data(), body.size());
  }
  auto& s = State();
  s.stop.store(true);
  NetCloseSocket();
  std::thread thread;
  {
    std::lock_guard lock(s.mutex);
    thread = std::move(s.thread);
    s.wake.notify_all();
  }
  if (thread.joinable()) thread.join();
  // A reconnection that was finishing while we stopped may have left a connection behind.
  NetCloseSocket();
  s.stop.store(false);
}

void NetReceiveThread() {
  auto& s = State();
  bool reconnectDue = false;  // the connection broke; try again at the next tenth second
  std::int32_t lastAttemptSecond = -1;
  while (!s.stop.load()) {
    ConnectionPtr conn = CurrentConnection();
    if (!conn) {
      const std::int32_t second = std::atomic_ref<std::int32_t>(ClockSecond).load(std::memory_order_relaxed);
      const bool multiPlayer = std::atomic_ref<bool>(MultiPlayer).load(std::memory_order_relaxed);
      if (reconnectDue && multiPlayer && second % 10 == 0 && second != lastAttemptSecond) {
        lastAttemptSecond = second;
        std::unique_lock attempt(s.connectMutex, std::try_to_lock);
        // Somebody else (F11) is connecting right now: that attempt replaces this one.
        if (attempt.owns_lock() && !s.stop.load() && !CurrentConnection()) {
          if (ConnectionPtr fresh = ConnectAndGreet()) {
            Publish(fresh);
            reconnectDue = false;
          }
        }
        continue;
      }
      if (second % 10 != 0) lastAttemptSecond = -1;
      std::unique_lock lock(s.mutex);
      s.wake.wait_for(lock, std::chrono::milliseconds(200), [&] { return s.stop.load() || s.current != nullptr; });
      continue;
    }

    pollfd p{conn->fd, POLLIN, 0};
    const int r = ::poll(&p, 1, 500);
    if (r == 0) continue;
    if (r < 0) {
      if (errno != EINTR) {
        AddNetLog("Error enum events");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      continue;
    }
    if (ReceiveFrame(*conn)) continue;
    if (!conn->dropped.load() && !s.stop.load()) {
      AddNetLog("Error recv signals");
      reconnectDue = true;
      lastAttemptSecond = -1;
    }
    DropConnection(conn);
  }
}
