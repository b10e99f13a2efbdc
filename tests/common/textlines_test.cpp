/*
 * Checks the splitting of text into lines and fields, and the quoting of text for messages.
 */
#include <gtest/gtest.h>

#include "common/textlines.h"

TEST(TextLines, SplitsOnLfAndCrLf) {
  struct {
    const char* text;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\n\nb\r\n", {"a", "", "b"}},
      {"\n", {""}},
      {"x\r", {"x"}},
  };
  // A line break ends a line and doesn't start another, so "a\n" is one line and "" is none.
  for (const auto& c : cases) EXPECT_EQ(orv::SplitLines(c.text), c.lines) << c.text;
}

TEST(TextLines, FieldsKeepEmptyOnes) {
  EXPECT_EQ(orv::SplitFields("a\tb", "\t"), (std::vector<std::string>{"a", "b"}));
  // Each character of the second argument separates by itself, and a trailing separator leaves an
  // empty last field.
  EXPECT_EQ(orv::SplitFields("a\t\tb ", "\t "), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(orv::SplitFields("", ","), (std::vector<std::string>{""}));
}

TEST(TextLines, QuotedForMessageCutsLongText) {
  EXPECT_EQ(orv::QuotedForMessage("12x"), "\"12x\"");
  // The limit counts the characters kept, without quotes and dots.
  EXPECT_EQ(orv::QuotedForMessage("abcdef", 3), "\"abc...\"");
}
