// Writes seed inputs for the fuzz targets whose inputs the demo world has no files of: videos,
// datagrams, console lines, frames of the multiplayer server and of its players, receiver texts,
// saved runs, circuit descriptions and the launcher's files. Usage: fuzz_seedgen <corpus folder>;
// the files go to <corpus folder>/generated/<target>/.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine_e4/avi_fixture.h"

namespace fs = std::filesystem;

namespace {

fs::path g_root;

void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  const fs::path dir = g_root / "generated" / target;
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

const std::string kSep = "\n#--#\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seedgen <corpus folder>\n");
    return 2;
  }
  g_root = argv[1];

  // Videos: uncompressed and Motion-JPEG, a few frames each.
  for (const bool mjpeg : {false, true}) {
    e4test::AviSpec a;
    a.width = 8;
    a.height = 4;
    a.mjpeg = mjpeg;
    for (int i = 0; i < 3; ++i) a.frames.push_back(e4test::TwoTone(8, 4, {255, std::uint8_t(80 * i), 0}, {0, 0, 255}));
    Seed("video_avi", mjpeg ? "mjpeg.avi" : "dib.avi", e4test::WriteAvi(a));
  }
  e4test::AviSpec audio;
  audio.audioFirst = true;
  audio.frames = {e4test::TwoTone(8, 4, {1, 2, 3}, {4, 5, 6}), {}};
  Seed("video_avi", "audio_first.avi", e4test::WriteAvi(audio));

  // Datagrams: plain, acknowledgement, reliable.
  Seed("datagram", "plain", Bytes({0, 'h', 'i'}));
  Seed("datagram", "ack", Bytes({1, 5, 0}));
  Seed("datagram", "reliable", Bytes({2, 7, 0, 'o', 'k'}));

  // Console lines.
  Seed("console_line", "value", "fov 45");
  Seed("console_line", "procedure", "bye now");
  Seed("console_line", "partial", "sp");

  // Server frames for a route of 20 signals (the first byte halves the signal count).
  std::string frames = Bytes({10});
  for (int f = 0; f < 3; ++f) {
    for (int i = 0; i < 20; ++i) frames.push_back(static_cast<char>(1 + (i + f) % 4));
    frames += Bytes({42, 0, 0x72, 3, 1, 0, 12, 0, 0, 0, 0x20, 0x41, 40, 0, 0, 0});
  }
  Seed("net_client_frames", "three_frames", frames);

  // A player's messages: hello, two statuses, bye.
  const std::string hello = Bytes({1, 43, 0, 2, 0, 20, 0, 1, 0, 0x70, 3, 0, 12});
  const std::string status = Bytes({3, 43, 0, 12, 0, 10, 0, 0, 0, 0, 0, 0x20, 0x41});
  Seed("mpserver_messages", "session", hello + status + status + Bytes({2, 43, 0}));
  Seed("mpserver_messages", "clash", Bytes({1, 42, 0, 1, 0, 20, 0, 1, 0, 0x70, 3, 0, 12}));

  // Receiver texts: a message of each mode, one too short, one without a mode code.
  Seed("receiver_text", "modes", "d9 first message" + kSep + "k2 second message" + kSep + "kz the third one");
  Seed("receiver_text", "short", "d9 short" + kSep + "no mode code here at all");

  // Saved runs: the writer's format, with events, and one without a base scenario.
  Seed("saved_run", "saved.sc1",
       "demo_run.sc1\r\n10\t5\t7\r\n25\r\n2\r\n30\r\n0\t234.56\r\n3\r\n-12.50\r\n-3\r\n31,\r\n32,2,33,-1,"
       "\r\n7\r\n100\r\n0\r\n");
  Seed("saved_run", "no_base.sc2", "\r\n23\t59\t59\r\n5\r\n0\r\n0\r\n0\t0\r\n0\r\n0\r\n0\r\n\r\n\r\n");

  // Circuit descriptions and pins, with a variant block.
  Seed(
      "circuit", "unit.tab",
      "element\t1001\t0\t1\t0\t0\t0\t0\t0\r\nline\t1\t10\t10\t50\t10\t1\r\nelement\t1002\t1001\t2\t1\t0\t0\t0\t3\t0,"
      "1\r\n"
      "link\t1001\t1002\t1\r\ntimer\t1002\t40\t1001\r\nvariant\t1\tkvr\r\nelement\t1003\t1002\t0\t0\t0\t0\t0\t0\r\n"
      "variant\t2\r\nelement\t1004\t1002\t0\t0\t0\t0\t0\t0\r\nvariant\t0\r\nblock\t1\t1001\t1004\r\n"
      "label\t1\t0\t0\t20\t20\tmain\r\n" +
          kSep +
          "pin\t1\t10\t10\t4\t7\r\npingroup\t1\t3\t1\r\npin\t1\t20\t20\t4\t8\t9\r\npindead\t1\t30\t30\t4\t5\t2\t0\r\n");

  // The launcher's files: settings, locos.ini, stations, a scenario header, a language file.
  Seed("launcher_files", "world",
       "WagonsAmount=10\r\nLocomotiveType=523\r\nRoute=1\r\nscenery=4\r\nSceneryName=f.sc1\r\n" + kSep +
           "ChS4\r\nM62\r\n" + kSep + "A 1 9 Alpha\r\n[x]\r\nB 9 1\r\n" + kSep +
           "523\t20\t4\t70\t0.3\t0.1\t950\t2\t333\t4.9\t0.4\t1\t13\t30\t102\tsetA\t0\t\t5\r\n" + kSep +
           "1.One\tc\r\n2.Two\r\n;\r\n52.x\r\n");

  // An engine ini file.
  Seed("ini_file", "engine.ini", "[Screen Mode]\r\nResX=640\r\nResY=480\r\nFullscreen=0\r\n[Other]\r\nA=1.5\r\n");
  return 0;
}
