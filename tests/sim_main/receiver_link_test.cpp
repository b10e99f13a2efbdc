// The receiver link's rules against a scripted clipboard.
#include "sim/main/receiver_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp1251.h"

namespace {

// These globals script the fake platform below: the first three decide what the link finds and
// reads, the last two record what it did. They outlive each test, so SetUp sets them all again.
bool g_present = false;
bool g_readable = true;
std::string g_clipboard;
std::vector<std::string> g_written;
int g_reads = 0;

bool FakeFind() {
  return g_present;
}
bool FakeRead(std::string& text) {
  // Counted before the readable check, so a failed read counts too and zero proves that no read
  // was tried. On failure the caller's text stays untouched.
  ++g_reads;
  if (!g_readable) return false;
  text = g_clipboard;
  return true;
}
bool FakeWrite(std::string_view text) {
  g_written.emplace_back(text);
  return true;
}

class ReceiverLink : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears what an earlier test left in the link; the tests that expect an empty mode or an
    // empty reply rely on it.
    ResetReceiverLink();
    ReceiverPlatform = {&FakeFind, &FakeRead, &FakeWrite};
    g_present = true;
    g_readable = true;
    g_clipboard.clear();
    g_written.clear();
    g_reads = 0;
  }
  void TearDown() override {
    ReceiverPlatform = SystemReceiverPlatform();
    ResetReceiverLink();
  }
};

TEST_F(ReceiverLink, AbsentReceiverLeavesTheClipboardAlone) {
  ReceiverMode.Set("d9");
  ReceiverText.Set("d9 earlier message");
  // Starts at 1 so that the 0 expected below can only come from the update.
  ReceiverPresent = 1;
  g_present = false;
  g_clipboard = "d9 a message nobody sent";
  UpdateReceiverLink();
  EXPECT_EQ(ReceiverPresent.load(), 0);
  EXPECT_EQ(g_reads, 0);
  EXPECT_TRUE(g_written.empty());
  EXPECT_EQ(ReceiverMode.Get(), "d9");
  EXPECT_EQ(ReceiverText.Get(), "d9 earlier message");
}

TEST_F(ReceiverLink, MessagesAreTakenByModeCodeAndLengthAndTheReplyIsAlwaysWritten) {
  struct Case {
    std::string clipboard;
    const char* mode;  // mode afterwards, starting from "kz" / "kz 0123456789"
    bool taken;
  } const cases[] = {
      {"d9123456789", "d9", true},              // 11 characters
      {"d912345678", "kz", false},              // 10 characters
      {ORV_CP1251("d9Приветик"), "kz", false},  // 10 characters, 18 bytes of UTF-8
      {ORV_CP1251("k2Приветики"), "k2", true},  // 11 characters
      {"kz_second_message", "kz", true},
      {"D9123456789", "kz", false},  // case matters
      {" d9123456789", "kz", false},
      {"", "kz", false},  // no text (a picture)
      {"d9" + std::string(ReceiverTextMaxLength - 2, 'x'), "d9", true},
      {"d9" + std::string(ReceiverTextMaxLength - 1, 'x'), "kz", false},  // longer than any message
  };
  for (const Case& c : cases) {
    // Cut to 20 bytes so that the cases near ReceiverTextMaxLength don't flood a failure message.
    SCOPED_TRACE(c.clipboard.substr(0, 20));
    // Set again for each case, or a message taken earlier would pass for the result of a rejected
    // one. The "kz_second_message" case keeps the mode "kz", so only the text shows that it was
    // taken.
    ReceiverMode.Set("kz");
    ReceiverText.Set("kz 0123456789");
    ReceiverReply.Set(ORV_CP1251("ответ"));
    g_written.clear();
    g_clipboard = c.clipboard;
    UpdateReceiverLink();
    EXPECT_EQ(ReceiverPresent.load(), 1);
    EXPECT_EQ(ReceiverMode.Get(), c.mode);
    EXPECT_EQ(ReceiverText.Get(), c.taken ? c.clipboard : std::string("kz 0123456789"));
    // Exactly one write per call, for rejected messages as well.
    EXPECT_EQ(g_written, std::vector<std::string>{ORV_CP1251("ответ")});
  }
}

TEST_F(ReceiverLink, NewerMessageReplacesTheOlderAndEmptyReplyIsWritten) {
  g_clipboard = "d9 first message";
  UpdateReceiverLink();
  g_clipboard = "k2 second message";
  UpdateReceiverLink();
  EXPECT_EQ(ReceiverMode.Get(), "k2");
  EXPECT_EQ(ReceiverText.Get(), "k2 second message");
  EXPECT_EQ(g_written, (std::vector<std::string>{"", ""}));
}

TEST_F(ReceiverLink, UnreadableClipboardEndsTheCallForThisTick) {
  g_readable = false;
  g_clipboard = "d9 a message";
  UpdateReceiverLink();
  EXPECT_EQ(ReceiverPresent.load(), 1);
  // A failed read ends the call before the reply, while a readable but empty clipboard still gets
  // one.
  EXPECT_TRUE(g_written.empty());
  EXPECT_EQ(ReceiverMode.Get(), "");
  g_readable = true;
  UpdateReceiverLink();  // the next tick tries again
  EXPECT_EQ(ReceiverMode.Get(), "d9");
}

TEST(ReceiverText, FieldsAreCutAtTheEndOfTheText) {
  struct Case {
    std::size_t first, count;
    const char* expected;
  } const cases[] = {
      {1, 2, "d9"}, {3, 4, "1234"}, {9, 5, "78"}, {10, 5, "8"}, {11, 1, ""}, {0, 3, ""}, {3, 0, ""}, {99, 1, ""},
  };
  for (const Case& c : cases) {
    // Positions count from 1 and the count is clipped to the text: from 9, five characters of the
    // ten give "78". Position 0 or one past the end gives an empty string.
    EXPECT_EQ(TextCopy("d912345678", c.first, c.count), c.expected) << c.first << "," << c.count;
  }
}

}  // namespace
