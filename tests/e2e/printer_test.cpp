// The AST text printer on stores built by hand: value forms, options,
// detached operands, damaged links and very long chains.
#include <gtest/gtest.h>

#include <string>

#include "common/ast_printer.h"
#include "common/node_store.h"

namespace {

// Starts each test with an empty store, so ids begin at 1 and follow the order of the make()
// calls. Expected texts with ids, such as #1 and #2, depend on that order; adding a make() call
// before them shifts the numbers.
class Printer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(ast::initStore(), 0); }
  void TearDown() override { ast::freeStore(); }

  static ast::NodeId make(int kind, int line = 0) {
    const ast::NodeId id = ast::createNode(kind);
    ast::setLine(id, line);
    return id;
  }
};

TEST_F(Printer, ShowsEveryValueKindAndNothingForUnsetSlots) {
  const ast::NodeId top = make(ast::C_fileinfo);
  const ast::NodeId target = make(ast::C_declarator);
  ast::setText(target, 3, "x");
  ast::setCharacter(top, 1, 'A');
  // Characters print as signed numbers, so 'A' above gives 'c65 and this one 'c-3.
  ast::setCharacter(top, 2, static_cast<char>(-3));
  ast::setInteger(top, 3, -42);
  ast::setReal(top, 4, 1.5);
  ast::setText(top, 5, "a\"b\\c\nd\te\x01");
  ast::setNode(top, 6, target);
  // Slot 7 is skipped on purpose, so the output must go straight from 6 to 8. A reference without
  // a record prints as #999:? although the ids option is off.
  ast::setNode(top, 8, 999);  // names no record
  EXPECT_EQ(ast::printTree(top),
            "C_fileinfo 1='c65 2='c-3 3=-42 4=1.500000 5=\"a\\\"b\\\\c\\nd\\te\\x01\" 6=C_declarator(x) 8=#999:?\n");
}

TEST_F(Printer, OptionsAddIdsLinesColumnsAndLinks) {
  const ast::NodeId go = make(ast::C_goto_statement, 7);
  const ast::NodeId label = make(ast::C_labeled_statement, 3);
  ast::setColumn(go, 5);
  ast::setLink(go, label);
  ast::PrintOptions options;
  // By default a link shows only the kind of its target; the ids option adds the number to it as
  // well.
  EXPECT_EQ(ast::printTree(go, options), "C_goto_statement link=C_labeled_statement\n");
  options.ids = true;
  options.lines = true;
  options.columns = true;
  EXPECT_EQ(ast::printTree(go, options), "C_goto_statement #1 line=7 col=5 link=#2:C_labeled_statement\n");
  EXPECT_EQ(ast::nodeReference(label, options), "#2:C_labeled_statement");
}

TEST_F(Printer, ChildrenNestAndRightNeighboursOfTheStartAreOptional) {
  const ast::NodeId list = make(ast::C_statement_list);
  const ast::NodeId first = make(ast::C_statement);
  const ast::NodeId second = make(ast::C_statement);
  const ast::NodeId inner = make(ast::C_break_statement);
  const ast::NodeId after = make(ast::C_statement_list);
  ast::appendDown(list, first);
  ast::appendRight(first, second);
  ast::appendDown(second, inner);
  ast::appendRight(list, after);
  const std::string tree =
      "C_statement_list\n"
      "  C_statement\n"
      "  C_statement\n"
      "    C_break_statement\n";
  EXPECT_EQ(ast::printTree(list), tree);
  ast::PrintOptions options;
  options.withRightChain = true;
  // The option concerns only the neighbours of the start node. The second C_statement is printed
  // in both calls, because it lies inside the list.
  EXPECT_EQ(ast::printTree(list, options), tree + "C_statement_list\n");
  EXPECT_EQ(ast::printTree(0), "");
  EXPECT_EQ(ast::printTree(4242), "");
}

TEST_F(Printer, DetachedOperandsAreExpandedOnceAndSharedNodesOnlyNamed) {
  // x = (y, 1) where x and y are declared in the tree
  const ast::NodeId declarations = make(ast::C_declarator_list);
  const ast::NodeId x = make(ast::C_declarator);
  const ast::NodeId y = make(ast::C_declarator);
  ast::setText(x, 3, "x");
  ast::setText(y, 3, "y");
  ast::appendDown(declarations, x);
  ast::appendRight(x, y);
  const ast::NodeId assign = make(ast::C_assignment_asign_operator);
  const ast::NodeId left = make(ast::C_postfix_expression);
  const ast::NodeId comma1 = make(ast::C_postfix_expression);
  const ast::NodeId comma2 = make(ast::C_postfix_expression);
  const ast::NodeId one = make(ast::C_constant);
  ast::setNode(left, 1, x);
  ast::setNode(comma1, 1, y);
  ast::setText(one, 1, "1");
  ast::setNode(comma2, 1, one);
  // Slot 2 will hold only comma1, so this link alone brings comma2 into the output, as a second
  // line marked "2:".
  ast::appendRight(comma1, comma2);
  ast::setNode(assign, 1, left);
  ast::setNode(assign, 2, comma1);
  ast::setNode(assign, 3, left);  // the same operand twice: shown once
  ast::PrintOptions options;
  EXPECT_EQ(ast::printTree(assign, options),
            "C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression 3=C_postfix_expression\n");
  options.expandSlots = true;
  EXPECT_EQ(ast::printTree(assign, options),
            "C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression 3=C_postfix_expression\n"
            "  1: C_postfix_expression 1=C_declarator(x)\n"
            "  2: C_postfix_expression 1=C_declarator(y)\n"
            "  2: C_postfix_expression 1=C_constant(1)\n");
}

