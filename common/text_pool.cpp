// The text pool: interned, reference-counted texts numbered from 1, with 256
// buckets keyed by the byte sum of the text and an index beside them that
// makes lookups constant time on average.
#include <cstring>

#include "common/memory.h"
#include "common/node_store_internal.h"

namespace ast {
namespace detail {
namespace {

// Growth unit of the tables here: an id list starts with room for 256 ids and then doubles, while
// the entry table grows by about half its size in multiples of 256.
constexpr std::uint32_t kTableStep = 256;

// Unlike byteSum, this depends on the order of the bytes, so texts with the same letters rarely
// meet in the index.
std::uint32_t spreadHash(const char* text, std::uint32_t length) {
  // FNV-1a; only the in-memory index uses it.
  std::uint32_t h = 2166136261u;
  for (std::uint32_t i = 0; i < length; ++i) {
    h ^= static_cast<unsigned char>(text[i]);
    h *= 16777619u;
  }
  return h;
}

bool sameText(const TextEntry& e, const char* text, std::uint32_t length, std::uint32_t h) {
  // A free entry has no text and never matches; the stored hash and length rule out nearly all
  // others before bytes are compared.
  return e.text && e.indexHash == h && e.length == length &&
         std::memcmp(e.text, text, length) == 0;
}

TextId indexFind(const char* text, std::uint32_t length, std::uint32_t h) {
  TextIndex& index = store().index;
  if (index.capacity == 0) return 0;
  std::uint32_t mask = index.capacity - 1;
  // Linear probing ends at the first empty slot. indexInsert keeps at least half the slots empty,
  // so the loop terminates even for an absent text.
  for (std::uint32_t i = h & mask;; i = (i + 1) & mask) {
    TextId id = index.slots[i];
    if (id == 0) return 0;
    if (sameText(*entry(id), text, length, h)) return id;
  }
}

// Needs an empty slot and an id that is not yet present; neither is checked here.
void indexPlace(TextIndex& index, TextId id, std::uint32_t h) {
  std::uint32_t mask = index.capacity - 1;
  std::uint32_t i = h & mask;
  while (index.slots[i] != 0) i = (i + 1) & mask;
  index.slots[i] = id;
  ++index.count;
}

bool indexInsert(TextId id) {
  TextIndex& index = store().index;
  // Load stays at or below one half: with 1024 slots the 512th id still fits (512 * 2 = 1024), and
  // the 513th doubles the table first.
  if ((index.count + 1) * 2 > index.capacity) {
    std::uint32_t capacity = index.capacity == 0 ? 1024 : index.capacity * 2;
    auto* slots = static_cast<TextId*>(mem::zeroedAllocation(sizeof(TextId) * capacity));
    if (!slots) return false;
    TextIndex grown{capacity, 0, slots};
    // Home positions depend on the mask, so every id is placed anew, from its stored hash without
    // reading the text. The old slots stay in use until this is done, so a failed allocation
    // leaves the index intact.
    for (std::uint32_t i = 0; i < index.capacity; ++i) {
      if (index.slots[i] != 0) indexPlace(grown, index.slots[i], entry(index.slots[i])->indexHash);
    }
    mem::release(index.slots);
    index = grown;
  }
  indexPlace(index, id, entry(id)->indexHash);
  return true;
}

// Removes id from the index (if it is there) by backward-shift deletion, which
// keeps every other entry reachable from its home position.
bool indexRemove(TextId id) {
  TextIndex& index = store().index;
  if (index.capacity == 0) return false;
  std::uint32_t mask = index.capacity - 1;
  std::uint32_t i = entry(id)->indexHash & mask;
  while (index.slots[i] != id) {
    // Reached for a duplicate text that was never indexed; the false result tells releaseText that
    // no successor is needed.
    if (index.slots[i] == 0) return false;
    i = (i + 1) & mask;
  }
  std::uint32_t hole = i;
  for (std::uint32_t j = (hole + 1) & mask; index.slots[j] != 0; j = (j + 1) & mask) {
    std::uint32_t home = entry(index.slots[j])->indexHash & mask;
    // Move slot j into the hole unless its home lies cyclically in (hole, j].
    bool homeBetween = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
    // With 8 slots, hole 6 and j 1, an id whose home is 7 stays, since probing from 7 still
    // reaches 1. One whose home is 5 must move, or its probe would stop at the empty slot 6.
    if (!homeBetween) {
      index.slots[hole] = index.slots[j];
      hole = j;
    }
  }
  index.slots[hole] = 0;
  --index.count;
  return true;
}

}  // namespace

bool pushId(IdList& list, std::uint32_t id) {
  if (list.count == list.capacity) {
    std::uint32_t capacity = list.capacity < kTableStep ? kTableStep : list.capacity * 2;
    void* grown = mem::reallocation(list.ids, sizeof(std::uint32_t) * capacity);
    if (!grown) return false;
    list.ids = static_cast<std::uint32_t*>(grown);
    list.capacity = capacity;
  }
  list.ids[list.count++] = id;
  return true;
}

std::uint32_t byteSum(const char* text, std::uint32_t length) {
  // The sum may wrap at 2^32 without harm, as that is a multiple of 256. "ab" and "ba" both give
  // 195.
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < length; ++i) sum += static_cast<unsigned char>(text[i]);
  return sum % 256;
}

TextEntry* entry(TextId id) {
  Store& s = store();
  if (id == 0 || id > s.textCount) return nullptr;
  return &s.texts[id - 1];
}

// May move the entry table, so TextEntry pointers obtained earlier must be fetched again. The new
// entry has no references and is in no bucket yet.
TextId newTextEntry(std::uint32_t length) {
  Store& s = store();
  if (s.textCount == s.textCapacity) {
    // Capacities run 0, 256, 512; from 1024 the step is (512 / 256 + 1) * 256 = 768, giving 1792.
    std::uint32_t capacity = s.textCapacity + (s.textCapacity / 2 / kTableStep + 1) * kTableStep;
    void* grown = mem::reallocation(s.texts, sizeof(TextEntry) * capacity);
    if (!grown) return 0;
    s.texts = static_cast<TextEntry*>(grown);
    std::memset(s.texts + s.textCapacity, 0, sizeof(TextEntry) * (capacity - s.textCapacity));
    s.textCapacity = capacity;
  }
  char* text = static_cast<char*>(mem::zeroedAllocation(std::size_t{length} + 1));
  if (!text) return 0;
  TextId id = ++s.textCount;
  TextEntry& e = s.texts[id - 1];
  e = TextEntry{};
  e.text = text;
  e.length = length;
  return id;
}

// The entry's text, length and hash must be filled in first, because both the bucket and the index
// position come from them.
bool enterInBucket(TextId id) {
  Store& s = store();
  TextEntry* e = entry(id);
  IdList& bucket = s.buckets[e->hash % kBucketCount];
  if (!pushId(bucket, id)) return false;
  e->inBucket = true;
  e->bucketPosition = bucket.count - 1;
  e->indexHash = spreadHash(e->text, e->length);
  if (indexFind(e->text, e->length, e->indexHash) != 0) {
    // An earlier entry holds the same text and stays the one interning finds.
    s.mayHoldDuplicateTexts = true;
    return true;
  }
  return indexInsert(id);
}

}  // namespace detail

