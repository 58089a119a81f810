#include "frontend/scanner/line_reader.h"

#include <new>
#include <stdexcept>

#include "common/memory.h"
#include "common/messages.h"
#include "frontend/scanner/file_tree.h"

namespace scan {
namespace {

// A line marker may set the count as high as the largest int; from there the
// count stays put instead of overflowing.
int following(int line) { return line < std::numeric_limits<int>::max() ? line + 1 : line; }

constexpr std::size_t kFirstRoom = 4096;

}  // namespace

void LineReader::reset() {
  length_ = 0;
  position_ = 0;
  logicalLength_ = 0;
  continued_ = false;
  continuation_ = false;
  reported_ = false;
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
  continuation_ = false;
  reported_ = false;
}

// Doubles the room of the line buffer. False when no memory is left: the
// memory hook has been told, and unless it ended the run the part read so
// far is handed out and the rest of the line follows it.
bool LineReader::grow() {
  try {
    line_.resize(line_.empty() ? kFirstRoom : line_.size() * 2);
    return true;
  } catch (const std::bad_alloc&) {
    mem::reportMemoryFailure();
    return false;
  } catch (const std::length_error&) {
    mem::reportMemoryFailure();
    return false;
  }
}

// Reads the next physical line, whatever its length, stopping after a line
// feed. False at the end of input.
bool LineReader::readLine() {
  for (;;) {
    if (!file_) return false;
    length_ = 0;
    position_ = 0;
    int c = 0;
    bool cut = false;
    while ((c = getc_unlocked(file_)) != EOF) {
      if (length_ == line_.size() && !grow()) {
        std::ungetc(c, file_);
        cut = true;
        break;
      }
      line_[length_++] = static_cast<char>(c);
      if (c == '\n') break;
    }
    if (length_ == 0) {
      if (std::ferror(file_)) {
        msg::raiseMessage(24, src::currentFileName(), following(physicalLines));
      }
      file_ = nullptr;
      return false;
    }
    // A backslash before the line end joins the next line to this one. A
    // carriage return before the line feed belongs to the line end.
    bool joins = false;
    if (line_[length_ - 1] == '\n') {
      if (length_ >= 2 && line_[length_ - 2] == '\\') {
        length_ -= 2;
        joins = true;
      } else if (length_ >= 3 && line_[length_ - 2] == '\r' && line_[length_ - 3] == '\\') {
        length_ -= 3;
        joins = true;
      }
    }
    if (joins && countJoinedLines) ++joinedLines;
    if (!continued_) {
      logicalLength_ = 0;
      reported_ = false;
    }
    logicalLength_ += static_cast<long long>(length_);
    if (logicalLength_ > longestLogicalLine && !reported_) {
      msg::raiseMessage(25, src::currentFileName(), following(physicalLines));
      reported_ = true;
    }
    continuation_ = continued_;
    continued_ = joins || cut;
    if (!cut) physicalLines = following(physicalLines);
    if (length_ > 0) return true;
    // A line that held only the backslash and line feed: go on reading.
  }
}

int LineReader::nextLine() {
  if (!readLine()) return EOF;
  // The first character of a line was counted when the line end before it
  // set the column to 1. A line that continues another has no such line end,
  // so its first character moves the column on like any other.
  if (continuation_ && column < std::numeric_limits<int>::max()) ++column;
  return static_cast<unsigned char>(line_[position_++]);
}

}  // namespace scan
