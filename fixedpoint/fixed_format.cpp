#include "fixedpoint/fixed_format.h"

#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace fixedpoint {

namespace {

// printf-style formatting into a std::string; values like 1e300 printed
// with %0.20f need far more than a fixed buffer would hold.
std::string printf_string(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  char small[256];
  int n = std::vsnprintf(small, sizeof small, fmt, args);
  va_end(args);
  std::string out;
  if (n < 0) {
    va_end(copy);
    return out;
  }
  if (static_cast<std::size_t>(n) < sizeof small) {
    out.assign(small, static_cast<std::size_t>(n));
  } else {
    out.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, copy);
    out.resize(static_cast<std::size_t>(n));
  }
  va_end(copy);
  return out;
}

// 2^63 as a double: the first value past the signed 64-bit range. -2^63
// itself is still in range.
constexpr double kTwoPow63 = 9223372036854775808.0;

bool fits_int64(double x) { return x >= -kTwoPow63 && x < kTwoPow63; }

}  // namespace

double rate_fraction(double percent) {
  if (percent == 0.0) return kDefaultRate;
  return percent / 100.0;
}

void tolerance_band(double v, double p, double& upper, double& lower) {
  if (v > 0) {
    upper = (1.0 + p) * v;
    lower = (1.0 - p) * v;
  } else {
    upper = (1.0 - p) * v;
    lower = (1.0 + p) * v;
  }
}

int integer_bits(std::int64_t i) {
  // Magnitude in unsigned arithmetic so that INT64_MIN (2^63) needs no
  // negation of a signed value.
  std::uint64_t mag = i < 0 ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
  int len = static_cast<int>(std::bit_width(mag)) + 1;
  return len < 2 ? 2 : len;
}

int fraction_bits(long double fraction, long double integer_part, double upper, double lower) {
  if (fraction == 0) return 0;
  long double e = fraction;
  long double a = integer_part;
  long double w = 0.5L;
  if (lower <= a && a <= upper) return 0;
  for (int k = 1; k <= 64; ++k) {
    if (e >= w) {
      e -= w;
      a += w;
    }
    if ((lower <= a && a <= upper) || e <= 0) return k;
    w /= 2;
  }
  return 65;
}

FixedFormat find_format(double v, double p) {
  FixedFormat r;
  r.value = v;
  tolerance_band(v, p, r.upper, r.lower);
  if (!std::isfinite(v)) {
    r.status = FormatStatus::not_finite;
    return r;
  }
  if (!fits_int64(v)) {
    r.status = FormatStatus::integer_too_large;
    return r;
  }
  const std::int64_t i = static_cast<std::int64_t>(v);  // truncates toward zero
  // Both operands are exact in extended precision, and so is the difference.
  const long double f = static_cast<long double>(v) - static_cast<long double>(i);
  r.int_bits = integer_bits(i);
  if (v > 0) {
    r.frac_bits = fraction_bits(f, static_cast<long double>(i), r.upper, r.lower);
  } else {
    // Negative numbers are searched on their mirror image; -i is formed in
    // extended precision because -INT64_MIN does not fit an int64.
    r.frac_bits = fraction_bits(-f, -static_cast<long double>(i), -r.lower, -r.upper);
  }
  const double scaled = std::ldexp(v, r.frac_bits);
  if (!fits_int64(scaled)) {
    r.status = FormatStatus::scaled_too_large;
    return r;
  }
  r.scaled = static_cast<std::int64_t>(scaled);
  r.rv = std::ldexp(static_cast<double>(r.scaled), -r.frac_bits);
  return r;
}

std::string format_report(const FixedFormat& f, double p) {
  std::string out;
  out += printf_string(" ** length of intger part     = %d bits\n", f.int_bits);
  out += printf_string(" **           fractional part = %d bits\n", f.frac_bits);
  out += printf_string(" ** rv    = %0.20f\n", f.rv);
  out += printf_string("    upper = %0.20f\n", f.upper);
  out += printf_string("    lower = %0.20f\n", f.lower);
  out += printf_string("          :: (%4.3f%%) \n", 100 * p);
  return out;
}

std::string bit_pattern(std::int64_t n, int int_bits, int frac_bits) {
  int width = int_bits + frac_bits;
  if (width < 32) width = 32;
  if (width > 64) width = 64;
  const std::uint64_t bits = static_cast<std::uint64_t>(n);  // two's complement
  std::string out = "Binary : ";
  for (int k = width - 1; k >= 0; --k) {
    if (k == frac_bits - 1) {
      out += '.';
    } else if ((k + 1) % 8 == 0) {
      out += ' ';
    }
    out += ((bits >> k) & 1u) ? '1' : '0';
  }
  out += printf_string("  (%.20f) \n", std::ldexp(static_cast<double>(n), -frac_bits));
  return out;
}

std::string range_notice(FormatStatus status) {
  switch (status) {
    case FormatStatus::ok:
      return {};
    case FormatStatus::not_finite:
      return " ** out of range : not a finite number\n";
    case FormatStatus::integer_too_large:
      return " ** out of range : the integer part does not fit a signed 64-bit integer\n";
    case FormatStatus::scaled_too_large:
      return " ** out of range : the scaled value does not fit a signed 64-bit integer\n";
  }
  return {};
}

}  // namespace fixedpoint
