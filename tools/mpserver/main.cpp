// mpserver: a multiplayer server for two Kestrun simulators.
//   mpserver [--bind ADDRESS] [--port N] [--time H:MM] [--aspect N] [--interval-ms N]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "tools/mpserver/mpserver.h"

namespace {

// Turns the command line into server options, opens the listening socket and serves until SIGINT
// or SIGTERM. The signal handler just sets this flag; Server::Run looks at it between rounds, so
// main returns normally and the server's destructor closes the sockets. Bad arguments end with
// exit code 2, a failed Listen with 1.
std::atomic<bool> g_stop{false};

void OnSignal(int) {
  g_stop.store(true);
}

int Usage() {
  std::fprintf(stderr,
               "usage: mpserver [--bind ADDRESS] [--port N] [--time H:MM] [--aspect N] [--interval-ms N]\n"
               "  --bind         IPv4 address to listen on (default 0.0.0.0, all interfaces)\n"
               "  --port         TCP port (default 7691)\n"
               "  --time         clock sent to players when they join (default: local time)\n"
               "  --aspect       aspect sent for every signal (default 4, line clear)\n"
               "  --interval-ms  time between frames (default 1000)\n");
  return 2;
}

// Accepts plain decimal digits within low..high; a sign, a space or an empty text fails, and out
// is then left alone. Checking high after each digit keeps value small enough that the next
// multiplication cannot overflow for the limits used here.
bool ParseInt(std::string_view text, int low, int high, int& out) {
  if (text.empty()) return false;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > high) return false;
  }
  if (value < low) return false;
  out = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  mpserver::Options options;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) {
    options.hour = local.tm_hour;
    options.minute = local.tm_min;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Every option takes a value, so a lone last argument is a usage error. A number that ParseInt
    // rejects falls through the chain to the final else and ends the same way.
    if (i + 1 >= argc) return Usage();
    const std::string_view value = argv[++i];
    int n = 0;
    if (arg == "--bind") {
      options.bindAddress = std::string(value);
    } else if (arg == "--port" && ParseInt(value, 0, 65535, n)) {
      options.port = static_cast<std::uint16_t>(n);
    } else if (arg == "--aspect" && ParseInt(value, 0, 255, n)) {
      options.aspect = static_cast<std::uint8_t>(n);
    } else if (arg == "--interval-ms" && ParseInt(value, 10, 60000, n)) {
      options.frameIntervalMs = n;
    } else if (arg == "--time") {
      // "7:05" gives hour 7 and minute 5. Both parts are checked before either is stored.
      const auto colon = value.find(':');
      int h = 0, m = 0;
      if (colon == std::string_view::npos || !ParseInt(value.substr(0, colon), 0, 23, h) ||
          !ParseInt(value.substr(colon + 1), 0, 59, m))
        return Usage();
      options.hour = h;
      options.minute = m;
    } else {
      return Usage();
    }
  }

  mpserver::Server server;
  std::string error;
  if (!server.Listen(options, error)) {
    std::fprintf(stderr, "mpserver: %s\n", error.c_str());
    return 1;
  }
  // The handlers go in after Listen has succeeded; until then a signal has its default effect and
  // simply ends the process.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);  // a closed output pipe must not end the server
  std::printf("mpserver: listening on %s:%u\n", options.bindAddress.c_str(), static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  server.Run(g_stop);
  return 0;
}
