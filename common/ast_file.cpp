/*
 * Saves the node store as one binary stream and rebuilds it from such a stream. writeAll emits a
 * version block, a three-word header, each node followed directly by its slots, then the text
 * entries; readAll consumes the same sequence and checks each value against the header counts
 * before storing it. Both go through buffered wrappers that turn 32-bit words into bytes according
 * to the shared swapBytes flag, so that flag has to stay unchanged during a transfer. writeStore
 * and readStore own the FILE and turn the outcome into a return code and a failure hook.
 */
#include "common/ast_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/memory.h"
#include "common/node_store_internal.h"

namespace ast {
namespace {

using detail::NodeRecord;
using detail::TextEntry;

// Compared with its terminator, so five bytes count; writeAll fills the rest of the 16-byte block
// with zeros, which readAll does not check.
constexpr char kVersion[] = "0.01";
constexpr std::size_t kVersionSize = 16;
// The record sizes must agree with the word counts that writeAll emits: 16 words make 64 bytes, 3
// words make 12. readAll's size checks are built on them.
constexpr std::size_t kNodeRecordSize = 64;
constexpr std::size_t kSlotRecordSize = 12;
constexpr std::size_t kTextRecordSize = 12;
constexpr std::size_t kBufferSize = 1 << 20;

bool swapBytes = false;

void putWord(unsigned char* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    // With the switch off the lowest byte goes first, so 0x01020304 becomes 04 03 02 01; with it
    // on the shifts run 24, 16, 8, 0 and give 01 02 03 04.
    int shift = swapBytes ? 24 - 8 * i : 8 * i;
    out[i] = static_cast<unsigned char>(value >> shift);
  }
}

// True when a word in memory already has the byte order of the file, so it
// can be copied as it is.
bool nativeIsFileOrder() {
  // The first byte of 1 is 1 on a little-endian machine. That matches the file while swapping is
  // off; on a big-endian machine it is the other way round.
  const std::uint32_t probe = 1;
  unsigned char first;
  std::memcpy(&first, &probe, 1);
  return (first == 1) != swapBytes;
}

std::uint32_t getWord(const unsigned char* in) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    int shift = swapBytes ? 24 - 8 * i : 8 * i;
    // Widened to unsigned before the shift, because a byte of 0x80 or more moved up by 24 would
    // not fit a signed int.
    value |= static_cast<std::uint32_t>(in[i]) << shift;
  }
  return value;
}

// Buffered output that remembers whether any write came up short.
class FileWriter {
 public:
  explicit FileWriter(std::FILE* f) : file_(f), buffer_(new unsigned char[kBufferSize]) {}
  ~FileWriter() { delete[] buffer_; }
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void bytes(const void* data, std::size_t size) {
    const auto* from = static_cast<const unsigned char*>(data);
    // A buffer that fills is flushed at once, so there is room for at least one byte on each pass.
    // After a failed write the rest of the data is dropped.
    while (size > 0 && ok_) {
      std::size_t room = kBufferSize - used_;
      std::size_t n = size < room ? size : room;
      std::memcpy(buffer_ + used_, from, n);
      used_ += n;
      from += n;
      size -= n;
      if (used_ == kBufferSize) flush();
    }
  }
  void words(const std::uint32_t* values, std::size_t count) {
    // Holds 16 words, a whole node record; count must not exceed that.
    unsigned char encoded[16 * 4];
    if (nativeIsFileOrder()) {
      std::memcpy(encoded, values, 4 * count);
    } else {
      for (std::size_t i = 0; i < count; ++i) putWord(encoded + 4 * i, values[i]);
    }
    bytes(encoded, 4 * count);
  }
  // Has to be called after the last write: the destructor frees the buffer without flushing it.
  bool finish() {
    flush();
    return ok_;
  }

 private:
  void flush() {
    if (ok_ && used_ > 0 && std::fwrite(buffer_, 1, used_, file_) != used_) ok_ = false;
    // Reset after a failure too, so that used_ remains a valid position in the buffer.
    used_ = 0;
  }
  std::FILE* file_;
  unsigned char* buffer_;
  std::size_t used_ = 0;
  bool ok_ = true;
};

// Buffered input that also knows how many bytes the file still holds, so
// that counts read from the file can be checked before anything is
// allocated for them.
class FileReader {
 public:
  explicit FileReader(std::FILE* f) : file_(f), buffer_(new unsigned char[kBufferSize]) {
    // If the size cannot be found, remaining_ keeps its maximum and mayHold accepts practically
    // any size; a short read then has to end the load.
    if (std::fseek(f, 0, SEEK_END) == 0) {
      long size = std::ftell(f);
      if (size >= 0) remaining_ = static_cast<std::uint64_t>(size);
    }
    std::rewind(f);
  }
  ~FileReader() { delete[] buffer_; }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  bool bytes(void* data, std::size_t size) {
    auto* to = static_cast<unsigned char*>(data);
    while (size > 0) {
      if (next_ == filled_) {
        filled_ = std::fread(buffer_, 1, kBufferSize, file_);
        next_ = 0;
        if (filled_ == 0) return false;
      }
      std::size_t n = filled_ - next_ < size ? filled_ - next_ : size;
      std::memcpy(to, buffer_ + next_, n);
      next_ += n;
      to += n;
      size -= n;
      // Stops at zero instead of wrapping round, in case the file yields more bytes than were
      // measured.
      remaining_ = remaining_ >= n ? remaining_ - n : 0;
    }
    return true;
  }
  bool words(std::uint32_t* values, std::size_t count) {
    unsigned char encoded[16 * 4];
    if (!bytes(encoded, 4 * count)) return false;
    if (nativeIsFileOrder()) {
      std::memcpy(values, encoded, 4 * count);
    } else {
      for (std::size_t i = 0; i < count; ++i) values[i] = getWord(encoded + 4 * i);
    }
    return true;
  }
  // False when the file is known to hold fewer than `size` more bytes.
  bool mayHold(std::uint64_t size) const { return size <= remaining_; }

