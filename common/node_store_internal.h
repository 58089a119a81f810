// The store's records, shared by the store operations and the AST file.
// Nothing outside common/ includes this header.
#pragma once

#include <cstdint>

#include "common/node_store.h"
#include "common/slot_arena.h"

namespace ast::detail {

// A node record in memory.  Its id is its position in the table plus one.
// The AST file's words are the id, the fields up to secondText and the free
// flag.  What only some programs use lives in side tables of the store that
// are made on first use: the user pointers (the parser's symbol entries) and
// the chain-end hints of appendRight/appendDown.  A program that reads an
// AST file and builds nothing on it pays for neither.
struct NodeRecord {
  std::int32_t kind;
  NodeId up, down, left, right, link;
  std::uint32_t attributeCount;   // the array holds slotRoom(attributeCount)
  TextId file;
  Slot* attributes;               // from the store's slot arena
  std::int32_t line, column;
  TextId secondText;
  std::uint32_t freeFlag;
};

// Where the chains that start at a node ended when last appended to.  The
// hints are trusted while `generation` equals the store's; 0 is no hint.
struct ChainHints {
  NodeId rightEnd, downEnd;
  std::uint32_t generation;
};

struct TextEntry {
  std::uint32_t hash;        // byte sum modulo 256, as written to the file
  std::uint32_t references;
  char* text;                // nullptr while the entry is free
  std::uint32_t length;
  std::uint32_t bucketPosition;  // valid while inBucket
  std::uint32_t indexHash;       // well-spread hash for the lookup index
  bool inBucket;
};

// A growable list of ids (free lists and hash buckets).
struct IdList {
  std::uint32_t capacity = 0;
  std::uint32_t count = 0;
  std::uint32_t* ids = nullptr;
};

// Open-addressed index from a text to the entry that interning finds first,
// so that interning costs expected O(1) instead of a bucket scan.
struct TextIndex {
  std::uint32_t capacity = 0;  // power of two, or 0
  std::uint32_t count = 0;
  TextId* slots = nullptr;     // 0 = empty
};

constexpr int kBucketCount = 256;

struct Store {
  bool initialised = false;
  NodeId root = 0;
  std::uint32_t nodeCapacity = 0;
  std::uint32_t nodeCount = 0;
  NodeRecord* nodes = nullptr;  // nodes[i] has id i + 1
  // Side tables, nullptr until first used; when present they have
  // nodeCapacity entries and entry i belongs to nodes[i].
  void** users = nullptr;
  ChainHints* hints = nullptr;
  IdList freeNodes;
  std::uint32_t textCapacity = 0;
  std::uint32_t textCount = 0;
  TextEntry* texts = nullptr;   // texts[i] has id i + 1
  IdList freeTexts;
  IdList buckets[kBucketCount];
  TextIndex index;
  // Bumped whenever a right or down link changes other than by appending at
  // a chain's end; hints stamped with an older generation are ignored.
  std::uint32_t hintGeneration = 1;
  SlotArena slots;
  // Set when a read file held the same text twice; releases then look for
  // the next entry with that text so interning keeps finding the first one.
  bool mayHoldDuplicateTexts = false;
};

Store& store();
NodeRecord* record(NodeId id);
TextEntry* entry(TextId id);

// Building blocks the AST reader uses.
NodeId newRecord();  // a fresh zeroed record at position count + 1, or 0
bool reserveRecords(std::uint32_t count);  // room for count records in all
inline NodeId idOf(const NodeRecord* n) {
  return static_cast<NodeId>(n - store().nodes) + 1;
}
void releaseRecord(NodeId id);
bool growAttributes(NodeRecord* node, std::uint32_t count);
TextId newTextEntry(std::uint32_t length);  // next id with room for length + 1
bool enterInBucket(TextId id);  // bucket of the entry's hash, and the index
std::uint32_t byteSum(const char* text, std::uint32_t length);
bool pushId(IdList& list, std::uint32_t id);  // grows the list as needed

}  // namespace ast::detail
