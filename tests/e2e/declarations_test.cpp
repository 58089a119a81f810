// Declaration trees written by torvin: declarators with pointers, arrays and
// initialisers, specifiers, function definitions, structures and unions with
// their instances, enumerations and typedefs. Each program is run, then its
// AST file is read back and printed.
#include <gtest/gtest.h>

#include "e2e_fixture.h"

namespace e2e {
namespace {

using DeclarationTrees = TorvinRun;

// Declarators of growing complexity go into one program, so a change to how any slot is filled
// shows up as a text difference. In the expected text, "n=" is a slot on the node's own line, an
// indented "n:" line expands the node held in that slot, and an indented line without a prefix is
// a child in the tree.
TEST_F(DeclarationTrees, PointersArraysAndInitialisers) {
  // The adjacent literals "hi" and "there" must be joined into "hithere": 7 characters plus the
  // terminating zero, exactly the 8 that s declares. The last line declares no name at all, and it
  // still has to yield an item rather than a message.
  const RunResult run = parse(
      "int a, *b = 0, c[2];\n"
      "int **pp, *ap[4][5];\n"
      "char s[8] = \"hi\" \"there\";\n"
      "int m[2][3] = { { 1, 2 }, { 3 } };\n"
      "int (*fp)(int);\n"
      "int *;\n");
  // Any diagnostic would land in this text, so the empty string also asserts that no warning was
  // given. EXPECT is used here so that a failure still lets the status and the tree be reported.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  // Everything below reads the loaded store, so a failed load has to end the test here instead of
  // producing misleading tree differences.
  ASSERT_TRUE(load());
  // Slot 2 of a declarator counts its pointer stars: absent for a, 1 for b, 2 for pp. Slot 4
  // carries one C_array per dimension in source order, so ap[4][5] lists 4 and then 5, each with
  // the size as a number and its expression as a child. The specifiers are expanded under a but
  // not under b and c, because they are the same node. For fp, the parameters hang on the outer
  // declarator in slot 9, while a child declarator repeats the name and carries the pointer count.
  EXPECT_EQ(items(), R"(C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="a"
      1: C_declaration_specifiers 1=C_int_specifier
    C_declarator 1=C_declaration_specifiers 2=1 3="b" 5=C_initializer
      5: C_initializer
        C_postfix_expression 1=C_constant(0)
    C_declarator 1=C_declaration_specifiers 3="c" 4=C_array
      4: C_array 1=2
        C_postfix_expression 1=C_constant(2)
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 2=2 3="pp"
      1: C_declaration_specifiers 1=C_int_specifier
    C_declarator 1=C_declaration_specifiers 2=1 3="ap" 4=C_array
      4: C_array 1=4
        C_postfix_expression 1=C_constant(4)
      4: C_array 1=5
        C_postfix_expression 1=C_constant(5)
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="s" 4=C_array 5=C_initializer
      1: C_declaration_specifiers 1=C_char_specifier
      4: C_array 1=8
        C_postfix_expression 1=C_constant(8)
      5: C_initializer
        C_postfix_expression 1=C_string
          1: C_string 1="hithere"
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="m" 4=C_array 5=C_initializer_list
      1: C_declaration_specifiers 1=C_int_specifier
      4: C_array 1=2
        C_postfix_expression 1=C_constant(2)
      4: C_array 1=3
        C_postfix_expression 1=C_constant(3)
      5: C_initializer_list
        C_initializer_list
          C_initializer
            C_postfix_expression 1=C_constant(1)
          C_initializer
            C_postfix_expression 1=C_constant(2)
        C_initializer_list
          C_initializer
            C_postfix_expression 1=C_constant(3)
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="fp" 8=1 9=C_parameter_declaration
      1: C_declaration_specifiers 1=C_int_specifier
      9: C_parameter_declaration
        C_abstract_declarator 1=C_declaration_specifiers
          1: C_declaration_specifiers 1=C_int_specifier
      C_declarator 2=1 3="fp" 8=1
C_declaration
  C_declarator_list
    C_func_declarator 1=C_declaration_specifiers 2=1
      1: C_declaration_specifiers 1=C_int_specifier
)");
  // One specifiers node serves every declarator of a declaration.
  const ast::NodeId a = findNode(ast::C_declarator, "a");
  // c is the last declarator of "int a, *b = 0, c[2];", so comparing it with a covers both ends of
  // the list.
  const ast::NodeId c = findNode(ast::C_declarator, "c");
  // Without this check, two failed lookups could make the comparisons below agree with each other
  // and pass.
  ASSERT_NE(a, 0u);
  // The dump prints only the kind of the node in a slot, so sharing has to be proved by comparing
  // node ids.
  EXPECT_EQ(ast::getNode(a, 1), ast::getNode(c, 1));
  EXPECT_EQ(ast::getNode(findNode(ast::C_declarator, "b"), 1), ast::getNode(a, 1));
}

// Each declaration mixes specifier words in a way that must collapse into a single
// C_declaration_specifiers node, with one data type in slot 1 and the remaining words in numbered
// slots.
TEST_F(DeclarationTrees, SpecifiersAreFoldedIntoSlots) {
  // None of these combinations may produce a message, not even "extern static" or "void int". The
  // pairs that are rejected are in the next test, so moving a combination from one group to the
  // other means changing both.
  const RunResult run = parse(
      "const unsigned long int x = -5;\n"
      "extern static int y;\n"
      "long long ll;\n"
      "long double ld;\n"
      "void int v;\n"
      "unsigned short int us;\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  // A plain int vanishes beside a more specific type: "long int" gives C_long_specifier, "void
  // int" gives C_void_specifier and "short int" gives C_short_specifier. "long long" and "long
  // double" get kinds of their own instead of two entries. Slot 2 is 91 in both unsigned
  // declarations, x and us, and absent elsewhere. The two storage classes of y leave one value in
  // slot 3. The initialiser of x is the single constant -5, with no operator node for the minus
  // sign.
  EXPECT_EQ(items(), R"(C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="x" 5=C_initializer
      1: C_declaration_specifiers 1=C_long_specifier 2=91 5=72
      5: C_initializer
        C_postfix_expression 1=C_constant(-5)
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="y"
      1: C_declaration_specifiers 1=C_int_specifier 3=78
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="ll"
      1: C_declaration_specifiers 1=C_longlong_specifier
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="ld"
      1: C_declaration_specifiers 1=C_longdouble_specifier
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="v"
      1: C_declaration_specifiers 1=C_void_specifier
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="us"
      1: C_declaration_specifiers 1=C_short_specifier 2=91
)");
}

// The counterpart of the previous test: here the specifiers or the initialiser clash, and the
// exact wording, code, line number and order of the messages are fixed.
TEST_F(DeclarationTrees, SpecifierConflictsAreReported) {
  // There is one faulty declaration per line, so the line number in each message identifies its
  // cause. The correct last line must add no message, which shows that an earlier error does not
  // spill over into what follows.
  const RunResult run = parse(
      "static static int x;\n"
      "long short int y;\n"
      "signed unsigned z;\n"
      "int f(void) = 0;\n"
      "int after = 1;\n");
  // The repeated "static" is only a warning, while the other three are errors, hence the totals 3
  // and 1 in the closing line. That line ends with a space before the newline, and the comparison
  // depends on it.
  EXPECT_EQ(run.out,
            "W088:Warning:a.c:line 1:duplicate 'static'.\n"
            "E091:Error:a.c:line 2:two or more data types.\n"
            "E090:Error:a.c:line 3:both signed and unsigned specified.\n"
            "E059:Error:a.c:line 4:function 'f' is initialized like a variable.\n"
            "3 error(s), 1 warning(s). \n");
  // An exit status keeps 8 bits, in which 255 and -1 are the same value.
  EXPECT_EQ(run.status, 255);
  // After errors no AST file may be left behind, which is why this test has no load() and no tree
  // to compare.
  EXPECT_FALSE(exists("torvin.cfi"));
}

// Covers both ways of declaring parameters, and bodies that are filled, empty or hold just an
// empty statement. The closing prototype shows that a declarator without a body becomes a
// C_declaration and not a C_function_definition.
TEST_F(DeclarationTrees, FunctionDefinitionsNewAndOldStyle) {
  // "old" and "f" have no return type, and "old2" puts its parameter declaration on the same line
  // as its name; all are accepted without a message.
  const RunResult run = parse(
      "int add(int a, char *b) { return a; }\n"
      "old(a, b)\n"
      "  int a;\n"
      "  char *b;\n"
      "{\n"
      "  return a;\n"
      "}\n"
      "int old2(n) int n; { }\n"
      "f() { }\n"
      "void v(void) { ; }\n"
      "int k(char *p, ...);\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  // New-style parameters sit in slot 4 as C_parameter_declaration nodes. Old-style functions have
  // only names there, in a C_identifier_list, and the declarations form a child between the
  // declarator and the body. A missing return type leaves slot 1 out. An empty body, as in old2
  // and f, gives no C_statement_list, whereas the lone ";" in v gives a list with one empty
  // C_statement. The "..." of k is stored as a C_identifier after the named parameter.
  EXPECT_EQ(items(), R"(C_function_definition
  C_func_declarator 1=C_declaration_specifiers 3="add" 4=C_parameter_declaration
    1: C_declaration_specifiers 1=C_int_specifier
    4: C_parameter_declaration
      C_declarator 1=C_declaration_specifiers 3="a"
        1: C_declaration_specifiers 1=C_int_specifier
    4: C_parameter_declaration
      C_declarator 1=C_declaration_specifiers 2=1 3="b"
        1: C_declaration_specifiers 1=C_char_specifier
  C_statement_list
    C_statement
      C_return_statement
        C_postfix_expression 1=C_declarator(a)
C_function_definition
  C_func_declarator 3="old" 4=C_identifier_list
    4: C_identifier_list
      C_identifier 1="a"
      C_identifier 1="b"
  C_parameter_declaration
    C_declaration
      C_declarator_list
        C_declarator 1=C_declaration_specifiers 3="a"
          1: C_declaration_specifiers 1=C_int_specifier
    C_declaration
      C_declarator_list
        C_declarator 1=C_declaration_specifiers 2=1 3="b"
          1: C_declaration_specifiers 1=C_char_specifier
  C_statement_list
    C_statement
      C_return_statement
        C_postfix_expression 1=C_declarator(a)
C_function_definition
  C_func_declarator 1=C_declaration_specifiers 3="old2" 4=C_identifier_list
    1: C_declaration_specifiers 1=C_int_specifier
    4: C_identifier_list
      C_identifier 1="n"
  C_parameter_declaration
    C_declaration
      C_declarator_list
        C_declarator 1=C_declaration_specifiers 3="n"
          1: C_declaration_specifiers 1=C_int_specifier
C_function_definition
  C_func_declarator 3="f"
C_function_definition
  C_func_declarator 1=C_declaration_specifiers 3="v" 4=C_parameter_declaration
    1: C_declaration_specifiers 1=C_void_specifier
    4: C_parameter_declaration
      C_abstract_declarator 1=C_declaration_specifiers
        1: C_declaration_specifiers 1=C_void_specifier
  C_statement_list
    C_statement
C_declaration
  C_declarator_list
    C_func_declarator 1=C_declaration_specifiers 3="k" 4=C_parameter_declaration
      1: C_declaration_specifiers 1=C_int_specifier
      4: C_parameter_declaration
        C_declarator 1=C_declaration_specifiers 2=1 3="p"
          1: C_declaration_specifiers 1=C_char_specifier
      4: C_identifier 1="..."
)");
  // The old-style parameter in the body is the declarator of the
  // declaration list.
  const ast::NodeId old = function("old");
  // Node 0 means that nothing was found, and the walk below would start from it.
  ASSERT_NE(old, 0u);
  // The first child of the definition is its declarator, and the sibling to the right is the
  // C_parameter_declaration that holds the old-style declarations. A new-style function has its
  // body in that place, so these steps suit "old" only.
  const ast::NodeId parameters = ast::right(ast::down(old));
  // Three steps down pass C_declaration and C_declarator_list and arrive at the first declarator,
  // a.
  const ast::NodeId declaredA = ast::down(ast::down(ast::down(parameters)));
  // The body is the next sibling; from there the steps pass C_statement and C_return_statement to
  // reach the returned expression.
  const ast::NodeId returned = ast::down(ast::down(ast::down(ast::right(parameters))));
  // Confirms that the walk ended on the expected kind, so that slot 1 below really is the operand
  // of the return.
  EXPECT_EQ(ast::kind(returned), ast::C_postfix_expression);
  // The dump shows just the label C_declarator(a), which any declarator named a would print;
  // comparing ids proves that the body refers to this one.
  EXPECT_EQ(ast::getNode(returned, 1), declaredA);
}

// Separates three roles of a structure node: the definition with its members, the reference by
// tag, and the instance that a variable holds in slot 6.
TEST_F(DeclarationTrees, StructuresAndUnionsWithInstances) {
  // The cases are a tag defined alone and used later, a union defined together with its variable,
  // bit-fields with and without a name, and an untagged structure that contains another one.
  const RunResult run = parse(
      "struct p { int x; int y; };\n"
      "struct p a, b;\n"
      "union u { int i; float f; } w;\n"
      "struct bits { int lo; int : 3; int hi : 4; };\n"
      "struct { struct p in; } outer;\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  // A definition without variables puts the specifiers directly under C_declaration, with no
  // C_declarator_list. The unnamed "int : 3" leaves no member, and the width of hi is kept in slot
  // 10 as the constant 4. Member "in" has no slot 6 inside the definition but gains one inside the
  // instance of outer, so copying goes down into nested structures. The comma after
  // C_union_specifier is part of the printed kind name and must stay.
  EXPECT_EQ(items(), R"(C_declaration
  C_declaration_specifiers 1=C_struct_or_union_specifier
    1: C_struct_or_union_specifier
      C_struct_specifier 1="p"
      C_struct_declaration
        C_declarator 1=C_declaration_specifiers 3="x"
          1: C_declaration_specifiers 1=C_int_specifier
      C_struct_declaration
        C_declarator 1=C_declaration_specifiers 3="y"
          1: C_declaration_specifiers 1=C_int_specifier
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="a" 6=C_struct_or_union_specifier
      1: C_declaration_specifiers 1=C_struct_or_union_specifier
        1: C_struct_or_union_specifier
          C_struct_specifier 1="p" 2=C_struct_or_union_specifier
      6: C_struct_or_union_specifier
        C_struct_specifier 1="p"
        C_struct_declaration
          C_declarator 1=C_declaration_specifiers 3="x"
        C_struct_declaration
          C_declarator 1=C_declaration_specifiers 3="y"
    C_declarator 1=C_declaration_specifiers 3="b" 6=C_struct_or_union_specifier
      6: C_struct_or_union_specifier
        C_struct_specifier 1="p"
        C_struct_declaration
          C_declarator 1=C_declaration_specifiers 3="x"
        C_struct_declaration
          C_declarator 1=C_declaration_specifiers 3="y"
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="w" 6=C_struct_or_union_specifier
      1: C_declaration_specifiers 1=C_struct_or_union_specifier
        1: C_struct_or_union_specifier
          C_union_specifier, 1="u"
          C_struct_declaration
            C_declarator 1=C_declaration_specifiers 3="i"
              1: C_declaration_specifiers 1=C_int_specifier
          C_struct_declaration
            C_declarator 1=C_declaration_specifiers 3="f"
              1: C_declaration_specifiers 1=C_float_specifier
      6: C_struct_or_union_specifier
        C_union_specifier, 1="u"
        C_struct_declaration
          C_declarator 1=C_declaration_specifiers 3="i"
        C_struct_declaration
          C_declarator 1=C_declaration_specifiers 3="f"
C_declaration
  C_declaration_specifiers 1=C_struct_or_union_specifier
    1: C_struct_or_union_specifier
      C_struct_specifier 1="bits"
      C_struct_declaration
        C_declarator 1=C_declaration_specifiers 3="lo"
          1: C_declaration_specifiers 1=C_int_specifier
      C_struct_declaration
        C_declarator 1=C_declaration_specifiers 3="hi" 10=C_postfix_expression
          1: C_declaration_specifiers 1=C_int_specifier
          10: C_postfix_expression 1=C_constant(4)
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="outer" 6=C_struct_or_union_specifier
      1: C_declaration_specifiers 1=C_struct_or_union_specifier
        1: C_struct_or_union_specifier
          C_struct_specifier
          C_struct_declaration
            C_declarator 1=C_declaration_specifiers 3="in"
              1: C_declaration_specifiers 1=C_struct_or_union_specifier
                1: C_struct_or_union_specifier
                  C_struct_specifier 1="p" 2=C_struct_or_union_specifier
      6: C_struct_or_union_specifier
        C_struct_specifier
        C_struct_declaration
          C_declarator 1=C_declaration_specifiers 3="in" 6=C_struct_or_union_specifier
            6: C_struct_or_union_specifier
              C_struct_specifier 1="p"
              C_struct_declaration
                C_declarator 1=C_declaration_specifiers 3="x"
              C_struct_declaration
                C_declarator 1=C_declaration_specifiers 3="y"
)");
  // The reference 'struct p' names the definition, and every variable has a
  // copy of its own.
  const ast::NodeId firstItem = ast::down(ast::down(ast::root()));
  // The first item is the declaration of struct p; its child is the specifiers node, and slot 1 of
  // that node is the definition.
  const ast::NodeId definition = ast::getNode(ast::down(firstItem), 1);
  // Stops the test if the path led elsewhere, since every comparison below depends on this node.
  ASSERT_EQ(ast::kind(definition), ast::C_struct_or_union_specifier);
  const ast::NodeId a = findNode(ast::C_declarator, "a");
  const ast::NodeId b = findNode(ast::C_declarator, "b");
  // From the variable to its specifiers, then to the structure node that stands for the words
  // "struct p" in the second declaration.
  const ast::NodeId reference = ast::getNode(ast::getNode(a, 1), 1);
  // The link back to the definition is slot 2 of the C_struct_specifier, the first child of the
  // reference.
  EXPECT_EQ(ast::getNode(ast::down(reference), 2), definition);
  EXPECT_NE(ast::getNode(a, 6), definition);
  // The instances of a and b print identically, so only their ids can show that they are separate
  // copies.
  EXPECT_NE(ast::getNode(a, 6), ast::getNode(b, 6));
}

// Checks that a member access points into the instance of the variable it was applied to, not into
// the shared definition or another variable's copy.
TEST_F(DeclarationTrees, MembersOfEachVariableAreDistinctNodes) {
  // The first statement reads and writes the same member name through two variables, the hardest
  // case to tell apart by name. The pointer pa is there to show that a variable reached with ->
  // has an instance too.
  const RunResult run = parse(
      "struct p { int x; int y; };\n"
      "struct p a, b;\n"
      "struct p *pa;\n"
      "int f(void) { a.x = b.x; pa->y = 1; return a.y; }\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  // An access is a child of the postfix expression of its variable, with the member's declarator
  // in slot 1. Both operands of the first assignment show C_declarator(x), so this text would stay
  // the same if they shared one node; the checks further down settle that.
  EXPECT_EQ(body("f"), R"(C_statement_list
  C_statement
    C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression
      1: C_postfix_expression 1=C_declarator(a)
        C_dot 1=C_declarator(x) 2=C_postfix_expression
      2: C_postfix_expression 1=C_declarator(b)
        C_dot 1=C_declarator(x) 2=C_postfix_expression
  C_statement
    C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression
      1: C_postfix_expression 1=C_declarator(pa)
        C_arrow 1=C_declarator(y) 2=C_postfix_expression
      2: C_postfix_expression 1=C_constant(1)
  C_statement
    C_return_statement
      C_postfix_expression 1=C_declarator(a)
        C_dot 1=C_declarator(y) 2=C_postfix_expression
)");
  // a.x and b.x are the x of a's and of b's instance: the top of the tree
  // that holds each member is the owner's slot 6.
  const auto topOf = [](ast::NodeId node) {
    // Moves to the first sibling, then up one level, until neither a left nor an upper node
    // remains. From member x this goes up to its C_struct_declaration, left to the
    // C_struct_specifier and up to the C_struct_or_union_specifier. The walk ends there because a
    // node held in a slot, as this one is, is not a child of the node that owns the slot.
    for (;;) {
      while (ast::left(node) != 0) node = ast::left(node);
      if (ast::up(node) == 0) return node;
      node = ast::up(node);
    }
  };
  // The last argument picks the match by position: 0 is the C_dot of a.x and 1 that of b.x. Adding
  // an earlier dot access to the program would shift both.
  const ast::NodeId ax = ast::getNode(findNode(ast::C_dot, nullptr, 0), 1);
  const ast::NodeId bx = ast::getNode(findNode(ast::C_dot, nullptr, 1), 1);
  // A zero id here would send the upward walk off from no node at all.
  ASSERT_NE(ax, 0u);
  EXPECT_NE(ax, bx);
  // The owner is identified by the root of its instance, so this fails if the access was bound to
  // the definition, whose root is a different node.
  EXPECT_EQ(topOf(ax), ast::getNode(findNode(ast::C_declarator, "a"), 6));
  EXPECT_EQ(topOf(bx), ast::getNode(findNode(ast::C_declarator, "b"), 6));
  // The program has a single ->, so the lookup needs no position. The pointer's slot 6 has to hold
  // the members of struct p just as it does for a plain variable.
  EXPECT_EQ(topOf(ast::getNode(findNode(ast::C_arrow), 1)), ast::getNode(findNode(ast::C_declarator, "pa"), 6));
}

// Each chain of accesses takes a second step through a pointer whose structure had no complete
// member list when the pointer member was declared.
TEST_F(DeclarationTrees, MembersReachedThroughSelfAndForwardReferences) {
  // A pointer member to its own structure and a member of a structure
  // declared before its definition both lead to the members of the
  // definition, not to an empty copy of the bare reference.
  const RunResult run = parse(
      "struct rec { int a; struct rec *next; };\n"
      "struct rec first;\n"
      "int f(struct rec *r) { return r->next->a + first.next->a; }\n"
      "struct A;\n"
      "struct B { struct A *pa; int y; };\n"
      "struct A { int x; };\n"
      "struct B bb;\n"
      "int h(void) { return bb.pa->x + bb.y; }\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  // Both chains end at member a, once starting from a pointer parameter and once from a variable.
  // The steps of a chain are sibling nodes in source order under one postfix expression:
  // r->next->a gives C_arrow(next) and then C_arrow(a).
  EXPECT_EQ(statements("f"), R"(C_statement
  C_return_statement
    C_add_operator 1=C_postfix_expression 2=C_postfix_expression
      1: C_postfix_expression 1=C_declarator(r)
        C_arrow 1=C_declarator(next) 2=C_postfix_expression
        C_arrow 1=C_declarator(a) 2=C_postfix_expression
      2: C_postfix_expression 1=C_declarator(first)
        C_dot 1=C_declarator(next) 2=C_postfix_expression
        C_arrow 1=C_declarator(a) 2=C_postfix_expression
)");
  // Struct B is finished before struct A receives its member x, so bb.pa->x can be resolved only
  // through the later definition. The access bb.y shows that the ordinary member next to the
  // pointer is still found.
  EXPECT_EQ(statements("h"), R"(C_statement
  C_return_statement
    C_add_operator 1=C_postfix_expression 2=C_postfix_expression
      1: C_postfix_expression 1=C_declarator(bb)
        C_dot 1=C_declarator(pa) 2=C_postfix_expression
        C_arrow 1=C_declarator(x) 2=C_postfix_expression
      2: C_postfix_expression 1=C_declarator(bb)
        C_dot 1=C_declarator(y) 2=C_postfix_expression
)");
}

// Follows enumeration constants, enumeration variables and typedef names from their declaration to
// their use in a function body.
TEST_F(DeclarationTrees, EnumerationsAndTypedefs) {
  // The comma after the last enumerator must be accepted and add no entry. The body of use()
  // mentions a variable declared with an enumeration tag, an enumerator and two variables of
  // typedef types, so that each kind of reference appears in the tree.
  const RunResult run = parse(
      "enum e { A, B = A + 1, };\n"
      "enum e c, d;\n"
      "enum { Z = 3 } anon;\n"
      "typedef int T;\n"
      "typedef struct { int a; } S;\n"
      "typedef T *TP;\n"
      "T t;\n"
      "S s;\n"
      "TP q;\n"
      "int proto(enum e p);\n"
      "void use(void) { c = B; s.a = t; }\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  // Enumerators keep their value in slot 3 and any written expression in slot 2: A is 0 by
  // default, and B is A + 1 = 1 with the addition still in the tree. The plain names c and d
  // become C_enumerator nodes whose slot 4 leads to the enumeration, so the body refers to
  // C_enumerator(c). The variable anon, declared along with its enumeration, is a declarator with
  // a copy in slot 6. A typedef name refers to its declarator through slot 2; s gets an instance
  // of the structure behind S, while q shows no pointer count because the star belongs to TP.
  EXPECT_EQ(items(), R"(C_declaration
  C_declaration_specifiers 1=C_enum_specifier(e)
    1: C_enum_specifier 1="e"
      C_enumerator_list
        C_enumerator 1="A" 3=0
        C_enumerator 1="B" 2=C_add_operator 3=1
          2: C_add_operator 1=C_postfix_expression 2=C_postfix_expression
            1: C_postfix_expression 1=C_enumerator(A)
            2: C_postfix_expression 1=C_constant(1)
C_declaration
  C_declaration_specifiers 1=C_enum_specifier(e)
    1: C_enum_specifier 1="e" 2="c"
      C_enumerator_list
        C_enumerator 1="c" 3=0 4=C_enum_specifier(e)
    1: C_enum_specifier 1="e" 2="d"
      C_enumerator_list
        C_enumerator 1="d" 3=0 4=C_enum_specifier(e)
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="anon" 6=C_enum_specifier
      1: C_declaration_specifiers 1=C_enum_specifier
        1: C_enum_specifier
          C_enumerator_list
            C_enumerator 1="Z" 2=C_postfix_expression 3=3
              2: C_postfix_expression 1=C_constant(3)
      6: C_enum_specifier
        C_enumerator_list
          C_enumerator 1="Z" 2=C_postfix_expression 3=3
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="T"
      1: C_declaration_specifiers 1=C_int_specifier 4=C_class_typedef_specifier
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="S"
      1: C_declaration_specifiers 1=C_struct_or_union_specifier 4=C_class_typedef_specifier
        1: C_struct_or_union_specifier
          C_struct_specifier
          C_struct_declaration
            C_declarator 1=C_declaration_specifiers 3="a"
              1: C_declaration_specifiers 1=C_int_specifier
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 2=1 3="TP"
      1: C_declaration_specifiers 1=C_typedef_specifier(T) 4=C_class_typedef_specifier
        1: C_typedef_specifier 1="T" 2=C_declarator(T)
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="t"
      1: C_declaration_specifiers 1=C_typedef_specifier(T)
        1: C_typedef_specifier 1="T" 2=C_declarator(T)
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="s" 6=C_struct_or_union_specifier
      1: C_declaration_specifiers 1=C_typedef_specifier(S)
        1: C_typedef_specifier 1="S" 2=C_declarator(S)
      6: C_struct_or_union_specifier
        C_struct_specifier
        C_struct_declaration
          C_declarator 1=C_declaration_specifiers 3="a"
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="q"
      1: C_declaration_specifiers 1=C_typedef_specifier(TP)
        1: C_typedef_specifier 1="TP" 2=C_declarator(TP)
C_declaration
  C_declarator_list
    C_func_declarator 1=C_declaration_specifiers 3="proto" 4=C_parameter_declaration
      1: C_declaration_specifiers 1=C_int_specifier
      4: C_parameter_declaration
        C_declarator 1=C_declaration_specifiers 3="p"
          1: C_declaration_specifiers 1=C_int_specifier 2=91
C_function_definition
  C_func_declarator 1=C_declaration_specifiers 3="use" 4=C_parameter_declaration
    1: C_declaration_specifiers 1=C_void_specifier
    4: C_parameter_declaration
      C_abstract_declarator 1=C_declaration_specifiers
        1: C_declaration_specifiers 1=C_void_specifier
  C_statement_list
    C_statement
      C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression
        1: C_postfix_expression 1=C_enumerator(c)
        2: C_postfix_expression 1=C_enumerator(B)
    C_statement
      C_assignment_asign_operator 1=C_postfix_expression 2=C_postfix_expression
        1: C_postfix_expression 1=C_declarator(s)
          C_dot 1=C_declarator(a) 2=C_postfix_expression
        2: C_postfix_expression 1=C_declarator(t)
)");
}

// The contrast is with "enum e c, d;" in the previous test, where bare names become C_enumerator
// nodes. Here the initialiser makes c a C_declarator with an int specifier and 91 in slot 2, the
// same pair that the parameter "enum e p" receives there.
TEST_F(DeclarationTrees, AnEnumerationVariableWithAnInitialiserIsAnIntegerVariable) {
  // 'enum tag' with a declarator that is more than a name stands for the
  // enumeration's integer type (unsigned int: no enumerator is negative).
  const RunResult run = parse(
      "enum color { RED };\n"
      "enum color c = RED;\n"
      "int after;\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  // Only the two lines about c are searched for, so the rest of the tree may change freely. The
  // leading spaces and the newlines count: they fix the depth of the declarator and ensure that no
  // further slot follows on either line. The whole dump is printed on failure, since a failed
  // search alone would not show what was found instead.
  EXPECT_NE(items().find("    C_declarator 1=C_declaration_specifiers 3=\"c\" 5=C_initializer\n"
                         "      1: C_declaration_specifiers 1=C_int_specifier 2=91\n"),
            std::string::npos)
      << items();
}

}  // namespace
}  // namespace e2e
