// Expression trees written by torvin: precedence and associativity, unary
// and assignment operators, calls, member access, subscripts, casts, sizeof
// and comma chains.
#include <gtest/gtest.h>

#include <string>

#include "e2e_fixture.h"

namespace e2e {
namespace {

using ExpressionTrees = TorvinRun;

// Pairs source text for the body of h() with the exact text statements("h") must return, including
// the last newline. In that text "2=" on a node's line names the operand in slot 2, an indented
// line starting with "2:" expands that operand, and an indented line without a number is an
// ordinary child. A row may hold several statements: "++a; --a; a++; a--;" gives four C_statement
// blocks at the left margin.
struct ExpressionCase {
  // Needs its own semicolons, since the surrounding program text adds none, and should keep to the
  // names a to e and p declared there.
  const char* statement;
  // For "a = b - c - d;" the outer C_sub_operator has b - c in slot 1 and d in slot 2; grouping to
  // the right would put the inner operator in slot 2 instead. In the row of unary operators -5
  // becomes C_constant(-5), while -0x10 stays a C_unary_sub_operator over C_constant(0x10).
  const char* tree;  // the statements of the function, as printed
};

// Each statement stands alone in the body of
//   int a, b, c, d, e, *p; void h(void) { ... }
const ExpressionCase kOperatorCases[] = {
    {"a = b - c - d;",  // subtraction is left-associative
     R"(C_statement
  C_assignment_asign_operator 1=C_postfix_expression 2=C_sub_operator
    1: C_postfix_expression 1=C_declarator(a)
    2: C_sub_operator 1=C_sub_operator 2=C_postfix_expression
      1: C_sub_operator 1=C_postfix_expression 2=C_postfix_expression
        1: C_postfix_expression 1=C_declarator(b)
        2: C_postfix_expression 1=C_declarator(c)
      2: C_postfix_expression 1=C_declarator(d)
)"},
    {"a = b = c;",  // assignment is right-associative
     R"(C_statement
  C_assignment_asign_operator 1=C_postfix_expression 2=C_assignment_asign_operator
    1: C_postfix_expression 1=C_declarator(a)
    2: C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression
      1: C_postfix_expression 1=C_declarator(b)
      2: C_postfix_expression 1=C_declarator(c)
)"},
    {"a = b ? c : d ? e : 0;",  // the conditional nests in its else part
     R"(C_statement
  C_assignment_asign_operator 1=C_postfix_expression 2=C_conditional_expression
    1: C_postfix_expression 1=C_declarator(a)
    2: C_conditional_expression
      C_conditional_cond
        C_postfix_expression 1=C_declarator(b)
      C_conditional_selection
        C_postfix_expression 1=C_declarator(c)
      C_conditional_else
        C_conditional_expression
          C_conditional_cond
            C_postfix_expression 1=C_declarator(d)
          C_conditional_selection
            C_postfix_expression 1=C_declarator(e)
          C_conditional_else
            C_postfix_expression 1=C_constant(0)
)"},
    {"a = b + c * d;",  // * binds tighter than +
     R"(C_statement
  C_assignment_asign_operator 1=C_postfix_expression 2=C_add_operator
    1: C_postfix_expression 1=C_declarator(a)
    2: C_add_operator 1=C_postfix_expression 2=C_mul_operator
      1: C_postfix_expression 1=C_declarator(b)
      2: C_mul_operator 1=C_postfix_expression 2=C_postfix_expression
        1: C_postfix_expression 1=C_declarator(c)
        2: C_postfix_expression 1=C_declarator(d)
)"},
    {"a = (b + c) * d;",  // parentheses make a postfix node around the inner expression
     R"(C_statement
  C_assignment_asign_operator 1=C_postfix_expression 2=C_mul_operator
    1: C_postfix_expression 1=C_declarator(a)
    2: C_mul_operator 1=C_postfix_expression 2=C_postfix_expression
      1: C_postfix_expression 1=C_add_operator
        1: C_add_operator 1=C_postfix_expression 2=C_postfix_expression
          1: C_postfix_expression 1=C_declarator(b)
          2: C_postfix_expression 1=C_declarator(c)
      2: C_postfix_expression 1=C_declarator(d)
)"},
    {"a = b || c && d;",  // && binds tighter than ||
     R"(C_statement
  C_assignment_asign_operator 1=C_postfix_expression 2=C_logical_or_operator
    1: C_postfix_expression 1=C_declarator(a)
    2: C_logical_or_operator 1=C_postfix_expression 2=C_logical_and_operator
      1: C_postfix_expression 1=C_declarator(b)
      2: C_logical_and_operator 1=C_postfix_expression 2=C_postfix_expression
        1: C_postfix_expression 1=C_declarator(c)
        2: C_postfix_expression 1=C_declarator(d)
)"},
    {"a = b | c ^ d & e;",  // & over ^ over |
     R"(C_statement
  C_assignment_asign_operator 1=C_postfix_expression 2=C_or_operator
    1: C_postfix_expression 1=C_declarator(a)
    2: C_or_operator 1=C_postfix_expression 2=C_xor_operator
      1: C_postfix_expression 1=C_declarator(b)
      2: C_xor_operator 1=C_postfix_expression 2=C_and_operator
        1: C_postfix_expression 1=C_declarator(c)
        2: C_and_operator 1=C_postfix_expression 2=C_postfix_expression
          1: C_postfix_expression 1=C_declarator(d)
          2: C_postfix_expression 1=C_declarator(e)
)"},
    {"a = b == c < d;",  // relational over equality
     R"(C_statement
  C_assignment_asign_operator 1=C_postfix_expression 2=C_equ_operator
    1: C_postfix_expression 1=C_declarator(a)
    2: C_equ_operator 1=C_postfix_expression 2=C_lt_operator
      1: C_postfix_expression 1=C_declarator(b)
      2: C_lt_operator 1=C_postfix_expression 2=C_postfix_expression
        1: C_postfix_expression 1=C_declarator(c)
        2: C_postfix_expression 1=C_declarator(d)
)"},
    {"a = b << c + d;",  // additive over shift
     R"(C_statement
  C_assignment_asign_operator 1=C_postfix_expression 2=C_lshift_operator
    1: C_postfix_expression 1=C_declarator(a)
    2: C_lshift_operator 1=C_postfix_expression 2=C_add_operator
      1: C_postfix_expression 1=C_declarator(b)
      2: C_add_operator 1=C_postfix_expression 2=C_postfix_expression
        1: C_postfix_expression 1=C_declarator(c)
        2: C_postfix_expression 1=C_declarator(d)
)"},
    {"a = -b + -5 + -0x10 + !c + ~d + *p;",  // unary operators; only a plain constant folds its minus
     R"(C_statement
  C_assignment_asign_operator 1=C_postfix_expression 2=C_add_operator
    1: C_postfix_expression 1=C_declarator(a)
    2: C_add_operator 1=C_add_operator 2=C_unary_mul_operator
      1: C_add_operator 1=C_add_operator 2=C_unary_comp_operator
        1: C_add_operator 1=C_add_operator 2=C_unary_not_operator
          1: C_add_operator 1=C_add_operator 2=C_unary_sub_operator
            1: C_add_operator 1=C_unary_sub_operator 2=C_postfix_expression
              1: C_unary_sub_operator 1=C_postfix_expression
                1: C_postfix_expression 1=C_declarator(b)
              2: C_postfix_expression 1=C_constant(-5)
            2: C_unary_sub_operator 1=C_postfix_expression
              1: C_postfix_expression 1=C_constant(0x10)
          2: C_unary_not_operator 1=C_postfix_expression
            1: C_postfix_expression 1=C_declarator(c)
        2: C_unary_comp_operator 1=C_postfix_expression
          1: C_postfix_expression 1=C_declarator(d)
      2: C_unary_mul_operator 1=C_postfix_expression
        1: C_postfix_expression 1=C_declarator(p)
)"},
    {"p = &a;",  // address
     R"(C_statement
  C_assignment_asign_operator 1=C_postfix_expression 2=C_unary_and_operator
    1: C_postfix_expression 1=C_declarator(p)
    2: C_unary_and_operator 1=C_postfix_expression
      1: C_postfix_expression 1=C_declarator(a)
)"},
    {"++a; --a; a++; a--;",  // prefix and postfix increments
     R"(C_statement
  C_inc_operator 1=C_postfix_expression
    1: C_postfix_expression 1=C_declarator(a)
C_statement
  C_dec_operator 1=C_postfix_expression
    1: C_postfix_expression 1=C_declarator(a)
C_statement
  C_inc2_operator 1=C_postfix_expression
    1: C_postfix_expression 1=C_declarator(a)
C_statement
  C_dec2_operator 1=C_postfix_expression
    1: C_postfix_expression 1=C_declarator(a)
)"},
    {"a %= b; a &= b; a *= b; a /= b; a >>= b; a <<= b; a ^= b; a |= b;",  // compound assignments
     R"(C_statement
  C_assignment_mod_operator 1=C_postfix_expression 2=C_postfix_expression
    1: C_postfix_expression 1=C_declarator(a)
    2: C_postfix_expression 1=C_declarator(b)
C_statement
  C_assignment_and_operator 1=C_postfix_expression 2=C_postfix_expression
    1: C_postfix_expression 1=C_declarator(a)
    2: C_postfix_expression 1=C_declarator(b)
C_statement
  C_assignment_mul_operator 1=C_postfix_expression 2=C_postfix_expression
    1: C_postfix_expression 1=C_declarator(a)
    2: C_postfix_expression 1=C_declarator(b)
C_statement
  C_assignment_div_operator 1=C_postfix_expression 2=C_postfix_expression
    1: C_postfix_expression 1=C_declarator(a)
    2: C_postfix_expression 1=C_declarator(b)
C_statement
  C_assignment_rshift_operator 1=C_postfix_expression 2=C_postfix_expression
    1: C_postfix_expression 1=C_declarator(a)
    2: C_postfix_expression 1=C_declarator(b)
C_statement
  C_assignment_lshift_operator 1=C_postfix_expression 2=C_postfix_expression
    1: C_postfix_expression 1=C_declarator(a)
    2: C_postfix_expression 1=C_declarator(b)
C_statement
  C_assignment_xor_operator 1=C_postfix_expression 2=C_postfix_expression
    1: C_postfix_expression 1=C_declarator(a)
    2: C_postfix_expression 1=C_declarator(b)
C_statement
  C_assignment_or_operator 1=C_postfix_expression 2=C_postfix_expression
    1: C_postfix_expression 1=C_declarator(a)
    2: C_postfix_expression 1=C_declarator(b)
)"},
};

// Runs torvin once per row. All rows share one scratch folder and one store, so parse() overwrites
// a.c each time and the test relies on load() replacing the tree of the row before.
TEST_F(ExpressionTrees, OperatorsNestByPrecedenceAndAssociativity) {
  for (const ExpressionCase& c : kOperatorCases) {
    // Adds the row's source to every failure reported in this pass of the loop; without it a
    // failure would show only the line in the loop, which is the same for all rows.
    SCOPED_TRACE(c.statement);
    const RunResult run = parse(std::string("int a, b, c, d, e, *p;\nvoid h(void)\n{\n  ") + c.statement + "\n}\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
    // A row that cannot be loaded ends the whole test, because there is no tree to compare. The
    // EXPECT checks around it only record a failure and let the later rows run.
    ASSERT_TRUE(load());
    // statements() starts below the C_statement_list, so the rows need not repeat that line and
    // its extra indentation.
    EXPECT_EQ(statements("h"), c.tree);
  }
}

// Compares node ids rather than printed text. A copy of the declarator would also print as
// C_declarator(x), so only the id shows that the expression refers to the very node made by the
// declaration.
TEST_F(ExpressionTrees, AVariableInAnExpressionIsItsDeclarator) {
  const RunResult run = parse("int x;\nvoid h(void) { x = 1; }\n");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  // Walks from the function definition to its first child, the declarator, then right to the
  // statement list and down to the first C_statement. This fixed path holds only while the body
  // directly follows the declarator; the kind check on assign catches a different layout.
  const ast::NodeId statement = ast::down(ast::right(ast::down(function("h"))));
  const ast::NodeId assign = ast::down(statement);
  ASSERT_EQ(ast::kind(assign), ast::C_assignment_asign_operator);
  // Slot 1 of the assignment is the C_postfix_expression of the left side, and slot 1 of that is
  // the variable. The program declares a single x, so the first match from findNode() is the
  // global one.
  EXPECT_EQ(ast::getNode(ast::getNode(assign, 1), 1), findNode(ast::C_declarator, "x"));
}

// Covers the remaining expression forms in one function. Variables refer to their C_declarator,
// but a called function is named by a C_identifier holding its text, whether it was declared, like
// f and k, or not, like undeclared. A cast puts two neighbours into the same slot, first the
// C_cast_expression with the type and then the operand, so the printed tree shows that slot number
// twice.
TEST_F(ExpressionTrees, CallsMembersSubscriptsCastsAndSizeof) {
  // Some lines are chosen for one detail. The adjacent literals "x" "y" must arrive as the single
  // string "xy". The sizeof forms differ in their child: a type gives a C_abstract_declarator,
  // while sizeof t gives the expression itself. The types written with one star, char * and struct
  // n *, have 2=1 in their abstract declarator, and the types without a star print no slot 2
  // there.
  const RunResult run = parse(
      "typedef int T;\n"
      "struct n { int v; struct n *next; };\n"
      "union u { int i; float f; } w;\n"
      "struct n head, *hp;\n"
      "int f(int x, int y);\n"
      "int k(char *p, ...);\n"
      "void m(int q)\n"
      "{\n"
      "  int arr[3][4];\n"
      "  T t;\n"
      "  t = f(1, q);\n"
      "  k(\"x\" \"y\", 2);\n"
      "  undeclared(q);\n"
      "  head.v = hp->next->v + w.i;\n"
      "  arr[1][q] = sizeof(int) + sizeof t + sizeof(char *);\n"
      "  t = (T)w.f;\n"
      "  hp = (struct n *)0;\n"
      "  (char)q = 3;\n"
      "}\n");
  // Silence is part of the expectation: neither the call to the undeclared function nor the cast
  // on the left of an assignment may produce a message.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  // Uses body() rather than statements(), so the list node and the two local declarations are
  // compared too. Accesses are children of the variable's node in source order: hp->next->v is one
  // C_postfix_expression for hp with a C_arrow for next and then one for v, and arr[1][q] has two
  // C_array children. In the declaration of arr the dimensions are instead a chain in slot 4, with
  // the sizes 3 and 4 in slot 1 of each C_array.
  EXPECT_EQ(body("m"), R"(C_statement_list
  C_declaration
    C_declarator_list
      C_declarator 1=C_declaration_specifiers 3="arr" 4=C_array
        1: C_declaration_specifiers 1=C_int_specifier
        4: C_array 1=3
          C_postfix_expression 1=C_constant(3)
        4: C_array 1=4
          C_postfix_expression 1=C_constant(4)
  C_declaration
    C_declarator_list
      C_declarator 1=C_declaration_specifiers 3="t"
        1: C_declaration_specifiers 1=C_typedef_specifier(T)
          1: C_typedef_specifier 1="T" 2=C_declarator(T)
  C_statement
    C_assignment_asign_operator 1=C_postfix_expression 2=C_funccall_statement
      1: C_postfix_expression 1=C_declarator(t)
      2: C_funccall_statement
        C_postfix_expression 1=C_identifier(f)
          1: C_identifier 1="f" 2=25
        C_argument_expression_list
          C_assignment_expression
            C_postfix_expression 1=C_constant(1)
          C_assignment_expression
            C_postfix_expression 1=C_declarator(q)
  C_statement
    C_funccall_statement
      C_postfix_expression 1=C_identifier(k)
        1: C_identifier 1="k" 2=25
      C_argument_expression_list
        C_assignment_expression
          C_postfix_expression 1=C_string
            1: C_string 1="xy"
        C_assignment_expression
          C_postfix_expression 1=C_constant(2)
  C_statement
    C_funccall_statement
      C_postfix_expression 1=C_identifier(undeclared)
        1: C_identifier 1="undeclared" 2=25
      C_argument_expression_list
        C_assignment_expression
          C_postfix_expression 1=C_declarator(q)
  C_statement
    C_assignment_asign_operator 1=C_postfix_expression 2=C_add_operator
      1: C_postfix_expression 1=C_declarator(head)
        C_dot 1=C_declarator(v) 2=C_postfix_expression
      2: C_add_operator 1=C_postfix_expression 2=C_postfix_expression
        1: C_postfix_expression 1=C_declarator(hp)
          C_arrow 1=C_declarator(next) 2=C_postfix_expression
          C_arrow 1=C_declarator(v) 2=C_postfix_expression
        2: C_postfix_expression 1=C_declarator(w)
          C_dot 1=C_declarator(i) 2=C_postfix_expression
  C_statement
    C_assignment_asign_operator 1=C_postfix_expression 2=C_add_operator
      1: C_postfix_expression 1=C_declarator(arr)
        C_array
          C_postfix_expression 1=C_constant(1)
        C_array
          C_postfix_expression 1=C_declarator(q)
      2: C_add_operator 1=C_add_operator 2=C_sizeof_operator
        1: C_add_operator 1=C_sizeof_operator 2=C_sizeof_operator
          1: C_sizeof_operator
            C_abstract_declarator 1=C_declaration_specifiers
              1: C_declaration_specifiers 1=C_int_specifier
          2: C_sizeof_operator
            C_postfix_expression 1=C_declarator(t)
        2: C_sizeof_operator
          C_abstract_declarator 1=C_declaration_specifiers 2=1
            1: C_declaration_specifiers 1=C_char_specifier
  C_statement
    C_assignment_asign_operator 1=C_postfix_expression 2=C_cast_expression
      1: C_postfix_expression 1=C_declarator(t)
      2: C_cast_expression
        C_abstract_declarator 1=C_declaration_specifiers
          1: C_declaration_specifiers 1=C_typedef_specifier(T)
            1: C_typedef_specifier 1="T" 2=C_declarator(T)
      2: C_postfix_expression 1=C_declarator(w)
        C_dot 1=C_declarator(f) 2=C_postfix_expression
  C_statement
    C_assignment_asign_operator 1=C_postfix_expression 2=C_cast_expression
      1: C_postfix_expression 1=C_declarator(hp)
      2: C_cast_expression
        C_abstract_declarator 1=C_declaration_specifiers 2=1
          1: C_declaration_specifiers 1=C_struct_or_union_specifier
            1: C_struct_or_union_specifier
              C_struct_specifier 1="n" 2=C_struct_or_union_specifier
      2: C_postfix_expression 1=C_constant(0)
  C_statement
    C_assignment_asign_operator 1=C_cast_expression 2=C_postfix_expression
      1: C_cast_expression
        C_abstract_declarator 1=C_declaration_specifiers
          1: C_declaration_specifiers 1=C_char_specifier
      1: C_postfix_expression 1=C_declarator(q)
      2: C_postfix_expression 1=C_constant(3)
)");
}

// A comma has no node of its own; its operands are right neighbours in source order. Where the
// chain hangs below a parent, as in the for clauses, the if condition and the return, the operands
// print as plain children. Where it starts in a slot, the slot number repeats: (b, i) is a
// C_postfix_expression for the parentheses with two "1:" lines under it.
TEST_F(ExpressionTrees, CommaExpressionsAreChains) {
  // The doubled parentheses in f((a, b)) matter: they make the comma part of one argument, so the
  // list holds a single C_assignment_expression. Without them the comma would separate two
  // arguments, as in f(1, q) in the test above. The loop has a comma in each of its three clauses,
  // so each clause must keep two children.
  const RunResult run = parse(
      "int i, j, a, b;\n"
      "int f(int x);\n"
      "int g(void)\n"
      "{\n"
      "  for (i = 0, j = 1; i < j, j; i++, j--)\n"
      "    ;\n"
      "  a = (b, i);\n"
      "  f((a, b));\n"
      "  if (a, b) return a, b;\n"
      "\n"
      "  return 0;\n"
      "}\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  // The empty loop body still appears, as a C_statement without children. The return under the if
  // is wrapped in a C_statement of its own, just as it would be directly in the function body.
  EXPECT_EQ(body("g"), R"(C_statement_list
  C_statement
    C_for_statement
      C_loop_init_statement
        C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression
          1: C_postfix_expression 1=C_declarator(i)
          2: C_postfix_expression 1=C_constant(0)
        C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression
          1: C_postfix_expression 1=C_declarator(j)
          2: C_postfix_expression 1=C_constant(1)
      C_loop_cond_statement
        C_lt_operator 1=C_postfix_expression 2=C_postfix_expression
          1: C_postfix_expression 1=C_declarator(i)
          2: C_postfix_expression 1=C_declarator(j)
        C_postfix_expression 1=C_declarator(j)
      C_loop_step_statement
        C_inc2_operator 1=C_postfix_expression
          1: C_postfix_expression 1=C_declarator(i)
        C_dec2_operator 1=C_postfix_expression
          1: C_postfix_expression 1=C_declarator(j)
      C_loop_selection_statement
        C_statement
  C_statement
    C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression
      1: C_postfix_expression 1=C_declarator(a)
      2: C_postfix_expression 1=C_postfix_expression
        1: C_postfix_expression 1=C_declarator(b)
        1: C_postfix_expression 1=C_declarator(i)
  C_statement
    C_funccall_statement
      C_postfix_expression 1=C_identifier(f)
        1: C_identifier 1="f" 2=25
      C_argument_expression_list
        C_assignment_expression
          C_postfix_expression 1=C_postfix_expression
            1: C_postfix_expression 1=C_declarator(a)
            1: C_postfix_expression 1=C_declarator(b)
  C_statement
    C_if_statement
      C_if_cond_statement
        C_postfix_expression 1=C_declarator(a)
        C_postfix_expression 1=C_declarator(b)
      C_if_selection_statement
        C_statement
          C_return_statement
            C_postfix_expression 1=C_declarator(a)
            C_postfix_expression 1=C_declarator(b)
  C_statement
    C_return_statement
      C_postfix_expression 1=C_constant(0)
)");
}

// The failure path: a semantic error must be reported, counted and turned into a nonzero exit
// status, and must leave no torvin.cfi. The test therefore never calls load().
TEST_F(ExpressionTrees, AnUnknownMemberIsReportedAndNoFileIsWritten) {
  const RunResult run = parse(
      "struct s { int a; } *p;\n"
      "void h(void) { p->q = 1; }\n");
  // The whole text is compared, so an additional message would fail the test, and the space before
  // the last newline counts. Both output streams go to the same capture file, so this does not
  // show which one carried the message.
  EXPECT_EQ(run.out,
            "E028:Error:a.c:line 2:q is not member of structure.\n"
            "1 error(s), 0 warning(s). \n");
  // An exit status keeps only the low eight bits, so 255 is the largest value that can be seen
  // here. It also differs from 126 and 127, which the fixture uses when the program could not be
  // started.
  EXPECT_EQ(run.status, 255);
  // The scratch folder is new for each test and parse() ran once, so a file found here could only
  // come from the failed run.
  EXPECT_FALSE(exists("torvin.cfi"));
}

}  // namespace
}  // namespace e2e
