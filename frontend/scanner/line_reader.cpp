#include "frontend/scanner/line_reader.h"

#include <limits>

#include "common/messages.h"
#include "frontend/scanner/file_tree.h"

namespace scan {
namespace {

// A line marker may set the count as high as the largest int; from there the
// count stays put instead of overflowing.
int following(int line) { return line < std::numeric_limits<int>::max() ? line + 1 : line; }

}  // namespace

void LineReader::reset() {
  length_ = 0;
  position_ = 0;
  logicalLength_ = 0;
  continued_ = false;
  column = 1;
  physicalLines = 0;
  joinedLines = 0;
  countJoinedLines = false;
}

void LineReader::attach(std::FILE* file) {
  file_ = file;
  length_ = 0;
  position_ = 0;
  logicalLength_ = 0;
  continued_ = false;
}

// Reads the next physical line (at most kLineLimit + 1 characters, stopping
// after a line feed). False at the end of input.
bool LineReader::readLine() {
  for (;;) {
    if (!file_) return false;
    length_ = 0;
    position_ = 0;
    int c = 0;
    while (length_ < kLineLimit + 1 && (c = getc_unlocked(file_)) != EOF) {
      line_[length_++] = static_cast<char>(c);
      if (c == '\n') break;
    }
    line_[length_] = '\0';
    if (length_ == 0) {
      if (std::ferror(file_)) {
        msg::raiseMessage(24, src::currentFileName(), following(physicalLines));
      }
      file_ = nullptr;
      return false;
    }
    const bool endsInLineFeed = line_[length_ - 1] == '\n';
    if (length_ == kLineLimit + 1 && !endsInLineFeed) {
      msg::raiseMessage(25, src::currentFileName(), following(physicalLines));
    }
    // A backslash before the line end joins the next line to this one. A
    // carriage return before the line feed belongs to the line end.
    bool joins = false;
    if (endsInLineFeed) {
      if (length_ >= 2 && line_[length_ - 2] == '\\') {
        length_ -= 2;
        joins = true;
      } else if (length_ >= 3 && line_[length_ - 2] == '\r' && line_[length_ - 3] == '\\') {
        length_ -= 3;
        joins = true;
      }
      line_[length_] = '\0';
    }
    if (joins && countJoinedLines) ++joinedLines;
    logicalLength_ = (continued_ ? logicalLength_ : 0) + length_;
    if (logicalLength_ > kLogicalLineLimit) {
      msg::raiseMessage(25, src::currentFileName(), following(physicalLines));
    }
    continued_ = joins;
    physicalLines = following(physicalLines);
    if (length_ > 0) return true;
    // A line that held only the backslash and line feed: go on reading.
  }
}

int LineReader::next() {
  if (position_ < length_) {
    ++column;
    return static_cast<unsigned char>(line_[position_++]);
  }
  if (!readLine()) return EOF;
  return static_cast<unsigned char>(line_[position_++]);
}

}  // namespace scan