 private:
  std::FILE* file_;
  unsigned char* buffer_;
  std::size_t filled_ = 0;
  std::size_t next_ = 0;
  std::uint64_t remaining_ = UINT64_MAX;
};

bool writeAll(FileWriter& out) {
  detail::Store& s = detail::store();
  unsigned char version[kVersionSize] = {};
  std::memcpy(version, kVersion, sizeof kVersion);
  out.bytes(version, kVersionSize);
  std::uint32_t header[3] = {s.root, s.nodeCount, s.textCount};
  out.words(header, 3);

  for (std::uint32_t i = 0; i < s.nodeCount; ++i) {
    const NodeRecord& n = s.nodes[i];
    // Ids start at 1 while the array starts at 0, hence i + 1. Words 8, 14 and 15 are written as
    // zero and ignored by readAll, which picks the others by position.
    std::uint32_t words[16] = {i + 1,
                               static_cast<std::uint32_t>(n.kind),
                               n.up,
                               n.down,
                               n.left,
                               n.right,
                               n.link,
                               n.attributeCount,
                               0,
                               n.file,
                               static_cast<std::uint32_t>(n.line),
                               static_cast<std::uint32_t>(n.column),
                               n.secondText,
                               n.freeFlag,
                               0,
                               0};
    out.words(words, 16);
    for (std::uint32_t a = 0; a < n.attributeCount; ++a) {
      const Slot& slot = n.attributes[a];
      std::uint32_t slotWords[3] = {slot.number, static_cast<std::uint32_t>(slot.valueKind), slot.value};
      out.words(slotWords, 3);
    }
  }

  for (std::uint32_t i = 0; i < s.textCount; ++i) {
    const TextEntry& e = s.texts[i];
    // A missing text and an empty one are both stored with length 0 and no bytes after the record;
    // otherwise the terminator follows the text.
    std::uint32_t length = e.text ? e.length : 0;
    std::uint32_t words[3] = {e.hash, e.references, length};
    out.words(words, 3);
    if (length > 0) out.bytes(e.text, std::size_t{length} + 1);
  }
  return out.finish();
}

