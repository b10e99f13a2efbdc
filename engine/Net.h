#pragma once
// Connectionless messaging over one non-blocking UDP socket, with optional reliable delivery: reliable
// messages carry a 16-bit id, are acknowledged by the receiver, resent every few seconds until then and
// dropped after a few tries; the receiver drops duplicates it has seen recently.
#include <cstddef>
#include <cstdint>

namespace vx {

inline constexpr std::size_t kNetBufferSize = 65507;  // the largest UDP payload over IPv4
inline constexpr uint32_t kNetResendMs = 3000;
inline constexpr uint8_t kNetMaxTries = 4;
inline constexpr uint16_t kNetFirstReliableId = 5;
inline constexpr std::size_t kNetDuplicateRing = 128;

// Datagram types (the first byte).
enum : uint8_t { kNetPlain = 0, kNetAck = 1, kNetReliable = 2 };

// What one received datagram is: a message for the caller (its bytes from `Offset`), an
// acknowledgement or a reliable message (with its id), or nothing to use (dropped).
struct NetDatagram {
  enum Kind : uint8_t { Drop, Plain, Ack, Reliable } What = Drop;
  uint16_t Id = 0;
  std::size_t Offset = 0;  // where the caller's bytes begin
};
// Reads the first bytes of a datagram of `size` bytes: a type byte the engine does not know, or an
// acknowledgement or reliable message too short to hold its id, is dropped. An empty datagram is an
// empty plain message.
NetDatagram ClassifyDatagram(const uint8_t* data, std::size_t size);

// The millisecond clock the resend timing reads; tests put a fake one in (nullptr: the engine clock).
using NetClock = uint32_t (*)();
void SetNetClock(NetClock clock);

// Reliable messages still waiting for their acknowledgement (acknowledged ones until the next update).
std::size_t NetPendingCount();

}  // namespace vx
