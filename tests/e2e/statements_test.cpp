// Statement trees written by torvin: every statement kind, blocks, labels,
// the dangling else, and what the check pass adds after parsing.
#include <gtest/gtest.h>

#include "e2e_fixture.h"

namespace e2e {
namespace {

using StatementTrees = TorvinRun;

// The body of g uses each loop form, both forms of if, a switch, a goto with its label and an
// empty block, so one printed tree fixes the shape of them all. A change to how any of these nodes
// is nested shows up here as a text difference.
TEST_F(StatementTrees, EveryStatementKind) {
  // The function h is not inspected here, but it is parsed in the same run, so the checks for no
  // output and status 0 cover it too.
  const RunResult run = parse(
      "int g(int n)\n"
      "{\n"
      "  int i, s;\n"
      "  s = 0;\n"
      "  for (i = 0; i < n; i++) {\n"
      "    if (i == 3) continue;\n"
      "    if (i > 8) break; else s += i;\n"
      "  }\n"
      "  while (s > 100) s -= 3;\n"
      "  do { s++; } while (s < 5);\n"
      "  for (;;) ;\n"
      "  switch (n) {\n"
      "  case 1:\n"
      "    s = 2;\n"
      "    break;\n"
      "  default:\n"
      "    ;\n"
      "  }\n"
      "  goto out;\n"
      "  { }\n"
      "out:\n"
      "  return s;\n"
      "}\n"
      "void h(int a, int b)\n"
      "{\n"
      "  if (a) if (b) a = 1; else a = 2;\n"
      "  switch (a) { case 1: }\n"
      "  return;\n"
      "}\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  // The init, cond, step and selection parts of a for are present even in "for (;;) ;", where they
  // are empty and the body is a bare C_statement. A do-while lists its body before its condition,
  // in source order. A braced body is enclosed by block begin and end nodes, and the empty block
  // leaves those two side by side with no list between them. A case label holds only its constant:
  // the statements after it are its siblings in the list, not its children. An else part stands
  // beside its C_if_statement under the same C_statement.
  EXPECT_EQ(body("g"), R"(C_statement_list
  C_declaration
    C_declarator_list
      C_declarator 1=C_declaration_specifiers 3="i"
        1: C_declaration_specifiers 1=C_int_specifier
      C_declarator 1=C_declaration_specifiers 3="s"
  C_statement
    C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression
      1: C_postfix_expression 1=C_declarator(s)
      2: C_postfix_expression 1=C_constant(0)
  C_statement
    C_for_statement
      C_loop_init_statement
        C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression
          1: C_postfix_expression 1=C_declarator(i)
          2: C_postfix_expression 1=C_constant(0)
      C_loop_cond_statement
        C_lt_operator 1=C_postfix_expression 2=C_postfix_expression
          1: C_postfix_expression 1=C_declarator(i)
          2: C_postfix_expression 1=C_declarator(n)
      C_loop_step_statement
        C_inc2_operator 1=C_postfix_expression
          1: C_postfix_expression 1=C_declarator(i)
      C_loop_selection_statement
        C_block_begin_statement
          C_statement_list
            C_statement
              C_if_statement
                C_if_cond_statement
                  C_equ_operator 1=C_postfix_expression 2=C_postfix_expression
                    1: C_postfix_expression 1=C_declarator(i)
                    2: C_postfix_expression 1=C_constant(3)
                C_if_selection_statement
                  C_statement
                    C_contine_statement
            C_statement
              C_if_statement
                C_if_cond_statement
                  C_gt_operator 1=C_postfix_expression 2=C_postfix_expression
                    1: C_postfix_expression 1=C_declarator(i)
                    2: C_postfix_expression 1=C_constant(8)
                C_if_selection_statement
                  C_statement
                    C_break_statement
              C_if_else_statement
                C_statement
                  C_assignment_add_operator 1=C_postfix_expression 2=C_postfix_expression
                    1: C_postfix_expression 1=C_declarator(s)
                    2: C_postfix_expression 1=C_declarator(i)
        C_block_end_statement
  C_statement
    C_while_statement
      C_loop_cond_statement
        C_gt_operator 1=C_postfix_expression 2=C_postfix_expression
          1: C_postfix_expression 1=C_declarator(s)
          2: C_postfix_expression 1=C_constant(100)
      C_loop_selection_statement
        C_statement
          C_assignment_sub_operator 1=C_postfix_expression 2=C_postfix_expression
            1: C_postfix_expression 1=C_declarator(s)
            2: C_postfix_expression 1=C_constant(3)
  C_statement
    C_dowhile_statement
      C_loop_selection_statement
        C_block_begin_statement
          C_statement_list
            C_statement
              C_inc2_operator 1=C_postfix_expression
                1: C_postfix_expression 1=C_declarator(s)
        C_block_end_statement
      C_loop_cond_statement
        C_lt_operator 1=C_postfix_expression 2=C_postfix_expression
          1: C_postfix_expression 1=C_declarator(s)
          2: C_postfix_expression 1=C_constant(5)
  C_statement
    C_for_statement
      C_loop_init_statement
      C_loop_cond_statement
      C_loop_step_statement
      C_loop_selection_statement
        C_statement
  C_statement
    C_switch_statement
      C_switch_cond_statement
        C_postfix_expression 1=C_declarator(n)
      C_block_begin_statement
        C_statement_list
          C_statement
            C_case_statement
              C_case_constant_expression
                C_postfix_expression 1=C_constant(1)
          C_statement
            C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression
              1: C_postfix_expression 1=C_declarator(s)
              2: C_postfix_expression 1=C_constant(2)
          C_statement
            C_break_statement
          C_statement
            C_default_statement
          C_statement
      C_block_end_statement
  C_statement
    C_goto_statement link=C_labeled_statement
      C_identifier 1="out"
  C_block_begin_statement
  C_block_end_statement
  C_statement
    C_labeled_statement
      C_identifier 1="out"
  C_statement
    C_return_statement
      C_postfix_expression 1=C_declarator(s)
)");
  // The goto is bound to its label after the parse.
  const ast::NodeId go = findNode(ast::C_goto_statement);
  // The source has a single goto and a single label, so searching by node kind alone finds the
  // right ones. Another goto or label added to the source would make these lookups ambiguous.
  ASSERT_NE(go, 0u);
  // The printed tree shows only the kind of the linked node, so the node ids are compared here to
  // prove that the link reaches this very label. The goto stands before "out:", so its target does
  // not exist yet when the goto is parsed.
  EXPECT_EQ(ast::link(go), findNode(ast::C_labeled_statement));
}

// Two places where the grammar is easy to get wrong: an else that could belong to either of two
// ifs, and a case label with no statement after it before the closing brace.
TEST_F(StatementTrees, DanglingElseAndALabelEndingABlock) {
  // This is the same source text as in EveryStatementKind, but here the body of h is examined.
  const RunResult run = parse(
      "int g(int n)\n"
      "{\n"
      "  int i, s;\n"
      "  s = 0;\n"
      "  for (i = 0; i < n; i++) {\n"
      "    if (i == 3) continue;\n"
      "    if (i > 8) break; else s += i;\n"
      "  }\n"
      "  while (s > 100) s -= 3;\n"
      "  do { s++; } while (s < 5);\n"
      "  for (;;) ;\n"
      "  switch (n) {\n"
      "  case 1:\n"
      "    s = 2;\n"
      "    break;\n"
      "  default:\n"
      "    ;\n"
      "  }\n"
      "  goto out;\n"
      "  { }\n"
      "out:\n"
      "  return s;\n"
      "}\n"
      "void h(int a, int b)\n"
      "{\n"
      "  if (a) if (b) a = 1; else a = 2;\n"
      "  switch (a) { case 1: }\n"
      "  return;\n"
      "}\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  // The else must bind to the nearest if, so C_if_else_statement sits next to the if on b, inside
  // the selection of the if on a, and the outer if has no else part. With a true and b false, that
  // means a = 2 runs; with a false, nothing does. In the switch, the case statement is the only
  // entry in the list. The plain return has no child, unlike the return of g, which holds its
  // expression.
  EXPECT_EQ(body("h"), R"(C_statement_list
  C_statement
    C_if_statement
      C_if_cond_statement
        C_postfix_expression 1=C_declarator(a)
      C_if_selection_statement
        C_statement
          C_if_statement
            C_if_cond_statement
              C_postfix_expression 1=C_declarator(b)
            C_if_selection_statement
              C_statement
                C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression
                  1: C_postfix_expression 1=C_declarator(a)
                  2: C_postfix_expression 1=C_constant(1)
          C_if_else_statement
            C_statement
              C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression
                1: C_postfix_expression 1=C_declarator(a)
                2: C_postfix_expression 1=C_constant(2)
  C_statement
    C_switch_statement
      C_switch_cond_statement
        C_postfix_expression 1=C_declarator(a)
      C_block_begin_statement
        C_statement_list
          C_statement
            C_case_statement
              C_case_constant_expression
                C_postfix_expression 1=C_constant(1)
      C_block_end_statement
  C_statement
    C_return_statement
)");
}

// Empty input is valid: it gives no message and status 0, and a tree is still written that can be
// loaded.
TEST_F(StatementTrees, AnEmptyFileHasNoItems) {
  const RunResult run = parse("");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  // The whole store is printed, to show that the root and the file node exist without any
  // declaration below them.
  EXPECT_EQ(ast::printStore(treeOptions()), "C_root\n  C_fileinfo 1=\"a.c\" 2=0\n");
}

TEST_F(StatementTrees, ASyntaxErrorEndsTheFileAndWritesNothing) {
  const RunResult run = parse(
      "int f(void)\n"
      "{\n"
      "  int a;\n"
      "  a = $;\n"
      "}\n"
      "int g(void) { return 0 }\n");
  // The count of one error matters as much as the message: recovery that went on into g would
  // raise it or add a second line.
  EXPECT_EQ(run.out,
            "E030:Error:a.c:line 4:syntax error\n"
            "1 error(s), 0 warning(s). \n");
  // An error changes the exit status, while a run with only warnings still ends with 0.
  EXPECT_EQ(run.status, 255);
  // No tree file is left behind, so a later step cannot pick up a partial result. For the same
  // reason this test does not call load().
  EXPECT_FALSE(exists("torvin.cfi"));
}

}  // namespace
}  // namespace e2e
