// The other end of the two-process UDP test: loads the engine library by name (as any client does),
// opens a socket on a free port, prints the port, answers each reliable "ping N" with a reliable "pong N"
// and ends a second after "bye" (so its acknowledgements and resends still go out), or after 20 s.
//
//   vx_net_peer LIBRARY
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "engine/include/vextrel_exports.h"

namespace {
struct Api {
#define VX_SLOT(ret, name, params) ret(*name) params = nullptr;
  VEXTREL_EXPORT_LIST(VX_SLOT)
#undef VX_SLOT
};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  Api vx;
#define VX_BIND(ret, name, params) vx.name = reinterpret_cast<ret(*) params>(dlsym(lib, #name));
  VEXTREL_EXPORT_LIST(VX_BIND)
#undef VX_BIND
  if (!vx.NET_Init()) return 3;
  const int fd = vx.NET_InitSocket(0);
  if (fd <= 0) return 3;
  sockaddr_in local{};
  socklen_t n = sizeof local;
  getsockname(fd, reinterpret_cast<sockaddr*>(&local), &n);
  std::printf("%d\n", ntohs(local.sin_port));
  std::fflush(stdout);

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto endAt = start + std::chrono::seconds(20);
  int answered = 0;
  while (Clock::now() < endAt) {
    char buf[256];
    const char* from = nullptr;
    int32_t port = 0, len = 0;
    const int32_t got = vx.NET_Recv(buf, sizeof buf - 1, &from, &port, &len);
    if (got > 0) {
      const std::string text(buf, static_cast<std::size_t>(got));
      if (text.rfind("ping ", 0) == 0) {
        const std::string reply = "pong " + text.substr(5);
        vx.NET_Clear();
        vx.NET_Write(reply.data(), static_cast<int32_t>(reply.size()));
        vx.NET_Send(from, port, 1);
        ++answered;
      } else if (text == "bye") {
        endAt = std::min(endAt, Clock::now() + std::chrono::seconds(1));
      }
    }
    vx.NET_Update();
    if (got <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  vx.NET_Free();
  std::printf("answered %d\n", answered);
  dlclose(lib);
  return 0;
}
