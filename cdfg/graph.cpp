/*
 * Keeps the nodes in one list sorted by id and the attributes in a second, where a node holds the
 * index of its first record and a record the index of the next. Calls that take an id look it up
 * with find, and the typed setters meet in store_value. A deleted node leaves a dead record
 * behind, so the order survives, while its attribute records go to a free list that new_attr uses
 * up before growing the storage. Steps that can run out of memory come before the changes they
 * serve or are undone.
 */
#include "cdfg/graph.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <exception>
#include <limits>
#include <new>
#include <stdexcept>
#include <unordered_set>

namespace cdfg {
namespace {

// These kinds keep a plain integer in Attr::word. The other two keep a double's bit pattern or a
// string handle there, which must not be read as a number.
bool is_integer_kind(std::int32_t kind) {
    return kind == ATTR_CHAR || kind == ATTR_INT || kind == ATTR_LONGLONG || kind == ATTR_NODE;
}

// One more than this would wrap to 0, the id that means "no node", so creation stops here.
constexpr NodeId kLargestId = std::numeric_limits<NodeId>::max();

}  // namespace

// ---- lookup -------------------------------------------------------------------

const Graph::Node* Graph::find(NodeId id) const {
    if (id == 0 || nodes_.empty()) return nullptr;
    // Ids ascend strictly from at least 1, so the node with `id` sits at index
    // id - 1 when no id below it is unused, and before that index otherwise.
    std::size_t guess = id - 1;
    const Node* n = nullptr;
    if (guess < nodes_.size() && nodes_[guess].id == id) {
        n = &nodes_[guess];
    } else {
        // Bisect [0, min(guess, size)) for the first id not below `id`.
        std::size_t low = 0;
        // With ids 1, 2, 5 and 9, a search for 5 guesses index 4, which is past the end. The
        // bisection then covers [0, 4): mid 2 holds 5 and becomes high, mid 1 holds 2 and moves
        // low to 2, where the id matches.
        std::size_t high = std::min(guess, nodes_.size());
        while (low < high) {
            std::size_t mid = low + (high - low) / 2;
            if (nodes_[mid].id < id)
                low = mid + 1;
            else
                high = mid;
        }
        if (low < nodes_.size() && nodes_[low].id == id) n = &nodes_[low];
    }
    // Dead records are filtered here, so callers see a deleted node just like one that was never
    // created.
    return (n && n->alive) ? n : nullptr;
}

const Graph::Attr* Graph::find_attr(const Node& n, AttrId attr) const {
    for (std::uint32_t a = n.first_attr; a != 0; a = attrs_[a].next)
        if (attrs_[a].id == attr) return &attrs_[a];
    return nullptr;
}

std::optional<std::string_view> Graph::text_of(StringPool::Handle h) const {
    if (h == 0) return std::nullopt;
    return strings_.view(h);
}

NodeView Graph::view_of(const Node& n) const {
    return NodeView{n.id, n.kind, n.prev, n.next, n.jump, n.attr_count, text_of(n.file), n.line, n.column};
}

Value Graph::value_of(const Attr& a) const {
    Value v;
    v.kind = a.kind;
    // The word is decoded by kind, and the members of Value that do not apply keep their defaults.
    if (a.kind == ATTR_FLOAT)
        v.real = std::bit_cast<double>(a.word);
    else if (a.kind == ATTR_STRING)
        v.text = text_of(static_cast<StringPool::Handle>(a.word));
    else
        v.integer = a.word;
    return v;
}

std::optional<NodeView> Graph::find_node(NodeId id) const {
    const Node* n = find(id);
    if (!n) return std::nullopt;
    return view_of(*n);
}

NodeId Graph::find_root() const {
    // A released record keeps its kind, so the alive test is needed to pass over a deleted root.
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].alive && nodes_[i].kind == CFG_ROOT) return nodes_[i].id;
    return 0;
}

// ---- creation and deletion ------------------------------------------------------

