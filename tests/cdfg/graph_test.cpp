// Graph library: numbering, fields, attributes, copies, deletion and chains.
#include <gtest/gtest.h>

#include <string>

#include "cdfg/chain_builder.h"
#include "cdfg/graph.h"

namespace cdfg {
namespace {

// Checks Graph through its public calls: nodes are created, changed, linked, copied and deleted,
// and the result is read back through getters and visitors. The tests start from an empty graph,
// so ids count up from 1 and can be written as plain numbers in the expected results. Setters
// answer 0 for success and -1 for refusal, while id 0 stands for "no node" both as an argument and
// as a result. The later tests share a fixture that joins nodes through their next and prev ids,
// first by direct calls and then through ChainBuilder, which works on the same graph.
TEST(Graph, NewGraphIsEmpty) {
    Graph g;
    EXPECT_EQ(g.node_count(), 0u);
    EXPECT_EQ(g.last_id(), 0u);
    EXPECT_EQ(g.find_root(), 0u);
    int visited = 0;
    g.for_each_node([&](const NodeView&) { ++visited; });
    EXPECT_EQ(visited, 0);
}

TEST(Graph, NodesAreNumberedFromOneInCreationOrder) {
    Graph g;
    EXPECT_EQ(g.create_node(CFG_ROOT), 1u);
    EXPECT_EQ(g.create_node(CFG_FILEINFO), 2u);
    EXPECT_EQ(g.create_node(CFG_FUNCTION), 3u);
    EXPECT_EQ(g.last_id(), 3u);
    EXPECT_EQ(g.kind(2), CFG_FILEINFO);

    std::string order;
    // Joining the ids into one string checks the order and the number of visits in a single
    // comparison.
    g.for_each_node([&](const NodeView& n) { order += std::to_string(n.id) + ","; });
    EXPECT_EQ(order, "1,2,3,");
}

TEST(Graph, NewNodeHasOnlyIdAndKind) {
    Graph g;
    NodeId n = g.create_node(DFG_OPERATION);
    auto v = g.find_node(n);
    // An ASSERT, because the lines below dereference v and must not run when the lookup finds
    // nothing.
    ASSERT_TRUE(v);
    EXPECT_EQ(v->kind, DFG_OPERATION);
    EXPECT_EQ(v->prev, 0u);
    EXPECT_EQ(v->next, 0u);
    EXPECT_EQ(v->jump, 0u);
    EXPECT_EQ(v->attr_count, 0);
    // An unset file name reads as "no name", which is a different answer from an empty string.
    EXPECT_FALSE(v->file_name);
    EXPECT_EQ(v->line, 0);
    EXPECT_EQ(v->column, 0);
    EXPECT_EQ(g.scratch(n), nullptr);
}

// An id chosen by the caller must be above the last one used; otherwise the call returns 0 and
// makes nothing. Here 5 and 9 are accepted while 0, the second 5 and 3 are refused, so with the
// automatic 10 the graph ends up with three nodes.
TEST(Graph, NodesWithGivenIdsMustAscend) {
    Graph g;
    EXPECT_EQ(g.create_node_with_id(0), 0u);
    EXPECT_EQ(g.create_node_with_id(5, CFG_ROOT), 5u);
    EXPECT_EQ(g.create_node_with_id(5), 0u);  // duplicate
    EXPECT_EQ(g.create_node_with_id(3), 0u);  // descending
    EXPECT_EQ(g.create_node_with_id(9), 9u);
    EXPECT_EQ(g.create_node(CFG_GOTO), 10u);  // continues after the last id
    EXPECT_EQ(g.node_count(), 3u);
    // Lookups across the gaps.
    EXPECT_EQ(g.kind(5), CFG_ROOT);
    EXPECT_EQ(g.kind(10), CFG_GOTO);
    // These ids lie before the first node, inside both gaps, just past the end and at the top of
    // the 32-bit range.
    for (NodeId missing : {1u, 4u, 6u, 8u, 11u, 0xFFFFFFFFu}) EXPECT_FALSE(g.contains(missing)) << missing;
    // The root is found although its id is not 1.
    EXPECT_EQ(g.find_root(), 5u);
}

TEST(Graph, LookupWorksWithManyScatteredIds) {
    Graph g;
    // Makes 9999 nodes with ids 3, 6, ... 29997. The kind repeats the id, so a lookup that lands
    // on a neighbour shows up as a wrong kind.
    for (NodeId id = 3; id < 30000; id += 3) ASSERT_EQ(g.create_node_with_id(id, static_cast<std::int32_t>(id)), id);
    // Runs a little past the last node, so misses beyond the end are covered as well as those in
    // the gaps.
    for (NodeId id = 1; id < 30005; ++id) {
        ASSERT_EQ(g.contains(id), id % 3 == 0 && id < 30000) << id;
        if (g.contains(id)) {
            ASSERT_EQ(g.kind(id), static_cast<std::int32_t>(id));
        }
    }
}

TEST(Graph, FieldsAndPosition) {
    Graph g;
    NodeId n = g.create_node(CFG_GOTO);
    EXPECT_EQ(g.set_kind(n, CFG_RETURN), 0);
    // Nodes 7, 8 and 9 do not exist. The plain link setters store an id without looking it up, so
    // a caller can set links before making the targets.
    EXPECT_EQ(g.set_prev_id(n, 7), 0);
    EXPECT_EQ(g.set_next_id(n, 8), 0);
    EXPECT_EQ(g.set_jump_id(n, 9), 0);
    EXPECT_EQ(g.set_position(n, "a.c", 12, 4), 0);
    EXPECT_EQ(g.kind(n), CFG_RETURN);
    EXPECT_EQ(g.prev_id(n), 7u);
    EXPECT_EQ(g.next_id(n), 8u);
    EXPECT_EQ(g.jump_id(n), 9u);
    EXPECT_EQ(g.file_name(n), "a.c");
    EXPECT_EQ(g.line(n), 12);
    EXPECT_EQ(g.column(n), 4);

    // The name is a private copy.
    std::string name = "b.c";
    g.set_file_name(n, name);
    name[0] = 'x';
    EXPECT_EQ(g.file_name(n), "b.c");
    // A null name clears the stored one, and the getter goes back to answering "no name".
    g.set_file_name(n, nullptr);
    EXPECT_FALSE(g.file_name(n));
}

TEST(Graph, AttributesKeepTheOrderTheyWereFirstSet) {
    Graph g;
    NodeId n = g.create_node(CFG_LOOP_BEGIN);
    g.set_node(n, CfgLoopBegin_CFG, 0);
    g.set_int(n, CfgLoopBegin_LOOPKIND, 0);
    g.set_int(n, CfgLoopBegin_LOOPTYPE, LOOP_FOR);
    g.set_node(n, CfgLoopBegin_DIRECTIVE, 0);
    // The second write changes the value from 0 to 42 but leaves the attribute at position 1 and
    // the count at 4.
    g.set_node(n, CfgLoopBegin_CFG, 42);  // replaced in place

    EXPECT_EQ(g.attr_count(n), 4);
    const AttrId expected[] = {CfgLoopBegin_CFG, CfgLoopBegin_LOOPKIND, CfgLoopBegin_LOOPTYPE,
                               CfgLoopBegin_DIRECTIVE};
    // Positions count from 1, hence the i + 1. Positions 0 and 5 fall just outside the four
    // attributes and answer 0.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.attr_id_at(n, i + 1), expected[i]);
    EXPECT_EQ(g.value_kind_at(n, 1), ATTR_NODE);
    EXPECT_EQ(g.value_kind_at(n, 3), ATTR_INT);
    EXPECT_EQ(g.attr_id_at(n, 0), 0);
    EXPECT_EQ(g.attr_id_at(n, 5), 0);
    EXPECT_EQ(g.value_kind_at(n, 5), 0);
    EXPECT_EQ(g.get_node(n, CfgLoopBegin_CFG), 42u);

    std::string seen;
    // Node values are read through v.integer here too: the 42 set with set_node appears as "2:42".
    // The 5 in "4:5" is LOOP_FOR.
    g.for_each_attribute(n, [&](AttrId a, const Value& v) {
        seen += std::to_string(a) + ":" + std::to_string(v.integer) + " ";
    });
    EXPECT_EQ(seen, "2:42 3:0 4:5 6:0 ");
}

TEST(Graph, SettingAnAttributeTwiceKeepsOneInItsFirstPosition) {
    Graph g;
    NodeId n = g.create_node(CFG_DECLARE);
    g.set_int(n, 5, 1);
    g.set_int(n, 7, 2);
    // Another attribute was set in between, so a setter that removed and re-added attribute 5
    // would move it behind 7 and fail the position check.
    g.set_int(n, 5, 3);
    EXPECT_EQ(g.attr_count(n), 2);
    EXPECT_EQ(g.attr_id_at(n, 1), 5);
    EXPECT_EQ(g.get_int(n, 5), 3);
}

TEST(Graph, ValueKindsAndTypedGetters) {
    Graph g;
    NodeId n = g.create_node(CFG_DECLARE);
    g.set_char(n, 1, 'x');
    g.set_int(n, 2, -7);
    // Too large for 32 bits, so a value cut short on the way in or out would not compare equal.
    g.set_longlong(n, 3, -5000000000LL);
    g.set_float(n, 4, 2.5);
    g.set_string(n, 5, "name");
    g.set_node(n, 6, 0xFFFFFFF0u);
    // The explicit length is needed: a string_view built from the bare literal would stop at the
    // NUL and hold one character.
    g.set_string(n, 7, std::string_view("a\0b", 3));

    EXPECT_EQ(g.value_kind(n, 1), ATTR_CHAR);
    EXPECT_EQ(g.value_kind(n, 3), ATTR_LONGLONG);
    EXPECT_EQ(g.value_kind(n, 6), ATTR_NODE);
    // Kind 0 means the attribute is absent. The numeric getters answer 0 both for an absent
    // attribute and for a stored zero, so value_kind is the way to tell them apart.
    EXPECT_EQ(g.value_kind(n, 99), 0);
    EXPECT_EQ(g.get_char(n, 1), 'x');
    EXPECT_EQ(g.get_int(n, 2), -7);
    EXPECT_EQ(g.get_longlong(n, 3), -5000000000LL);
    EXPECT_EQ(g.get_float(n, 4), 2.5);
    EXPECT_EQ(g.get_string(n, 5), "name");
    EXPECT_EQ(g.get_node(n, 6), 0xFFFFFFF0u);
    EXPECT_EQ(g.get_string(n, 7)->size(), 3u);  // nothing lost at an inner NUL

    // The int and node getters share the 32-bit value word.
    EXPECT_EQ(g.get_int(n, 6), static_cast<std::int32_t>(0xFFFFFFF0u));
    // The same 32 bits read as unsigned: -7 becomes 4294967289. In the other direction, 0xFFFFFFF0
    // reads as -16.
    EXPECT_EQ(g.get_node(n, 2), static_cast<NodeId>(-7));
    // Other mismatches and absent attributes read as zero.
    EXPECT_EQ(g.get_float(n, 2), 0.0);
    EXPECT_EQ(g.get_int(n, 4), 0);
    EXPECT_EQ(g.get_int(n, 5), 0);
    EXPECT_FALSE(g.get_string(n, 2));
    EXPECT_EQ(g.get_int(n, 99), 0);
    EXPECT_FALSE(g.get_string(n, 99));
    EXPECT_EQ(g.attribute(n, 99).kind, 0);

    Value v = g.attribute(n, 4);
    EXPECT_EQ(v.kind, ATTR_FLOAT);
    EXPECT_EQ(v.real, 2.5);
}

// Replacement is not symmetric: a number may take the place of a string, but a string may not take
// the place of a number. Code that changes an attribute to a string has to check the result.
TEST(Graph, StringAndOtherKindsReplacingEachOther) {
    Graph g;
    NodeId n = g.create_node(CFG_DECLARE);
    g.set_string(n, CfgDecl_NAME, "x");
    g.set_int(n, CfgDecl_KIND, DECL_VAR);

    // An integer over a string turns the attribute into an integer.
    EXPECT_EQ(g.set_int(n, CfgDecl_NAME, 4), 0);
    EXPECT_EQ(g.value_kind(n, CfgDecl_NAME), ATTR_INT);
    EXPECT_EQ(g.get_int(n, CfgDecl_NAME), 4);

    // A string over a non-string fails and changes nothing.
    EXPECT_EQ(g.set_string(n, CfgDecl_KIND, "y"), -1);
    // The refusal depends on the kind of the value, not on its text, so even "no string" cannot
    // overwrite the integer.
    EXPECT_EQ(g.set_attribute(n, CfgDecl_KIND, Value::of_string(std::nullopt)), -1);
    EXPECT_EQ(g.value_kind(n, CfgDecl_KIND), ATTR_INT);
    EXPECT_EQ(g.get_int(n, CfgDecl_KIND), DECL_VAR);
    EXPECT_EQ(g.attr_count(n), 2);

    // A string over a string is replaced, also by "no string".
    g.set_string(n, CfgDecl_TYPESTR, "int");
    EXPECT_EQ(g.set_string(n, CfgDecl_TYPESTR, "long"), 0);
    EXPECT_EQ(g.get_string(n, CfgDecl_TYPESTR), "long");
    EXPECT_EQ(g.set_string(n, CfgDecl_TYPESTR, nullptr), 0);
    // Storing "no string" keeps the attribute and its string kind; it does not remove it. The
    // empty string set next is a third state, with text of length 0.
    EXPECT_EQ(g.value_kind(n, CfgDecl_TYPESTR), ATTR_STRING);
    EXPECT_FALSE(g.get_string(n, CfgDecl_TYPESTR));
    EXPECT_EQ(g.set_string(n, CfgDecl_TYPESTR, ""), 0);
    EXPECT_EQ(g.get_string(n, CfgDecl_TYPESTR), "");
    EXPECT_EQ(g.attr_count(n), 3);
}

TEST(Graph, GenericValuesMatchTypedSetters) {
    Graph g;
    NodeId n = g.create_node(DFG_INPUT_CONST);
    EXPECT_EQ(g.set_attribute(n, 1, Value::of_char('q')), 0);
    EXPECT_EQ(g.set_attribute(n, 2, Value::of_int(-3)), 0);
    EXPECT_EQ(g.set_attribute(n, 3, Value::of_longlong(1LL << 40)), 0);
    EXPECT_EQ(g.set_attribute(n, 4, Value::of_float(-0.5)), 0);
    EXPECT_EQ(g.set_attribute(n, 5, Value::of_string("s")), 0);
    EXPECT_EQ(g.set_attribute(n, 6, Value::of_node(77)), 0);
    Value bad;
    // One past ATTR_NODE, which is 6. The unknown kind is refused before anything is added, so the
    // count below stays at 6.
    bad.kind = 7;
    EXPECT_EQ(g.set_attribute(n, 7, bad), -1);
    EXPECT_EQ(g.get_char(n, 1), 'q');
    EXPECT_EQ(g.get_int(n, 2), -3);
    EXPECT_EQ(g.get_longlong(n, 3), 1LL << 40);
    EXPECT_EQ(g.get_float(n, 4), -0.5);
    EXPECT_EQ(g.get_string(n, 5), "s");
    EXPECT_EQ(g.get_node(n, 6), 77u);
    EXPECT_EQ(g.attr_count(n), 6);
}

// Every getter answers "nothing" and every setter fails for a node that does
// not exist: id 0, an id never made, and a deleted one.
TEST(Graph, MissingNodesAnswerNothing) {
    Graph g;
    NodeId kept = g.create_node(CFG_ROOT);
    NodeId gone = g.create_node(CFG_DECLARE);
    // The node gets attributes, a position and a scratch pointer before it is deleted, so data
    // left behind would be seen by the getters below.
    g.set_int(gone, 1, 5);
    g.set_string(gone, 3, "v");
    g.set_position(gone, "f.c", 3, 4);
    int marker = 0;
    g.set_scratch(gone, &marker);
    ASSERT_EQ(g.delete_node(gone), 0);

    for (NodeId id : {NodeId{0}, gone, NodeId{99}}) {
        // Adds the id to failure messages, since the same checks run for three ids.
        SCOPED_TRACE(id);
        EXPECT_FALSE(g.contains(id));
        EXPECT_FALSE(g.find_node(id));
        EXPECT_EQ(g.kind(id), 0);
        EXPECT_EQ(g.prev_id(id), 0u);
        EXPECT_EQ(g.next_id(id), 0u);
        EXPECT_EQ(g.jump_id(id), 0u);
        EXPECT_EQ(g.attr_count(id), 0);
        EXPECT_FALSE(g.file_name(id));
        EXPECT_EQ(g.line(id), 0);
        EXPECT_EQ(g.column(id), 0);
        EXPECT_EQ(g.scratch(id), nullptr);
        EXPECT_EQ(g.get_int(id, 1), 0);
        EXPECT_FALSE(g.get_string(id, 3));
        EXPECT_EQ(g.get_float(id, 1), 0.0);
        EXPECT_EQ(g.value_kind(id, 1), 0);
        EXPECT_EQ(g.attr_id_at(id, 1), 0);

        EXPECT_EQ(g.set_kind(id, 1), -1);
        EXPECT_EQ(g.set_next_id(id, kept), -1);
        EXPECT_EQ(g.set_file_name(id, "x"), -1);
        EXPECT_EQ(g.set_line(id, 1), -1);
        EXPECT_EQ(g.set_int(id, 1, 1), -1);
        EXPECT_EQ(g.set_string(id, 2, "x"), -1);
        EXPECT_EQ(g.set_scratch(id, &marker), -1);
        EXPECT_EQ(g.delete_node(id), -1);
        // A failed copy answers 0, not -1, because its result is a node id.
        EXPECT_EQ(g.copy_node(id), 0u);
        // The first node exists here, so these two calls fail because of the second one alone.
        EXPECT_EQ(g.link(kept, id), -1);
        EXPECT_EQ(g.append_to_chain(kept, id), -1);
    }
    // None of the refused setters above brought a node into being.
    EXPECT_EQ(g.node_count(), 1u);
    EXPECT_EQ(g.create_node(CFG_GOTO), 3u);  // a deleted id is never given again
    std::string order;
    g.for_each_node([&](const NodeView& n) { order += std::to_string(n.id) + ","; });
    EXPECT_EQ(order, "1,3,");
}

TEST(Graph, DeletedAttributeRecordsAreReused) {
    Graph g;
    NodeId a = g.create_node(CFG_DECLARE);
    for (int i = 1; i <= 10; ++i) g.set_int(a, i, i);
    g.delete_node(a);
    NodeId b = g.create_node(CFG_DECLARE);
    // Needs two records more than the deletion gave back, so reuse has to carry on into fresh
    // storage. The values are ten times the old ones, which makes a leftover record visible.
    for (int i = 1; i <= 12; ++i) g.set_int(b, i, i * 10);
    EXPECT_EQ(g.attr_count(b), 12);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(g.attr_id_at(b, i), i);
    EXPECT_EQ(g.get_int(b, 12), 120);
}

TEST(Graph, CopyNodeCopiesEverythingButTheScratchPointer) {
    Graph g;
    NodeId n = g.create_node(CFG_DECLARE);
    // Links are copied as plain ids, so the copy names the same neighbours as its source. It still
    // has to be relinked by a caller who wants it in a chain of its own.
    g.set_prev_id(n, 11);
    g.set_next_id(n, 12);
    g.set_jump_id(n, 13);
    g.set_position(n, "m.h", 8, 2);
    g.set_float(n, CfgDecl_VALUE, 2.5);
    g.set_string(n, CfgDecl_NAME, "v");
    g.set_node(n, CfgDecl_STRUCTNODE, 5);
    int marker = 0;
    g.set_scratch(n, &marker);

    NodeId c = g.copy_node(n);
    // An ASSERT, since the checks that follow make sense only if the copy exists under the
    // expected id.
    ASSERT_EQ(c, 2u);
    EXPECT_EQ(g.kind(c), CFG_DECLARE);
    EXPECT_EQ(g.prev_id(c), 11u);
    EXPECT_EQ(g.next_id(c), 12u);
    EXPECT_EQ(g.jump_id(c), 13u);
    EXPECT_EQ(g.file_name(c), "m.h");
    EXPECT_EQ(g.line(c), 8);
    EXPECT_EQ(g.column(c), 2);
    EXPECT_EQ(g.attr_count(c), 3);
    EXPECT_EQ(g.attr_id_at(c, 1), CfgDecl_VALUE);
    EXPECT_EQ(g.get_float(c, CfgDecl_VALUE), 2.5);
    EXPECT_EQ(g.get_string(c, CfgDecl_NAME), "v");
    EXPECT_EQ(g.scratch(c), nullptr);

    // The copy is independent of its source.
    g.set_string(c, CfgDecl_NAME, "w");
    g.set_int(c, CfgDecl_KIND, 1);
    EXPECT_EQ(g.get_string(n, CfgDecl_NAME), "v");
    EXPECT_EQ(g.attr_count(n), 3);
}

TEST(Graph, DeleteSubtreeFollowsOwningAttributesOnly) {
    Graph g;
    NodeId decl = g.create_node(CFG_DECLARE);
    NodeId init = g.create_node(DFG_OPERATION);    // owned: CfgDecl_INIT
    NodeId left = g.create_node(DFG_INPUT_VAR);    // owned by init
    NodeId other = g.create_node(CFG_DECLARE);     // only referred to
    NodeId strct = g.create_node(CFG_STRUCT);      // only referred to
    NodeId next = g.create_node(CFG_DECLARE);      // linked, never owned
    // The deletion goes from decl to init through CfgDecl_INIT and from init to left through
    // DfgOpe_LEFT. The struct node and other are held through reference attributes, and next and
    // jump ids are not followed, so those three nodes survive.
    g.set_node(decl, CfgDecl_INIT, init);
    g.set_node(decl, CfgDecl_STRUCTORGNODE, strct);
    g.set_next_id(decl, next);
    g.set_jump_id(decl, other);
    g.set_node(init, DfgOpe_LEFT, left);
    g.set_node(left, DfgPort_DECL, other);
    // Deleting must end even though left leads back to decl, the node it started from.
    g.set_node(left, DfgPort_DIMNODE, decl);  // a cycle back to the top

    EXPECT_EQ(g.delete_subtree(decl), 0);
    EXPECT_FALSE(g.contains(decl));
    EXPECT_FALSE(g.contains(init));
    EXPECT_FALSE(g.contains(left));
    EXPECT_TRUE(g.contains(other));
    EXPECT_TRUE(g.contains(strct));
    EXPECT_TRUE(g.contains(next));
    EXPECT_EQ(g.delete_subtree(decl), -1);
}

// Deletes a single node and leaves the head of its declaration chain in place. A caller who wants
// the owned nodes gone as well needs delete_subtree.
TEST(Graph, DeleteNodeLeavesWhatItHeld) {
    Graph g;
    NodeId def = g.create_node(CFG_DECLARE_DEF);
    NodeId decl = g.create_node(CFG_DECLARE);
    g.set_chain_head(def, CfgDeclDef_DECL, decl);
    EXPECT_EQ(g.delete_node(def), 0);
    EXPECT_TRUE(g.contains(decl));
}

TEST(Graph, ScratchPointer) {
    Graph g;
    NodeId n = g.create_node(CFG_DECLARE);
    // A local variable, so the graph may keep its address but must not free it.
    int a = 0;
    EXPECT_EQ(g.set_scratch(n, &a), 0);
    EXPECT_EQ(g.scratch(n), &a);
    EXPECT_EQ(g.set_scratch(n, nullptr), 0);
    EXPECT_EQ(g.scratch(n), nullptr);
}

// ---- chains -------------------------------------------------------------------------

class Chain : public ::testing::Test {
protected:
    // Makes n statement nodes, unlinked.
    std::vector<NodeId> make(int n) {
        std::vector<NodeId> ids;
        // In a fresh graph these nodes get ids 1 to n, which is why n[0] appears as "1," in the
        // walks.
        for (int i = 0; i < n; ++i) ids.push_back(g.create_node(CFG_STATE_DATAPATH));
        return ids;
    }
    // Lists the ids from first onwards by following next. The length limit ends the walk when the
    // links form a loop, so a broken chain fails a comparison instead of hanging.
    std::string walk(NodeId first) {
        std::string s;
        for (NodeId n = first; n != 0 && s.size() < 200; n = g.next_id(n)) s += std::to_string(n) + ",";
        return s;
    }
    // Googletest builds a new fixture for each test, so ids start from 1 again every time.
    Graph g;
};

TEST_F(Chain, AppendFollowsNextIdToTheEnd) {
    auto n = make(4);
    EXPECT_EQ(g.append_to_chain(n[0], n[1]), 0);
    EXPECT_EQ(g.append_to_chain(n[0], n[2]), 0);  // from the head
    // Starting at node 2, the call walks on to node 3 and links node 4 behind it. Any member will
    // do as the starting point.
    EXPECT_EQ(g.append_to_chain(n[1], n[3]), 0);  // from the middle
    EXPECT_EQ(walk(n[0]), "1,2,3,4,");
    EXPECT_EQ(g.prev_id(n[3]), n[2]);
    EXPECT_EQ(g.prev_id(n[1]), n[0]);
    EXPECT_EQ(g.chain_last(n[1]), n[3]);
}

TEST_F(Chain, AppendRefusesLoopsAndZeroes) {
    auto n = make(4);
    g.link(n[0], n[1]);
    EXPECT_EQ(g.append_to_chain(0, n[2]), -1);
    EXPECT_EQ(g.append_to_chain(n[0], 0), -1);
    EXPECT_EQ(g.append_to_chain(n[0], n[1]), -1);  // already in the chain
    // Node 1 cannot be reached by following next from node 2, but linking it there would close the
    // loop 1, 2, 1.
    EXPECT_EQ(g.append_to_chain(n[1], n[0]), -1);

    // A last node that is its own next.
    g.set_next_id(n[1], n[1]);
    EXPECT_EQ(g.append_to_chain(n[0], n[2]), -1);
    // A refused append must leave the new node untouched, without a prev id that points into the
    // broken chain.
    EXPECT_EQ(g.prev_id(n[2]), 0u);
    // A chain that loops has no last node, so the answer is 0.
    EXPECT_EQ(g.chain_last(n[0]), 0u);

    // A longer loop must not hang.
    g.set_next_id(n[1], n[2]);
    g.set_next_id(n[2], n[0]);
    EXPECT_EQ(g.append_to_chain(n[0], n[3]), -1);
    EXPECT_EQ(g.chain_last(n[2]), 0u);
    EXPECT_EQ(g.prev_id(n[3]), 0u);

    // A chain that runs into a missing node.
    g.set_next_id(n[2], 99);
    EXPECT_EQ(g.append_to_chain(n[0], n[3]), -1);
}

TEST_F(Chain, InsertAfter) {
    auto n = make(3);
    g.link(n[0], n[1]);
    // Both neighbours change: node 3 gets prev 1 and next 2, and the prev of node 2 moves from 1
    // to 3.
    EXPECT_EQ(g.insert_after(n[0], n[2]), 0);
    EXPECT_EQ(walk(n[0]), "1,3,2,");
    EXPECT_EQ(g.prev_id(n[2]), n[0]);
    EXPECT_EQ(g.prev_id(n[1]), n[2]);
    EXPECT_EQ(g.insert_after(n[1], n[1]), -1);
    // At the end of a chain.
    NodeId tail = g.create_node(CFG_RETURN);
    EXPECT_EQ(g.insert_after(n[1], tail), 0);
    EXPECT_EQ(walk(n[0]), "1,3,2,4,");
    EXPECT_EQ(g.next_id(tail), 0u);
}

TEST_F(Chain, ChainHeadPointsBackAtItsOwner) {
    NodeId func = g.create_node(CFG_FUNCTION);
    auto n = make(2);
    EXPECT_EQ(g.set_chain_head(func, CfgFunc_STARTCFG, n[0]), 0);
    EXPECT_EQ(g.get_node(func, CfgFunc_STARTCFG), n[0]);
    // The prev of a chain's first node holds its owner, not a sibling, so code walking backwards
    // must expect to arrive at a node of another kind.
    EXPECT_EQ(g.prev_id(n[0]), func);
    EXPECT_EQ(g.set_chain_head(func, CfgFunc_DECLARE, 0), 0);  // an empty chain
    // An empty chain is still stored as a node attribute with value 0, so it counts as set.
    EXPECT_EQ(g.value_kind(func, CfgFunc_DECLARE), ATTR_NODE);
    EXPECT_EQ(g.set_chain_head(func, CfgFunc_ARGLIST, 99), -1);
    EXPECT_EQ(g.set_chain_head(0, CfgFunc_ARGLIST, n[1]), -1);
    EXPECT_EQ(g.prev_id(n[1]), 0u);
    // Only STARTCFG and DECLARE were stored; the refused ARGLIST call left no attribute behind.
    EXPECT_EQ(g.attr_count(func), 2);
}

TEST_F(Chain, BuilderAppendsNodesAndWholeChains) {
    ChainBuilder chain(g);
    EXPECT_TRUE(chain.empty());
    // Unlike append_to_chain, the builder accepts 0 and does nothing, so a caller can pass on the
    // result of a step that made no node.
    EXPECT_EQ(chain.append(0), 0);  // nothing made: nothing appended
    EXPECT_TRUE(chain.empty());
    auto n = make(5);
    g.link(n[2], n[3]);  // a piece of two nodes
    EXPECT_EQ(chain.append(n[0]), 0);
    EXPECT_EQ(chain.append(n[1]), 0);
    EXPECT_EQ(chain.append(n[2]), 0);
    // Appending node 3 brings node 4 along, so the tail has to move to the end of the piece.
    // Otherwise node 5 would be linked in the wrong place.
    EXPECT_EQ(chain.tail(), n[3]);
    EXPECT_EQ(chain.append(n[4]), 0);
    EXPECT_EQ(chain.head(), n[0]);
    EXPECT_EQ(walk(chain.head()), "1,2,3,4,5,");
    EXPECT_EQ(g.prev_id(n[4]), n[3]);
    EXPECT_EQ(g.prev_id(n[2]), n[1]);
    EXPECT_EQ(chain.append(n[1]), -1);  // already part of the chain
    EXPECT_EQ(chain.append(77), -1);
    EXPECT_EQ(walk(chain.head()), "1,2,3,4,5,");
}

TEST_F(Chain, BuilderHandlesLongChainsQuickly) {
    ChainBuilder chain(g);
    // Walking from the head on every append would take about 20 billion steps for 200000 nodes, so
    // the builder has to work from its known tail.
    for (int i = 0; i < 200000; ++i) ASSERT_EQ(chain.append(g.create_node(CFG_STATE_DATAPATH)), 0);
    // Walks the whole chain once to confirm that the remembered tail is the real end.
    EXPECT_EQ(g.chain_last(chain.head()), chain.tail());
    EXPECT_EQ(chain.tail(), 200000u);
}

}  // namespace
}  // namespace cdfg