// Reads the node groups and text entries after the header; false on any
// short read or on a value that cannot be right.
bool readAll(FileReader& in) {
  unsigned char version[kVersionSize];
  if (!in.bytes(version, kVersionSize)) return false;
  if (std::memcmp(version, kVersion, sizeof kVersion) != 0) return false;
  std::uint32_t header[3];
  if (!in.words(header, 3)) return false;
  const std::uint32_t rootId = header[0], nodes = header[1], texts = header[2];
  if (rootId > nodes) return false;
  // Computed in 64 bits: 67108864 nodes of 64 bytes make exactly 2^32, which 32-bit arithmetic
  // would turn into 0.
  if (!in.mayHold(std::uint64_t{nodes} * kNodeRecordSize + std::uint64_t{texts} * kTextRecordSize)) return false;
  setRoot(rootId);
  // The count is bounded by the file's size (checked above).
  if (!detail::reserveRecords(nodes)) return false;

  // Zero passes and stands for no node. Ids are compared with the header's count, not with the
  // records read so far, since a link may point to a later node.
  auto validNode = [nodes](std::uint32_t id) { return id <= nodes; };
  auto validText = [texts](std::uint32_t id) { return id <= texts; };

  for (std::uint32_t i = 1; i <= nodes; ++i) {
    std::uint32_t w[16];
    if (!in.words(w, 16)) return false;
    const std::uint32_t attributeCount = w[7], freeFlag = w[13];
    const auto kindWord = static_cast<std::int32_t>(w[1]);
    if (w[0] != i) return false;
    for (int link = 2; link <= 6; ++link) {
      if (!validNode(w[link])) return false;
    }
    if (!validText(w[9]) || !validText(w[12])) return false;
    // A released record may carry any kind; only records with a zero flag need a real one.
    if (freeFlag == 0 && !isNodeKind(kindWord)) return false;
    // What follows must still hold this node's slots and every later record.
    if (!in.mayHold(std::uint64_t{attributeCount} * kSlotRecordSize +
                    std::uint64_t{nodes - i} * kNodeRecordSize + std::uint64_t{texts} * kTextRecordSize)) {
      return false;
    }

    NodeId id = detail::newRecord();
    if (id == 0) return false;
    NodeRecord* n = detail::record(id);
    n->kind = kindWord;
    n->up = w[2];
    n->down = w[3];
    n->left = w[4];
    n->right = w[5];
    n->link = w[6];
    n->file = w[9];
    n->line = static_cast<std::int32_t>(w[10]);
    n->column = static_cast<std::int32_t>(w[11]);
    n->secondText = w[12];
    n->freeFlag = freeFlag;
    // The slot count has already been checked against the bytes left: for the first of 3 nodes,
    // with 2 slots and 4 texts to come, that is 24 + 128 + 48 = 200 bytes.
    if (!detail::growAttributes(n, attributeCount)) return false;
    for (std::uint32_t a = 0; a < attributeCount; ++a) {
      std::uint32_t sw[3];
      if (!in.words(sw, 3)) return false;
      const auto valueKindWord = static_cast<std::int32_t>(sw[1]);
      // The value kind decides what the third word means: an id to be checked for texts, reals and
      // nodes, plain data for the rest.
      switch (valueKindWord) {
        case kValueNone:
        case kValueCharacter:
        case kValueInteger:
          break;
        case kValueReal:
        case kValueText:
          if (!validText(sw[2])) return false;
          break;
        case kValueNode:
          if (!validNode(sw[2])) return false;
          break;
        default:
          return false;
      }
      n->attributes[a] = Slot{sw[0], valueKindWord, sw[2]};
    }
  }

  // Waits until the node loop is done, so that each id from 1 to nodes has its record before the
  // first one is released.
  for (std::uint32_t i = 1; i <= nodes; ++i) {
    if (detail::record(i)->freeFlag == 1) detail::releaseRecord(i);
  }

  for (std::uint32_t i = 1; i <= texts; ++i) {
    std::uint32_t w[3];
    if (!in.words(w, 3)) return false;
    const std::uint32_t hash = w[0], references = w[1], length = w[2];
    // Widened before adding the terminator, so the largest 32-bit length does not wrap to 0.
    const std::uint64_t textBytes = length > 0 ? std::uint64_t{length} + 1 : 0;
    if (!in.mayHold(textBytes + std::uint64_t{texts - i} * kTextRecordSize)) return false;
    TextId id = detail::newTextEntry(length);
    if (id == 0) return false;
    TextEntry* e = detail::entry(id);
    e->hash = hash;
    e->references = references;
    if (length > 0) {
      // The byte at index length is tested before strlen runs, which keeps strlen inside the text;
      // a zero byte earlier on makes the lengths differ.
      if (!in.bytes(e->text, std::size_t{length} + 1)) return false;
      // The text must end where its length says, and its hash must be the
      // one its bytes give (the hash also picks its bucket).
      if (e->text[length] != '\0' || std::strlen(e->text) != length) return false;
      if (hash != detail::byteSum(e->text, length)) return false;
      if (!detail::enterInBucket(id)) return false;
    }
  }
  return true;
}

// Closes a file when it goes out of scope, unless close() was called first.
class ClosesFile {
 public:
  explicit ClosesFile(std::FILE* f) : file_(f) {}
  ~ClosesFile() { close(); }
  ClosesFile(const ClosesFile&) = delete;
  ClosesFile& operator=(const ClosesFile&) = delete;
  int close() {
    if (!file_) return 0;
    int status = std::fclose(file_);
    // Cleared so that the destructor does not close the file a second time.
    file_ = nullptr;
    return status;
  }

 private:
  std::FILE* file_;
};

}  // namespace

// Writer and reader must agree on this. The version block is plain bytes and does not reveal a
// mismatch, but a count of 1 would be read as 16777216.
void setByteSwap(bool on) { swapBytes = on; }
bool byteSwap() { return swapBytes; }

int writeStore(const char* path) {
  // Tested before fopen, whose "wb" mode would empty an existing file.
  if (!detail::store().initialised) return 0;
  std::FILE* f = path ? std::fopen(path, "wb") : nullptr;
  if (!f) {
    mem::reportOpenFailure(path);
    return -1;
  }
  bool ok;
  {
    // A memory hook may end the run by unwinding; the file is closed then too.
    ClosesFile guard(f);
    {
      FileWriter out(f);
      ok = writeAll(out);
    }
    // Bytes that fwrite accepted may still sit in the C library's buffer, so an error such as a
    // full disk can first show up here.
    if (guard.close() != 0) ok = false;
  }
  if (!ok) {
    mem::reportWriteFailure(path);
    return -1;
  }
  return 0;
}

int readStore(const char* path) {
  std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) {
    mem::reportOpenFailure(path);
    return -1;
  }
  ClosesFile guard(f);
  // Comes after the open, so a path that cannot be opened leaves the current store untouched.
  if (initStore() != 0) return -1;
  bool ok;
  {
    FileReader in(f);
    ok = readAll(in);
  }
  guard.close();
  if (!ok) {
    mem::reportReadFailure(path);
    return -1;
  }
  return 0;
}

}  // namespace ast
