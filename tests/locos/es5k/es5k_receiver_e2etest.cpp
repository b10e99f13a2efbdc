// Kestrun with the 2ES5K on the demo world and the stand-in receiver program beside it: "k2"
// texts that switch on the control circuits and the display's supply are answered with the
// 39-value status text, whose display-power value comes on once the circuits follow the desk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/locos/shared/receiver_e2e_run.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

namespace {

// 32 fields, "0" but those given.
std::string K2(const std::vector<std::pair<int, std::string>>& fields) {
  std::string t = "k2=";
  for (int f = 1; f <= 32; ++f) {
    std::string v = "0";
    for (const auto& [n, value] : fields)
      if (n == f) v = value;
    t += (f > 1 ? "_" : "") + v;
  }
  return t;
}

TEST(Es5kReceiverE2E, K2TextMovesTheCabAndIsAnswered) {
  orvtest::TempDir dir;
  orvtest::LinkDemoWorld(dir.Path(), {{"LocomotiveType", "23152"}, {"LocNum", "001"}, {"MultiPlayer", "0"}});

  // Switch 8, the display supply and the selectors' circuits on; the brake handle at train.
  std::vector<std::string> messages;
  for (int k = 0; k < 40; ++k) messages.push_back(K2({{1, "1"}, {19, "1"}, {24, "1"}, {23, "1"}, {25, "1"}}));

  const auto [r, replies] = orvtest::RunWithReceiver(dir.Path(), ORVSRECEIVER, messages);
  ASSERT_TRUE(r.conditionMet) << "stderr:\n" << r.err;
  ASSERT_EQ(replies.size(), messages.size());

  int full = 0;
  bool displayLit = false;
  for (const std::string& s : replies) {
    if (s.rfind("zs=", 0) != 0) continue;
    const auto f = orvtest::ReplyFields(s);
    if (f.size() != 39) continue;
    ++full;
    if (f[10] == "1") displayLit = true;  // the display's power element
  }
  EXPECT_GE(full, 30) << "too few 39-value replies";
  EXPECT_TRUE(displayLit) << "the display never got its supply: " << replies.back();
}

}  // namespace
