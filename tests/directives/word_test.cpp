// The word operations all handlers share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/directives/directive_codes.h"
#include "frontend/directives/recognisers.h"

namespace {

using directives::splitWords;

// The text comes by value because splitWords takes a writable char*, so each call works on its own
// buffer. The words are copied into std::string before that buffer goes out of scope.
std::vector<std::string> split(std::string text, const char* delimiters, int max) {
  // One slot more than max leaves room for the closing null even when max words are stored: 34
  // slots for a limit of 33, one slot for a limit of 0.
  std::vector<char*> words(static_cast<std::size_t>(max) + 1, nullptr);
  int count = splitWords(text.data(), delimiters, max, words.data());
  EXPECT_EQ(words[static_cast<std::size_t>(count)], nullptr);
  return std::vector<std::string>(words.begin(), words.begin() + count);
}

TEST(WordSplitter, RunsOfDelimitersSeparateAndEmptyWordsDoNotExist) {
  using V = std::vector<std::string>;
  // The leading blanks, "::" and ",," each act as one separator, so four words come out and no
  // empty ones.
  EXPECT_EQ(split("  input:8::signed,,up  ", " :,", 33), (V{"input", "8", "signed", "up"}));
  EXPECT_EQ(split("", " ", 33), V{});
  EXPECT_EQ(split(" \t ", " \t", 33), V{});
  EXPECT_EQ(split("a=b", "=", 33), (V{"a", "b"}));
}

TEST(WordSplitter, StoresAtMostTheGivenNumberAndIgnoresTheRest) {
  using V = std::vector<std::string>;
  EXPECT_EQ(split("a b c d", " ", 2), (V{"a", "b"}));
  EXPECT_EQ(split("a b", " ", 0), V{});
}

TEST(WordTests, NumberWord) {
  // "..", "-" and "" pass, so the check is about which characters occur, not about whether the
  // word parses as a number.
  for (const char* yes : {"0", "12", "-1.5", "..", "-", ""}) EXPECT_TRUE(directives::isNumberWord(yes)) << yes;
  for (const char* no : {"1e3", "x", "8_2", "+1", " 1"}) EXPECT_FALSE(directives::isNumberWord(no)) << no;
}

TEST(WordTests, PositiveCountWord) {
  int value = -1;
  // "08" gives 8: a leading zero does not switch to octal, where 8 would be no digit.
  EXPECT_TRUE(directives::isPositiveCountWord("08", &value));
  EXPECT_EQ(value, 8);
  // A count too large for int still passes and is held at the int maximum instead of wrapping.
  EXPECT_TRUE(directives::isPositiveCountWord("99999999999999999999", &value));
  EXPECT_EQ(value, 2147483647);
  for (const char* no : {"0", "000", "", "-1", "1.0", "8a"})
    EXPECT_FALSE(directives::isPositiveCountWord(no)) << no;
}

TEST(WordTests, SignAndDirectionWords) {
  EXPECT_EQ(directives::signWord("signed"), 1);
  EXPECT_EQ(directives::signWord("unsigned"), 2);
  EXPECT_EQ(directives::signWord("Signed"), 0);
  EXPECT_EQ(directives::directionWord("down"), 0);
  EXPECT_EQ(directives::directionWord("up"), 1);
  // An unknown direction gives -1 because 0 already means "down"; signWord can use 0 for no match.
  EXPECT_EQ(directives::directionWord("UP"), -1);
}

TEST(StringJoiner, JoinsUpToThreeAndToleratesNulls) {
  std::string a = "in";
  EXPECT_TRUE(directives::joinText(a, "put", ":8"));
  EXPECT_EQ(a, "input:8");
  EXPECT_TRUE(directives::joinText(a, nullptr, ":s"));
  EXPECT_EQ(a, "input:8:s");
  EXPECT_TRUE(directives::joinText(a, "", nullptr));
  EXPECT_EQ(a, "input:8:s");
  std::string empty;
  EXPECT_TRUE(directives::joinText(empty, nullptr, "x"));
  EXPECT_EQ(empty, "x");
}

TEST(DirectiveCodes, NamesAndGaps) {
  EXPECT_STREQ(directives::directiveCodeName(28), "unroll");
  EXPECT_STREQ(directives::directiveCodeName(13), "signal reg");
  EXPECT_STREQ(directives::directiveCodeName(49), "fpfix");
  for (int unused : {0, 17, 27, 43, 44, 48, 50}) EXPECT_EQ(directives::directiveCodeName(unused), nullptr) << unused;
}

}  // namespace