TEST_F(Printer, AStaleBackLinkDoesNotHideADetachedNode) {
  // A first child moved into a slot keeps its up link, but its old parent's
  // down link no longer names it.
  const ast::NodeId specifiers = make(ast::C_declaration_specifiers);
  const ast::NodeId structure = make(ast::C_struct_or_union_specifier);
  const ast::NodeId keyword = make(ast::C_struct_specifier);
  ast::setText(keyword, 1, "s");
  ast::appendDown(structure, keyword);
  ast::appendDown(specifiers, structure);
  // Clears only the parent's side, so the structure's up link still names specifiers. Its own down
  // link is intact, which is why the keyword must appear beneath it.
  ast::setDown(specifiers, 0);
  ast::setNode(specifiers, 1, structure);
  ast::PrintOptions options;
  options.expandSlots = true;
  EXPECT_EQ(ast::printTree(specifiers, options),
            "C_declaration_specifiers 1=C_struct_or_union_specifier\n"
            "  1: C_struct_or_union_specifier\n"
            "    C_struct_specifier 1=\"s\"\n");
}

// Each bad link must end in one line starting with "=" at the depth where the node would have
// stood. The down link of b leads to the deleted #4, which has no kind left and prints "?"; the
// down link of c leads back to #1; and the right link of c leads back to #2, at the depth of the
// statements.
TEST_F(Printer, DamagedLinksEndInAReferenceLine) {
  const ast::NodeId a = make(ast::C_statement_list);
  const ast::NodeId b = make(ast::C_statement);
  const ast::NodeId c = make(ast::C_statement);
  ast::appendDown(a, b);
  ast::appendRight(b, c);
  ast::setRight(c, b);  // a loop in the right chain
  ast::setDown(c, a);   // and one back to the top
  const ast::NodeId released = make(ast::C_statement);
  ast::setDown(b, released);
  // Deleting after the link is set leaves b pointing at a released record.
  ast::deleteNode(released);
  ast::PrintOptions options;
  options.ids = true;
  EXPECT_EQ(ast::printTree(a, options),
            "C_statement_list #1\n"
            "  C_statement #2\n"
            "    = #4:?\n"
            "  C_statement #3\n"
            "    = #1:C_statement_list\n"
            "  = #2:C_statement\n");
}

TEST_F(Printer, LongChainsAndDeepOperandsUseNoCallStack) {
  // 200000 statements in one list, and a left-deep sum of 200000 terms.
  constexpr int kCount = 200000;
  const ast::NodeId list = make(ast::C_statement_list);
  ast::NodeId last = 0;
  for (int i = 0; i < kCount; ++i) {
    const ast::NodeId statement = make(ast::C_statement);
    if (last == 0) {
      ast::appendDown(list, statement);
    } else {
      // Both directions are set from the remembered last node, so each step costs the same however
      // long the chain is.
      ast::setRight(last, statement);
      ast::setLeft(statement, last);
    }
    last = statement;
  }
  std::string text = ast::printTree(list);
  // That is 17 bytes for the list line and 14 for each statement, 2800017 in all.
  EXPECT_EQ(text.size(), std::string("C_statement_list\n").size() + kCount * std::string("  C_statement\n").size());

  // Operands nest one level per operator, so the text grows with the
  // square of the depth; a few thousand levels are enough to show that the
  // walk does not recurse.
  constexpr int kDepth = 5000;
  ast::NodeId sum = make(ast::C_constant);
  ast::setText(sum, 1, "0");
  for (int i = 0; i < kDepth; ++i) {
    const ast::NodeId add = make(ast::C_add_operator);
    ast::setNode(add, 1, sum);
    sum = add;
  }
  ast::PrintOptions options;
  options.expandSlots = true;
  text = ast::printTree(sum, options);
  // The outermost operator has no indentation and each level adds two spaces, so the innermost of
  // the 5000 is indented by 2 * 4999 = 9998. It is the last line, since the constant is only named
  // on it.
  const std::string innermost = std::string(2 * (kDepth - 1), ' ') + "1: C_add_operator 1=C_constant(0)\n";
  // Must stop the test on failure: the unsigned subtraction below would wrap around and substr()
  // would throw.
  ASSERT_GE(text.size(), innermost.size());
  EXPECT_EQ(text.substr(text.size() - innermost.size()), innermost);
}

TEST_F(Printer, WholeStoreFromTheRoot) {
  const ast::NodeId top = make(ast::C_root);
  ast::setRoot(top);
  const ast::NodeId file = make(ast::C_fileinfo);
  ast::setText(file, 1, "a.c");
  // A slot set to 0 is not an unset slot, so "2=0" must be printed.
  ast::setInteger(file, 2, 0);
  ast::appendDown(top, file);
  EXPECT_EQ(ast::printStore(), "C_root\n  C_fileinfo 1=\"a.c\" 2=0\n");
  // TearDown() frees the store again, so the fixture relies on freeStore() accepting a second
  // call.
  ast::freeStore();
  EXPECT_EQ(ast::printStore(), "");
}

}  // namespace
