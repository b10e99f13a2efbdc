// Frames the multiplayer server sends the simulator: the aspect of every signal, then the other
// train's record, as the client's receive thread takes them in, one after another.
#include <algorithm>

#include "fuzz/line.h"
#include "sim/core/net_client.h"
#include "sim/world/signals.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvfuzz::LoadLine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvfuzz::RestoreLine();
  // The route's signal count comes from the first byte (the client reads that many aspects).
  SignalCount = size > 0 ? static_cast<std::int16_t>(data[0] * 2) : 0;
  const std::size_t count = static_cast<std::size_t>(std::clamp<int>(SignalCount, 0, NetSignalBufferSize));
  bool complained = false;
  for (std::size_t at = 1; at + count + NetPeerDataSize <= size; at += count + NetPeerDataSize) {
    TNetPeerData peer{};
    std::copy_n(data + at + count, NetPeerDataSize, peer.begin());
    ApplyNetFrame(data + at, static_cast<int>(count), peer, complained);
    (void)DecodeNetPeerData(GetNetPeerData());
  }
  return 0;
}
