// The CDFG graph: numbered nodes with a kind, three links (PrevId, NextId,
// JumpId), a source position and an ordered list of typed attributes.
//
// Nodes are numbered from 1 in creation order; id 0 stands for "no node"
// everywhere.  Every operation that takes a node id first looks the node up;
// for an id that does not exist (never created, or deleted) getters answer 0
// (0.0, no string, no view) and setters answer -1 and change nothing.
// Setters answer 0 on success, creators the new id or 0.  When memory runs
// short an operation fails the same way and leaves the graph as it was.
//
// Control flow is built as chains: nodes linked forward by NextId and back by
// PrevId, whose first node is held by its owner in a node-valued attribute,
// with the first node's PrevId pointing back at the owner.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cdfg/block_vector.h"
#include "cdfg/string_pool.h"
#include "cdfg/vocabulary.h"

namespace cdfg {

using NodeId = std::uint32_t;
using AttrId = std::int32_t;

// One attribute value: its value kind and the value.
struct Value {
    std::int32_t kind = 0;                 // ATTR_CHAR ... ATTR_NODE; 0 when absent
    std::int64_t integer = 0;              // ATTR_CHAR, ATTR_INT, ATTR_LONGLONG, ATTR_NODE
    double real = 0.0;                     // ATTR_FLOAT (held as a double)
    std::optional<std::string_view> text;  // ATTR_STRING; nullopt for "no string"

    static Value of_char(char c) { return {ATTR_CHAR, static_cast<std::int8_t>(c), 0.0, {}}; }
    static Value of_int(std::int32_t v) { return {ATTR_INT, v, 0.0, {}}; }
    static Value of_longlong(std::int64_t v) { return {ATTR_LONGLONG, v, 0.0, {}}; }
    static Value of_float(double v) { return {ATTR_FLOAT, 0, v, {}}; }
    static Value of_string(std::optional<std::string_view> s) { return {ATTR_STRING, 0, 0.0, s}; }
    static Value of_node(NodeId id) { return {ATTR_NODE, id, 0.0, {}}; }
};

// A read-only look at one node.  The file name view lives as long as the graph.
struct NodeView {
    NodeId id = 0;
    std::int32_t kind = 0;
    NodeId prev = 0;
    NodeId next = 0;
    NodeId jump = 0;
    std::int32_t attr_count = 0;
    std::optional<std::string_view> file_name;
    std::int32_t line = 0;
    std::int32_t column = 0;
};

class Graph {
public:
    Graph() = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;
    Graph(Graph&&) noexcept = default;
    Graph& operator=(Graph&&) noexcept = default;
    ~Graph() = default;

    // ---- nodes ------------------------------------------------------------

    // A new node of `kind` with id last_id() + 1; all its other fields zero.
    NodeId create_node(std::int32_t kind);
    // A new node with exactly `id`, which becomes last_id().  Ids must ascend:
    // 0 when `id` is 0 or not above last_id().
    NodeId create_node_with_id(NodeId id, std::int32_t kind = 0);
    // A new node (next id) with the kind, links, attributes (strings copied)
    // and position of `source`; the scratch pointer is not copied.  0 when
    // `source` does not exist.
    NodeId copy_node(NodeId source);
    // Deletes the node alone: its attributes, strings and file name go, its id
    // stays unused.  Nodes it leads to are untouched.
    int delete_node(NodeId id);
    // Deletes the node and, depth first, every node reached through its
    // owning node-valued attributes (those that are not reference attributes,
    // see is_reference_attribute).  Links never own.  Safe on cycles.
    int delete_subtree(NodeId id);

    bool contains(NodeId id) const { return find(id) != nullptr; }
    std::optional<NodeView> find_node(NodeId id) const;
    // The first node in creation order whose kind is CFG_ROOT, or 0.
    NodeId find_root() const;

    NodeId last_id() const { return last_id_; }
    // Number of nodes that exist (deleted ones excluded).
    std::size_t node_count() const { return live_count_; }

