/*
 * Runs an interactive prompt that describes each typed number as a fixed-point format. run settles
 * the tolerance once from the first argument, then loops: read_line supplies a capped line, and
 * convert_line passes its value to find_format and builds either a report with a bit pattern or a
 * range notice. No state carries over from one line to the next.
 */
#include "fixedpoint/dialogue.h"

#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>

#include "fixedpoint/fixed_format.h"

namespace fixedpoint {

bool read_line(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  if (buf == nullptr || !in.good()) return false;
  using traits = std::char_traits<char>;
  bool any = false;
  for (;;) {
    const traits::int_type c = buf->sbumpc();
    if (traits::eq_int_type(c, traits::eof())) {
      // sbumpc works on the buffer directly and leaves the stream's flags alone, so eofbit is set
      // by hand. A last line without a line end is still returned; the next call then fails the
      // good() test.
      in.setstate(std::ios::eofbit);
      if (!any) {
        in.setstate(std::ios::failbit);
        return false;
      }
      break;
    }
    any = true;
    const char ch = traits::to_char_type(c);
    if (ch == '\n') break;
    if (line.size() < kMaxLineLength) line.push_back(ch);
  }
  // A line kept whole may end in the carriage return of a CR LF line end.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::string help_text() {
  return "usage : pexal [rate]\n\n"
         "   rate : Entering the number by percentage\n"
         "          When abbreviating it, it will be 0.05%\n";
}

std::string banner_text() {
  const std::string stars(61, '*');
  return stars + "\n   Conversion of real number to fixed-point (quit with 'q')\n" + stars + "\n";
}

std::string convert_line(const std::string& line, double rate_fraction) {
  const double v = std::strtod(line.c_str(), nullptr);
  // strtod gives 0 for blank or non-numeric text, so such lines are skipped just like a typed 0,
  // while "1.5abc" converts as 1.5.
  if (v == 0.0) return {};
  const FixedFormat f = find_format(v, rate_fraction);
  std::string out = "\n";
  if (f.status != FormatStatus::ok) {
    out += range_notice(f.status);
    return out;
  }
  out += format_report(f, rate_fraction);
  out += bit_pattern(f.scaled, f.int_bits, f.frac_bits);
  return out;
}

int run(int argc, const char* const* argv, std::istream& in, std::ostream& out) {
  for (int a = 1; a < argc; ++a) {
    if (argv[a] != nullptr && std::strcmp(argv[a], "--help") == 0) {
      out << help_text();
      out.flush();
      return 0;
    }
  }
  double percent = 0.0;
  if (argc > 1 && argv[1] != nullptr) percent = std::strtod(argv[1], nullptr);
  const double p = rate_fraction(percent);

  out << banner_text();
  std::string line;
  for (;;) {
    out << "\n Please enter the real number? : ";
    out.flush();
    if (!read_line(in, line)) break;
    // Only an exact "q" quits; "quit" converts to 0 and just prompts again.
    if (line == "q") break;
    const std::string result = convert_line(line, p);
    if (!result.empty()) out << result;
  }
  out.flush();
  return 0;
}

}  // namespace fixedpoint
