// The pexal console: command line, banner, prompt loop and help.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace fixedpoint {

// Longest input line kept; the rest of a longer line is discarded.
inline constexpr std::size_t kMaxLineLength = 127;

// Reads one line from in into line (without its line end; a trailing
// carriage return is dropped too). At most kMaxLineLength characters are
// kept, the rest of the line is read and thrown away. Returns false at the
// end of input when nothing was read.
bool read_line(std::istream& in, std::string& line);

// The help text printed for "--help".
std::string help_text();

// The three banner lines printed at the start.
std::string banner_text();

// Output for one input line (after the prompt): empty when the line is
// skipped (it converts to 0), otherwise a line end followed by the result
// block and bit pattern, or by a one-line notice for an unsupported value.
std::string convert_line(const std::string& line, double rate_fraction);

// Whole program: reads the arguments (argv[0] is the program name), runs the
// dialogue on in/out and returns the exit status.
int run(int argc, const char* const* argv, std::istream& in, std::ostream& out);

}  // namespace fixedpoint