    // Calls f(const NodeView&) for every existing node in creation order.
    template <typename F>
    void for_each_node(F&& f) const {
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].alive) f(view_of(nodes_[i]));
    }

    // ---- node fields --------------------------------------------------------

    std::int32_t kind(NodeId id) const;
    int set_kind(NodeId id, std::int32_t kind);
    NodeId prev_id(NodeId id) const;
    int set_prev_id(NodeId id, NodeId prev);
    NodeId next_id(NodeId id) const;
    int set_next_id(NodeId id, NodeId next);
    NodeId jump_id(NodeId id) const;
    int set_jump_id(NodeId id, NodeId jump);

    std::optional<std::string_view> file_name(NodeId id) const;
    int set_file_name(NodeId id, std::optional<std::string_view> name);
    int set_file_name(NodeId id, const char* name);  // nullptr: no file name
    std::int32_t line(NodeId id) const;
    int set_line(NodeId id, std::int32_t line);
    std::int32_t column(NodeId id) const;
    int set_column(NodeId id, std::int32_t column);
    // File name, line and column at once.
    int set_position(NodeId id, std::optional<std::string_view> file, std::int32_t line, std::int32_t column);
    int set_position(NodeId id, const char* file, std::int32_t line, std::int32_t column);

    // Working value of a pass; never written to any file.
    void* scratch(NodeId id) const;
    int set_scratch(NodeId id, void* value);

    // ---- attributes ---------------------------------------------------------
    //
    // An attribute id occurs at most once per node.  Setting an attribute the
    // node already has replaces its value kind and value in place (keeping its
    // position); a new one is appended.  A string can only replace a string:
    // setting a string over an attribute of another value kind fails.

    int set_char(NodeId id, AttrId attr, char value);
    int set_int(NodeId id, AttrId attr, std::int32_t value);
    int set_longlong(NodeId id, AttrId attr, std::int64_t value);
    int set_float(NodeId id, AttrId attr, double value);
    int set_string(NodeId id, AttrId attr, std::optional<std::string_view> value);
    int set_string(NodeId id, AttrId attr, const char* value);  // nullptr: no string
    int set_node(NodeId id, AttrId attr, NodeId value);
    int set_attribute(NodeId id, AttrId attr, const Value& value);

    // Typed reads; 0 (0.0, no string) when the attribute is absent.  The
    // integer getters (char, int, long long, node) read any integer-like
    // attribute, so the int and node getters both give the 32-bit value word;
    // get_float reads only ATTR_FLOAT and get_string only ATTR_STRING.
    char get_char(NodeId id, AttrId attr) const;
    std::int32_t get_int(NodeId id, AttrId attr) const;
    std::int64_t get_longlong(NodeId id, AttrId attr) const;
    double get_float(NodeId id, AttrId attr) const;
    std::optional<std::string_view> get_string(NodeId id, AttrId attr) const;
    NodeId get_node(NodeId id, AttrId attr) const;
    Value attribute(NodeId id, AttrId attr) const;  // kind 0 when absent

    bool has_attribute(NodeId id, AttrId attr) const { return value_kind(id, attr) != 0; }
    std::int32_t attr_count(NodeId id) const;
    // The attribute's value kind, 0 when absent.
    std::int32_t value_kind(NodeId id, AttrId attr) const;
    // The n-th attribute (from 1) in list order; 0 when n is out of range.
    AttrId attr_id_at(NodeId id, std::int32_t n) const;
    std::int32_t value_kind_at(NodeId id, std::int32_t n) const;

    // Calls f(AttrId, const Value&) for every attribute of the node, in order.
    template <typename F>
    void for_each_attribute(NodeId id, F&& f) const {
        const Node* n = find(id);
        if (!n) return;
        for (std::uint32_t a = n->first_attr; a != 0; a = attrs_[a].next) f(attrs_[a].id, value_of(attrs_[a]));
    }

    // ---- chains -------------------------------------------------------------

    // before.NextId = after, after.PrevId = before.
    int link(NodeId before, NodeId after);
    // The last node of the chain `member` is in, following NextId; 0 when
    // `member` does not exist, the chain runs into a missing node or loops.
    NodeId chain_last(NodeId member) const;
    // Appends `node` (and the nodes that follow it) after the last node of the
    // chain `member` is in.  -1 and nothing changed when an argument is 0 or
    // missing, the chain loops or already holds `node`.  Walks the chain: pass
    // the current last node (or use ChainBuilder) when building long chains.
    int append_to_chain(NodeId member, NodeId node);
    // Puts `node` between `after` and its old next node.
    int insert_after(NodeId after, NodeId node);
    // owner.attr (ATTR_NODE) = head and head.PrevId = owner; head may be 0.
    int set_chain_head(NodeId owner, AttrId attr, NodeId head);

private:
    // Plain records, zero-initialised when made (Node{}), so that the block
    // storage can hand out uninitialised room.
    struct Node {
        NodeId id;
        std::int32_t kind;
        NodeId prev;
        NodeId next;
        NodeId jump;
        std::int32_t line;
        std::int32_t column;
        StringPool::Handle file;
        std::uint32_t first_attr;  // index into attrs_, 0 for none
        std::int32_t attr_count;
        bool alive;
    };
    struct Attr {
        AttrId id;
        std::int32_t kind;
        std::uint32_t next;  // next attribute of the same node, 0 at the end
        std::int64_t word;   // integer value, double bit pattern or string handle
    };

    const Node* find(NodeId id) const;
    Node* find(NodeId id) { return const_cast<Node*>(std::as_const(*this).find(id)); }
    const Attr* find_attr(const Node& n, AttrId attr) const;
    NodeView view_of(const Node& n) const;
    Value value_of(const Attr& a) const;
    std::optional<std::string_view> text_of(StringPool::Handle h) const;
    StringPool::Handle intern(std::optional<std::string_view> text);
    NodeId add_node(NodeId id, std::int32_t kind);
    int store_value(NodeId id, AttrId attr, std::int32_t kind, std::int64_t word);
    std::uint32_t new_attr();
    void release_node(Node& n);
    template <typename Field>
    int set_field(NodeId id, Field Node::*field, Field value);
    template <typename Field>
    Field get_field(NodeId id, Field Node::*field) const;

    BlockVector<Node> nodes_;  // creation order, ids strictly ascending
    BlockVector<Attr> attrs_;  // all attributes; entry 0 unused
    std::uint32_t free_attrs_ = 0;  // chain of released attribute records
    StringPool strings_;
    std::unordered_map<NodeId, void*> scratch_;
    NodeId last_id_ = 0;
    std::size_t live_count_ = 0;
};

}  // namespace cdfg
