/*
 * Exercises the in-memory node store through its public calls: ids and their reuse,
 * reference-counted texts, typed slots, the right and down chains, and copying. The fixture gives
 * each of its tests an empty store, so node ids start at 1 and can be written as literals. Texts
 * are shared by content and owned by count, which is why many tests take an extra reference first
 * and then watch the count while a node changes. Two further tests need no store: one checks the
 * fixed table of kinds, the other the memory helpers and their failure hook.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/memory.h"
#include "common/node_store.h"

namespace {

class NodeStore : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(ast::initStore(), 0); }
  void TearDown() override { ast::freeStore(); }
};

TEST_F(NodeStore, FirstNodeAndInternedTextCounting) {
  EXPECT_EQ(ast::root(), 0u);
  ast::NodeId n = ast::createNode(ast::C_root);
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(ast::kind(n), ast::C_root);
  EXPECT_EQ(ast::attributeCount(n), 0);

  ast::TextId a = ast::internText("abc");
  ast::TextId b = ast::internText("abc");
  EXPECT_EQ(a, b);
  EXPECT_EQ(ast::textReferenceCount(a), 2u);
  EXPECT_EQ(ast::textHash(a), 38u);  // (97 + 98 + 99) % 256
  // Two interns need two releases: the first leaves the text alive with a count of 1, the second
  // frees its entry.
  ast::releaseText(a);
  EXPECT_STREQ(ast::textOf(a), "abc");
  ast::releaseText(a);
  EXPECT_EQ(ast::textOf(a), nullptr);
  // The released id is reused by the next new text.
  EXPECT_EQ(ast::internText("zz"), a);
  EXPECT_EQ(ast::textOf(0), nullptr);
}

TEST_F(NodeStore, DeletedIdsAreReusedLastReleasedFirst) {
  std::vector<ast::NodeId> ids;
  for (int i = 0; i < 4; ++i) ids.push_back(ast::createNode(ast::C_identifier));
  ASSERT_EQ(ast::setText(ids[1], 1, "name"), 0);
  EXPECT_EQ(ast::getNode(ids[1], 1), 0u);  // a text slot, not a node slot

  EXPECT_EQ(ast::deleteNode(ids[1]), 0);
  EXPECT_TRUE(ast::nodeIsFree(ids[1]));
  EXPECT_EQ(ast::kind(ids[1]), 0);
  EXPECT_EQ(ast::attributeCount(ids[1]), 0);
  EXPECT_EQ(ast::createNode(ast::C_constant), ids[1]);
  EXPECT_FALSE(ast::nodeIsFree(ids[1]));
  EXPECT_EQ(ast::kind(ids[1]), ast::C_constant);

  // Ids 1 and 4 are released in that order, so 4 comes back first, then 1. With both used up, the
  // next node gets the new id 5.
  ast::deleteNode(ids[0]);
  ast::deleteNode(ids[3]);
  EXPECT_EQ(ast::createNode(ast::C_empty), ids[3]);
  EXPECT_EQ(ast::createNode(ast::C_empty), ids[0]);
  EXPECT_EQ(ast::createNode(ast::C_empty), 5u);
  EXPECT_EQ(ast::nodeCount(), 5u);
}

TEST_F(NodeStore, DeletingTwiceDoesNotHandTheIdOutTwice) {
  ast::NodeId a = ast::createNode(ast::C_empty);
  EXPECT_EQ(ast::deleteNode(a), 0);
  // The refusal keeps the id from entering the free list a second time; otherwise the two
  // createNode calls below would return the same id and two owners would share one record.
  EXPECT_EQ(ast::deleteNode(a), -1);
  EXPECT_EQ(ast::createNode(ast::C_empty), a);
  EXPECT_NE(ast::createNode(ast::C_empty), a);
}

TEST_F(NodeStore, DeleteReleasesTheNodesTexts) {
  ast::NodeId n = ast::createNode(ast::C_string);
  ast::setFile(n, "a.c");
  ast::setText(n, 1, "hello");
  ast::setReal(n, 2, 2.5);
  // Interning the same words again adds a reference held by the test. It keeps the entries alive
  // after the node is gone, so their counts can be read as 2 before and 1 after.
  ast::TextId hello = ast::internText("hello");
  ast::TextId fileName = ast::internText("a.c");
  EXPECT_EQ(ast::textReferenceCount(hello), 2u);
  EXPECT_EQ(ast::textReferenceCount(fileName), 2u);
  ast::deleteNode(n);
  EXPECT_EQ(ast::textReferenceCount(hello), 1u);
  EXPECT_EQ(ast::textReferenceCount(fileName), 1u);
  // The real 2.5 is stored as a text too. Deleting the node gives up that reference, and interning
  // the same characters afterwards must still yield a sound entry.
  EXPECT_EQ(ast::textOf(ast::internText("2.500000")), std::string("2.500000"));
}

TEST_F(NodeStore, MissingNodesGiveFixedAnswers) {
  // 0 is the "no node" id and 7 was not created in this fresh store. Both must take the same path:
  // links answer 0, numbers -1, pointers null, reals 0.0, and setters report -1.
  for (ast::NodeId id : {0u, 7u}) {
    EXPECT_EQ(ast::kind(id), 0);
    EXPECT_EQ(ast::up(id), 0u);
    EXPECT_EQ(ast::right(id), 0u);
    EXPECT_EQ(ast::link(id), 0u);
    EXPECT_EQ(ast::userPointer(id), nullptr);
    EXPECT_EQ(ast::line(id), -1);
    EXPECT_EQ(ast::column(id), -1);
    EXPECT_EQ(ast::file(id), nullptr);
    EXPECT_EQ(ast::setRight(id, 1), -1);
    EXPECT_EQ(ast::setLine(id, 1), -1);
    EXPECT_EQ(ast::attributeCount(id), -1);
    EXPECT_EQ(ast::valueKind(id, 1), -1);
    EXPECT_EQ(ast::setInteger(id, 1, 3), -1);
    EXPECT_EQ(ast::getInteger(id, 1), -1);
    EXPECT_EQ(ast::getNode(id, 1), 0u);
    EXPECT_EQ(ast::getText(id, 1), nullptr);
    EXPECT_EQ(ast::getReal(id, 1), 0.0);
    EXPECT_EQ(ast::getCharacter(id, 1), -1);
    EXPECT_EQ(ast::copyNode(id), 0u);
    EXPECT_EQ(ast::kindName(id), nullptr);
    EXPECT_EQ(ast::deleteNode(id), -1);
  }
}

TEST_F(NodeStore, SlotsGrowAndAnswerOnlyForTheirOwnKind) {
  ast::NodeId n = ast::createNode(ast::C_declarator);
  // Writing slot 5 of a node without slots creates slots 1 to 4 as well. They are empty but
  // already carry their own numbers.
  ASSERT_EQ(ast::setInteger(n, 5, 42), 0);
  EXPECT_EQ(ast::attributeCount(n), 5);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(ast::valueKind(n, i), ast::kValueNone);
    EXPECT_EQ(ast::getInteger(n, i), -1);
    EXPECT_EQ(ast::slot(n, i)->number, static_cast<uint32_t>(i));
  }
  EXPECT_EQ(ast::getInteger(n, 5), 42);
  // Slots count from 1, so 0 is as invalid as 6, the first one past the end.
  EXPECT_EQ(ast::valueKind(n, 0), -1);
  EXPECT_EQ(ast::valueKind(n, 6), -1);

  ast::setText(n, 1, "t");
  ast::setCharacter(n, 2, static_cast<char>(0xC8));
  ast::setNode(n, 3, n);
  ast::setReal(n, 4, 1.5);
  EXPECT_EQ(ast::getText(n, 5), nullptr);    // integer slot
  EXPECT_EQ(ast::getInteger(n, 1), -1);      // text slot
  // 0xC8 is 200, and 200 - 256 = -56. By the same rule a stored 0xFF reads as -1, which is also
  // the answer for a missing character.
  EXPECT_EQ(ast::getCharacter(n, 2), -56);   // read back as signed 8-bit
  EXPECT_EQ(ast::getNode(n, 3), n);
  EXPECT_EQ(ast::getNode(n, 5), 0u);
  EXPECT_EQ(ast::getReal(n, 4), 1.5);
  // A real slot's value is the id of a decimal text, so it takes part in reference counting like a
  // text slot.
  EXPECT_STREQ(ast::textOf(ast::slot(n, 4)->value), "1.500000");
  EXPECT_EQ(ast::getInteger(n, 5), 42);
  // A stored -1 looks the same as the answer for a missing integer; valueKind is what tells the
  // two apart.
  ast::setInteger(n, 5, -1);
  EXPECT_EQ(ast::getInteger(n, 5), -1);
  // The call fails but still has an effect: the old text is gone and the slot is left empty.
  EXPECT_EQ(ast::setText(n, 1, nullptr), -1);
  EXPECT_EQ(ast::valueKind(n, 1), ast::kValueNone);
}

TEST_F(NodeStore, OverwritingATextSlotReleasesTheOldText) {
  ast::NodeId n = ast::createNode(ast::C_identifier);
  ast::TextId x = ast::internText("x");
  ast::setText(n, 1, "x");
  EXPECT_EQ(ast::textReferenceCount(x), 2u);
  ast::setText(n, 1, "y");
  EXPECT_EQ(ast::textReferenceCount(x), 1u);
  EXPECT_STREQ(ast::getText(n, 1), "y");
  ast::setInteger(n, 1, 3);  // replacing a text by another kind releases it too
  EXPECT_EQ(ast::textOf(ast::internText("y")), std::string("y"));
  // The slot's reference to "y" must be gone by now. The intern in the line before then starts a
  // new count at 1 and this one makes it 2; a leftover reference would give 3.
  EXPECT_EQ(ast::textReferenceCount(ast::internText("y")), 2u);

  ast::setText(n, 2, "z");
  EXPECT_EQ(ast::clearText(n, 2), 0);
  EXPECT_EQ(ast::valueKind(n, 2), ast::kValueNone);
  // Clearing works once, because the slot then has no text left to give up. The integer slot below
  // is refused for the same reason.
  EXPECT_EQ(ast::clearText(n, 2), -1);
  EXPECT_EQ(ast::clearText(n, 1), -1);  // an integer slot
}

TEST_F(NodeStore, AppendFollowsTheWholeChain) {
  ast::NodeId a = ast::createNode(ast::C_statement_list);
  ast::NodeId b = ast::createNode(ast::C_statement);
  ast::NodeId c = ast::createNode(ast::C_statement);
  ast::NodeId d = ast::createNode(ast::C_statement);
  // append down when a already has a down node c: b goes below c's chain end
  ASSERT_EQ(ast::appendDown(a, c), 0);
  // The new node goes below c, not directly below a, and its up link names c, the node it was
  // attached to.
  ASSERT_EQ(ast::appendDown(a, b), 0);
  EXPECT_EQ(ast::down(a), c);
  EXPECT_EQ(ast::down(c), b);
  EXPECT_EQ(ast::up(b), c);

  ASSERT_EQ(ast::appendRight(b, d), 0);
  ast::NodeId e = ast::createNode(ast::C_statement);
  ASSERT_EQ(ast::appendRight(b, e), 0);
  EXPECT_EQ(ast::right(d), e);
  EXPECT_EQ(ast::left(e), d);
  // Appending from a node in the middle of the chain still reaches its end.
  ast::NodeId f = ast::createNode(ast::C_statement);
  ASSERT_EQ(ast::appendRight(d, f), 0);
  EXPECT_EQ(ast::right(e), f);
  // Both ends must exist: node 99 was not created, and 0 cannot start a chain.
  EXPECT_EQ(ast::appendRight(b, 99), -1);
  EXPECT_EQ(ast::appendRight(0, b), -1);
}

TEST_F(NodeStore, AppendSeesChainsChangedBySetters) {
  std::vector<ast::NodeId> n;
  for (int i = 0; i < 6; ++i) n.push_back(ast::createNode(ast::C_statement));
  ast::appendRight(n[0], n[1]);
  ast::appendRight(n[0], n[2]);
  // Cut the chain after n[1] and append again: the end is now n[1].
  ast::setRight(n[1], 0);
  // The node before the cut has become the end, so a last node remembered from the earlier appends
  // must not be used unchecked.
  ast::appendRight(n[0], n[3]);
  EXPECT_EQ(ast::right(n[1]), n[3]);
  // Deleting the chain's last node ends the chain there (its links are 0).
  ast::deleteNode(n[3]);
  ast::appendRight(n[0], n[4]);
  EXPECT_EQ(ast::right(n[3]), n[4]);
  // A chain whose link names a missing node fails.
  ast::setRight(n[4], 1000);
  EXPECT_EQ(ast::appendRight(n[0], n[5]), -1);
  // A looping chain fails instead of hanging.
  ast::setRight(n[4], n[0]);
  // The walk goes n[0], n[1], n[3], n[4] and back to n[0], so it never meets a 0 link and needs
  // another way to stop.
  EXPECT_EQ(ast::appendRight(n[0], n[5]), -1);
}

TEST_F(NodeStore, AppendingOnOneChainDoesNotReviveAStaleEndOfTheOther) {
  // a's down chain a-b-c, then cut after b; appending to a's right chain
  // afterwards must not make the old down end c look current again.
  ast::NodeId a = ast::createNode(ast::C_statement);
  ast::NodeId b = ast::createNode(ast::C_statement);
  ast::NodeId c = ast::createNode(ast::C_statement);
  ast::NodeId r = ast::createNode(ast::C_statement);
  ast::NodeId d = ast::createNode(ast::C_statement);
  ASSERT_EQ(ast::appendDown(a, b), 0);
  ASSERT_EQ(ast::appendDown(a, c), 0);
  // Cuts c off without deleting it. It remains a valid node with an empty down link, so nothing in
  // c itself shows that it is no longer the end.
  ASSERT_EQ(ast::setDown(b, 0), 0);
  ASSERT_EQ(ast::appendRight(a, r), 0);
  ASSERT_EQ(ast::appendDown(a, d), 0);
  EXPECT_EQ(ast::down(b), d);
  EXPECT_EQ(ast::up(d), b);
  // Had the old end been used, d would hang here, out of reach from a.
  EXPECT_EQ(ast::down(c), 0u);
}

TEST_F(NodeStore, SlotArraysOfReleasedNodesAreReusedIntact) {
  // Grow and release many slot arrays of different sizes, then check that
  // the survivors kept every value (arrays handed out twice would mix them).
  // Their ids are reused too, so what was deleted is noted by position.
  std::vector<ast::NodeId> nodes;
  std::vector<bool> deleted(3000, false);
  for (int i = 0; i < 3000; ++i) {
    ast::NodeId n = ast::createNode(ast::C_statement);
    // Slot counts run from 1 to 37. Since a slot number stays below 100, i * 100 + slot is
    // different for each node and slot, and a value from a foreign array is recognised at once.
    for (int slot = 1; slot <= 1 + i % 37; ++slot) ASSERT_EQ(ast::setInteger(n, slot, i * 100 + slot), 0);
    nodes.push_back(n);
    if (i % 3 == 0) {
      // The position i / 2 runs 0, 1, 3, 4, 6 and so on for i = 0, 3, 6, 9, 12. It does not
      // repeat, so no position is deleted twice and the call must return 0.
      ASSERT_EQ(ast::deleteNode(nodes[static_cast<std::size_t>(i / 2)]), 0);
      deleted[static_cast<std::size_t>(i / 2)] = true;
    }
  }
  for (int i = 0; i < 3000; ++i) {
    ast::NodeId n = nodes[static_cast<std::size_t>(i)];
    // The id noted for a deleted position may by now belong to a later node with other values, so
    // it must not be checked.
    if (deleted[static_cast<std::size_t>(i)]) continue;
    ASSERT_EQ(ast::attributeCount(n), 1 + i % 37) << i;
    for (int slot = 1; slot <= 1 + i % 37; ++slot) ASSERT_EQ(ast::getInteger(n, slot), i * 100 + slot) << i;
  }
}

TEST_F(NodeStore, LongChainsBuildInLinearTime) {
  // A quadratic append would take minutes here.
  const int count = 300000;
  ast::NodeId first = ast::createNode(ast::C_statement_list);
  ast::NodeId top = ast::createNode(ast::C_statement_list);
  for (int i = 0; i < count; ++i) {
    // Each append starts from the head. Walking the chain every time would cost about 300,000
    // squared over 2, or 45 billion steps, per chain, so the end has to be found without a full
    // walk.
    ASSERT_EQ(ast::appendRight(first, ast::createNode(ast::C_statement)), 0);
    ASSERT_EQ(ast::appendDown(top, ast::createNode(ast::C_statement)), 0);
  }
  int length = 0;
  for (ast::NodeId at = first; at; at = ast::right(at)) ++length;
  // The head itself is counted too, hence one more than the number of appended nodes.
  EXPECT_EQ(length, count + 1);
}

TEST_F(NodeStore, CopyNodeCopiesPositionAndSlots) {
  ast::NodeId n = ast::createNode(ast::C_constant);
  ast::NodeId other = ast::createNode(ast::C_identifier);
  ast::setFile(n, "f.c");
  ast::setLine(n, 12);
  ast::setColumn(n, 4);
  ast::setRight(n, other);
  ast::setLink(n, other);
  ast::setCharacter(n, 1, 'q');
  ast::setInteger(n, 2, -7);
  ast::setReal(n, 3, 0.25);
  ast::setText(n, 4, "lit");
  // Skips slot 5, so the copy must keep an empty slot in the right place.
  ast::setNode(n, 6, other);
  ast::NodeId c = ast::copyNode(n);
  ASSERT_NE(c, 0u);
  EXPECT_EQ(ast::kind(c), ast::C_constant);
  EXPECT_STREQ(ast::file(c), "f.c");
  // The copy shares the file name's entry and holds its own reference to it, so deleting one node
  // leaves the other's name intact.
  EXPECT_EQ(ast::textReferenceCount(ast::fileTextId(c)), 2u);
  EXPECT_EQ(ast::line(c), 12);
  EXPECT_EQ(ast::column(c), 4);
  // Chain and cross links stay behind: the copy belongs to no chain until it is appended.
  EXPECT_EQ(ast::right(c), 0u);
  EXPECT_EQ(ast::link(c), 0u);
  EXPECT_EQ(ast::attributeCount(c), 6);
  EXPECT_EQ(ast::getCharacter(c, 1), 'q');
  EXPECT_EQ(ast::getInteger(c, 2), -7);
  EXPECT_EQ(ast::getReal(c, 3), 0.25);
  EXPECT_STREQ(ast::getText(c, 4), "lit");
  EXPECT_EQ(ast::valueKind(c, 5), ast::kValueNone);
  // The copy is shallow: its node slot names the same node as the original's, and no second node
  // is made.
  EXPECT_EQ(ast::getNode(c, 6), other);
}

TEST_F(NodeStore, SetFileReplacesTheName) {
  ast::NodeId n = ast::createNode(ast::C_fileinfo);
  ast::setFile(n, "a.c");
  // Notes the id rather than the characters, since an id can still be asked about after its text
  // is released.
  ast::TextId first = ast::fileTextId(n);
  ast::setFile(n, "b.c");
  EXPECT_STREQ(ast::file(n), "b.c");
  EXPECT_EQ(ast::textOf(first), nullptr);  // its only reference went away
}

TEST(KindTable, NamesAndTexts) {
  struct Row {
    int kind;
    const char* name;
    const char* text;
  };
  // Valid kinds run from 16 to 146; 15, 147 and -1 test the outside. Names are compared exactly as
  // the table spells them, down to the comma after C_union_specifier.
  const Row rows[] = {
      {16, "C_root", ""},
      {38, "C_contine_statement", ""},
      {45, "C_conditional_expression", nullptr},
      {46, "C_conditional_cond", "?"},
      {85, "C_longlong_specifier", "long long"},
      {95, "C_union_specifier,", nullptr},
      {99, "C_arrow", "->"},
      {122, "C_inc2_operator", "++"},
      {143, "C_assignment_asign_operator", "="},
      {146, "C_empty", ""},
      {15, nullptr, nullptr},
      {147, nullptr, nullptr},
      {-1, nullptr, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    if (r.name) {
      EXPECT_STREQ(ast::kindNameOfKind(r.kind), r.name);
    } else {
      EXPECT_EQ(ast::kindNameOfKind(r.kind), nullptr);
    }
    // A null text and an empty one are different answers: kind 45 has a name but no text, while
    // kind 16 has the text "".
    if (r.text) {
      EXPECT_STREQ(ast::kindTextOfKind(r.kind), r.text);
    } else {
      EXPECT_EQ(ast::kindTextOfKind(r.kind), nullptr);
    }
  }
}

// Lives outside the test because the hook is a lambda without captures. Nothing resets it, so the
// counts below assume a single run per process.
int memoryHookCalls = 0;

TEST(Memory, HooksAreCalledOnFailure) {
  mem::setMemoryHook([] { ++memoryHookCalls; });
  // Null in, null out is a normal result and not a memory failure: the hook count is still 0
  // further down.
  EXPECT_EQ(mem::duplicateText(nullptr), nullptr);
  char* copy = mem::duplicateText("abc");
  EXPECT_STREQ(copy, "abc");
  // The duplicate belongs to the caller and is given back through mem::release, as is the zeroed
  // block below.
  mem::release(copy);
  auto* zeroed = static_cast<unsigned char*>(mem::zeroedAllocation(64));
  for (int i = 0; i < 64; ++i) EXPECT_EQ(zeroed[i], 0);
  mem::release(zeroed);
  EXPECT_EQ(memoryHookCalls, 0);
  // Calls the hook directly, so the test does not have to exhaust memory.
  mem::reportMemoryFailure();
  EXPECT_EQ(memoryHookCalls, 1);
  mem::setMemoryHook(nullptr);
  mem::reportMemoryFailure();  // an uninstalled hook is skipped
  EXPECT_EQ(memoryHookCalls, 1);
}

}  // namespace
