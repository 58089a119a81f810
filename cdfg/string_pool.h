// Interned, immutable strings of one graph.
//
// Every string a graph holds (attribute texts and file names) lives here once:
// designs repeat the same names and file names on many nodes.  Texts are
// copied into large blocks that are never moved or freed before the pool
// itself, so a view handed out stays valid for the pool's whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace cdfg {

class StringPool {
public:
    using Handle = std::uint32_t;  // 0 stands for "no string"

    StringPool() = default;
    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;
    StringPool(StringPool&&) noexcept = default;
    StringPool& operator=(StringPool&&) noexcept = default;

    // The handle of a string equal to `text`, adding it when new.  Throws
    // std::bad_alloc (or std::length_error) and leaves the pool unchanged
    // when it cannot grow.
    Handle intern(std::string_view text);

    // The text of a handle returned by intern(); NUL-terminated in memory.
    std::string_view view(Handle handle) const {
        const Entry& e = entries_[handle];
        return {e.data, e.length};
    }

    // Number of distinct strings held.
    std::size_t size() const { return entries_.empty() ? 0 : entries_.size() - 1; }

private:
    struct Entry {
        const char* data;
        std::uint32_t length;
        std::uint32_t hash;
    };

    static std::uint32_t hash_of(std::string_view text);
    const char* store(std::string_view text);
    void grow_table();

    std::vector<Entry> entries_;                 // by handle; entry 0 unused
    std::vector<Handle> table_;                  // open addressing, size a power of two
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* cursor_ = nullptr;                     // free room in the newest block
    std::size_t room_ = 0;
    std::size_t next_block_ = 4 * 1024;        // size of the next shared block (doubles)
};

}  // namespace cdfg
