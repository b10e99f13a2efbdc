// Datagrams of the engine's UDP messaging: what the first bytes make of one.
#include "engine/Net.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vx::NetDatagram d = vx::ClassifyDatagram(data, size);
  // What the receiver copies out of it for the caller.
  if (d.What != vx::NetDatagram::Drop && d.Offset <= size) {
    std::string message(reinterpret_cast<const char*>(data) + d.Offset, size - d.Offset);
    volatile std::size_t n = message.size();
    (void)n;
  }
  return 0;
}
