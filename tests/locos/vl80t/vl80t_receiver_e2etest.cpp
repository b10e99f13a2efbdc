// Kestrun with the VL80T on the demo world and the stand-in receiver program beside it: a desk's
// "kz" text is answered with the 19 fields of the instruments, lamps and alarms, and a driving
// desk's "d9" texts that run the drum up with a 20th field, the drum position, that climbs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/locos/shared/receiver_e2e_run.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

namespace {

// A text of the mode with a "0" field at every even position up to the length, then the given
// digits; "_" at the odd positions.
std::string Text(const char* mode, std::size_t length, std::initializer_list<std::pair<int, char>> fields) {
  std::string t(length, '_');
  t[0] = mode[0], t[1] = mode[1];
  for (std::size_t p = 4; p <= length; p += 2) t[p - 1] = '0';
  for (const auto& [p, c] : fields) t[static_cast<std::size_t>(p - 1)] = c;
  return t;
}

TEST(Vl80tReceiverE2E, KzAndD9Replies) {
  orvtest::TempDir dir;
  orvtest::LinkDemoWorld(dir.Path(), {{"LocomotiveType", "880"}, {"LocNum", "001"}, {"MultiPlayer", "0"}});

  // A reply answers the text before the one just taken: the kz text twice, then the drum driven
  // up for a few seconds.
  std::vector<std::string> messages = {Text("kz", 52, {}), Text("kz", 52, {})};
  for (int k = 0; k < 40; ++k) messages.push_back(Text("d9", 50, {{24, '1'}, {26, '1'}, {20, '1'}}));

  const auto [r, replies] = orvtest::RunWithReceiver(dir.Path(), ORVSRECEIVER, messages);
  ASSERT_TRUE(r.conditionMet) << "stderr:\n" << r.err;
  ASSERT_EQ(replies.size(), messages.size());

  const auto kz = std::find_if(replies.begin(), replies.end(), [](const std::string& s) {
    return s.rfind("zs=", 0) == 0 && orvtest::ReplyFields(s).size() == 19;
  });
  ASSERT_NE(kz, replies.end()) << "no 19-field reply";
  std::vector<int> drum;
  for (const std::string& s : replies)
    if (s.rfind("zs=", 0) == 0 && orvtest::ReplyFields(s).size() == 20)
      drum.push_back(std::stoi(orvtest::ReplyFields(s).back()));
  ASSERT_GE(drum.size(), 30u);
  EXPECT_TRUE(std::is_sorted(drum.begin(), drum.end()));
  EXPECT_GT(drum.back(), drum.front()) << "the drum does not climb";
}

}  // namespace
