#pragma once
// A small multiplayer server for two simulators: it greets each player with its clock, takes
// their status messages and sends each player, once per frame interval, the aspects of all
// signals followed by the other player's train.
//
// Single-threaded: every socket is non-blocking and served from one poll loop, so a silent or
// slow player never holds up the other.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mpserver {

struct Options {
  std::string bindAddress = "0.0.0.0";  // dotted IPv4
  std::uint16_t port = 7691;            // 0 picks a free port (tests)
  int hour = 12;                        // the clock sent to players when they join
  int minute = 0;
  std::uint8_t aspect = 4;  // the aspect sent for every signal (4: line clear)
  int frameIntervalMs = 1000;
};

// Builds the 16-byte other-train record: number, type, freight, segment, speed (m/s), wagons.
std::vector<std::uint8_t> EncodePeerRecord(std::uint16_t trainNum, std::uint16_t locomotiveType, std::uint8_t freight,
                                           std::uint16_t segment, float speed, std::uint8_t wagons);

class Server {
 public:
  Server();
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Opens the listening socket. False with a message in error on failure.
  bool Listen(const Options& options, std::string& error);
  // The port actually bound.
  std::uint16_t Port() const;
  // Serves sockets for at most timeoutMs; sends frames when they are due.
  void RunOnce(int timeoutMs);
  // Serves until stop becomes true.
  void Run(const std::atomic<bool>& stop);
  // Players that have been greeted, as of the end of the last round; safe to ask from another thread.
  int PlayerCount() const;
  // Where the server reports joins, refusals and departures (default: standard output).
  void SetReporter(std::function<void(const std::string&)> reporter);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mpserver
