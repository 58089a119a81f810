#include "common/slot_arena.h"

#include <cstdlib>
#include <cstring>

#include "common/memory.h"

namespace ast::detail {

namespace {

// The size class of an array of `count` slots: the smallest c with
// 2^c >= count.
int classOf(std::uint32_t count) {
  int c = 0;
  while (c < 32 && (std::uint32_t{1} << c) < count) ++c;
  return c;
}

std::uint64_t slotsOfClass(int c) { return std::uint64_t{1} << c; }

// A given-back array holds the next free array of its class in its first
// bytes (a slot is 12 bytes, a pointer at most 8; memcpy keeps it free of
// alignment demands).
void* nextFree(void* array) {
  void* next;
  std::memcpy(&next, array, sizeof next);
  return next;
}
void setNextFree(void* array, void* next) { std::memcpy(array, &next, sizeof next); }

}  // namespace

Slot* SlotArena::carve(std::uint32_t slots) {
  if (slots > left_) {
    // A new block; the rest of the old one stays unused.  An array larger
    // than a block gets a block of its own.
    const std::uint64_t blockSlots = slots > kBlockSlots ? slots : kBlockSlots;
    const std::uint64_t bytes = sizeof(Block) + blockSlots * sizeof(Slot);
    if (bytes > SIZE_MAX) return nullptr;
    void* raw = std::malloc(static_cast<std::size_t>(bytes));
    if (!raw) {
      mem::reportMemoryFailure();
      return nullptr;
    }
    Block* block = static_cast<Block*>(raw);
    block->previous = blocks_;
    blocks_ = block;
    Slot* room = reinterpret_cast<Slot*>(static_cast<unsigned char*>(raw) + sizeof(Block));
    if (blockSlots > kBlockSlots) return room;  // its own block: nothing left over
    next_ = room;
    left_ = static_cast<std::uint32_t>(blockSlots);
  }
  Slot* array = next_;
  next_ += slots;
  left_ -= slots;
  return array;
}

std::uint32_t slotRoom(std::uint32_t count) {
  if (count == 0) return 0;
  const std::uint64_t room = slotsOfClass(classOf(count));
  return room > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(room);
}

Slot* SlotArena::take(std::uint32_t count) {
  if (count == 0) count = 1;
  const int c = classOf(count);
  const std::uint64_t slots = slotsOfClass(c);
  if (slots > UINT32_MAX) {
    mem::reportMemoryFailure();
    return nullptr;
  }
  Slot* array;
  if (freeLists_[c]) {
    array = static_cast<Slot*>(freeLists_[c]);
    freeLists_[c] = nextFree(array);
  } else {
    array = carve(static_cast<std::uint32_t>(slots));
    if (!array) return nullptr;
  }
  return array;
}

void SlotArena::giveBack(Slot* array, std::uint32_t count) {
  if (!array || count == 0) return;
  const int c = classOf(count);
  setNextFree(array, freeLists_[c]);
  freeLists_[c] = array;
}

void SlotArena::releaseAll() {
  while (blocks_) {
    Block* previous = blocks_->previous;
    std::free(blocks_);
    blocks_ = previous;
  }
  for (void*& head : freeLists_) head = nullptr;
  next_ = nullptr;
  left_ = 0;
}

}  // namespace ast::detail
