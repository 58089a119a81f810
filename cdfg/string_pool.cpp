/*
 * Interns strings: equal texts share one stored copy and one integer handle. intern() hashes the
 * text and probes table_, whose slots hold handles into entries_; a hit returns at once, while a
 * miss reserves room, grows the table if needed, copies the text through store() and only then
 * records the entry and its slot. Handles count up from 1, so 0 in table_ can mark a free slot.
 * Each entry keeps its hash, which lets grow_table() rebuild the table without reading any text.
 */
#include "cdfg/string_pool.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

namespace cdfg {
namespace {
// Blocks start small (a graph may hold a handful of names) and double up to
// a megabyte; texts above a quarter of the largest block get their own.
constexpr std::size_t kLargestBlock = 1024 * 1024;

// Makes room for `extra` more elements, growing geometrically.
template <typename T>
void reserve_more(std::vector<T>& v, std::size_t extra) {
    if (v.size() + extra <= v.capacity()) return;
    std::size_t want = v.capacity() < 64 ? 64 : v.capacity() * 2;
    if (want < v.size() + extra) want = v.size() + extra;
    v.reserve(want);
}
}  // namespace

std::uint32_t StringPool::hash_of(std::string_view text) {
    std::size_t h = std::hash<std::string_view>{}(text);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

const char* StringPool::store(std::string_view text) {
    std::size_t need = text.size() + 1;  // keep a NUL after every text
    char* out;
    // A large text leaves cursor_ and room_ alone, so later short texts go on filling the current
    // shared block.
    if (need > kLargestBlock / 4) {
        auto block = std::make_unique_for_overwrite<char[]>(need);
        out = block.get();
        reserve_more(blocks_, 1);
        blocks_.push_back(std::move(block));
    } else {
        if (need > room_) {
            std::size_t size = std::max(next_block_, need);
            auto block = std::make_unique_for_overwrite<char[]>(size);
            // Room in blocks_ is made before cursor_ changes; a push_back that threw afterwards
            // would leave cursor_ pointing into a freed block.
            reserve_more(blocks_, 1);
            cursor_ = block.get();
            room_ = size;
            blocks_.push_back(std::move(block));
            next_block_ = std::min(next_block_ * 2, kLargestBlock);
        }
        out = cursor_;
        cursor_ += need;
        room_ -= need;
    }
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return out;
}

void StringPool::grow_table() {
    std::size_t size = table_.empty() ? 1024 : table_.size() * 2;
    std::vector<Handle> table(size, 0);
    std::size_t mask = size - 1;
    for (Handle h = 1; h < entries_.size(); ++h) {
        std::size_t slot = entries_[h].hash & mask;
        while (table[slot] != 0) slot = (slot + 1) & mask;
        table[slot] = h;
    }
    table_.swap(table);
}

StringPool::Handle StringPool::intern(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("string too long");
    if (entries_.size() >= std::numeric_limits<Handle>::max()) throw std::length_error("too many strings");
    std::uint32_t hash = hash_of(text);
    if (!table_.empty()) {
        std::size_t mask = table_.size() - 1;
        for (std::size_t slot = hash & mask; table_[slot] != 0; slot = (slot + 1) & mask) {
            const Entry& e = entries_[table_[slot]];
            if (e.hash == hash && std::string_view(e.data, e.length) == text) return table_[slot];
        }
    }
    // Make all room first so that a failed allocation changes nothing visible.
    reserve_more(entries_, 2);
    // Keeps the table at most half full, so every probe loop reaches a zero slot and ends. With
    // 1024 slots, the 512th string finds 512 entries, 513 * 2 = 1026 exceeds 1024, and the table
    // doubles first.
    if ((entries_.size() + 1) * 2 > table_.size()) grow_table();
    const char* data = store(text);
    if (entries_.empty()) entries_.push_back(Entry{nullptr, 0, 0});
    entries_.push_back(Entry{data, static_cast<std::uint32_t>(text.size()), hash});
    Handle handle = static_cast<Handle>(entries_.size() - 1);
    // The mask is computed again because grow_table() may have replaced the table.
    std::size_t mask = table_.size() - 1;
    std::size_t slot = hash & mask;
    while (table_[slot] != 0) slot = (slot + 1) & mask;
    table_[slot] = handle;
    return handle;
}

}  // namespace cdfg
