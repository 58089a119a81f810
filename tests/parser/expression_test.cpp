/*
 * Parses expressions inside small functions and checks how operators group and which nodes the
 * operands refer to. Most grouping tests print the expression in prefix form, where parentheses
 * show the nesting that the parser chose. The remaining tests walk the tree and compare node ids,
 * because printed text cannot show whether two places share one node.
 */
#include <string>

#include "frontend/parser/name_tables.h"
#include "parser_fixture.h"

namespace {
using ptest::expr;
using ptest::ParserTest;

// Parses one expression statement in a function with int variables a to e,
// a pointer p, an array q and a structure s, and prints the expression.
class ExpressionTest : public ParserTest {
 protected:
  // Wraps the statement in a function, parses it and returns the prefix form of its expression.
  // The caller supplies the closing semicolon.
  std::string expression(const std::string& statement) {
    // A fresh store and fresh tables for every statement.
    TearDown();
    SetUp();
    // The structure must come first because the parameter list uses it. It also becomes the first
    // child of the file node, which the walk below depends on.
    std::string text =
        "struct st { int m; struct st *n; };\n"
        "int f(int a, int b, int c, int d, int e, int *p, int q[4], struct st s, struct st *sp) {\n" +
        statement + "\n}\n";
    EXPECT_EQ(parse(text), 0) << statement;
    // Steps over the structure declaration to the function definition.
    ast::NodeId definition = ast::right(ast::down(fileNode()));
    // The statement list is the right sibling of the function's declarator, and the statement
    // under test is its first entry.
    ast::NodeId list = ast::right(ast::down(definition));
    ast::NodeId statementNode = ast::down(list);
    EXPECT_EQ(ast::kind(statementNode), ast::C_statement);
    // A comma expression is a row of siblings below the statement. Passing the first one lets expr
    // print them all, so 'a, b = c, d;' gives three parts.
    return expr(ast::down(statementNode));
  }
};

// The operator comes first in the expected text: 'a - b - c' groups to the left as (- (- a b) c),
// while 'a = b = c' groups to the right as (= a (= b c)). Source parentheses leave no node of
// their own and show only through the nesting.
TEST_F(ExpressionTest, PrecedenceAndAssociativity) {
  struct Case {
    const char* statement;
    const char* expected;
  } cases[] = {
      {"a - b - c;", "(- (- a b) c)"},
      {"a = b = c;", "(= a (= b c))"},
      {"a ? b : c ? d : e;", "(? a b (? c d e))"},
      {"a + b * c;", "(+ a (* b c))"},
      {"a << 1 < b == c & d ^ e | a && b || c;",
       "(|| (&& (| (^ (& (== (< (<< a 1) b) c) d) e) a) b) c)"},
      {"a / b % c;", "(% (/ a b) c)"},
      {"a >> b <= c != d;", "(!= (<= (>> a b) c) d)"},
      {"a > b >= c;", "(>= (> a b) c)"},
      {"a *= b += c;", "(*= a (+= b c))"},
      {"a %= b; ", "(%= a b)"},
      {"a &= b |= c ^= d <<= e >>= a -= b /= c;", "(&= a (|= b (^= c (<<= d (>>= e (-= a (/= b c)))))))"},
      {"a, b = c, d;", "a, (= b c), d"},
      {"(a + b) * c;", "(* (+ a b) c)"},
      {"-a * !b + ~c;", "(+ (* (- a) (! b)) (~ c))"},
      {"*p = &a;", "(= (* p) (& a))"},
      {"a++ + ++b - c-- - --d;", "(- (- (+ (a ++) (++ b)) (c --)) (-- d))"},
      {"q[a][b + 1];", "q[a][(+ b 1)]"},
      {"s.m + sp->n->m;", "(+ s.m sp->n->m)"},
      {"f(a, b + 1, f(c));", "f(a, (+ b 1), f(c))"},
      {"f();", "f()"},
      {"(char)a + (int *)p;",
       "(+ (cast C_abstract_declarator 1=C_declaration_specifiers{1=C_char_specifier} a) "
       "(cast C_abstract_declarator 1=C_declaration_specifiers{1=C_int_specifier} 2=1 p))"},
      {"sizeof a + sizeof(int);",
       "(+ (sizeof a) (sizeof C_abstract_declarator 1=C_declaration_specifiers{1=C_int_specifier}))"},
      {"(int)a = 3;", "(= (cast C_abstract_declarator 1=C_declaration_specifiers{1=C_int_specifier} a) 3)"},
      {"a = \"ab\" \"cd\" \"\";", "(= a \"abcd\")"},
      {"a = 'a';", "(= a 97)"},
  };
  // Adjacent string literals are expected as one constant, a character constant as its number, and
  // an assignment to a cast is accepted.
  for (const Case& c : cases) EXPECT_EQ(expression(c.statement), c.expected) << c.statement;
  EXPECT_EQ(messages(), "");
}

// A folded minus is part of the constant's text, as in -5, while an unfolded one prints as an
// operator, as in (- 5). In these cases a constant that starts with 0 stays unfolded, so 0x10 and
// 0.5 keep the operator but 1.5e3 does not. In '- -5' only the inner minus folds, and parentheses
// prevent folding.
TEST_F(ExpressionTest, UnaryMinusFoldsIntoDecimalConstantsOnly) {
  struct Case {
    const char* statement;
    const char* expected;
  } cases[] = {
      {"a = -5;", "(= a -5)"},
      {"a = -5 - -7;", "(= a (- -5 -7))"},
      {"a = -a;", "(= a (- a))"},
      {"a = -0x10;", "(= a (- 0x10))"},
      {"a = -0.5;", "(= a (- 0.5))"},
      {"a = -(5);", "(= a (- 5))"},
      {"a = - -5;", "(= a (- -5))"},
      {"a = -1.5e3;", "(= a -1.5e3)"},
  };
  // The minus in 'a = -5 - -7;' between the constants stays a binary operator, although the signs
  // on both sides fold.
  for (const Case& c : cases) EXPECT_EQ(expression(c.statement), c.expected) << c.statement;
}

TEST_F(ExpressionTest, DeclaredVariableIsItsOwnDeclaratorNode) {
  ASSERT_EQ(parse("void g() { int x; x = 1; }"), 0);
  ast::NodeId list = ast::right(ast::down(ast::down(fileNode())));
  ast::NodeId declaration = ast::down(list);
  // Below the declaration come the declarator list and then the declarator of x.
  ast::NodeId declarator = ast::down(ast::down(declaration));
  ASSERT_EQ(ast::kind(declarator), ast::C_declarator);
  // The statement after the declaration wraps the assignment, hence the extra step down.
  ast::NodeId assignment = ast::down(ast::right(declaration));
  ASSERT_EQ(ast::kind(assignment), ast::C_assignment_asign_operator);
  ast::NodeId operand = ast::getNode(assignment, 1);
  EXPECT_EQ(ast::kind(operand), ast::C_postfix_expression);
  // Ids are compared, not text: the use of x must refer to the very node that declared it, so data
  // stored there is visible from each use.
  EXPECT_EQ(ast::getNode(operand, 1), declarator);
}

TEST_F(ExpressionTest, CallOfDeclaredFunctionAndUndeclaredName) {
  ASSERT_EQ(parse("int f(int, int);\nvoid g() { f(1, 2); h(); }"), 0);
  // The prototype is the first child of the file, so the body searched here belongs to the second
  // one.
  ast::NodeId list = ast::right(ast::down(ast::right(ast::down(fileNode()))));
  // The name of a called function appears as C_identifier, unlike a variable, which is represented
  // by its declarator. An argument is wrapped in its own C_assignment_expression.
  EXPECT_EQ(ptest::tree(ast::down(list)),
            "C_statement\n"
            "  C_funccall_statement\n"
            "    C_postfix_expression 1=C_identifier{1=\"f\" 2=25}\n"
            "    C_argument_expression_list\n"
            "      C_assignment_expression\n"
            "        C_postfix_expression 1=C_constant{1=\"1\"}\n"
            "      C_assignment_expression\n"
            "        C_postfix_expression 1=C_constant{1=\"2\"}\n");
  // A call declares an unknown name as a function.
  ast::NodeId second = ast::down(ast::right(ast::down(list)));
  ASSERT_EQ(ast::kind(second), ast::C_funccall_statement);
  // The callee is a postfix expression, and the name node sits in its slot 1.
  ast::NodeId callee = ast::getNode(ast::down(second), 1);
  EXPECT_EQ(ast::kind(callee), ast::C_identifier);
  EXPECT_STREQ(ast::getText(callee, 1), "h");
}

TEST_F(ExpressionTest, MembersResolveIntoEachVariablesInstance) {
  ASSERT_EQ(parse("struct p { int x; int y; }; struct p a, b;\nvoid g() { a.x = b.x; }"), 0);
  // The second child of the file declares a and b, whose declarators are siblings.
  ast::NodeId declarators = ast::down(ast::down(ast::right(ast::down(fileNode()))));
  ast::NodeId a = declarators, b = ast::right(declarators);
  ASSERT_NE(ast::getNode(a, 6), 0u);
  ASSERT_NE(ast::getNode(b, 6), 0u);
  EXPECT_NE(ast::getNode(a, 6), ast::getNode(b, 6));
  // The function comes third, after the structure and the variables.
  ast::NodeId function = ast::right(ast::right(ast::down(fileNode())));
  ast::NodeId assignment = ast::down(ast::down(ast::right(ast::down(function))));
  // A member access is a child of the postfix expression, whose slot 1 holds the variable.
  ast::NodeId left = ast::down(ast::getNode(assignment, 1));
  ast::NodeId right = ast::down(ast::getNode(assignment, 2));
  ASSERT_EQ(ast::kind(left), ast::C_dot);
  ASSERT_EQ(ast::kind(right), ast::C_dot);
  EXPECT_EQ(ast::kind(ast::getNode(left, 1)), ast::C_declarator);
  EXPECT_STREQ(ast::getText(ast::getNode(left, 1), 3), "x");
  // Both accesses name x, yet they must reach different declarators because a and b have separate
  // instances in slot 6.
  EXPECT_NE(ast::getNode(left, 1), ast::getNode(right, 1));
  // Slot 2 of the access leads back to the postfix expression that contains it.
  EXPECT_EQ(ast::getNode(left, 2), ast::getNode(assignment, 1));
}

TEST_F(ExpressionTest, UnknownMemberGivesMessageAndIdentifier) {
  // An unknown member does not stop the parse, so the result is still 0. The access is on the
  // third line of the text, as the message says.
  ASSERT_EQ(parse("struct p { int x; };\nvoid g(struct p *p) {\n p->q; }"), 0);
  EXPECT_EQ(messages(), "E028:Error:t.c:line 3:q is not member of structure.\n");
}

TEST_F(ExpressionTest, EnumeratorValueReferencesEarlierEnumerator) {
  ASSERT_EQ(parse("enum e { A, B = A + 1 };"), 0);
  ast::NodeId specifiers = ast::down(ast::down(fileNode()));
  ast::NodeId list = ast::down(ast::getNode(specifiers, 1));
  ast::NodeId a = ast::down(list);
  ast::NodeId b = ast::right(a);
  // Slots are printed two levels deep, so the line shows that an enumerator is referred to but not
  // which one.
  EXPECT_EQ(ptest::nodeLine(b), "C_enumerator 1=\"B\" 2=C_add_operator{1=C_postfix_expression{1=C_enumerator} 2=C_postfix_expression{1=C_constant}}");
  ast::NodeId sum = ast::getNode(b, 2);
  // The id settles it: A inside the value of B is the node of the earlier enumerator.
  EXPECT_EQ(ast::getNode(ast::getNode(sum, 1), 1), a);
}

}  // namespace