using namespace detail;

// A known text only gains a reference. A new one gets its own copy and takes the most recently
// freed id before the table is extended.
TextId internText(const char* text) {
  if (!text) return 0;
  Store& s = store();
  if (!s.initialised) return 0;
  std::size_t fullLength = std::strlen(text);
  if (fullLength > UINT32_MAX - 1) return 0;
  auto length = static_cast<std::uint32_t>(fullLength);
  std::uint32_t h = spreadHash(text, length);
  if (TextId found = indexFind(text, length, h)) {
    ++entry(found)->references;
    return found;
  }

  char* copy = static_cast<char*>(mem::zeroedAllocation(fullLength + 1));
  if (!copy) return 0;
  std::memcpy(copy, text, fullLength);

  TextId id;
  bool reused = s.freeTexts.count > 0;
  if (reused) {
    // The id is only peeked at; it leaves the free list once everything else has succeeded, so a
    // failure needs no push back.
    id = s.freeTexts.ids[s.freeTexts.count - 1];
  } else {
    id = newTextEntry(0);
    if (id == 0) {
      mem::release(copy);
      return 0;
    }
    // newTextEntry(0) allocated a one-byte text, which the copy replaces.
    mem::release(entry(id)->text);
  }
  TextEntry& e = *entry(id);
  e = TextEntry{};
  e.text = copy;
  e.length = length;
  e.references = 1;
  e.hash = byteSum(text, length);
  e.indexHash = h;

  IdList& bucket = s.buckets[e.hash];
  if (!pushId(bucket, id) || !indexInsert(id)) {
    // The id is the bucket's last only if the push worked and the index insertion failed; then the
    // push is undone.
    if (bucket.count > 0 && bucket.ids[bucket.count - 1] == id) --bucket.count;
    mem::release(copy);
    e = TextEntry{};
    if (!reused) --s.textCount;
    return 0;
  }
  e.inBucket = true;
  e.bucketPosition = bucket.count - 1;
  if (reused) --s.freeTexts.count;
  return id;
}

const char* textOf(TextId id) {
  TextEntry* e = entry(id);
  return e ? e->text : nullptr;
}

std::uint32_t textReferenceCount(TextId id) {
  TextEntry* e = entry(id);
  return e ? e->references : 0;
}

std::uint32_t textHash(TextId id) {
  TextEntry* e = entry(id);
  return e ? e->hash : 0;
}

// Dropping the last reference frees the text and queues its id for reuse. An entry already at zero
// references is freed as well, without the count wrapping.
void releaseText(TextId id) {
  TextEntry* e = entry(id);
  if (!e || !e->text) return;
  if (e->references > 0) --e->references;
  if (e->references != 0) return;

  Store& s = store();
  // Must come before the text is freed, since lookups read the text of the ids they find in the
  // index.
  bool wasIndexed = e->inBucket && indexRemove(id);
  if (e->inBucket) {
    IdList& bucket = s.buckets[e->hash % kBucketCount];
    // The position is blanked, not closed up, so the bucketPosition of the other entries stays
    // right; bucket scans must skip 0.
    bucket.ids[e->bucketPosition] = 0;
    // Another entry with the same text (only possible after reading a file
    // that held it twice) becomes the one interning finds: the first in
    // bucket order, as a bucket scan would find it.
    if (wasIndexed && s.mayHoldDuplicateTexts) {
      for (std::uint32_t i = 0; i < bucket.count; ++i) {
        TextId other = bucket.ids[i];
        if (other != 0 && other != id && sameText(*entry(other), e->text, e->length, e->indexHash)) {
          // Cannot need a larger table, because the removal above has just made room for one id.
          indexInsert(other);
          break;
        }
      }
    }
  }
  mem::release(e->text);
  e->text = nullptr;
  e->length = 0;
  e->hash = 0;
  e->inBucket = false;
  pushId(s.freeTexts, id);
}

}  // namespace ast
