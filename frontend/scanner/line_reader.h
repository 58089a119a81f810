// The scanner's line reader: hands out the input one character at a time,
// a line at a time from the file, joining lines continued by backslash and
// line feed, and keeps the current column and the physical line count.
#pragma once

#include <cstdio>

namespace scan {

constexpr int kLineLimit = 4096;          // characters of one physical line
constexpr int kLogicalLineLimit = 8192;   // characters of a joined line

class LineReader {
 public:
  void reset();                  // forget the line, counts to 0, column to 1
  void attach(std::FILE* file);  // read from this file next
  // The next character, or EOF at the end of input (or after a read error,
  // which raises message 24).
  int next();

  int column = 1;                // current column
  int physicalLines = 0;         // lines handed out so far
  int joinedLines = 0;           // lines joined while a capture runs
  bool countJoinedLines = false; // set while a directive capture runs

 private:
  bool readLine();
  std::FILE* file_ = nullptr;
  char line_[kLineLimit + 3] = {};
  int length_ = 0;
  int position_ = 0;
  int logicalLength_ = 0;
  bool continued_ = false;
};

}  // namespace scan
