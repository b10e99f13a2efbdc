#pragma once
// Multiplayer client: joins a multiplayer server over TCP, announces the train, takes the
// server's clock, sends the train's position once a second and receives, on one receive
// thread, the aspects of all signals and the other player's train.
//
// Threads: NetConnect, SendNetStatus and NetDisconnect run on the window thread; the receive
// thread writes the signal aspects (std::atomic_ref), NetPeerData and NetLog (each under its
// mutex; read them with GetNetPeerData / GetNetLog).
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

inline constexpr std::uint16_t NetDefaultPort = 7691;
inline constexpr int NetSignalBufferSize = 500;
inline constexpr int NetPeerDataSize = 16;
inline constexpr int NetLogLines = 10;

// Message types (the first byte of every client message).
inline constexpr std::uint8_t NetMsgHello = 1;
inline constexpr std::uint8_t NetMsgBye = 2;
inline constexpr std::uint8_t NetMsgStatus = 3;

// Replies of the server to the hello.
inline constexpr std::uint8_t NetReplyNone = 0;
inline constexpr std::uint8_t NetReplyWrongSignals = 2;
inline constexpr std::uint8_t NetReplyWrongTrain = 3;
inline constexpr std::uint8_t NetReplyAccepted = 200;

// The hello record; kept after connecting because its train number goes into every status
// and bye message.
struct TNetHello {
  std::uint16_t TrainNum = 0;
  std::uint8_t Route = 0;
  std::uint8_t Reserved = 0;
  std::uint16_t SignalCount = 0;
  std::uint16_t One = 1;
  std::uint16_t LocomotiveType = 0;
  std::uint8_t Freight = 0;
  std::uint8_t Wagons = 0;
};

using TNetPeerData = std::array<std::uint8_t, NetPeerDataSize>;

// The other train's 16 bytes, decoded (little-endian on the wire).
struct TNetPeerStatus {
  std::uint16_t PeerTrainNumber = 0;  // 0 = no other train
  std::uint16_t PeerLocomotiveType = 0;
  std::uint8_t PeerFreight = 0;
  std::uint16_t PeerSegment = 0;
  float PeerSpeed = 0.0f;  // m/s
  std::uint8_t PeerWagons = 0;
};

// Written by each connection attempt (also on the receive thread): read its train number
// through NetHelloTrainNum.
extern TNetHello NetHello;
// Aspect bytes of the last complete frame (receive thread only).
extern std::array<std::uint8_t, NetSignalBufferSize> NetSignalBuffer;
// The other train as last received; guarded by NetPeerMutex.
extern TNetPeerData NetPeerData;
extern std::mutex NetPeerMutex;
// Ten log lines, slot 1 the oldest (slot 0 unused); guarded by NetLogMutex.
extern std::array<std::string, NetLogLines + 1> NetLog;
extern std::mutex NetLogMutex;

// Server port, and the time-outs that keep a silent server from stalling the window thread.
// Tests point the port at their own loopback server and shorten the time-outs.
extern std::uint16_t NetServerPort;
extern int NetConnectTimeoutMs;
extern int NetReplyTimeoutMs;
extern int NetSendTimeoutMs;

// Opens the connection to the "IP" setting, exchanges hello and reply and makes sure the one
// receive thread runs. A previous connection is closed first.
void NetConnect();
// Sends one status message (nothing without a connection).
void SendNetStatus();
// Sends the bye message, closes the connection and stops and joins the receive thread.
void NetDisconnect();
// Closes the connection.
void NetCloseSocket();
// Adds a line to NetLog; thread-safe.
void AddNetLog(std::string_view text);
// The receive thread's procedure; runs until NetDisconnect.
void NetReceiveThread();
// One frame as the receive thread takes it in: `count` aspects for signals 1..count (at most the
// signal buffer's size), then the other train's record. A record that does not fit the route is
// left out, logged once while complaintLogged is false (which it then sets).
void ApplyNetFrame(const std::uint8_t* aspects, int count, const TNetPeerData& peer, bool& complaintLogged);

// Copies for the window thread.
TNetPeerData GetNetPeerData();
std::array<std::string, NetLogLines + 1> GetNetLog();
std::uint16_t NetHelloTrainNum();
// True while a connection is open.
bool NetIsConnected();

// Wire formats.
std::array<std::uint8_t, 12> EncodeNetHello(const TNetHello& hello);
std::array<std::uint8_t, 12> EncodeNetStatus(std::uint16_t trainNum, std::int32_t currentSegment,
                                             std::int32_t tailSegment, float speed);
std::array<std::uint8_t, 2> EncodeNetBye(std::uint16_t trainNum);
TNetPeerStatus DecodeNetPeerData(const TNetPeerData& data);
// A peer record that may be used: no train (number 0), or a segment within 1..segmentCount and
// a finite speed.
bool NetPeerDataUsable(const TNetPeerData& data, std::int32_t segmentCount);
