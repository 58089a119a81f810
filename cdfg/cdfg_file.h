// The binary CDFG file: every existing node in creation order, big-endian,
// with no header, count or trailer.
//
// Node record:      id, kind, prev, next, jump, attribute count (4 bytes each),
//                   the attribute records, file name (string field),
//                   line, column (4 bytes each).
// Attribute record: attribute id (4), value kind (4), value: 1 byte for a
//                   char, 4 for an int or node id, 8 for a long long or the
//                   bit pattern of a double, a string field for a string.
// String field:     2-byte length n, then n bytes without NUL.  No string is
//                   written as length 0; a longer text is cut to 65,535 bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cdfg/graph.h"

namespace cdfg {

// Longest string a string field can hold.
inline constexpr std::size_t kMaxStringBytes = 65535;

// Writes the graph to `path` (created or truncated).  0, or -1 when the
// graph is missing or the file cannot be created or fully written; a file
// that could not be fully written is removed.
int write_file(const Graph* graph, const std::string& path);
int write_file(const Graph& graph, const std::string& path);

// The bytes write_file would write.
std::vector<unsigned char> serialize(const Graph& graph);

enum class ReadStatus {
    ok,
    cannot_open,          // the file cannot be opened
    read_failed,          // the system reported an error while reading
    truncated,            // the data ends inside a record
    bad_node_id,          // id 0, or not above the previous record's id
    bad_attribute_count,  // a negative attribute count
    bad_value_kind,       // a value kind other than 1 to 6
    duplicate_attribute,  // one attribute id twice in one record
    out_of_memory,
};

struct ReadError {
    ReadStatus status = ReadStatus::ok;
    std::uint64_t offset = 0;  // byte offset of the record (or field) at fault
};

// One line describing a read failure, e.g. "truncated record at byte 58".
std::string describe(const ReadError& error);

// Reads a graph written by write_file.  Returns the graph with the ids,
// kinds, links, attributes and positions of the file, or nullptr when the
// file cannot be opened or is not a well-formed CDFG file (truncated or
// corrupted); `error`, when given, tells why.  An empty file is an empty graph.
std::unique_ptr<Graph> read_file(const std::string& path, ReadError* error = nullptr);

// The same for bytes in memory.
std::unique_ptr<Graph> deserialize(std::span<const unsigned char> bytes, ReadError* error = nullptr);

}  // namespace cdfg
