// Search for the shortest fixed-point format that holds a real number within
// a relative tolerance, and the texts that describe the result.
#pragma once

#include <cstdint>
#include <string>

namespace fixedpoint {

// Tolerance used when the rate given on the command line is 0 or missing.
inline constexpr double kDefaultRate = 0.005;

// Converts a rate in percent into the fraction used by the search:
// 0 selects kDefaultRate, anything else (negative values included) is r / 100.
double rate_fraction(double percent);

// Outcome of find_format.
enum class FormatStatus {
  ok,
  not_finite,        // the value is infinite or not a number
  integer_too_large, // the integer part does not fit a signed 64-bit integer
  scaled_too_large,  // value * 2^F does not fit a signed 64-bit integer
};

struct FixedFormat {
  FormatStatus status = FormatStatus::ok;
  double value = 0.0;   // the number that was converted
  double upper = 0.0;   // tolerance bound toward +infinity
  double lower = 0.0;   // tolerance bound toward -infinity
  int int_bits = 0;     // integer part length including the sign bit (2..65)
  int frac_bits = 0;    // fraction part length (0..65)
  std::int64_t scaled = 0; // trunc(value * 2^frac_bits)
  double rv = 0.0;      // representable value: scaled / 2^frac_bits
};

// Tolerance band of v for the rate fraction p; upper is always the bound
// farther toward +infinity (for v < 0 the factors swap).
void tolerance_band(double v, double p, double& upper, double& lower);

// Integer-part length for the integer part i: bit length of |i| plus the sign
// bit, at least 2.
int integer_bits(std::int64_t i);

// Fraction length: the first number of fraction bits whose truncated value
// lies within [lower, upper]. The arguments are the mirrored (non-negative)
// quantities for negative numbers: fraction >= 0, integer part >= 0.
// Returns 65 when 64 bits are not enough.
int fraction_bits(long double fraction, long double integer_part, double upper, double lower);

// Full computation for the value v (v != 0) and the rate fraction p. Values
// outside the supported range come back with a status other than ok and only
// value/upper/lower filled.
FixedFormat find_format(double v, double p);

// The result block: lengths, representable value, band and percentage line.
std::string format_report(const FixedFormat& f, double p);

// The "Binary : ..." line for n with L integer and F fraction bits.
std::string bit_pattern(std::int64_t n, int int_bits, int frac_bits);

// One-line notice printed instead of a result for an unsupported value.
std::string range_notice(FormatStatus status);

}  // namespace fixedpoint
