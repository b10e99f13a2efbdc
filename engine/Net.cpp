// The UDP messaging exports over POSIX sockets.
#include "engine/Net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/EngineUtils.h"
#include "engine/include/vextrel.h"

namespace vx {

namespace {

// A reliable message kept until its acknowledgement arrives or its tries run out. It holds its own
// copy of the bytes, because g_out may be refilled before a resend.
struct PendingMessage {  // TAPLpacket
  uint8_t Tries = 0;     // 255 = acknowledged
  uint16_t Id = 0;
  uint32_t SentTick = 0;
  uint16_t Length = 0;
  uint16_t Port = 0;
  std::string Address;
  std::string Data;  // the whole datagram
};

// Identifies a delivered reliable message. Ids are chosen by each sender, so the id alone is not
// enough and address and port belong to the key.
struct SeenMessage {  // TAPLreg
  uint16_t Id = 0;
  uint16_t Port = 0;
  std::string Address;
};

constexpr uint8_t kAcknowledged = 255;

bool g_initialized = false;
int g_socket = -1;
uint16_t g_nextId = 1;
std::vector<uint8_t> g_out;  // byte 0 is the type
// Starts at 1 because byte 0 is reserved for the type, which NET_Send fills in.
std::size_t g_outLength = 1;
std::vector<uint8_t> g_in;
std::vector<PendingMessage> g_pending;
// A ring: the oldest entry is overwritten, so a repeat is recognised only while its entry is among
// the last kNetDuplicateRing deliveries.
std::array<SeenMessage, kNetDuplicateRing> g_seen;
std::size_t g_seenPos = 0;
NetClock g_clock = nullptr;

// Engine-owned text results, one per export.
std::string g_recvAddress, g_localIp, g_externalIp, g_hostIp, g_hostName;

uint32_t Now() {
  return g_clock ? g_clock() : EngineClockMs();
}

}  // namespace

NetDatagram ClassifyDatagram(const uint8_t* data, std::size_t size) {
  // An empty datagram is valid in UDP and counts as a plain message without content; the test also
  // keeps data[0] from being read.
  if (size == 0) return {NetDatagram::Plain, 0, 0};
  switch (data[0]) {
    case kNetPlain:
      return {NetDatagram::Plain, 0, 1};
    case kNetAck:
    case kNetReliable:
      if (size < 3) return {};  // too short to carry an id
      // The id is sent low byte first: bytes 0x34 0x12 after the type give 0x1234. The content of
      // a reliable message starts at offset 3.
      return {data[0] == kNetAck ? NetDatagram::Ack : NetDatagram::Reliable,
              static_cast<uint16_t>(data[1] | (data[2] << 8)), 3};
    default:
      return {};
  }
}

namespace {

bool ReadyToSend() {
  return g_initialized && g_socket >= 0;
}

// A null address means broadcast. Otherwise inet_pton accepts only dotted IPv4 text, so host names
// fail here and must go through NET_HostToIP first.
bool MakeAddress(const char* dotted, int32_t port, sockaddr_in& to) {
  if (port < 0 || port > 65535) return false;
  std::memset(&to, 0, sizeof to);
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  if (!dotted) {
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    return true;
  }
  return inet_pton(AF_INET, dotted, &to.sin_addr) == 1;
}

std::string Dotted(const in_addr& a) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a, text, sizeof text);
  return text;
}

