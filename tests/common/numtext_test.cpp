/*
 * Checks how numbers are read from text and printed to it. The lenient readers turn unusable text
 * into 0, the strict ones return an empty optional, and neither reading nor printing may follow
 * the process locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "common/numtext.h"

using namespace orv;

// Digits are taken after an optional sign up to the first other character, so "1024x768" gives
// 1024. A leading blank is not skipped (" 5" gives 0), and a number too large for int is held at
// its maximum.
TEST(NumText, LeadingIntegerRule) {
  struct {
    const char* text;
    int value;
  } cases[] = {
      {"2.5", 2},        {"12abc", 12}, {"abc", 0}, {"", 0},    {"-7", -7},
      {"+3", 3},         {" 5", 0},     {"-", 0},   {"007", 7}, {"99999999999", std::numeric_limits<int>::max()},
      {"1024x768", 1024}};
  for (const auto& c : cases) EXPECT_EQ(LeadingInt(c.text), c.value) << c.text;
}

// Unlike the integer rule, the whole text must be a number: "1.5x" gives 0, not 1.5. Only blanks
// around it are ignored.
TEST(NumText, FloatRule) {
  struct {
    const char* text;
    double value;
  } cases[] = {{"0.5", 0.5},  {"5", 5.0}, {"-1.25", -1.25}, {"1e3", 1000.0}, {"abc", 0.0}, {"1,5", 0.0},
               {"1.5x", 0.0}, {"", 0.0},  {" 2.5 ", 2.5},   {"inf", 0.0},    {"nan", 0.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(FloatOrZero(c.text), c.value) << c.text;
  EXPECT_FALSE(ParseDouble("1,5").has_value());
  EXPECT_EQ(ParseInt("42"), 42);
  EXPECT_FALSE(ParseInt("4 2").has_value());
}

TEST(NumText, PrintingUsesDot) {
  EXPECT_EQ(FormatDouble(0.1), "0.1");
  EXPECT_EQ(FormatFixed(3.14159, 2), "3.14");
  EXPECT_EQ(FormatFixed(-2.0, 1), "-2.0");
}

// A reading that rounds to zero shows no sign; halves go to the even neighbour.
TEST(NumText, RoundedReadingsHaveNoMinusZero) {
  const struct {
    double v;
    int decimals;
    const char* text;
  } cases[] = {{-0.3, 0, "0"}, {-0.0, 2, "0.00"}, {-0.004, 2, "0.00"}, {-0.6, 0, "-1"},
               {2.5, 0, "2"},  {3.5, 0, "4"},     {-2.5, 0, "-2"},     {12.345, 1, "12.3"}};
  // The sign goes only when the rounded result is zero: -0.3 prints "0", but -0.6 prints "-1".
  for (const auto& c : cases) EXPECT_EQ(FormatRounded(c.v, c.decimals), c.text) << c.v << " " << c.decimals;
}

// Numbers in files use "." whatever the process locale says.
TEST(NumText, IndependentOfTheRussianLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // The string setlocale returns may be overwritten by the next call, so it is copied before the
  // locale changes.
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_ALL, "ru_RU.UTF-8")) GTEST_SKIP() << "the ru_RU.UTF-8 locale is not installed";
  EXPECT_DOUBLE_EQ(FloatOrZero("2.75"), 2.75);
  EXPECT_DOUBLE_EQ(FloatOrZero("2,75"), 0.0);
  EXPECT_EQ(FormatFixed(2.75, 2), "2.75");
  EXPECT_EQ(FormatDouble(1.5), "1.5");
  // The locale belongs to the whole process and would otherwise carry over into later tests.
  std::setlocale(LC_ALL, saved.c_str());
}
