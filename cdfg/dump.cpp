/*
 * Turns a graph into its text listing, as a string or as a file. Both paths start from the same
 * header and run dump_node on the nodes that for_each_node visits; dump_node writes through Text,
 * which appends to a string owned by the caller. write_dump reuses one such string as a buffer and
 * empties it into the file as it fills, so the full listing need not fit in memory.
 */
#include "cdfg/dump.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <new>
#include <string_view>

#include "cdfg/vocabulary.h"

namespace cdfg {
namespace {

constexpr std::string_view kHeader = "melvat ver. 0.08\n\n";
constexpr std::size_t kFlushSize = 1 << 20;

// Appends printf-style fields to a text buffer.
class Text {
public:
    explicit Text(std::string& out) : out_(out) {}

    Text& operator<<(std::string_view s) {
        out_.append(s);
        return *this;
    }
    Text& operator<<(char c) {
        out_.push_back(c);
        return *this;
    }
    // %d, %lld
    Text& number(std::int64_t v) {
        // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot
        // run out of room and its error code needs no test.
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
        return *this;
    }
    // %s of a string that may be absent; like %s it stops at a NUL byte.
    Text& c_string(const std::optional<std::string_view>& s) {
        if (!s) return *this << "(null)";
        return *this << s->substr(0, s->find('\0'));
    }
    // %e: six digits after the point, at least two exponent digits.
    Text& scientific(double v) {
        char buf[64];
        if (std::isfinite(v)) {
            // to_chars ignores the locale, so the decimal point stays a point: 1.5 becomes
            // 1.500000e+00.
            auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6);
            out_.append(buf, r.ptr);
        } else {
            int n = std::snprintf(buf, sizeof buf, "%e", v);
            if (n > 0) out_.append(buf, static_cast<std::size_t>(n));
        }
        return *this;
    }

private:
    std::string& out_;
};

// %d of a 32-bit word, as the listing has always shown ids and values.
std::int64_t as_int(std::int64_t word) { return static_cast<std::int32_t>(word); }

void dump_node(const Graph& graph, const NodeView& node, std::string& out) {
    Text t(out);
    t << "NodeId  : ";
    // as_int makes ids above 2147483647 print as negative numbers; 4294967295 shows as -1.
    t.number(as_int(node.id)) << "\nCnst    : ";
    t.number(node.kind) << '(' << node_kind_name(node.kind) << ")\nPrevId  : ";
    t.number(as_int(node.prev)) << "\nNextId  : ";
    t.number(as_int(node.next)) << "\nJumpId  : ";
    t.number(as_int(node.jump)) << "\nAttrCnt : ";
    t.number(node.attr_count) << '\n';
    graph.for_each_attribute(node.id, [&](AttrId attr, const Value& v) {
        t << "  AttrId/Kind/value : ";
        t.number(attr) << '(' << attribute_name(node.kind, attr) << ")/";
        t.number(v.kind) << '(' << value_kind_name(v.kind) << ")/";
        switch (v.kind) {
            case ATTR_CHAR: t << static_cast<char>(v.integer); break;
            case ATTR_LONGLONG: t.number(v.integer); break;
            case ATTR_FLOAT: t.scientific(v.real); break;
            case ATTR_STRING: t.c_string(v.text); break;
            default: {
                // ATTR_INT and ATTR_NODE land here, as do unknown kinds; a name follows the number
                // if the vocabulary has one.
                std::int32_t word = static_cast<std::int32_t>(v.integer);
                t.number(word);
                std::string_view name = value_name(node.kind, attr, word);
                if (!name.empty()) t << '(' << name << ')';
                break;
            }
        }
        t << '\n';
    });
    t << "FileInfo.FileName/Line/Column  : ";
    t.c_string(node.file_name) << '/';
    t.number(node.line) << '/';
    t.number(node.column) << "\n\n";
}

}  // namespace

std::string dump_text(const Graph& graph) {
    std::string out(kHeader);
    graph.for_each_node([&](const NodeView& node) { dump_node(graph, node, out); });
    return out;
}

int write_dump(const Graph* graph, const std::string& path) {
    if (!graph) return -1;
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return -1;
    bool ok = true;
    try {
        std::string buffer(kHeader);
        // The 4096 spare bytes let a block that crosses the flush limit fit without regrowing the
        // buffer, unless the block itself is longer.
        buffer.reserve(kFlushSize + 4096);
        auto flush = [&] {
            // After one short write ok stays false, so later chunks are dropped while the walk
            // runs to its end.
            if (ok && !buffer.empty() && std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size())
                ok = false;
            buffer.clear();
        };
        graph->for_each_node([&](const NodeView& node) {
            dump_node(*graph, node, buffer);
            if (buffer.size() >= kFlushSize) flush();
        });
        flush();
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Closing writes out what stdio still buffers, so a full disk may show up only here; it must
    // also run after a failure to release the handle.
    if (std::fclose(file) != 0) ok = false;
    return ok ? 0 : -1;
}

int write_dump(const Graph& graph, const std::string& path) { return write_dump(&graph, path); }

}  // namespace cdfg
