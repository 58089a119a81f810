// Node records, tree links and attribute slots of the AST node store.
#include "common/node_store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/memory.h"
#include "common/node_store_internal.h"

namespace ast {
namespace detail {
namespace {

constexpr std::uint32_t kTableStep = 256;
Store theStore;

void releaseIdList(IdList& list) {
  mem::release(list.ids);
  list = IdList{};
}

}  // namespace

Store& store() { return theStore; }

NodeRecord* record(NodeId id) {
  if (id == 0 || id > theStore.nodeCount) return nullptr;
  return &theStore.nodes[id - 1];
}

namespace {

// Grows a side table, when there is one, to `to` entries; false when memory
// runs out (the table is then unchanged).
template <typename T>
bool growSideTable(T*& table, std::uint32_t to) {
  if (!table) return true;
  void* grown = mem::reallocation(table, sizeof(T) * std::size_t{to});
  if (!grown) return false;
  table = static_cast<T*>(grown);
  return true;
}

// Makes a side table for every record of the table, zeroed; false when
// memory runs out.
template <typename T>
bool makeSideTable(T*& table) {
  if (table) return true;
  table = static_cast<T*>(mem::zeroedAllocation(sizeof(T) * std::size_t{theStore.nodeCapacity}));
  return table != nullptr;
}

// A record made fresh (new or reused): zero, and nothing in the side tables.
void clearRecord(NodeId id) {
  Store& s = theStore;
  s.nodes[id - 1] = NodeRecord{};
  if (s.users) s.users[id - 1] = nullptr;
  if (s.hints) s.hints[id - 1] = ChainHints{};
}

}  // namespace

bool reserveRecords(std::uint32_t count) {
  Store& s = theStore;
  if (count <= s.nodeCapacity) return true;
  // The side tables first: a failure there leaves every table as it was.
  if (!growSideTable(s.users, count) || !growSideTable(s.hints, count)) return false;
  void* grown = mem::reallocation(s.nodes, sizeof(NodeRecord) * std::size_t{count});
  if (!grown) return false;
  s.nodes = static_cast<NodeRecord*>(grown);
  s.nodeCapacity = count;
  return true;
}

NodeId newRecord() {
  Store& s = theStore;
  if (s.nodeCount == s.nodeCapacity) {
    std::uint64_t capacity = s.nodeCapacity + (s.nodeCapacity / 2 / kTableStep + 1) * std::uint64_t{kTableStep};
    if (capacity > UINT32_MAX) capacity = UINT32_MAX;
    if (capacity == s.nodeCapacity) {
      mem::reportMemoryFailure();
      return 0;
    }
    if (!reserveRecords(static_cast<std::uint32_t>(capacity))) return 0;
  }
  NodeId id = ++s.nodeCount;
  clearRecord(id);
  return id;
}

void releaseRecord(NodeId id) {
  NodeRecord* n = record(id);
  if (!n) return;
  theStore.slots.giveBack(n->attributes, n->attributeCount);
  clearRecord(id);
  n->freeFlag = 1;
  pushId(theStore.freeNodes, id);
  // The record's own links are now 0, which may shorten chains through it.
  ++theStore.hintGeneration;
}

bool growAttributes(NodeRecord* node, std::uint32_t count) {
  if (count <= node->attributeCount) return true;
  if (count > slotRoom(node->attributeCount)) {
    // Power-of-two sizes: setting slots 1, 2, 3... one after the other moves
    // the array only when its size doubles.
    Slot* grown = theStore.slots.take(count);
    if (!grown) return false;
    if (node->attributeCount > 0) std::memcpy(grown, node->attributes, sizeof(Slot) * node->attributeCount);
    theStore.slots.giveBack(node->attributes, node->attributeCount);
    node->attributes = grown;
  }
  for (std::uint32_t i = node->attributeCount; i < count; ++i) {
    node->attributes[i] = Slot{i + 1, kValueNone, 0};
  }
  node->attributeCount = count;
  return true;
}

}  // namespace detail

using namespace detail;

namespace {

// The slot n of a node, or nullptr when the node or the slot is missing.
Slot* existingSlot(NodeId id, int n) {
  NodeRecord* node = record(id);
  if (!node || n < 1 || static_cast<std::uint32_t>(n) > node->attributeCount) return nullptr;
  return &node->attributes[n - 1];
}

// Makes sure slot n exists, releasing a real or text it held; nullptr on a
// missing node, n < 1 or memory exhaustion.
Slot* writableSlot(NodeId id, int n) {
  NodeRecord* node = record(id);
  if (!node || n < 1) return nullptr;
  if (static_cast<std::uint32_t>(n) > node->attributeCount) {
    if (!growAttributes(node, static_cast<std::uint32_t>(n))) return nullptr;
    return &node->attributes[n - 1];
  }
  Slot* s = &node->attributes[n - 1];
  if (s->valueKind == kValueReal || s->valueKind == kValueText) releaseText(s->value);
  return s;
}

// Follows the chain of `next` links from `start` to its last node, starting
// from the remembered end of an earlier walk when it is still valid. Returns
// 0 when a node on the chain is missing or the chain loops.
// `hints` is the start's entry of the hint table, or nullptr without one.
template <NodeId NodeRecord::*Next, NodeId ChainHints::*Hint>
NodeId chainEnd(NodeRecord* start, const ChainHints* hints) {
  NodeRecord* at = start;
  if (hints && hints->generation == theStore.hintGeneration && record(hints->*Hint)) at = record(hints->*Hint);
  std::uint32_t steps = 0;
  while (at->*Next != 0) {
    NodeRecord* next = record(at->*Next);
    if (!next || ++steps > theStore.nodeCount) return 0;
    at = next;
  }
  return idOf(at);
}

// Remembers `end` as the end of the chain whose start owns `hints` (nothing
// without a hint table).  A hint of the other chain stamped in an older
// generation is dropped, since the new stamp would make it look current.
template <NodeId ChainHints::*Hint, NodeId ChainHints::*OtherHint>
void rememberChainEnd(ChainHints* hints, NodeId end) {
  if (!hints) return;
  if (hints->generation != theStore.hintGeneration) {
    hints->*OtherHint = 0;
    hints->generation = theStore.hintGeneration;
  }
  hints->*Hint = end;
}

// The hint entry of a chain's start node, making the table on first use;
// nullptr when there is no memory for it (appending then walks the chain).
ChainHints* hintsOf(NodeId start) {
  if (!makeSideTable(theStore.hints)) return nullptr;
  return &theStore.hints[start - 1];
}

}  // namespace

int initStore() {
  freeStore();
  Store& s = theStore;
  s.nodes = static_cast<NodeRecord*>(mem::zeroedAllocation(sizeof(NodeRecord) * kTableStep));
  if (!s.nodes) return -1;
  s.nodeCapacity = kTableStep;
  s.texts = static_cast<TextEntry*>(mem::zeroedAllocation(sizeof(TextEntry) * kTableStep));
  if (!s.texts) return -1;
  s.textCapacity = kTableStep;
  for (IdList& bucket : s.buckets) {
    bucket.ids = static_cast<std::uint32_t*>(mem::zeroedAllocation(sizeof(std::uint32_t) * kTableStep));
    if (!bucket.ids) return -1;
    bucket.capacity = kTableStep;
  }
  s.initialised = true;
  return 0;
}

void freeStore() {
  Store& s = theStore;
  s.slots.releaseAll();
  mem::release(s.nodes);
  mem::release(s.users);
  mem::release(s.hints);
  for (std::uint32_t i = 0; i < s.textCount; ++i) mem::release(s.texts[i].text);
  mem::release(s.texts);
  releaseIdList(s.freeNodes);
  releaseIdList(s.freeTexts);
  for (IdList& bucket : s.buckets) releaseIdList(bucket);
  mem::release(s.index.slots);
  // Everything but the arena (already empty) and the generation, which goes
  // on counting so that no hint outlives the store.
  s.initialised = false;
  s.root = 0;
  s.nodeCapacity = s.nodeCount = 0;
  s.nodes = nullptr;
  s.users = nullptr;
  s.hints = nullptr;
  s.freeNodes = IdList{};
  s.textCapacity = s.textCount = 0;
  s.texts = nullptr;
  s.freeTexts = IdList{};
  for (IdList& bucket : s.buckets) bucket = IdList{};
  s.index = TextIndex{};
  ++s.hintGeneration;
  s.mayHoldDuplicateTexts = false;
}

bool storeInitialised() { return theStore.initialised; }
NodeId root() { return theStore.root; }
void setRoot(NodeId id) { theStore.root = id; }
std::uint32_t nodeCount() { return theStore.nodeCount; }
std::uint32_t textCount() { return theStore.textCount; }

NodeId createNode(int kind) {
  Store& s = theStore;
  if (!s.initialised) return 0;
  NodeId id;
  if (s.freeNodes.count > 0) {
    id = s.freeNodes.ids[--s.freeNodes.count];
    clearRecord(id);
  } else {
    id = newRecord();
    if (id == 0) return 0;
  }
  s.nodes[id - 1].kind = kind;
  return id;
}

int deleteNode(NodeId id) {
  NodeRecord* n = record(id);
  // A released record is not released twice: its id would otherwise enter the
  // free list twice and be handed out to two live nodes.
  if (!n || n->freeFlag) return -1;
  for (std::uint32_t i = 0; i < n->attributeCount; ++i) {
    const Slot& slot = n->attributes[i];
    if (slot.valueKind == kValueReal || slot.valueKind == kValueText) releaseText(slot.value);
  }
  releaseText(n->file);
  releaseText(n->secondText);
  releaseRecord(id);
  return 0;
}

bool nodeExists(NodeId id) { return record(id) != nullptr; }
bool nodeIsFree(NodeId id) {
  NodeRecord* n = record(id);
  return n && n->freeFlag;
}

namespace {

// A field of a node, or `absent` when the id names no record.
template <typename T>
T readField(NodeId id, T NodeRecord::*field, T absent) {
  NodeRecord* n = record(id);
  return n ? n->*field : absent;
}

// Stores a field of a node: 0, or -1 when the id names no record.
template <typename T>
int writeField(NodeId id, T NodeRecord::*field, T value) {
  NodeRecord* n = record(id);
  if (!n) return -1;
  n->*field = value;
  return 0;
}

}  // namespace

int kind(NodeId id) { return readField(id, &NodeRecord::kind, 0); }
NodeId up(NodeId id) { return readField<NodeId>(id, &NodeRecord::up, 0); }
NodeId down(NodeId id) { return readField<NodeId>(id, &NodeRecord::down, 0); }
NodeId left(NodeId id) { return readField<NodeId>(id, &NodeRecord::left, 0); }
NodeId right(NodeId id) { return readField<NodeId>(id, &NodeRecord::right, 0); }
NodeId link(NodeId id) { return readField<NodeId>(id, &NodeRecord::link, 0); }
void* userPointer(NodeId id) {
  if (!record(id) || !theStore.users) return nullptr;
  return theStore.users[id - 1];
}
int line(NodeId id) { return readField(id, &NodeRecord::line, -1); }
int column(NodeId id) { return readField(id, &NodeRecord::column, -1); }
TextId fileTextId(NodeId id) { return readField<TextId>(id, &NodeRecord::file, 0); }
const char* file(NodeId id) { return textOf(fileTextId(id)); }

int setKind(NodeId id, int value) { return writeField(id, &NodeRecord::kind, value); }
int setUp(NodeId id, NodeId value) { return writeField(id, &NodeRecord::up, value); }
int setLeft(NodeId id, NodeId value) { return writeField(id, &NodeRecord::left, value); }
int setLink(NodeId id, NodeId value) { return writeField(id, &NodeRecord::link, value); }
int setLine(NodeId id, int value) { return writeField(id, &NodeRecord::line, value); }
int setColumn(NodeId id, int value) { return writeField(id, &NodeRecord::column, value); }
int setUserPointer(NodeId id, void* value) {
  if (!record(id)) return -1;
  if (!theStore.users) {
    if (!value) return 0;  // every pointer is null already
    if (!makeSideTable(theStore.users)) return -1;
  }
  theStore.users[id - 1] = value;
  return 0;
}
// A right or down link changed other than at a chain's end: chain-end hints
// stamped before it are no longer trusted.
int setDown(NodeId id, NodeId value) {
  if (writeField(id, &NodeRecord::down, value) != 0) return -1;
  ++theStore.hintGeneration;
  return 0;
}
int setRight(NodeId id, NodeId value) {
  if (writeField(id, &NodeRecord::right, value) != 0) return -1;
  ++theStore.hintGeneration;
  return 0;
}
int setFile(NodeId id, const char* name) {
  NodeRecord* n = record(id);
  if (!n) return -1;
  TextId text = internText(name);
  if (name && text == 0) return -1;
  releaseText(n->file);
  n->file = text;
  return 0;
}

int setFileText(NodeId id, TextId text) {
  NodeRecord* n = record(id);
  TextEntry* e = entry(text);
  if (!n || !e || !e->text) return -1;
  ++e->references;
  releaseText(n->file);
  n->file = text;
  return 0;
}

int appendDown(NodeId a, NodeId b) {
  NodeRecord* first = record(a);
  NodeRecord* added = record(b);
  if (!first || !added) return -1;
  ChainHints* hints = hintsOf(a);
  NodeId last = chainEnd<&NodeRecord::down, &ChainHints::downEnd>(first, hints);
  if (last == 0) return -1;
  record(last)->down = b;
  added->up = last;
  rememberChainEnd<&ChainHints::downEnd, &ChainHints::rightEnd>(hints, b);
  return 0;
}

int appendRight(NodeId a, NodeId b) {
  NodeRecord* first = record(a);
  NodeRecord* added = record(b);
  if (!first || !added) return -1;
  ChainHints* hints = hintsOf(a);
  NodeId last = chainEnd<&NodeRecord::right, &ChainHints::rightEnd>(first, hints);
  if (last == 0) return -1;
  record(last)->right = b;
  added->left = last;
  rememberChainEnd<&ChainHints::rightEnd, &ChainHints::downEnd>(hints, b);
  return 0;
}

NodeId copyNode(NodeId id) {
  NodeRecord* source = record(id);
  if (!source) return 0;
  NodeId copy = createNode(source->kind);
  if (copy == 0) return 0;
  source = record(id);  // the table may have moved
  NodeRecord* target = record(copy);
  if (source->file) {
    ++entry(source->file)->references;
    target->file = source->file;
  }
  target->line = source->line;
  target->column = source->column;
  target->secondText = source->secondText;
  if (target->secondText && entry(target->secondText)) ++entry(target->secondText)->references;
  if (!growAttributes(target, source->attributeCount)) return 0;
  for (std::uint32_t i = 0; i < source->attributeCount; ++i) {
    const Slot from = record(id)->attributes[i];
    int n = static_cast<int>(i + 1);
    int status = 0;
    switch (from.valueKind) {
      case kValueCharacter:
      case kValueInteger:
      case kValueNode: {
        Slot* to = &record(copy)->attributes[i];
        to->valueKind = from.valueKind;
        to->value = from.value;
        break;
      }
      case kValueReal:
        status = setReal(copy, n, getReal(id, n));
        break;
      case kValueText:
        status = setText(copy, n, getText(id, n));
        break;
      default:
        break;
    }
    if (status != 0) return 0;
  }
  return copy;
}

const char* kindName(NodeId id) {
  NodeRecord* n = record(id);
  return n ? kindNameOfKind(n->kind) : nullptr;
}
const char* kindText(NodeId id) {
  NodeRecord* n = record(id);
  return n ? kindTextOfKind(n->kind) : nullptr;
}

int attributeCount(NodeId id) {
  NodeRecord* n = record(id);
  return n ? static_cast<int>(n->attributeCount) : -1;
}

int valueKind(NodeId id, int n) {
  Slot* s = existingSlot(id, n);
  return s ? s->valueKind : -1;
}

const Slot* slot(NodeId id, int n) { return existingSlot(id, n); }

int setCharacter(NodeId id, int n, char value) {
  Slot* s = writableSlot(id, n);
  if (!s) return -1;
  s->valueKind = kValueCharacter;
  s->value = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
  return 0;
}

int setInteger(NodeId id, int n, std::int32_t value) {
  Slot* s = writableSlot(id, n);
  if (!s) return -1;
  s->valueKind = kValueInteger;
  s->value = static_cast<std::uint32_t>(value);
  return 0;
}

int setNode(NodeId id, int n, NodeId value) {
  Slot* s = writableSlot(id, n);
  if (!s) return -1;
  s->valueKind = kValueNode;
  s->value = value;
  return 0;
}

namespace {
int storeTextSlot(NodeId id, int n, const char* text, ValueKind kindToStore) {
  Slot* s = writableSlot(id, n);
  if (!s) return -1;
  TextId t = internText(text);
  s = existingSlot(id, n);
  if (t == 0) {
    s->valueKind = kValueNone;
    s->value = 0;
    return -1;
  }
  s->valueKind = kindToStore;
  s->value = t;
  return 0;
}
}  // namespace

int setText(NodeId id, int n, const char* text) { return storeTextSlot(id, n, text, kValueText); }

int setReal(NodeId id, int n, double value) {
  char printed[512];
  std::snprintf(printed, sizeof printed, "%f", value);
  return storeTextSlot(id, n, printed, kValueReal);
}

int getCharacter(NodeId id, int n) {
  Slot* s = existingSlot(id, n);
  if (!s || s->valueKind != kValueCharacter) return -1;
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(s->value & 0xFF));
}

