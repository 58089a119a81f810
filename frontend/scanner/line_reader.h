// The scanner's line reader: hands out the input one character at a time,
// a line at a time from the file, joining lines continued by backslash and
// line feed, and keeps the current column and the physical line count.
//
// Lines may be of any length: the line buffer grows to the longest line of
// the file (and keeps that room until the file is done), so handing out a
// character never allocates.
#pragma once

#include <cstddef>
#include <cstdio>
#include <limits>
#include <vector>

namespace scan {

// Columns are ints. A logical line longer than this (two thousand million
// characters, beyond any real source) raises message 25 once; the column
// then stays at the largest int until the next line end.
constexpr long long kLongestLogicalLine = std::numeric_limits<int>::max() - 1;

class LineReader {
 public:
  void reset();                  // forget the line, counts to 0, column to 1
  void attach(std::FILE* file);  // read from this file next
  // The next character, or EOF at the end of input (or after a read error,
  // which raises message 24).
  int next() {
    if (position_ < length_) {
      if (column < std::numeric_limits<int>::max()) ++column;
      return static_cast<unsigned char>(line_[position_++]);
    }
    return nextLine();
  }

  int column = 1;                // current column
  int physicalLines = 0;         // lines handed out so far
  int joinedLines = 0;           // lines joined while a capture runs
  bool countJoinedLines = false; // set while a directive capture runs
  // The longest logical line read without message 25.
  long long longestLogicalLine = kLongestLogicalLine;

 private:
  int nextLine();
  bool readLine();
  bool grow();
  std::FILE* file_ = nullptr;
  std::vector<char> line_;       // the physical line being handed out
  std::size_t length_ = 0;
  std::size_t position_ = 0;
  long long logicalLength_ = 0;  // characters of the logical line so far
  bool continued_ = false;       // the line read last goes on in the next
  bool continuation_ = false;    // the line being handed out continues one
  bool reported_ = false;        // message 25 raised for this logical line
};

}  // namespace scan
