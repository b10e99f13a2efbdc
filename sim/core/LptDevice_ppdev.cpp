// The Linux parallel-port driver (ppdev) as the desk's port-access backend.
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "sim/core/LptDevice.h"

namespace {

// A pair's address does two jobs: its base picks the port slot and its low three bits pick the
// register. A port is opened and claimed on first use and then kept, so later transfers cost one
// ioctl each.
class PpdevBackend final : public LptBackend {
 public:
  ~PpdevBackend() override {
    for (auto& port : ports_) {
      if (port.fd < 0) continue;
      if (port.claimed) ::ioctl(port.fd, PPRELEASE);
      ::close(port.fd);
    }
  }

  bool ReadPairs(TLptPair* pairs, int count) override {
    bool ok = true;
    // Transfer stands before the && so that a failed pair does not stop the ones after it; the
    // result is false if one failed.
    for (int i = 0; i < count; ++i) ok = Transfer(pairs[i], false) && ok;
    return ok;
  }

  bool WritePairs(const TLptPair* pairs, int count) override {
    bool ok = true;
    for (int i = 0; i < count; ++i) {
      // Transfer takes a non-const reference because reads store into the pair, so the caller's
      // const pair is copied.
      TLptPair copy = pairs[i];
      ok = Transfer(copy, true) && ok;
    }
    return ok;
  }

 private:
  struct Port {
    int fd = -1;
    bool claimed = false;
    bool failed = false;  // opening failed once: reported, not retried every tick
  };

  // One slot per base address (0x3BC, 0x378, 0x278).
  Port* Open(std::uint8_t address) {
    const std::uint16_t base = LptPortBase(address);
    // Base 0x378 gives slot 1; a base that is neither 0x3BC nor 0x378 lands in slot 2.
    Port& port = ports_[base == 0x3BC ? 0 : base == 0x378 ? 1 : 2];
    if (port.claimed) return &port;
    if (port.failed) return nullptr;
    const std::string path = LptPortDevicePath(address);
    port.fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (port.fd >= 0 && ::ioctl(port.fd, PPCLAIM) == 0) {
      port.claimed = true;
      return &port;
    }
    std::fprintf(stderr, "Driver's desk: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
    // The descriptor may be open with only the claim refused. It is closed after the message,
    // since close could overwrite the errno being reported.
    if (port.fd >= 0) ::close(port.fd);
    port.fd = -1;
    port.failed = true;
    return nullptr;
  }

  bool Transfer(TLptPair& pair, bool write) {
    Port* port = Open(pair.Address);
    if (port == nullptr) return false;
    unsigned char value = pair.Value;
    // Stays -1 for a write to the status register or an unknown register number, so both report
    // failure.
    int rc = -1;
    switch (pair.Address & 7) {
      case LptDataRegisterNumber:
        rc = ::ioctl(port->fd, write ? PPWDATA : PPRDATA, &value);
        break;
      case LptStatusRegisterNumber:
        if (!write) rc = ::ioctl(port->fd, PPRSTATUS, &value);  // the status lines are inputs
        break;
      case LptControlRegisterNumber:
        rc = ::ioctl(port->fd, write ? PPWCONTROL : PPRCONTROL, &value);
        break;
      default:
        break;
    }
    if (rc != 0) return false;
    if (!write) pair.Value = value;
    return true;
  }

  std::array<Port, 3> ports_{};
};

}  // namespace

std::unique_ptr<LptBackend> CreatePpdevLptBackend() {
  return std::make_unique<PpdevBackend>();
}
