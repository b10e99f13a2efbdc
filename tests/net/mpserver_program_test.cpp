// The mpserver program itself: started on a free port of 127.0.0.1, joined by the
// simulator's client and a raw player, and ended with SIGTERM.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/net/loopback.h"
#include "tests/net/net_fixture.h"

// posix_spawn takes the environment explicitly; passing this one gives the child the test's own.
extern char** environ;

namespace {

using nettest::Bytes;
using nettest::WaitUntil;

// The program with its standard output on a pipe; killed if a test leaves it running.
class ServerProgram {
 public:
  explicit ServerProgram(std::vector<std::string> args) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end. The parent closes its own copy
    // after the spawn, so that reading reports end of file once the child has gone.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The program name goes in as argv[0] before the pointers are collected, because inserting
    // later would move the strings they point to.
    args.insert(args.begin(), MPSERVER_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A failed spawn leaves pid_ at -1, which keeps the destructor from signalling: kill with -1
    // would reach every process the user may signal.
    if (posix_spawn(&pid_, MPSERVER_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
  }
  ~ServerProgram() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  // The first line of output, or "" after timeoutMs.
  std::string FirstLine(int timeoutMs) {
    std::string line;
    char c = 0;
    while (line.find('\n') == std::string::npos) {
      pollfd p{out_, POLLIN, 0};
      // One byte at a time, so nothing after the newline is consumed. End of file before a newline
      // also gives "".
      if (::poll(&p, 1, timeoutMs) <= 0 || ::read(out_, &c, 1) != 1) return "";
      line += c;
    }
    return line.substr(0, line.size() - 1);
  }

  // SIGTERM, then the exit code (-1 when it does not end within 5 s).
  int Terminate() { return Wait(SIGTERM); }
  int Wait(int sig = 0) {
    if (sig != 0) ::kill(pid_, sig);
    int status = 0;
    // 500 polls 10 ms apart make up the 5 s limit.
    for (int i = 0; i < 500; ++i) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // Once reaped, the process number may be reused, so it is forgotten and the destructor
        // cannot kill a stranger.
        pid_ = -1;
        // Death by a signal gives -1, so an exit code of 0 after SIGTERM shows that the program
        // handled it and ended normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      ::usleep(10000);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

TEST(MpServerProgram, ServesTheClientAndEndsOnSigterm) {
  // Port 0 lets the kernel choose; the number actually bound is then parsed from the end of the
  // first output line.
  ServerProgram server({"--bind", "127.0.0.1", "--port", "0", "--time", "7:05", "--interval-ms", "50"});
  const std::string line = server.FirstLine(5000);
  const std::string prefix = "mpserver: listening on 127.0.0.1:";
  ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
  const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(prefix.size())));

  nettest::SetUpClientWorld(port);
  const int other = nettest::Connect(port);
  ASSERT_GE(other, 0);
  // Numbers go low byte first: 0x72, 0x03 is 0x0372 = 882. Waiting for the reply before going on
  // means the server has handled this player's join before the client connects.
  nettest::Write(other, {1, 42, 0, 1, 0, 120, 0, 1, 0, 0x72, 0x03, 1, 40});  // train 42, type 882
  // The reply carries 200 and then the hour and minute given by --time.
  EXPECT_EQ(nettest::Read(other, 3, 3000), (Bytes{200, 7, 5}));
  // The last four bytes are a little-endian float: 0x41200000 is 10.0.
  nettest::Write(other, {3, 42, 0, 55, 0, 50, 0, 0, 0, 0, 0, 0x20, 0x41});  // segment 55, 10 m/s

  NetConnect();
  EXPECT_TRUE(nettest::LogHas("0.0 200 Connection is successful"));
  // 7:05 in seconds: 7 * 3600 + 5 * 60 = 25500.
  EXPECT_EQ(SimClock, 25500.0);
  SendNetStatus();
  // The other player's data arrives asynchronously, so the test polls for it before checking the
  // remaining fields.
  EXPECT_TRUE(WaitUntil([] { return DecodeNetPeerData(GetNetPeerData()).PeerTrainNumber == 42; }));
  EXPECT_EQ(DecodeNetPeerData(GetNetPeerData()).PeerLocomotiveType, 882);
  EXPECT_EQ(DecodeNetPeerData(GetNetPeerData()).PeerSpeed, 10.0f);
  EXPECT_EQ(nettest::AspectOf(1), 4);
  EXPECT_EQ(nettest::AspectOf(120), 4);

  NetDisconnect();
  nettest::Close(other);
  EXPECT_EQ(server.Terminate(), 0);
}

TEST(MpServerProgram, RejectsBadArguments) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--port", "70000"}, {"--time", "25:00"}, {"--bind", "not-an-address", "--port", "0"}, {"--port"}}) {
    ServerProgram server(args);
    EXPECT_NE(server.Wait(), 0) << args[0];
  }
}

}  // namespace
