// A growable array stored in fixed-size blocks.
//
// Growing never moves the elements already stored (so references stay valid)
// and never copies them, which keeps building a graph of millions of nodes
// free of the large reallocations a single vector would make.  Blocks are
// allocated without initialisation; push_back writes each element once.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace cdfg {

template <typename T, unsigned BlockBits = 12>
class BlockVector {
    static_assert(std::is_trivially_copyable_v<T>);
    static constexpr std::size_t kBlockSize = std::size_t{1} << BlockBits;
    static constexpr std::size_t kMask = kBlockSize - 1;

public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T& operator[](std::size_t i) { return blocks_[i >> BlockBits][i & kMask]; }
    const T& operator[](std::size_t i) const { return blocks_[i >> BlockBits][i & kMask]; }
    T& back() { return (*this)[size_ - 1]; }

    // Throws std::bad_alloc and changes nothing when a new block cannot be had.
    void push_back(const T& value) {
        if ((size_ >> BlockBits) == blocks_.size()) {
            if (blocks_.size() == blocks_.capacity()) blocks_.reserve(blocks_.empty() ? 16 : blocks_.size() * 2);
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(kBlockSize));
        }
        (*this)[size_] = value;
        ++size_;
    }

    void pop_back() { --size_; }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace cdfg
