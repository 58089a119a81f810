// Storage for the nodes' attribute slot arrays.
//
// A tree of a million nodes holds a million small slot arrays, most of one
// to three slots.  Allocating each from the C library costs a call and at
// least 32 bytes apiece; the arena cuts them from large blocks instead, in
// power-of-two sizes, and keeps a free list per size for arrays given back
// (a node that grows, a deleted node).  Blocks never move, so a pointer to a
// slot stays valid until its own array is given back.
#pragma once

#include <cstdint>

#include "common/node_store.h"

namespace ast::detail {

// The room take(count) gives: the smallest power of two >= count; 0 for 0.
std::uint32_t slotRoom(std::uint32_t count);

class SlotArena {
 public:
  SlotArena() = default;
  SlotArena(const SlotArena&) = delete;
  SlotArena& operator=(const SlotArena&) = delete;
  ~SlotArena() { releaseAll(); }

  // An array with room for slotRoom(count) slots (count >= 1); nullptr when
  // memory runs out.
  Slot* take(std::uint32_t count);
  // Gives back an array that take(count) answered (any count with the same
  // room will do).
  void giveBack(Slot* array, std::uint32_t count);
  // Frees every block at once; arrays handed out before are gone.
  void releaseAll();

 private:
  static constexpr int kClasses = 33;                 // 2^0 .. 2^32 slots
  static constexpr std::uint32_t kBlockSlots = 1u << 16;

  struct Block {
    Block* previous;
  };

  Slot* carve(std::uint32_t slots);

  void* freeLists_[kClasses] = {};
  Block* blocks_ = nullptr;   // newest block first
  Slot* next_ = nullptr;      // unused room of the newest block
  std::uint32_t left_ = 0;    // slots left at next_
};

}  // namespace ast::detail
