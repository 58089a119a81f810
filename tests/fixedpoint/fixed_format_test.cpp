// Format search, integer-part length and bit pattern for a table of values.
// Every expected value below was worked out by hand from the binary
// expansion of the number and its tolerance band.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "fixedpoint/dialogue.h"
#include "fixedpoint/fixed_format.h"

namespace {

using fixedpoint::FormatStatus;

struct FormatCase {
  const char* name;
  double value;
  double p;  // rate fraction
  int int_bits;
  int frac_bits;
  std::int64_t scaled;
  double rv;
  const char* pattern;
};

const std::string kZeroGroup = " 00000000";

const FormatCase kCases[] = {
    // 3.14159: band [3.12588..., 3.15729...]; 3 + 1/8 + 1/64 = 3.140625 is
    // the first prefix inside it.
    {"pi_default", 3.14159, 0.005, 3, 6, 201, 3.140625,
     "Binary :  00000000 00000000 00000000 11.001001  (3.14062500000000000000) \n"},
    // With 1 % the band starts at 3.1101741, so 3.125 already fits.
    {"pi_one_percent", 3.14159, 0.01, 3, 3, 25, 3.125,
     "Binary :  00000000 00000000 00000000 00011.001  (3.12500000000000000000) \n"},
    {"half", 0.5, 0.005, 2, 1, 1, 0.5,
     "Binary :  00000000 00000000 00000000 0000000.1  (0.50000000000000000000) \n"},
    // Mirrored search on 0.3 in [0.2985, 0.3015]: 1/4+1/32+1/64+1/512 =
    // 0.298828125 after 9 bits; trunc(-0.3 * 512) = -153 = 0x...FF67.
    {"minus_0_3", -0.3, 0.005, 2, 9, -153, -0.298828125,
     "Binary :  11111111 11111111 1111111.1 01100111  (-0.29882812500000000000) \n"},
    // 0.1 -> 1/16+1/32+1/256+1/512 = 0.099609375 >= 0.0995; trunc(51.2) = 51.
    {"tenth", 0.1, 0.005, 2, 9, 51, 0.099609375,
     "Binary :  00000000 00000000 0000000.0 00110011  (0.09960937500000000000) \n"},
    {"twelve", 12.0, 0.005, 5, 0, 12, 12.0,
     "Binary :  00000000 00000000 00000000 00001100  (12.00000000000000000000) \n"},
    {"seven_and_half", 7.5, 0.005, 4, 1, 15, 7.5,
     "Binary :  00000000 00000000 00000000 0000111.1  (7.50000000000000000000) \n"},
    {"minus_two_and_half", -2.5, 0.005, 3, 1, -5, -2.5,
     "Binary :  11111111 11111111 11111111 1111101.1  (-2.50000000000000000000) \n"},
    {"minus_one", -1.0, 0.005, 2, 0, -1, -1.0,
     "Binary :  11111111 11111111 11111111 11111111  (-1.00000000000000000000) \n"},
    {"minus_four", -4.0, 0.005, 4, 0, -4, -4.0,
     "Binary :  11111111 11111111 11111111 11111100  (-4.00000000000000000000) \n"},
    // A negative rate gives an empty band: the search runs to the exact value.
    {"negative_rate_exact", 2.75, -0.01, 3, 2, 11, 2.75,
     "Binary :  00000000 00000000 00000000 000010.11  (2.75000000000000000000) \n"},
    // A band that holds the integer part needs no fraction bits.
    {"wide_band", 0.3, 10.0, 2, 0, 0, 0.0,
     "Binary :  00000000 00000000 00000000 00000000  (0.00000000000000000000) \n"},
    {"wide_band_negative", -0.3, 10.0, 2, 0, 0, 0.0,
     "Binary :  00000000 00000000 00000000 00000000  (0.00000000000000000000) \n"},
    // The band includes its bounds: (1 - 0.2) * 2.5 is exactly 2.
    {"band_bound_included", 2.5, 0.2, 3, 0, 2, 2.0,
     "Binary :  00000000 00000000 00000000 00000010  (2.00000000000000000000) \n"},
    // The point takes the place of the group blank when F is a multiple of 8.
    {"point_on_group_edge", 0.00390625, 0.005, 2, 8, 1, 0.00390625,
     "Binary :  00000000 00000000 00000000.00000001  (0.00390625000000000000) \n"},
    // 2^30 + 2^-10 with a band narrower than one ulp: 32 + 10 = 42 positions.
    {"wider_than_32", 1073741824.0009765625, 1e-17, 32, 10, (std::int64_t{1} << 40) + 1,
     1073741824.0009765625,
     "Binary : 01 00000000 00000000 00000000 000000.00 00000001  (1073741824.00097656250000000000) \n"},
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, FindsFormatAndPattern) {
  const FormatCase& c = GetParam();
  const fixedpoint::FixedFormat f = fixedpoint::find_format(c.value, c.p);
  ASSERT_EQ(f.status, FormatStatus::ok);
  EXPECT_EQ(f.int_bits, c.int_bits);
  EXPECT_EQ(f.frac_bits, c.frac_bits);
  EXPECT_EQ(f.scaled, c.scaled);
  EXPECT_EQ(f.rv, c.rv);
  EXPECT_EQ(fixedpoint::bit_pattern(f.scaled, f.int_bits, f.frac_bits), c.pattern);
}

INSTANTIATE_TEST_SUITE_P(Values, FormatTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FixedFormat, TinyValueRunsOutOfFractionBits) {
  // 2^-70 is below every one of the 64 fraction weights tried: F = 65 and the
  // truncated value is 0; the pattern is cut to 64 positions without a point.
  const fixedpoint::FixedFormat f = fixedpoint::find_format(std::ldexp(1.0, -70), 0.005);
  ASSERT_EQ(f.status, FormatStatus::ok);
  EXPECT_EQ(f.int_bits, 2);
  EXPECT_EQ(f.frac_bits, 65);
  EXPECT_EQ(f.scaled, 0);
  EXPECT_EQ(f.rv, 0.0);
  std::string expected = "Binary : ";
  for (int g = 0; g < 8; ++g) expected += kZeroGroup;
  expected += "  (0.00000000000000000000) \n";
  EXPECT_EQ(fixedpoint::bit_pattern(f.scaled, f.int_bits, f.frac_bits), expected);
}

TEST(FixedFormat, LargestIntegerParts) {
  // 2^62: 63 value bits + sign = 64 positions.
  fixedpoint::FixedFormat f = fixedpoint::find_format(4611686018427387904.0, 0.005);
  ASSERT_EQ(f.status, FormatStatus::ok);
  EXPECT_EQ(f.int_bits, 64);
  EXPECT_EQ(f.frac_bits, 0);
  std::string expected = "Binary :  01000000";
  for (int g = 0; g < 7; ++g) expected += kZeroGroup;
  expected += "  (4611686018427387904.00000000000000000000) \n";
  EXPECT_EQ(fixedpoint::bit_pattern(f.scaled, f.int_bits, f.frac_bits), expected);

  // -2^63 is the most negative integer part that fits; it needs 65 bits and
  // the pattern is cut to 64.
  f = fixedpoint::find_format(-9223372036854775808.0, 0.005);
  ASSERT_EQ(f.status, FormatStatus::ok);
  EXPECT_EQ(f.int_bits, 65);
  EXPECT_EQ(f.frac_bits, 0);
  EXPECT_EQ(f.scaled, std::numeric_limits<std::int64_t>::min());
  expected = "Binary :  10000000";
  for (int g = 0; g < 7; ++g) expected += kZeroGroup;
  expected += "  (-9223372036854775808.00000000000000000000) \n";
  EXPECT_EQ(fixedpoint::bit_pattern(f.scaled, f.int_bits, f.frac_bits), expected);
}

TEST(FixedFormat, OutOfRangeValuesAreReportedNotConverted) {
  const double inf = std::numeric_limits<double>::infinity();
  struct {
    double v;
    FormatStatus status;
  } const cases[] = {
      {9223372036854775808.0, FormatStatus::integer_too_large},   // 2^63
      {-9223372036854777856.0, FormatStatus::integer_too_large},  // next below -2^63
      {1e300, FormatStatus::integer_too_large},
      {-1e300, FormatStatus::integer_too_large},
      {inf, FormatStatus::not_finite},
      {-inf, FormatStatus::not_finite},
      {std::numeric_limits<double>::quiet_NaN(), FormatStatus::not_finite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    const fixedpoint::FixedFormat f = fixedpoint::find_format(c.v, 0.005);
    EXPECT_EQ(f.status, c.status);
    EXPECT_FALSE(fixedpoint::range_notice(f.status).empty());
  }
}

TEST(FixedFormat, IntegerPartLength) {
  struct {
    std::int64_t i;
    int bits;
  } const cases[] = {
      {0, 2},  {1, 2},   {2, 3},   {3, 3},   {4, 4},  {7, 4},
      {8, 5},  {-1, 2},  {-2, 3},  {-3, 3},  {-4, 4}, {-5, 4},
      {-8, 5}, {-9, 5},  {std::numeric_limits<std::int64_t>::max(), 64},
      {std::numeric_limits<std::int64_t>::min(), 65},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixedpoint::integer_bits(c.i), c.bits) << "i = " << c.i;
  }
}

TEST(FixedFormat, RateFraction) {
  EXPECT_EQ(fixedpoint::rate_fraction(0.0), 0.005);
  EXPECT_EQ(fixedpoint::rate_fraction(-0.0), 0.005);
  EXPECT_EQ(fixedpoint::rate_fraction(1.0), 0.01);
  EXPECT_EQ(fixedpoint::rate_fraction(-1.0), -0.01);
  EXPECT_EQ(fixedpoint::rate_fraction(5.0), 0.05);
}

TEST(FixedFormat, ReportBlock) {
  // Band of 3.14159 at 0.5 %: (1.005 * 3.14159) and (0.995 * 3.14159) as
  // doubles, printed with 20 decimals.
  const fixedpoint::FixedFormat f = fixedpoint::find_format(3.14159, 0.005);
  EXPECT_EQ(fixedpoint::format_report(f, 0.005),
            " ** length of intger part     = 3 bits\n"
            " **           fractional part = 6 bits\n"
            " ** rv    = 3.14062500000000000000\n"
            "    upper = 3.15729794999999935357\n"
            "    lower = 3.12588204999999996758\n"
            "          :: (0.500%) \n");
}

TEST(Dialogue, ReadLineKeepsAtMost127Characters) {
  std::istringstream in(std::string(127, 'a') + "\n" + std::string(128, 'b') + "c\nlast");
  std::string line;
  ASSERT_TRUE(fixedpoint::read_line(in, line));
  EXPECT_EQ(line, std::string(127, 'a'));
  ASSERT_TRUE(fixedpoint::read_line(in, line));
  EXPECT_EQ(line, std::string(127, 'b'));
  ASSERT_TRUE(fixedpoint::read_line(in, line));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(fixedpoint::read_line(in, line));
  EXPECT_FALSE(fixedpoint::read_line(in, line));
}

}  // namespace
