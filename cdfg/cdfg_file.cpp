/*
 * Turns a graph into a flat run of big-endian node records and rebuilds a graph from such bytes.
 * On the way out, each node is encoded into a byte vector, which is either returned whole or
 * flushed to a file in large pieces. On the way in, a byte source hides whether the data is in
 * memory or in a file, and a decoder takes one record after another from it. Nothing marks the end
 * of the data, so a record boundary is the only valid place to stop. The first error discards the
 * partly built graph and is recorded with a byte offset.
 */
#include "cdfg/cdfg_file.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <string_view>

namespace cdfg {
namespace {

// Serves both directions: the fill level at which write_file empties its buffer, and the smallest
// buffer ByteSource reads into.
constexpr std::size_t kFlushSize = 1 << 20;

// ---- writing ----------------------------------------------------------------------

class Encoder {
public:
    // Keeps a reference and appends to it, so the vector must outlive the encoder.
    explicit Encoder(std::vector<unsigned char>& out) : out_(out) {}

    void u8(std::uint8_t v) { out_.push_back(v); }
    void u16(std::uint16_t v) {
        unsigned char b[2] = {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        out_.insert(out_.end(), b, b + 2);
    }
    void u32(std::uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        out_.insert(out_.end(), b, b + 4);
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void u64(std::uint64_t v) {
        u32(static_cast<std::uint32_t>(v >> 32));
        u32(static_cast<std::uint32_t>(v));
    }
    // A string field; texts too long for the 2-byte length are cut so that
    // the records after them stay readable.
    void text(const std::optional<std::string_view>& s) {
        // A missing string and an empty one both become two zero bytes.
        if (!s) {
            u16(0);
            return;
        }
        // The cut must come before the cast: a length of 70000 would otherwise wrap to 4464 while
        // all 70000 bytes followed.
        std::size_t n = std::min(s->size(), kMaxStringBytes);
        u16(static_cast<std::uint16_t>(n));
        out_.insert(out_.end(), s->begin(), s->begin() + static_cast<std::ptrdiff_t>(n));
    }

private:
    std::vector<unsigned char>& out_;
};

// The attribute count is written ahead of the attributes and must equal the number the loop
// visits, because the reader relies on it to find where the file name begins.
void encode_node(const Graph& graph, const NodeView& node, std::vector<unsigned char>& out) {
    Encoder e(out);
    e.u32(node.id);
    e.i32(node.kind);
    e.u32(node.prev);
    e.u32(node.next);
    e.u32(node.jump);
    e.i32(node.attr_count);
    graph.for_each_attribute(node.id, [&](AttrId attr, const Value& v) {
        e.i32(attr);
        e.i32(v.kind);
        switch (v.kind) {
            case ATTR_CHAR: e.u8(static_cast<std::uint8_t>(v.integer)); break;
            case ATTR_INT:
            // Negative integers survive as their low 32 bits: -1 becomes four FF bytes, which
            // i32() turns back into -1.
            case ATTR_NODE: e.u32(static_cast<std::uint32_t>(v.integer)); break;
            case ATTR_LONGLONG: e.u64(static_cast<std::uint64_t>(v.integer)); break;
            // Storing the bit pattern brings a double back exactly, without rounding through text.
            case ATTR_FLOAT: e.u64(std::bit_cast<std::uint64_t>(v.real)); break;
            case ATTR_STRING: e.text(v.text); break;
            default: break;
        }
    });
    e.text(node.file_name);
    e.i32(node.line);
    e.i32(node.column);
}

// ---- reading ----------------------------------------------------------------------

// Bytes from memory or from a file, read in large blocks.  need(n) makes n
// bytes available at the read position; the accessors then take them.
class ByteSource {
public:
    // With no file set, need() cannot refill and simply fails once the span is used up.
    explicit ByteSource(std::span<const unsigned char> bytes) : data_(bytes.data()), end_(bytes.size()) {}
    explicit ByteSource(std::FILE* file) : file_(file) {}

    // May move or reallocate the buffer, which ends the life of views from bytes(). For example,
    // with 6 unread bytes at position 1048570 and 24 wanted, the 6 move to the front, base_ grows
    // by 1048570 and fread fills the space behind them.
    bool need(std::size_t n) {
        if (end_ - pos_ >= n) return true;
        if (!file_ || failed_) return false;
        // In file mode the data always lives in buffer_: move the unread
        // rest to its front, then top it up.
        std::size_t have = end_ - pos_;
        if (have != 0 && pos_ != 0) std::memmove(buffer_.data(), buffer_.data() + pos_, have);
        base_ += pos_;
        pos_ = 0;
        end_ = have;
        // Requests are at most 65535 bytes, so the buffer gets its size on the first refill and
        // keeps it.
        if (buffer_.size() < std::max(n, kFlushSize)) buffer_.resize(std::max(n, kFlushSize));
        data_ = buffer_.data();
        // fread may deliver less than asked, so reading goes on until n bytes are there or nothing
        // more comes.
        while (end_ < n) {
            std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
            if (got == 0) {
                // fread returns 0 both at the end of the file and on an error; only ferror tells
                // them apart. Once set, the flag stops further reads.
                failed_ = std::ferror(file_) != 0;
                return false;
            }
            end_ += got;
        }
        return true;
    }

    bool failed() const { return failed_; }
    std::uint64_t offset() const { return base_ + pos_; }

    // The accessors do not check bounds; a successful need() must have covered their bytes.
    std::uint8_t u8() { return data_[pos_++]; }
    std::uint16_t u16() {
        std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] << 8 | data_[pos_ + 1]);
        pos_ += 2;
        return v;
    }
    std::uint32_t u32() {
        const unsigned char* p = data_ + pos_;
        pos_ += 4;
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::uint64_t u64() {
        // The high half is read in its own statement because the operands of | have no fixed order
        // of evaluation, and the halves could be swapped.
        std::uint64_t high = u32();
        return high << 32 | u32();
    }
    // The view points into the source's buffer and must be used before the next need().
    std::string_view bytes(std::size_t n) {
        std::string_view v(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return v;
    }

private:
    std::FILE* file_ = nullptr;
    const unsigned char* data_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::uint64_t base_ = 0;  // bytes dropped from the front of the buffer
    std::vector<unsigned char> buffer_;
    bool failed_ = false;
};

class Decoder {
public:
    Decoder(ByteSource& in, ReadError* error) : in_(in), error_(error) {}

    std::unique_ptr<Graph> run() {
        try {
            auto graph = std::make_unique<Graph>();
            while (true) {
                record_ = in_.offset();
                // Running out here, before the first byte of a record, is the normal end; running
                // out later in the record is a truncation. Empty input therefore gives an empty
                // graph.
                if (!in_.need(1)) {
                    if (in_.failed()) return fail(ReadStatus::read_failed, record_);
                    break;  // clean end between records
                }
                if (!read_node(*graph)) return nullptr;
            }
            if (error_) *error_ = ReadError{};
            return graph;
        } catch (const std::bad_alloc&) {
            std::fputs("Error:Cdfg read short of memory\n", stdout);
            return fail(ReadStatus::out_of_memory, record_);
        }
    }

private:
    // Returns a null pointer so that run() can pass it on directly; the helpers ignore it and
    // return false.
    std::nullptr_t fail(ReadStatus status, std::uint64_t offset) {
        if (error_) *error_ = ReadError{status, offset};
        return nullptr;
    }

    // False after recording why the data cannot be read on.
    bool need(std::size_t n) {
        if (in_.need(n)) return true;
        // Reports the start of the record being read, not the place where the bytes ran out.
        fail(in_.failed() ? ReadStatus::read_failed : ReadStatus::truncated, record_);
        return false;
    }

    // For graph calls that signal failure by their result; a thrown bad_alloc is handled in run().
    bool memory_short() {
        std::fputs("Error:Cdfg read short of memory\n", stdout);
        fail(ReadStatus::out_of_memory, record_);
        return false;
    }

    bool read_text(std::optional<std::string_view>& text) {
        if (!need(2)) return false;
        std::size_t n = in_.u16();
        if (!need(n)) return false;
        text = in_.bytes(n);
        return true;
    }

    bool read_node(Graph& graph) {
        // Six fields of 4 bytes: id, kind, three links and the attribute count.
        if (!need(24)) return false;
        NodeId id = in_.u32();
        std::int32_t kind = in_.i32();
        NodeId prev = in_.u32();
        NodeId next = in_.u32();
        NodeId jump = in_.u32();
        std::int32_t count = in_.i32();
        // Ids must rise but may leave gaps: after 7, a 9 is accepted and another 7 is refused.
        if (id == 0 || id <= graph.last_id()) {
            fail(ReadStatus::bad_node_id, record_);
            return false;
        }
        if (count < 0) {
            // The count follows five 4-byte fields, hence 20 bytes into the record.
            fail(ReadStatus::bad_attribute_count, record_ + 20);
            return false;
        }
        if (graph.create_node_with_id(id, kind) == 0) return memory_short();
        graph.set_prev_id(id, prev);
        graph.set_next_id(id, next);
        graph.set_jump_id(id, jump);
        // Nothing is reserved from the count, so an absurdly large one just ends in a truncation
        // error when the bytes run out.
        for (std::int32_t i = 0; i < count; ++i)
            if (!read_attribute(graph, id)) return false;
        std::optional<std::string_view> file;
        if (!read_text(file)) return false;
        // Must come before need(8), which may overwrite the bytes the name points to. An empty
        // field leaves the name unset.
        if (!file->empty() && graph.set_file_name(id, file) != 0) return memory_short();
        if (!need(8)) return false;
        graph.set_line(id, in_.i32());
        graph.set_column(id, in_.i32());
        return true;
    }

    bool read_attribute(Graph& graph, NodeId id) {
        // Kept for errors that concern this attribute alone; truncation is still reported at the
        // record.
        std::uint64_t at = in_.offset();
        if (!need(8)) return false;
        AttrId attr = in_.i32();
        std::int32_t kind = in_.i32();
        // Checked before the value is read, so a repeated id is refused even if its kind differs.
        if (graph.has_attribute(id, attr)) {
            fail(ReadStatus::duplicate_attribute, at);
            return false;
        }
        int result;
        switch (kind) {
            case ATTR_CHAR:
                if (!need(1)) return false;
                result = graph.set_char(id, attr, static_cast<char>(in_.u8()));
                break;
            case ATTR_INT:
                if (!need(4)) return false;
                result = graph.set_int(id, attr, in_.i32());
                break;
            case ATTR_NODE:
                if (!need(4)) return false;
                result = graph.set_node(id, attr, in_.u32());
                break;
            case ATTR_LONGLONG:
                if (!need(8)) return false;
                result = graph.set_longlong(id, attr, static_cast<std::int64_t>(in_.u64()));
                break;
            case ATTR_FLOAT:
                if (!need(8)) return false;
                result = graph.set_float(id, attr, std::bit_cast<double>(in_.u64()));
                break;
            case ATTR_STRING: {
                std::optional<std::string_view> text;
                if (!read_text(text)) return false;
                result = graph.set_string(id, attr, text);
                break;
            }
            default:
                fail(ReadStatus::bad_value_kind, at);
                return false;
        }
        // Any non-zero result from a setter is taken as lack of memory.
        return result == 0 || memory_short();
    }

    ByteSource& in_;
    ReadError* error_;
    // A member rather than a local of run(), because the helpers and the bad_alloc handler report
    // it too.
    std::uint64_t record_ = 0;
};

}  // namespace

std::vector<unsigned char> serialize(const Graph& graph) {
    std::vector<unsigned char> out;
    graph.for_each_node([&](const NodeView& node) { encode_node(graph, node, out); });
    return out;
}

int write_file(const Graph* graph, const std::string& path) {
    if (!graph) return -1;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return -1;
    bool ok = true;
    try {
        std::vector<unsigned char> buffer;
        // The level is checked only after a whole node, so the buffer can pass the limit; the
        // extra 4096 bytes absorb a usual overshoot without reallocation.
        buffer.reserve(kFlushSize + 4096);
        auto flush = [&] {
            // After one short write ok stays false, and later flushes only empty the buffer.
            if (ok && !buffer.empty() && std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size())
                ok = false;
            buffer.clear();
        };
        graph->for_each_node([&](const NodeView& node) {
            encode_node(*graph, node, buffer);
            if (buffer.size() >= kFlushSize) flush();
        });
        // Writes the rest that never reached the flush size.
        flush();
    } catch (const std::bad_alloc&) {
        // Caught here so that the file is still closed and the incomplete output removed.
        ok = false;
    }
    // Closing writes out what stdio still holds, so a full disk may show up only here.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) {
        // Never leave a half-written graph behind (but never remove a device
        // or anything else that is not a plain file).
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
        return -1;
    }
    return 0;
}

int write_file(const Graph& graph, const std::string& path) { return write_file(&graph, path); }

// Never yields read_failed or cannot_open, as no file is involved.
std::unique_ptr<Graph> deserialize(std::span<const unsigned char> bytes, ReadError* error) {
    ByteSource in(bytes);
    return Decoder(in, error).run();
}

std::unique_ptr<Graph> read_file(const std::string& path, ReadError* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (error) *error = ReadError{ReadStatus::cannot_open, 0};
        return nullptr;
    }
    ByteSource in(file);
    std::unique_ptr<Graph> graph = Decoder(in, error).run();
    // Reached on failure too, since run() reports errors by a null graph and catches bad_alloc
    // itself.
    std::fclose(file);
    return graph;
}

std::string describe(const ReadError& error) {
    const char* what = "no error";
    switch (error.status) {
        case ReadStatus::ok: return what;
        // Returned without an offset, as no byte was read.
        case ReadStatus::cannot_open: return "cannot open the file";
        case ReadStatus::read_failed: what = "read error"; break;
        case ReadStatus::truncated: what = "truncated record"; break;
        case ReadStatus::bad_node_id: what = "node id not above the previous one"; break;
        case ReadStatus::bad_attribute_count: what = "negative attribute count"; break;
        case ReadStatus::bad_value_kind: what = "unknown value kind"; break;
        case ReadStatus::duplicate_attribute: what = "attribute given twice"; break;
        case ReadStatus::out_of_memory: what = "out of memory"; break;
    }
    return std::string(what) + " at byte " + std::to_string(error.offset);
}

}  // namespace cdfg
