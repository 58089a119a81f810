/*
 * Checks the node trees built for C statements, from if and loops to labels, blocks and comments.
 * body() wraps a statement text in a function, parses it in a fresh store and returns the
 * statement list as indented text. The shape tests compare that text line by line with an
 * expectation put together from at() and kA, kB and kX. The later tests ignore the returned text
 * and walk from fileNode() to single nodes, to look at name lookup, comment placement and
 * positions. Node ids are good only until the next body() call, which rebuilds the store.
 */
#include <string>

#include "frontend/parser/parser_registers.h"
#include "parser_fixture.h"

namespace {
using ptest::ParserTest;

// Parses statements as the body of 'void f(int a, int b, int x, int y)' and
// prints the body's statement list.
class StatementTest : public ParserTest {
 protected:
  std::string body(const std::string& statements) {
    TearDown();
    SetUp();
    EXPECT_EQ(parse("void f(int a, int b, int x, int y) {\n" + statements + "\n}\n"), 0) << statements;
    ast::NodeId definition = ast::down(fileNode());
    // The body's list is the second child of the definition; with no such neighbour the result is
    // the empty string.
    ast::NodeId list = ast::right(ast::down(definition));
    if (list == 0) return "";
    EXPECT_EQ(ast::kind(list), ast::C_statement_list);
    return ptest::children(list);
  }
};

// A use of a parameter refers to its declarator, so the dump shows the declarator's specifiers and
// name in slots. The dump stops after two levels of braces, so this text fits only a node that has
// its own line; as a slot of an assignment the same operand is printed shorter.
constexpr const char* kA = "C_postfix_expression 1=C_declarator{1=C_declaration_specifiers{1=C_int_specifier} 3=\"a\"}";
constexpr const char* kB = "C_postfix_expression 1=C_declarator{1=C_declaration_specifiers{1=C_int_specifier} 3=\"b\"}";
constexpr const char* kX = "C_postfix_expression 1=C_declarator{1=C_declaration_specifiers{1=C_int_specifier} 3=\"x\"}";

// Two spaces per level and one line end, as the dump has them: at(2, "X") gives four spaces, X and
// a newline.
std::string at(int depth, const std::string& line) { return std::string(depth * 2, ' ') + line + "\n"; }

// The else node is a right neighbour of the if node it belongs to. Here it stands at depth 4
// beside the inner if; bound to the outer one it would stand at depth 1.
TEST_F(StatementTest, DanglingElseBelongsToTheInnerIf) {
  EXPECT_EQ(body("if (a) if (b) x; else y;"),
            at(0, "C_statement") + at(1, "C_if_statement") + at(2, "C_if_cond_statement") + at(3, kA) +
                at(2, "C_if_selection_statement") + at(3, "C_statement") + at(4, "C_if_statement") +
                at(5, "C_if_cond_statement") + at(6, kB) + at(5, "C_if_selection_statement") +
                at(6, "C_statement") + at(7, kX) + at(4, "C_if_else_statement") + at(5, "C_statement") +
                at(6, "C_postfix_expression 1=C_declarator{1=C_declaration_specifiers{1=C_int_specifier} 3=\"y\"}"));
}

TEST_F(StatementTest, IfWithElseHasTwoChildren) {
  EXPECT_EQ(body("if (a) b; else x;"),
            at(0, "C_statement") + at(1, "C_if_statement") + at(2, "C_if_cond_statement") + at(3, kA) +
                at(2, "C_if_selection_statement") + at(3, "C_statement") + at(4, kB) + at(1, "C_if_else_statement") +
                at(2, "C_statement") + at(3, kX));
}

// A case or default label is a statement of its own, and the labelled statement follows as its
// neighbour. The ';' after default: therefore gives one more C_statement, without children.
TEST_F(StatementTest, SwitchWithCasesAndDefault) {
  EXPECT_EQ(body("switch (x) { case 1: a; break; default: ; }"),
            at(0, "C_statement") + at(1, "C_switch_statement") + at(2, "C_switch_cond_statement") + at(3, kX) +
                at(2, "C_block_begin_statement") + at(3, "C_statement_list") + at(4, "C_statement") +
                at(5, "C_case_statement") + at(6, "C_case_constant_expression") +
                at(7, "C_postfix_expression 1=C_constant{1=\"1\"}") + at(4, "C_statement") + at(5, kA) +
                at(4, "C_statement") + at(5, "C_break_statement") + at(4, "C_statement") +
                at(5, "C_default_statement") + at(4, "C_statement") + at(2, "C_block_end_statement"));
}

// Children keep source order, so do-while has its body before its condition. The parts of for (;;)
// exist even when empty, and the comma in the init part gives two neighbouring nodes.
TEST_F(StatementTest, Loops) {
  EXPECT_EQ(body("while (a) b;"), at(0, "C_statement") + at(1, "C_while_statement") + at(2, "C_loop_cond_statement") +
                                      at(3, kA) + at(2, "C_loop_selection_statement") + at(3, "C_statement") +
                                      at(4, kB));
  EXPECT_EQ(body("do { } while (a);"), at(0, "C_statement") + at(1, "C_dowhile_statement") +
                                           at(2, "C_loop_selection_statement") + at(3, "C_block_begin_statement") +
                                           at(3, "C_block_end_statement") + at(2, "C_loop_cond_statement") +
                                           at(3, kA));
  EXPECT_EQ(body("for (;;) ;"), at(0, "C_statement") + at(1, "C_for_statement") + at(2, "C_loop_init_statement") +
                                    at(2, "C_loop_cond_statement") + at(2, "C_loop_step_statement") +
                                    at(2, "C_loop_selection_statement") + at(3, "C_statement"));
  EXPECT_EQ(body("for (a, b; x; a) continue;"),
            at(0, "C_statement") + at(1, "C_for_statement") + at(2, "C_loop_init_statement") + at(3, kA) + at(3, kB) +
                at(2, "C_loop_cond_statement") + at(3, kX) + at(2, "C_loop_step_statement") + at(3, kA) +
                at(2, "C_loop_selection_statement") + at(3, "C_statement") + at(4, "C_contine_statement"));
}

// Blocks stand in the list without a C_statement around them. The inner list hangs below the begin
// node and is absent for { }.
TEST_F(StatementTest, JumpsLabelsAndBlocks) {
  EXPECT_EQ(body("goto out; out: return; return a; { } { b; } break;"),
            at(0, "C_statement") + at(1, "C_goto_statement") + at(2, "C_identifier 1=\"out\"") +
                at(0, "C_statement") + at(1, "C_labeled_statement") + at(2, "C_identifier 1=\"out\"") +
                at(0, "C_statement") + at(1, "C_return_statement") + at(0, "C_statement") +
                at(1, "C_return_statement") + at(2, kA) + at(0, "C_block_begin_statement") +
                at(0, "C_block_end_statement") + at(0, "C_block_begin_statement") + at(1, "C_statement_list") +
                at(2, "C_statement") + at(3, kB) + at(0, "C_block_end_statement") + at(0, "C_statement") +
                at(1, "C_break_statement"));
}

// With '}' right after case 1: no statement follows the label's node.
TEST_F(StatementTest, LabelMayEndABlockAndDeclarationsMixWithStatements) {
  EXPECT_EQ(body("switch (x) { case 1: } a; int z; z = 1;"),
            at(0, "C_statement") + at(1, "C_switch_statement") + at(2, "C_switch_cond_statement") + at(3, kX) +
                at(2, "C_block_begin_statement") + at(3, "C_statement_list") + at(4, "C_statement") +
                at(5, "C_case_statement") + at(6, "C_case_constant_expression") +
                at(7, "C_postfix_expression 1=C_constant{1=\"1\"}") + at(2, "C_block_end_statement") +
                at(0, "C_statement") + at(1, kA) + at(0, "C_declaration") + at(1, "C_declarator_list") +
                at(2, "C_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"z\"") + at(0, "C_statement") +
                at(1, "C_assignment_asign_operator 1=C_postfix_expression{1=C_declarator{1=C_declaration_specifiers "
                      "3=\"z\"}} 2=C_postfix_expression{1=C_constant{1=\"1\"}}"));
}

TEST_F(StatementTest, NamesDeclaredInABlockAreGoneAfterIt) {
  body("{ int z; } z = 1;");
  ast::NodeId list = ast::right(ast::down(ast::down(fileNode())));
  // The outer list holds the begin node, the end node and then the assignment's statement, hence
  // two steps to the right.
  ast::NodeId assignment = ast::down(ast::right(ast::right(ast::down(list))));
  ASSERT_EQ(ast::kind(assignment), ast::C_assignment_asign_operator);
  // Within its block z would refer to a declarator; after the block the operand is a bare
  // identifier.
  EXPECT_EQ(ast::kind(ast::getNode(ast::getNode(assignment, 1), 1)), ast::C_identifier);
  EXPECT_EQ(parser::registers().scopeLevel, 0);
}

TEST_F(StatementTest, CommentAfterThenBranchMovesBehindTheIf) {
  body("if (a) b; // after\nx;");
  ast::NodeId list = ast::right(ast::down(ast::down(fileNode())));
  ast::NodeId statement = ast::down(list);
  EXPECT_EQ(ast::kind(ast::down(statement)), ast::C_if_statement);
  // The comment becomes the neighbour of the whole if statement, between it and x, and not a child
  // of the then-branch.
  ast::NodeId comment = ast::right(statement);
  ASSERT_EQ(ast::kind(comment), ast::C_comment);
  EXPECT_STREQ(ast::getText(comment, 2), " after");
  EXPECT_EQ(ast::kind(ast::right(comment)), ast::C_statement);
}

TEST_F(StatementTest, NodePositionsFollowTheTokenRead) {
  // The operator node is made right after its operator, without reading
  // the next token; the while node at its keyword; the condition node at ')'.
  body("x =\n  a\n  -\n  b;\nwhile\n (a\n )\n b;");
  ast::NodeId list = ast::right(ast::down(ast::down(fileNode())));
  ast::NodeId assignment = ast::down(ast::down(list));
  ast::NodeId minus = ast::getNode(assignment, 2);
  ASSERT_EQ(ast::kind(minus), ast::C_sub_operator);
  EXPECT_EQ(ast::line(minus), 4);
  EXPECT_EQ(ast::column(minus), 3);
  ast::NodeId loop = ast::down(ast::right(ast::down(list)));
  ASSERT_EQ(ast::kind(loop), ast::C_while_statement);
  EXPECT_EQ(ast::line(loop), 6);
  EXPECT_EQ(ast::line(ast::down(loop)), 8);
}

}  // namespace