// Returns the number of bytes sent, header included, or -1 on failure.
int32_t SendTo(const void* data, std::size_t length, const sockaddr_in& to) {
  const ssize_t sent = sendto(g_socket, data, length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  return static_cast<int32_t>(sent);
}

void CloseSocket() {
  if (g_socket >= 0) close(g_socket);
  // Resetting to -1 makes a second call harmless and makes ReadyToSend refuse until a new socket
  // is bound.
  g_socket = -1;
}

// The IPv4 addresses of a host name, in the resolver's order, without repeats.
std::vector<std::string> HostAddresses(const char* name) {
  std::vector<std::string> out;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Naming one socket type keeps the resolver from listing each address once per type. The AF_INET
  // hint above is what makes the cast to sockaddr_in valid.
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* list = nullptr;
  if (!name || getaddrinfo(name, nullptr, &hints, &list) != 0) return out;
  for (addrinfo* a = list; a; a = a->ai_next) {
    const std::string text = Dotted(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr);
    if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
  }
  freeaddrinfo(list);
  return out;
}

std::string LocalHostName() {
  char name[256] = {};
  // Leaving out the last byte of the zeroed array guarantees a terminator even when the name is
  // cut.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace

// Replaces the time source for resends; null returns to EngineClockMs.
void SetNetClock(NetClock clock) {
  g_clock = clock;
}
std::size_t NetPendingCount() {
  return g_pending.size();
}

}  // namespace vx

using namespace vx;

extern "C" {

uint8_t NET_Init() {
  // Releases the socket and buffers of an earlier session first, so calling this twice leaks
  // nothing. No socket exists afterwards: NET_InitSocket must follow before anything can be sent
  // or received.
  NET_Free();
  g_initialized = true;
  g_outLength = 1;
  g_pending.clear();
  g_seen = {};
  g_seenPos = 0;
  g_socket = -1;
  g_nextId = 1;
  g_out.assign(kNetBufferSize, 0);
  g_in.assign(kNetBufferSize, 0);
  return 1;
}

int32_t NET_Free() {
  if (!g_initialized) return 0;
  CloseSocket();
  g_out.clear();
  g_out.shrink_to_fit();
  g_in.clear();
  g_in.shrink_to_fit();
  g_pending.clear();
  g_initialized = false;
  return 0;
}

// Returns the socket descriptor, or 0 on failure. The old socket is closed before the port is
// checked, so a failed call leaves none open. Port 0 lets the system choose a free one.
int32_t NET_InitSocket(int32_t port) {
  if (!g_initialized) return 0;
  CloseSocket();
  if (port < 0 || port > 65535) return 0;
  const int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return 0;
  const int on = 1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  local.sin_port = htons(static_cast<uint16_t>(port));
  // The socket must be non-blocking: NET_Recv loops until nothing is waiting and would otherwise
  // stall its caller. Broadcast must be allowed explicitly for NET_Send with a null address.
  const int flags = fcntl(s, F_GETFL, 0);
  if (flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) != 0 ||
      setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
      bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    close(s);
    return 0;
  }
  g_socket = s;
  return s;
}

// Starts a new message. NET_Send does not do this, so the same content can go to several
// addresses, and writing on without this call appends to the old content.
void NET_Clear() {
  g_outLength = 1;
}

void NET_ClearAPL() {
  g_pending.clear();
}

uint8_t NET_Write(const void* data, int32_t len) {
  if (!ReadyToSend() || len <= 0 || !data) return 0;
  // The sum includes the type byte and must stay below kNetBufferSize. A block that does not fit
  // is refused whole and the message stays as it was.
  if (g_outLength + static_cast<std::size_t>(len) >= kNetBufferSize) return 0;
  std::memcpy(g_out.data() + g_outLength, data, static_cast<std::size_t>(len));
  g_outLength += static_cast<std::size_t>(len);
  return 1;
}

int32_t NET_Send(const char* address, int32_t port, uint8_t reliable) {
  if (!ReadyToSend()) return 0;
  sockaddr_in to;
  if (!MakeAddress(address, port, to)) return -1;  // never guess a destination for a bad address
  // A broadcast has no single receiver whose acknowledgement could be matched, so a null address
  // sends a plain message even when reliable is set.
  if (!reliable || !address) {
    g_out[0] = kNetPlain;
    return SendTo(g_out.data(), g_outLength, to);
  }
  // The id takes two bytes more than the plain message: it must still fit one datagram.
  if (g_outLength + 2 > kNetBufferSize) return -1;
  g_nextId = static_cast<uint16_t>(g_nextId + 1);
  // After 65535 the increment wraps to 0; this lifts it back to the first id allowed for reliable
  // messages.
  if (g_nextId < kNetFirstReliableId) g_nextId = kNetFirstReliableId;
  PendingMessage m;
  m.Tries = 1;
  m.Id = g_nextId;
  m.SentTick = Now();
  m.Port = static_cast<uint16_t>(port);
  // Stored in the form NET_Recv produces for a sender, because acknowledgements are matched by
  // comparing this text.
  m.Address = Dotted(to.sin_addr);
  m.Data.reserve(g_outLength + 2);
  m.Data.push_back(static_cast<char>(kNetReliable));
  m.Data.push_back(static_cast<char>(m.Id & 0xFF));
  m.Data.push_back(static_cast<char>(m.Id >> 8));
  // Skips the type byte of g_out, since the three header bytes above replace it. With 10 content
  // bytes g_outLength is 11 and the datagram is 13.
  m.Data.append(reinterpret_cast<const char*>(g_out.data()) + 1, g_outLength - 1);
  m.Length = static_cast<uint16_t>(m.Data.size());
  const int32_t sent = SendTo(m.Data.data(), m.Data.size(), to);
  // Queued whatever the send returned, so NET_Update tries again after a failed first attempt.
  g_pending.push_back(std::move(m));
  return sent;
}

int32_t NET_Recv(void* buffer, int32_t size, const char** address, int32_t* port, int32_t* len) {
  auto finish = [&](int32_t result) {
    if (len) *len = result;
    return result;
  };
  // size limits the whole datagram including its header, so the content copied out later cannot
  // exceed the buffer.
  if (!g_initialized || g_socket < 0 || size < 1 || static_cast<std::size_t>(size) > kNetBufferSize || !buffer)
    return finish(0);
  // Acknowledgements, duplicates and malformed datagrams are consumed here; the loop ends at the first
  // datagram for the caller or when nothing is waiting.
  for (;;) {
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    // MSG_TRUNC makes recvfrom return the datagram's real length even when it was cut, which is
    // how the check below notices an oversized one.
    const ssize_t got = recvfrom(g_socket, g_in.data(), static_cast<std::size_t>(size), MSG_TRUNC,
                                 reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (got < 0) return finish(-1);
    // A datagram longer than the caller allowed is lost, as a message-size error.
    if (got > size) return finish(-1);
    const std::size_t n = static_cast<std::size_t>(got);
    g_recvAddress = Dotted(from.sin_addr);
    const uint16_t fromPort = ntohs(from.sin_port);
    // The text belongs to the engine and changes with the next datagram received. Address and port
    // are also filled in for datagrams consumed here, so they mean something only when a message
    // was delivered.
    if (address) *address = g_recvAddress.c_str();
    if (port) *port = fromPort;
    const NetDatagram d = ClassifyDatagram(g_in.data(), n);
    if (d.What == NetDatagram::Drop) continue;
    if (d.What == NetDatagram::Plain) {
      if (n > d.Offset) std::memcpy(buffer, g_in.data() + d.Offset, n - d.Offset);
      // The std::min keeps the unsigned subtraction from going below zero. A plain message without
      // content returns 0.
      return finish(static_cast<int32_t>(n - std::min(n, d.Offset)));
    }
    const uint16_t id = d.Id;
    if (d.What == NetDatagram::Ack) {
      for (auto& m : g_pending)
        if (m.Id == id && m.Port == fromPort && m.Address == g_recvAddress) {
          // The entry is only marked; NET_Update removes it on its next call.
          m.Tries = kAcknowledged;
          break;
        }
      continue;
    }
    const uint8_t ack[3] = {kNetAck, g_in[1], g_in[2]};
    // The acknowledgement goes out before the duplicate test: a repeat can mean the previous one
    // was lost, and without a new one the sender would keep resending.
    SendTo(ack, sizeof ack, from);
    const bool duplicate = std::any_of(g_seen.begin(), g_seen.end(), [&](const SeenMessage& s) {
      return s.Id == id && s.Port == fromPort && s.Address == g_recvAddress;
    });
    if (duplicate) continue;
    std::memcpy(buffer, g_in.data() + d.Offset, n - d.Offset);
    g_seen[g_seenPos] = SeenMessage{id, fromPort, g_recvAddress};
    g_seenPos = (g_seenPos + 1) % kNetDuplicateRing;
    return finish(static_cast<int32_t>(n - d.Offset));
  }
}

void NET_Update() {
  if (!g_initialized) return;
  const uint32_t now = Now();
  // An acknowledged entry is done: it is removed before the resend check so it is never sent again.
  std::erase_if(g_pending, [](const PendingMessage& m) { return m.Tries == kAcknowledged; });
  for (auto& m : g_pending) {
    // The unsigned difference stays correct when the clock wraps: sent at 0xFFFFFFF0 and checked
    // at 0x10 gives 32 ms.
    if (now - m.SentTick > kNetResendMs) {
      sockaddr_in to;
      if (MakeAddress(m.Address.c_str(), m.Port, to)) SendTo(m.Data.data(), m.Length, to);
      // Counts the attempt even if sending failed, so an unreachable peer cannot keep the entry
      // forever. Tries began at 1 for the first send, and the final sweep drops entries that reach
      // kNetMaxTries without telling the caller.
      ++m.Tries;
      m.SentTick = now;
    }
  }
  std::erase_if(g_pending, [](const PendingMessage& m) { return m.Tries >= kNetMaxTries; });
}

const char* NET_GetLocalIP() {
  const auto list = HostAddresses(LocalHostName().c_str());
  // Gives empty text when the host name has no IPv4 address, whereas NET_GetExternalIP and
  // NET_HostToIP return null.
  g_localIp = list.empty() ? std::string() : list[0];
  return g_localIp.c_str();
}

const char* NET_GetExternalIP() {
  const auto list = HostAddresses(LocalHostName().c_str());
  // The result is simply the second distinct address the resolver lists for this host; with fewer
  // than two there is none.
  if (list.size() < 2) return nullptr;
  g_externalIp = list[1];
  return g_externalIp.c_str();
}

const char* NET_HostToIP(const char* name) {
  const auto list = HostAddresses(name);
  if (list.empty()) return nullptr;
  // The copy in g_hostIp keeps the returned pointer valid after the list is gone, until the next
  // successful call.
  g_hostIp = list[0];
  return g_hostIp.c_str();
}

const char* NET_GetHost() {
  g_hostName.clear();
  const std::string local = LocalHostName();
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* list = nullptr;
  if (!local.empty() && getaddrinfo(local.c_str(), nullptr, &hints, &list) == 0) {
    // AI_CANONNAME puts the canonical name in the first entry only. It is copied before
    // freeaddrinfo releases it; if the lookup fails the result is empty text, not null.
    if (list && list->ai_canonname) g_hostName = list->ai_canonname;
    freeaddrinfo(list);
  }
  return g_hostName.c_str();
}

}  // extern "C"
