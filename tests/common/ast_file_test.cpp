/*
 * Checks how the node store is saved to a binary file and read back, by comparing written bytes
 * with hand-built ones and by damaging valid files and expecting a refusal. The byte helpers build
 * and patch files without the store's own writer, so a change of layout shows up as a mismatch.
 * The store, the byte-swap switch and the failure hooks outlive a single test, so the fixture sets
 * them up before it and resets them after. A file holds a 28-byte header, then one group per node
 * (a 64-byte record and 12 bytes per slot), then the texts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/ast_file.h"
#include "common/memory.h"
#include "common/node_store.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The same name gives the same path again, and files stay behind after a test, so a test that
// expects no file must remove it first.
std::string tempPath(const std::string& name) { return ::testing::TempDir() + "ast_file_test_" + name; }

Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Low byte first whatever the host's order: 66 becomes 42 00 00 00 in hex.
void putWord(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// The top byte is widened before its shift because an unsigned char promotes to int, and 0x80 or
// more shifted by 24 would not fit there. The caller must make sure that four bytes exist at the
// offset.
std::uint32_t wordAt(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void setWordAt(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// The four version characters are padded with zeros to 16 bytes, which puts the root at offset 16,
// the node count at 20 and the text count at 24. Tests patch these offsets directly.
Bytes header(std::uint32_t root, std::uint32_t nodes, std::uint32_t texts) {
  Bytes b = {'0', '.', '0', '1'};
  b.resize(16, 0);
  putWord(b, root);
  putWord(b, nodes);
  putWord(b, texts);
  return b;
}

// Kept at namespace scope because the hooks are lambdas without captures and can reach no test
// object. The order of entries is the order of the failures.
std::vector<std::string> hookCalls;

class AstFile : public ::testing::Test {
 protected:
  void SetUp() override {
    hookCalls.clear();
    mem::setOpenFailureHook([](const char* p) { hookCalls.push_back(std::string("open ") + p); });
    mem::setWriteFailureHook([](const char* p) { hookCalls.push_back(std::string("write ") + p); });
    mem::setReadFailureHook([](const char* p) { hookCalls.push_back(std::string("read ") + p); });
    ASSERT_EQ(ast::initStore(), 0);
  }
  void TearDown() override {
    ast::freeStore();
    // A test may stop at a failed assertion while swapping is on, so the switch is put back here
    // and not left to the test.
    ast::setByteSwap(false);
    mem::setOpenFailureHook(nullptr);
    mem::setWriteFailureHook(nullptr);
    mem::setReadFailureHook(nullptr);
  }
};

// With no slots and no texts the file is 28 + 64 = 92 bytes; everything in the record after id and
// kind is zero.
TEST_F(AstFile, RootOnlyStoreIsHeaderAndOneRecord) {
  ast::setRoot(ast::createNode(ast::C_root));
  std::string path = tempPath("root");
  ASSERT_EQ(ast::writeStore(path.c_str()), 0);
  Bytes expected = header(1, 1, 0);
  putWord(expected, 1);   // id
  putWord(expected, 16);  // kind C_root
  expected.resize(92, 0);
  EXPECT_EQ(readBytes(path), expected);
}

TEST_F(AstFile, NodeSlotsAndTextsAreLaidOutByteForByte) {
  ast::NodeId n = ast::createNode(ast::C_identifier);
  ast::setRoot(n);
  ast::setFile(n, "abc");
  ast::setLine(n, 7);
  ast::setColumn(n, -1);
  // Filling slots 1 and 3 leaves a gap, so the file must also carry an empty slot 2.
  ast::setInteger(n, 1, -2);
  ast::setNode(n, 3, n);
  std::string path = tempPath("layout");
  ASSERT_EQ(ast::writeStore(path.c_str()), 0);

  Bytes expected = header(1, 1, 1);
  for (std::uint32_t w : {1u, 66u, 0u, 0u, 0u, 0u, 0u, 3u, 0u, 1u, 7u, 0xFFFFFFFFu, 0u, 0u, 0u, 0u}) putWord(expected, w);
  // Three words per slot: number, value kind, value. Slot 1 is integer -2 (kind 2), slot 2 is
  // empty (kind 0), and slot 3 is node 1 (kind 5).
  for (std::uint32_t w : {1u, 2u, 0xFFFFFFFEu, 2u, 0u, 0u, 3u, 5u, 1u}) putWord(expected, w);
  // Hash, reference count and length come before the characters. The hash is 97 + 98 + 99 = 294,
  // less 256, giving 38; the length 3 leaves out the closing zero.
  for (std::uint32_t w : {38u, 1u, 3u}) putWord(expected, w);
  for (char c : std::string("abc")) expected.push_back(static_cast<unsigned char>(c));
  expected.push_back(0);
  EXPECT_EQ(expected.size(), 28u + 100u + 16u);
  EXPECT_EQ(readBytes(path), expected);
}

TEST_F(AstFile, RoundTripKeepsIdsLinksSlotsAndTexts) {
  ast::NodeId rootNode = ast::createNode(ast::C_root);
  ast::setRoot(rootNode);
  std::vector<ast::NodeId> kids;
  for (int i = 0; i < 5; ++i) {
    ast::NodeId k = ast::createNode(ast::C_statement);
    ast::setFile(k, i % 2 ? "a.c" : "b.h");
    ast::setLine(k, 10 + i);
    ast::setColumn(k, i);
    // Set to a real address so that the null found after reading proves the pointer was not
    // restored from the file.
    ast::setUserPointer(k, &kids);
    // Child 3 gets an empty text, to show that it survives as a text slot. The temporary string
    // behind c_str() lives until the whole call ends, so the pointer is valid during setText.
    ast::setText(k, 2, "t" + std::to_string(i) == "t3" ? "" : ("t" + std::to_string(i)).c_str());
    ast::setReal(k, 3, i * 0.5);
    ast::setCharacter(k, 4, static_cast<char>('a' + i));
    ast::appendDown(rootNode, k);
    kids.push_back(k);
  }
  ast::setLink(kids[0], kids[4]);
  ast::deleteNode(kids[2]);
  ast::deleteNode(kids[1]);
  ast::releaseText(ast::internText("gone"));  // leaves a free text entry
  ast::TextId shared = ast::internText("a.c");

  struct Snapshot {
    std::vector<std::vector<std::int64_t>> nodes;
    std::vector<std::string> texts;
    std::vector<std::uint32_t> refs;
  };
  // Records what the file must preserve, free records and free texts included, by walking ids from
  // 1 up to the counts. Slots hold text ids, not characters, so equal snapshots also prove that
  // text ids did not move. A null text becomes a marker because a std::string cannot be built from
  // a null pointer.
  auto snapshot = [] {
    Snapshot s;
    for (ast::NodeId id = 1; id <= ast::nodeCount(); ++id) {
      std::vector<std::int64_t> v = {ast::kind(id), ast::up(id),   ast::down(id),   ast::left(id),
                                     ast::right(id), ast::link(id), ast::line(id),   ast::column(id),
                                     ast::fileTextId(id), ast::nodeIsFree(id), ast::attributeCount(id)};
      for (int n = 1; n <= ast::attributeCount(id); ++n) {
        v.push_back(ast::slot(id, n)->number);
        v.push_back(ast::slot(id, n)->valueKind);
        v.push_back(ast::slot(id, n)->value);
      }
      s.nodes.push_back(v);
    }
    for (ast::TextId t = 1; t <= ast::textCount(); ++t) {
      s.texts.push_back(ast::textOf(t) ? ast::textOf(t) : "<none>");
      s.refs.push_back(ast::textReferenceCount(t));
    }
    return s;
  };
  Snapshot before = snapshot();
  std::string path = tempPath("roundtrip");
  ASSERT_EQ(ast::writeStore(path.c_str()), 0);
  ASSERT_EQ(ast::readStore(path.c_str()), 0);
  Snapshot after = snapshot();
  EXPECT_EQ(after.nodes, before.nodes);
  EXPECT_EQ(after.refs, before.refs);
  ASSERT_EQ(after.texts.size(), before.texts.size());
  for (std::size_t i = 0; i < before.texts.size(); ++i) {
    // A free entry comes back holding an empty text.
    EXPECT_EQ(after.texts[i], before.texts[i] == "<none>" ? "" : before.texts[i]) << i;
  }
  EXPECT_EQ(ast::root(), rootNode);
  EXPECT_EQ(ast::userPointer(kids[0]), nullptr);
  EXPECT_EQ(ast::getReal(kids[4], 3), 2.0);
  EXPECT_EQ(ast::internText("a.c"), shared);  // interning finds the read texts
  // Released records are reused, the highest id first.
  EXPECT_EQ(ast::createNode(ast::C_empty), kids[2]);
  // The list of free records is rebuilt by reading: before saving, kids[1] was released last and
  // would have come back first.
  EXPECT_EQ(ast::createNode(ast::C_empty), kids[1]);
  // Writing again gives the same bytes.
  ast::deleteNode(kids[1]);
  // These two go back in the opposite order to the first time, yet the bytes must match, so the
  // order of release leaves no trace in the file. Releasing the text below undoes the extra
  // reference taken by internText above.
  ast::deleteNode(kids[2]);
  ast::releaseText(shared);
  std::string again = tempPath("roundtrip2");
  ASSERT_EQ(ast::writeStore(again.c_str()), 0);
  EXPECT_EQ(readBytes(again), readBytes(path));
}

TEST_F(AstFile, ByteSwapReversesEveryWord) {
  ast::setRoot(ast::createNode(ast::C_root));
  ast::setText(1, 1, "abc");
  ast::setByteSwap(true);
  std::string path = tempPath("swapped");
  ASSERT_EQ(ast::writeStore(path.c_str()), 0);
  Bytes b = readBytes(path);
  // The version is characters, not a word, so swapping leaves it readable; the same holds for the
  // text bytes checked below.
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "0.01");
  EXPECT_EQ(wordAt(b, 16), 0x01000000u);      // root
  EXPECT_EQ(wordAt(b, 28 + 4), 0x10000000u);  // kind 16
  EXPECT_EQ(std::string(b.end() - 4, b.end() - 1), "abc");
  ASSERT_EQ(ast::readStore(path.c_str()), 0);
  EXPECT_STREQ(ast::getText(1, 1), "abc");
  ast::setByteSwap(false);
  // Unswapped, the node count 1 reads as 0x01000000, or 16,777,216 records, in a file of 120
  // bytes.
  EXPECT_EQ(ast::readStore(path.c_str()), -1);  // counts make no sense unswapped
}

TEST_F(AstFile, OpenFailuresCallTheOpenHook) {
  std::string missing = tempPath("no_such_dir") + "/x.cfi";
  EXPECT_EQ(ast::readStore(missing.c_str()), -1);
  EXPECT_EQ(ast::writeStore(missing.c_str()), -1);
  EXPECT_EQ(hookCalls, (std::vector<std::string>{"open " + missing, "open " + missing}));
}

TEST_F(AstFile, ShortWriteCallsTheWriteHook) {
  // On Linux this device opens normally but refuses the data with a disk-full error, which
  // separates a write failure from an open failure.
  if (!std::ifstream("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ast::setRoot(ast::createNode(ast::C_root));
  EXPECT_EQ(ast::writeStore("/dev/full"), -1);
  EXPECT_EQ(hookCalls, std::vector<std::string>{"write /dev/full"});
}

TEST_F(AstFile, UninitialisedStoreWritesNothing) {
  ast::freeStore();
  std::string path = tempPath("never");
  // A file left by an earlier run would make the existence check below fail.
  std::remove(path.c_str());
  EXPECT_EQ(ast::writeStore(path.c_str()), 0);
  EXPECT_FALSE(std::ifstream(path).good());
}

TEST_F(AstFile, WrongVersionLeavesAnEmptyStore) {
  // Gives the store something to lose: the count of 0 after the failed read shows that the old
  // contents are dropped even when the file is refused.
  ast::createNode(ast::C_root);
  Bytes b = header(0, 0, 0);
  b[3] = '2';
  std::string path = tempPath("version");
  writeBytes(path, b);
  EXPECT_EQ(ast::readStore(path.c_str()), -1);
  EXPECT_EQ(ast::nodeCount(), 0u);
  EXPECT_EQ(hookCalls, std::vector<std::string>{"read " + path});
}

TEST_F(AstFile, FileCutInsideANodeGroupKeepsTheGroupsBeforeIt) {
  for (int i = 0; i < 3; ++i) ast::setInteger(ast::createNode(ast::C_constant), 1, i);
  std::string path = tempPath("cut");
  ASSERT_EQ(ast::writeStore(path.c_str()), 0);
  Bytes b = readBytes(path);
  ASSERT_EQ(b.size(), 28u + 3 * 76u);
  // Of the 250 bytes left, the third group has its 64-byte record and half of its 12-byte slot.
  b.resize(28 + 2 * 76 + 70);  // inside the third group's record
  writeBytes(path, b);
  EXPECT_EQ(ast::readStore(path.c_str()), -1);
  EXPECT_EQ(ast::nodeCount(), 2u);
  EXPECT_EQ(ast::getInteger(2, 1), 1);
  // A group whose slot count runs past the end is refused the same way.
  b = readBytes(tempPath("cut"));
  setWordAt(b, 28 + 2 * 76 + 28, 1000);  // third node claims 1000 slots
  writeBytes(path, b);
  EXPECT_EQ(ast::readStore(path.c_str()), -1);
  EXPECT_EQ(ast::nodeCount(), 2u);
  EXPECT_EQ(ast::getInteger(2, 1), 1);
}

// Each case damages a valid file; every one must be refused cleanly.
TEST_F(AstFile, CorruptedFilesAreRefused) {
  ast::NodeId r = ast::createNode(ast::C_root);
  ast::setRoot(r);
  ast::NodeId k = ast::createNode(ast::C_identifier);
  ast::appendDown(r, k);
  ast::setFile(k, "a.c");
  ast::setText(k, 1, "name");
  ast::setNode(k, 2, r);
  std::string good = tempPath("good");
  ASSERT_EQ(ast::writeStore(good.c_str()), 0);
  const Bytes original = readBytes(good);
  // Node 1 has no slots, so its group is just 64 bytes and node 2 starts at 92. Its two slots
  // start at 156 and the texts at 180.
  const std::size_t node2 = 28 + 64, slots2 = node2 + 64, texts = slots2 + 24;
  ASSERT_EQ(wordAt(original, texts + 8), 3u);  // "a.c" is text 1

  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  };
  // Each row overwrites one word of a good file, so the refusal can be traced to that word. With
  // two nodes and two texts, 3 is the first id out of range. The slot count 0x40000000 times 12 is
  // 0 in 32 bits, so a size check must not multiply in that width. A text length of 2 puts the "c"
  // of "a.c" where the closing zero belongs.
  const Case cases[] = {
      {"root out of range", 16, 3},
      {"node count too big for the file", 20, 5000000},
      {"text count too big for the file", 24, 0xFFFFFFFF},
      {"id word not its position", node2, 1},
      {"kind outside the table", node2 + 4, 200},
      {"kind below the table", node2 + 4, 15},
      {"up link out of range", node2 + 8, 3},
      {"right link out of range", node2 + 20, 0x80000000},
      {"cross link out of range", node2 + 24, 9},
      {"slot count past the end", node2 + 28, 0x40000000},
      {"file text out of range", node2 + 36, 3},
      {"second text out of range", node2 + 48, 7},
      {"unknown value kind", slots2 + 4, 6},
      {"negative value kind", slots2 + 4, 0xFFFFFFFF},
      {"text slot out of range", slots2 + 8, 3},
      {"node slot out of range", slots2 + 12 + 8, 3},
      {"hash that does not match", texts, 39},
      {"hash outside the buckets", texts, 300},
      {"text length past the end", texts + 8, 1000},
      {"text length shorter than the text", texts + 8, 2},
  };
  std::string path = tempPath("bad");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes b = original;
    setWordAt(b, c.at, c.value);
    writeBytes(path, b);
    hookCalls.clear();
    EXPECT_EQ(ast::readStore(path.c_str()), -1);
    EXPECT_EQ(hookCalls, std::vector<std::string>{"read " + path});
  }
  // Every possible truncation is refused too.
  for (std::size_t size = 0; size < original.size(); ++size) {
    // Some cuts fall exactly between groups or texts, where what remains is well formed and the
    // header's counts alone tell that something is missing.
    SCOPED_TRACE(size);
    writeBytes(path, Bytes(original.begin(), original.begin() + static_cast<long>(size)));
    EXPECT_EQ(ast::readStore(path.c_str()), -1);
  }
  // A released record may carry any kind; it is reused after reading.
  Bytes freed = original;
  setWordAt(freed, node2 + 4, 0);
  // The word at byte 52 marks the record as free. Without it, kind 0 would be refused like the
  // kind 15 above.
  setWordAt(freed, node2 + 52, 1);
  writeBytes(path, freed);
  EXPECT_EQ(ast::readStore(path.c_str()), 0);
  EXPECT_EQ(ast::createNode(ast::C_empty), 2u);
  // The untouched file still reads.
  EXPECT_EQ(ast::readStore(good.c_str()), 0);
  EXPECT_STREQ(ast::getText(2, 1), "name");
}

}  // namespace