std::int32_t getInteger(NodeId id, int n) {
  Slot* s = existingSlot(id, n);
  if (!s || s->valueKind != kValueInteger) return -1;
  return static_cast<std::int32_t>(s->value);
}

double getReal(NodeId id, int n) {
  Slot* s = existingSlot(id, n);
  if (!s || s->valueKind != kValueReal) return 0.0;
  const char* text = textOf(s->value);
  if (!text) return 0.0;
  double value = 0.0;
  if (std::sscanf(text, "%lf", &value) != 1) return 0.0;
  return value;
}

const char* getText(NodeId id, int n) {
  Slot* s = existingSlot(id, n);
  if (!s || s->valueKind != kValueText) return nullptr;
  return textOf(s->value);
}

NodeId getNode(NodeId id, int n) {
  Slot* s = existingSlot(id, n);
  if (!s || s->valueKind != kValueNode) return 0;
  return s->value;
}

int clearNode(NodeId id, int n) {
  Slot* s = existingSlot(id, n);
  if (!s || s->valueKind != kValueNode) return -1;
  s->valueKind = kValueNone;
  s->value = 0;
  return 0;
}

int clearText(NodeId id, int n) {
  Slot* s = existingSlot(id, n);
  if (!s || s->valueKind != kValueText) return -1;
  releaseText(s->value);
  s->valueKind = kValueNone;
  s->value = 0;
  return 0;
}

}  // namespace ast