NodeId Graph::add_node(NodeId id, std::int32_t kind) {
    // The caller must pass an id above last_id_, because find relies on the ascending order. The
    // counters change only once the record is stored, so a failed push leaves nothing to undo.
    Node n{};
    n.id = id;
    n.kind = kind;
    n.alive = true;
    try {
        nodes_.push_back(n);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    last_id_ = id;
    ++live_count_;
    return id;
}

NodeId Graph::create_node(std::int32_t kind) {
    if (last_id_ == kLargestId) return 0;
    return add_node(last_id_ + 1, kind);
}

NodeId Graph::create_node_with_id(NodeId id, std::int32_t kind) {
    // Gaps are allowed: after id 5, asking for 9 leaves 6 to 8 unused and the next create_node
    // gives 10, while asking for 5 again is refused.
    if (id == 0 || id <= last_id_) return 0;
    return add_node(id, kind);
}

std::uint32_t Graph::new_attr() {
    if (free_attrs_ != 0) {
        std::uint32_t a = free_attrs_;
        free_attrs_ = attrs_[a].next;
        // Clearing the record drops its free-list link, which would otherwise chain the new
        // attribute to released ones.
        attrs_[a] = Attr{};
        return a;
    }
    if (attrs_.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("too many attributes");
    if (attrs_.empty()) attrs_.push_back(Attr{});  // index 0 means "none"
    attrs_.push_back(Attr{});
    return static_cast<std::uint32_t>(attrs_.size() - 1);
}

void Graph::release_node(Node& n) {
    // The successor is read before the link is overwritten. With a free list starting at 7 and
    // attributes 3 then 4, the free list ends up as 4, 3, 7. The node must be alive on entry, or
    // live_count_ would drop twice.
    for (std::uint32_t a = n.first_attr; a != 0;) {
        std::uint32_t next = attrs_[a].next;
        attrs_[a].next = free_attrs_;
        free_attrs_ = a;
        a = next;
    }
    n.first_attr = 0;
    n.attr_count = 0;
    n.file = 0;
    n.alive = false;
    // This forgets the pointer without freeing what it points to; that stays with whoever set it.
    scratch_.erase(n.id);
    --live_count_;
}

NodeId Graph::copy_node(NodeId source) {
    const Node* s = find(source);
    if (!s || last_id_ == kLargestId) return 0;
    // Copied by value because add_node grows the list that s points into. The new node takes over
    // the links as they are, and the neighbours still point at the source.
    const Node original = *s;
    NodeId id = add_node(last_id_ + 1, original.kind);
    if (id == 0) return 0;
    {
        Node& n = nodes_.back();
        n.prev = original.prev;
        n.next = original.next;
        n.jump = original.jump;
        n.file = original.file;  // strings are immutable and shared
        n.line = original.line;
        n.column = original.column;
    }
    try {
        std::uint32_t last = 0;
        for (std::uint32_t a = original.first_attr; a != 0; a = attrs_[a].next) {
            std::uint32_t b = new_attr();
            // Records are addressed by index since new_attr may move attrs_. The copy also brings
            // the source's next index, which is cleared so that the new list cannot run on into
            // the old one.
            attrs_[b] = attrs_[a];
            attrs_[b].next = 0;
            Node& n = nodes_.back();
            if (last != 0)
                attrs_[last].next = b;
            else
                n.first_attr = b;
            // Counting and linking record by record keeps the node consistent, so release_node can
            // return a partial list after a failure.
            ++n.attr_count;
            last = b;
        }
    } catch (const std::exception&) {
        // Take the half-made copy back out so the graph is as it was.
        release_node(nodes_.back());
        nodes_.pop_back();
        // The copy was given last_id_ + 1, so this restores the previous value and the id can be
        // handed out again.
        last_id_ = id - 1;
        return 0;
    }
    return id;
}

int Graph::delete_node(NodeId id) {
    Node* n = find(id);
    if (!n) return -1;
    release_node(*n);
    return 0;
}

int Graph::delete_subtree(NodeId id) {
    if (!find(id)) return -1;
    // Collect first, delete after: a failure while collecting changes nothing.
    std::vector<NodeId> order;
    try {
        // An explicit stack keeps deep graphs from exhausting the call stack, and seen admits an
        // id once, so cycles end and shared children are listed a single time.
        std::vector<NodeId> stack{id};
        std::unordered_set<NodeId> seen{id};
        while (!stack.empty()) {
            NodeId current = stack.back();
            stack.pop_back();
            const Node* n = find(current);
            // An attribute may still name a node that has been deleted; it is passed over.
            if (!n) continue;
            order.push_back(current);
            for (std::uint32_t a = n->first_attr; a != 0; a = attrs_[a].next) {
                const Attr& attr = attrs_[a];
                if (attr.kind != ATTR_NODE || attr.word == 0 || is_reference_attribute(n->kind, attr.id)) continue;
                NodeId child = static_cast<NodeId>(attr.word);
                if (seen.insert(child).second) stack.push_back(child);
            }
        }
    } catch (const std::exception&) {
        return -1;
    }
    // The ids in order are distinct and were alive when collected, and releasing one does not
    // affect another, so find cannot give null here.
    for (NodeId n : order) release_node(*find(n));
    return 0;
}

// ---- node fields ------------------------------------------------------------------

template <typename Field>
int Graph::set_field(NodeId id, Field Node::*field, Field value) {
    Node* n = find(id);
    if (!n) return -1;
    n->*field = value;
    return 0;
}

template <typename Field>
Field Graph::get_field(NodeId id, Field Node::*field) const {
    const Node* n = find(id);
    // A missing node yields Field{}, which is zero for the types used below.
    return n ? n->*field : Field{};
}

std::int32_t Graph::kind(NodeId id) const { return get_field(id, &Node::kind); }
int Graph::set_kind(NodeId id, std::int32_t kind) { return set_field(id, &Node::kind, kind); }
NodeId Graph::prev_id(NodeId id) const { return get_field(id, &Node::prev); }
// The link setters write one side and do not check that the target exists; link() keeps both sides
// in step.
int Graph::set_prev_id(NodeId id, NodeId prev) { return set_field(id, &Node::prev, prev); }
NodeId Graph::next_id(NodeId id) const { return get_field(id, &Node::next); }
int Graph::set_next_id(NodeId id, NodeId next) { return set_field(id, &Node::next, next); }
NodeId Graph::jump_id(NodeId id) const { return get_field(id, &Node::jump); }
int Graph::set_jump_id(NodeId id, NodeId jump) { return set_field(id, &Node::jump, jump); }
std::int32_t Graph::line(NodeId id) const { return get_field(id, &Node::line); }
int Graph::set_line(NodeId id, std::int32_t line) { return set_field(id, &Node::line, line); }
std::int32_t Graph::column(NodeId id) const { return get_field(id, &Node::column); }
int Graph::set_column(NodeId id, std::int32_t column) { return set_field(id, &Node::column, column); }
std::int32_t Graph::attr_count(NodeId id) const { return get_field(id, &Node::attr_count); }

StringPool::Handle Graph::intern(std::optional<std::string_view> text) {
    return text ? strings_.intern(*text) : 0;
}

std::optional<std::string_view> Graph::file_name(NodeId id) const {
    const Node* n = find(id);
    return n ? text_of(n->file) : std::nullopt;
}

int Graph::set_file_name(NodeId id, std::optional<std::string_view> name) {
    Node* n = find(id);
    if (!n) return -1;
    try {
        n->file = intern(name);  // the pool never touches the node list
    } catch (const std::exception&) {
        return -1;
    }
    return 0;
}

int Graph::set_file_name(NodeId id, const char* name) {
    return set_file_name(id, name ? std::optional<std::string_view>(name) : std::nullopt);
}

int Graph::set_position(NodeId id, std::optional<std::string_view> file, std::int32_t line, std::int32_t column) {
    // The file name goes first because it is the only step that can fail; once it succeeds the
    // node is known to exist and the second lookup needs no test.
    if (set_file_name(id, file) != 0) return -1;
    Node* n = find(id);
    n->line = line;
    n->column = column;
    return 0;
}

int Graph::set_position(NodeId id, const char* file, std::int32_t line, std::int32_t column) {
    return set_position(id, file ? std::optional<std::string_view>(file) : std::nullopt, line, column);
}

void* Graph::scratch(NodeId id) const {
    if (!find(id)) return nullptr;
    auto it = scratch_.find(id);
    return it == scratch_.end() ? nullptr : it->second;
}

int Graph::set_scratch(NodeId id, void* value) {
    if (!find(id)) return -1;
    // Null is stored as no entry, which scratch() reads back as null, so the map holds just the
    // nodes in use.
    if (value == nullptr) {
        scratch_.erase(id);
        return 0;
    }
    try {
        scratch_[id] = value;
    } catch (const std::exception&) {
        return -1;
    }
    return 0;
}

// ---- attributes ---------------------------------------------------------------------

int Graph::store_value(NodeId id, AttrId attr, std::int32_t kind, std::int64_t word) {
    Node* n = find(id);
    if (!n) return -1;
    // The search also remembers the last record, so a new attribute can be appended without a
    // second walk.
    std::uint32_t last = 0;
    for (std::uint32_t a = n->first_attr; a != 0; a = attrs_[a].next) {
        Attr& existing = attrs_[a];
        if (existing.id == attr) {
            // The rule works one way: a number may replace a string, but a string may not replace
            // a number.
            if (kind == ATTR_STRING && existing.kind != ATTR_STRING) return -1;
            existing.kind = kind;
            existing.word = word;
            return 0;
        }
        last = a;
    }
    if (n->attr_count == std::numeric_limits<std::int32_t>::max()) return -1;
    std::uint32_t fresh;
    try {
        fresh = new_attr();  // moves attrs_, never the node list
    } catch (const std::exception&) {
        return -1;
    }
    attrs_[fresh] = Attr{attr, kind, 0, word};
    if (last != 0)
        attrs_[last].next = fresh;
    else
        n->first_attr = fresh;
    ++n->attr_count;
    return 0;
}

int Graph::set_char(NodeId id, AttrId attr, char value) {
    // Going through int8_t fixes the sign whatever the platform's plain char is: byte 0xFF is
    // stored as -1, and get_char turns it back.
    return store_value(id, attr, ATTR_CHAR, static_cast<std::int8_t>(value));
}
int Graph::set_int(NodeId id, AttrId attr, std::int32_t value) { return store_value(id, attr, ATTR_INT, value); }
int Graph::set_longlong(NodeId id, AttrId attr, std::int64_t value) {
    return store_value(id, attr, ATTR_LONGLONG, value);
}
int Graph::set_float(NodeId id, AttrId attr, double value) {
    return store_value(id, attr, ATTR_FLOAT, std::bit_cast<std::int64_t>(value));
}
// The id is widened without a sign, so 4294967295 is stored as such and get_node returns it, while
// get_int reads -1. The target need not exist.
int Graph::set_node(NodeId id, AttrId attr, NodeId value) { return store_value(id, attr, ATTR_NODE, value); }

int Graph::set_string(NodeId id, AttrId attr, std::optional<std::string_view> value) {
    const Node* n = find(id);
    if (!n) return -1;
    const Attr* existing = find_attr(*n, attr);
    // store_value would refuse this too, but testing first keeps a rejected string out of the
    // pool.
    if (existing && existing->kind != ATTR_STRING) return -1;
    StringPool::Handle h;
    try {
        h = intern(value);
    } catch (const std::exception&) {
        return -1;
    }
    return store_value(id, attr, ATTR_STRING, h);
}

int Graph::set_string(NodeId id, AttrId attr, const char* value) {
    return set_string(id, attr, value ? std::optional<std::string_view>(value) : std::nullopt);
}

int Graph::set_attribute(NodeId id, AttrId attr, const Value& value) {
    switch (value.kind) {
        case ATTR_CHAR: return set_char(id, attr, static_cast<char>(value.integer));
        case ATTR_INT: return set_int(id, attr, static_cast<std::int32_t>(value.integer));
        case ATTR_LONGLONG: return set_longlong(id, attr, value.integer);
        case ATTR_FLOAT: return set_float(id, attr, value.real);
        case ATTR_STRING: return set_string(id, attr, value.text);
        case ATTR_NODE: return set_node(id, attr, static_cast<NodeId>(value.integer));
        // Kind 0 ends here, so the Value that attribute() returns for an absent attribute cannot
        // be stored.
        default: return -1;
    }
}

Value Graph::attribute(NodeId id, AttrId attr) const {
    const Node* n = find(id);
    const Attr* a = n ? find_attr(*n, attr) : nullptr;
    return a ? value_of(*a) : Value{};
}

char Graph::get_char(NodeId id, AttrId attr) const {
    return static_cast<char>(static_cast<std::int8_t>(get_longlong(id, attr)));
}

std::int32_t Graph::get_int(NodeId id, AttrId attr) const { return static_cast<std::int32_t>(get_longlong(id, attr)); }

std::int64_t Graph::get_longlong(NodeId id, AttrId attr) const {
    const Node* n = find(id);
    const Attr* a = n ? find_attr(*n, attr) : nullptr;
    // The narrower integer getters build on this and keep the low bits: a stored 4294967297 reads
    // as 1 through get_int.
    return (a && is_integer_kind(a->kind)) ? a->word : 0;
}

NodeId Graph::get_node(NodeId id, AttrId attr) const { return static_cast<NodeId>(get_longlong(id, attr)); }

double Graph::get_float(NodeId id, AttrId attr) const {
    const Node* n = find(id);
    const Attr* a = n ? find_attr(*n, attr) : nullptr;
    return (a && a->kind == ATTR_FLOAT) ? std::bit_cast<double>(a->word) : 0.0;
}

std::optional<std::string_view> Graph::get_string(NodeId id, AttrId attr) const {
    const Node* n = find(id);
    const Attr* a = n ? find_attr(*n, attr) : nullptr;
    // No string is the answer both for an absent attribute and for one stored without text;
    // value_kind tells them apart.
    if (!a || a->kind != ATTR_STRING) return std::nullopt;
    return text_of(static_cast<StringPool::Handle>(a->word));
}

std::int32_t Graph::value_kind(NodeId id, AttrId attr) const {
    const Node* n = find(id);
    const Attr* a = n ? find_attr(*n, attr) : nullptr;
    return a ? a->kind : 0;
}

AttrId Graph::attr_id_at(NodeId id, std::int32_t n) const {
    const Node* node = find(id);
    if (!node || n < 1) return 0;
    // Each call walks from the first record, so visiting a whole list by position takes quadratic
    // time; for_each_attribute does it in one pass.
    for (std::uint32_t a = node->first_attr; a != 0; a = attrs_[a].next)
        if (--n == 0) return attrs_[a].id;
    return 0;
}

std::int32_t Graph::value_kind_at(NodeId id, std::int32_t n) const {
    const Node* node = find(id);
    if (!node || n < 1) return 0;
    for (std::uint32_t a = node->first_attr; a != 0; a = attrs_[a].next)
        if (--n == 0) return attrs_[a].kind;
    return 0;
}

// ---- chains -----------------------------------------------------------------------------

int Graph::link(NodeId before, NodeId after) {
    Node* b = find(before);
    Node* a = find(after);
    if (!b || !a || b == a) return -1;
    // Former neighbours are not touched: if 1 led to 2, link(1, 3) leaves 2.PrevId at 1.
    b->next = after;
    a->prev = before;
    return 0;
}

NodeId Graph::chain_last(NodeId member) const {
    const Node* n = find(member);
    // A chain of distinct nodes is never longer than the node list, so more
    // steps than that mean the chain loops.
    for (std::size_t steps = 0; n && n->next != 0; ++steps) {
        // A node that follows itself is caught at once, a longer loop after as many steps as there
        // are records. Dead records count too, which only loosens the bound.
        if (n->next == n->id || steps >= nodes_.size()) return 0;
        n = find(n->next);
    }
    return n ? n->id : 0;
}

int Graph::append_to_chain(NodeId member, NodeId node) {
    if (member == 0 || node == 0) return -1;
    NodeId last = chain_last(member);
    // The appended node brings the nodes that follow it; when those end in
    // the same last node, the node is already part of the chain.
    NodeId node_last = chain_last(node);
    // In the chain 1, 2, 3, appending 2 is refused because both walks end at 3. Linking it would
    // have closed a loop.
    if (last == 0 || node_last == 0 || node_last == last) return -1;
    find(last)->next = node;
    find(node)->prev = last;
    return 0;
}

int Graph::insert_after(NodeId after, NodeId node) {
    Node* a = find(after);
    Node* fresh = find(node);
    if (!a || !fresh || a == fresh) return -1;
    NodeId old_next = a->next;
    fresh->prev = after;
    // The back link is already repaired by now. Going on would set node's NextId to itself.
    if (old_next == node) return 0;  // already there
    a->next = node;
    fresh->next = old_next;
    // For 1 followed by 3, inserting 2 gives 1, 2, 3 with both directions set. The old next may be
    // 0 or missing, hence the test. Whatever node was linked to before is not updated.
    if (Node* o = find(old_next)) o->prev = node;
    return 0;
}

int Graph::set_chain_head(NodeId owner, AttrId attr, NodeId head) {
    Node* h = nullptr;
    if (head != 0) {
        h = find(head);
        // The head is checked before the attribute is written, so a bad head leaves the owner as
        // it was.
        if (!h || head == owner) return -1;
    }
    if (set_node(owner, attr, head) != 0) return -1;
    // A head that was replaced keeps its PrevId at the owner.
    if (h) h->prev = owner;
    return 0;
}

}  // namespace cdfg
