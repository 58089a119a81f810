/*
 * Parses short C declarations and compares the syntax tree they build, and the messages they
 * raise, with expected text. The table-driven tests hand their cases to one helper that restarts
 * the fixture for each case. The other tests parse once and walk from the file node with down,
 * right and getNode to parts that the printed file tree does not show. A parse result of 0 only
 * means that the syntax was accepted: several declarations here return 0 and still raise an E
 * message.
 */
#include <string>

#include "parser_fixture.h"

namespace {
using ptest::ParserTest;

// Each case is parsed in a fresh store; the file's trees and the messages
// are compared.
struct Case {
  const char* text;
  // Printed form of the file node's children: a child is indented by two spaces, and a filled slot
  // appears as number=value.
  const char* tree;
  // Complete expected message text, including newlines. An empty string demands that nothing was
  // reported.
  const char* messages;
};

// Adds a table-row check to the fixture, so that one test can run many independent sources.
class DeclarationTest : public ParserTest {
 protected:
  void check(const Case& c) {
    // The framework has already called SetUp once before the test body, so that state is released
    // first. Without the restart, typedefs, tags and tree nodes of one case would still be there
    // for the next, and fileTree would print both.
    TearDown();
    SetUp();
    EXPECT_EQ(parse(c.text), 0) << c.text;
    EXPECT_EQ(fileTree(), c.tree) << c.text;
    EXPECT_EQ(messages(), c.messages) << c.text;
  }
};

// Slot 2 counts the pointer stars, slot 3 is the name, slot 4 holds the array or parameter part
// and slot 5 the initializer. Printing a slot follows neither children nor siblings of the node it
// holds, so p[3][4] shows just the bound 3, and f(int a, char *b) shows a single
// C_parameter_declaration.
TEST_F(DeclarationTest, DeclaratorForms) {
  const Case cases[] = {
      {"int a, *b = 0, c[2];",
       "C_declaration\n"
       "  C_declarator_list\n"
       "    C_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"a\"\n"
       "    C_declarator 1=C_declaration_specifiers{1=C_int_specifier} 2=1 3=\"b\" 5=C_initializer\n"
       "    C_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"c\" 4=C_array{1=2}\n",
       ""},
      {"int **p[3][4];",
       "C_declaration\n"
       "  C_declarator_list\n"
       "    C_declarator 1=C_declaration_specifiers{1=C_int_specifier} 2=2 3=\"p\" 4=C_array{1=3}\n",
       ""},
      {"int f(int a, char *b), g(void), h(), k(x, y);",
       "C_declaration\n"
       "  C_declarator_list\n"
       "    C_func_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"f\" 4=C_parameter_declaration\n"
       "    C_func_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"g\" 4=C_parameter_declaration\n"
       "    C_func_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"h\"\n"
       "    C_func_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"k\" 4=C_identifier_list\n",
       ""},
      {"int (*fp)(int);",
       "C_declaration\n"
       "  C_declarator_list\n"
       "    C_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"fp\" 8=1 9=C_parameter_declaration\n"
       "      C_declarator 2=1 3=\"fp\" 8=1\n",
       ""},
      {"int *;",
       "C_declaration\n"
       "  C_declarator_list\n"
       "    C_func_declarator 1=C_declaration_specifiers{1=C_int_specifier} 2=1\n",
       ""},
      {"const volatile inline __inline__ __inline __extension__ __restrict unsigned char * const c;",
       "C_declaration\n"
       "  C_declarator_list\n"
       "    C_declarator 1=C_declaration_specifiers{1=C_char_specifier 2=91 5=72 6=73 7=74} 2=1 3=\"c\"\n",
       "W088:Warning:t.c:line 1:duplicate 'inline'.\nW088:Warning:t.c:line 1:duplicate 'inline'.\n"},
      {"int;", "C_declaration\n  C_declaration_specifiers 1=C_int_specifier\n", ""},
      {"char s[] = { 1, { 2, 3 }, };",
       "C_declaration\n"
       "  C_declarator_list\n"
       "    C_declarator 1=C_declaration_specifiers{1=C_char_specifier} 3=\"s\" 4=C_array 5=C_initializer_list\n",
       ""},
  };
  // The long qualifier case expects two warnings because three spellings of inline count as one
  // specifier: the second and third are duplicates of the first.
  for (const Case& c : cases) check(c);
}

// Type words are merged into one specifier whatever their order: 'unsigned long int' and 'long
// unsigned int' give the same slots. Conflicts are not all treated alike. 'int char' reports E091
// and keeps char, 'void int' keeps void silently, and 'signed unsigned' reports E090 and leaves
// slot 1 unset.
TEST_F(DeclarationTest, SpecifierNormalisation) {
  const Case cases[] = {
      {"long long a; long double b; short int c; unsigned long int d;",
       "C_declaration\n  C_declarator_list\n    C_declarator 1=C_declaration_specifiers{1=C_longlong_specifier} 3=\"a\"\n"
       "C_declaration\n  C_declarator_list\n    C_declarator 1=C_declaration_specifiers{1=C_longdouble_specifier} 3=\"b\"\n"
       "C_declaration\n  C_declarator_list\n    C_declarator 1=C_declaration_specifiers{1=C_short_specifier} 3=\"c\"\n"
       "C_declaration\n  C_declarator_list\n    C_declarator 1=C_declaration_specifiers{1=C_long_specifier 2=91} 3=\"d\"\n",
       ""},
      {"static static int x;",
       "C_declaration\n  C_declarator_list\n    C_declarator 1=C_declaration_specifiers{1=C_int_specifier 3=78} 3=\"x\"\n",
       "W088:Warning:t.c:line 1:duplicate 'static'.\n"},
      {"extern static int x;",
       "C_declaration\n  C_declarator_list\n    C_declarator 1=C_declaration_specifiers{1=C_int_specifier 3=78} 3=\"x\"\n",
       ""},
      {"long unsigned int x;",
       "C_declaration\n  C_declarator_list\n    C_declarator 1=C_declaration_specifiers{1=C_long_specifier 2=91} 3=\"x\"\n",
       ""},
      {"int char x;",
       "C_declaration\n  C_declarator_list\n    C_declarator 1=C_declaration_specifiers{1=C_char_specifier} 3=\"x\"\n",
       "E091:Error:t.c:line 1:two or more data types.\n"},
      {"void int x;",
       "C_declaration\n  C_declarator_list\n    C_declarator 1=C_declaration_specifiers{1=C_void_specifier} 3=\"x\"\n",
       ""},
      {"signed unsigned x;",
       "C_declaration\n  C_declarator_list\n    C_declarator 1=C_declaration_specifiers{2=91} 3=\"x\"\n",
       "E090:Error:t.c:line 1:both signed and unsigned specified.\n"},
  };
  // 'extern static' must end with the same slot 3 as 'static static', but only the repeated word
  // draws a warning.
  for (const Case& c : cases) check(c);
}

// Without declarators, the specifiers hang directly below C_declaration, with no
// C_declarator_list. Enum variables take this shape too: their names sit in slot 2 of the enum
// specifier. The line shows only c, because d has a specifier of its own to the right of the
// first.
TEST_F(DeclarationTest, StructuresEnumerationsAndTypedefs) {
  const Case cases[] = {
      {"struct s { int a; int : 3; int b : 4; };",
       "C_declaration\n  C_declaration_specifiers 1=C_struct_or_union_specifier\n", ""},
      {"enum color c, d;",
       "C_declaration\n  C_declaration_specifiers 1=C_enum_specifier{1=\"color\" 2=\"c\"}\n", ""},
      {"typedef int T; T x;",
       "C_declaration\n  C_declarator_list\n"
       "    C_declarator 1=C_declaration_specifiers{1=C_int_specifier 4=C_class_typedef_specifier} 3=\"T\"\n"
       "C_declaration\n  C_declarator_list\n"
       "    C_declarator 1=C_declaration_specifiers{1=C_typedef_specifier{1=\"T\" 2=C_declarator}} 3=\"x\"\n",
       ""},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(DeclarationTest, StructureMembersAndBitFields) {
  ASSERT_EQ(parse("struct s { int a; int : 3; int b : 4; struct { int z; }; };"), 0);
  // Goes from the file node to the declaration and then to its specifiers. The structure is held
  // in a slot and is not a child, so it has to be fetched and printed separately.
  ast::NodeId specifiers = ast::down(ast::down(fileNode()));
  // Four members are written but three are expected: the unnamed bit field 'int : 3' leaves no
  // C_struct_declaration. The width of b is kept in slot 10 as an expression, and the unnamed
  // inner structure gets a generated name.
  EXPECT_EQ(ptest::tree(ast::getNode(specifiers, 1)),
            "C_struct_or_union_specifier\n"
            "  C_struct_specifier 1=\"s\"\n"
            "  C_struct_declaration\n"
            "    C_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"a\"\n"
            "  C_struct_declaration\n"
            "    C_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"b\" 10=C_postfix_expression{1=C_constant{1=\"4\"}}\n"
            "  C_struct_declaration\n"
            "    C_declarator 1=C_declaration_specifiers{1=C_struct_or_union_specifier} 3=\"__anon1\"\n");
}

TEST_F(DeclarationTest, EnumerationTrees) {
  // The comma after the last enumerator is accepted and adds no node. A has no slot 2 because no
  // value was written for it.
  ASSERT_EQ(parse("enum e { A, B = 2, }; enum e x, y;"), 0);
  ast::NodeId first = ast::getNode(ast::down(ast::down(fileNode())), 1);
  EXPECT_EQ(ptest::tree(first),
            "C_enum_specifier 1=\"e\"\n"
            "  C_enumerator_list\n"
            "    C_enumerator 1=\"A\"\n"
            "    C_enumerator 1=\"B\" 2=C_postfix_expression{1=C_constant{1=\"2\"}}\n");
  // The second declaration is the right sibling of the first, and its slot 1 holds the specifier
  // for x.
  ast::NodeId second = ast::getNode(ast::down(ast::right(ast::down(fileNode()))), 1);
  // The specifier for y is the right sibling of the one for x. Each has a list with one enumerator
  // named after the variable, whose slot 4 names a specifier with the same tag and variable.
  EXPECT_EQ(ptest::tree(second) + ptest::tree(ast::right(second)),
            "C_enum_specifier 1=\"e\" 2=\"x\"\n"
            "  C_enumerator_list\n"
            "    C_enumerator 1=\"x\" 4=C_enum_specifier{1=\"e\" 2=\"x\"}\n"
            "C_enum_specifier 1=\"e\" 2=\"y\"\n"
            "  C_enumerator_list\n"
            "    C_enumerator 1=\"y\" 4=C_enum_specifier{1=\"e\" 2=\"y\"}\n");
}

TEST_F(DeclarationTest, InitializerOfAFunctionIsDropped) {
  ASSERT_EQ(parse("int f(void) = 0;"), 0);
  // Comparing the rfind result with 0 tests for a prefix, so further messages after E059 are
  // allowed.
  EXPECT_EQ(messages().rfind("E059:Error:t.c:line 1:function 'f' is initialized like a variable.\n", 0), 0u);
  ast::NodeId declarator = ast::down(ast::down(ast::down(fileNode())));
  // The declarator survives, but its initializer slot must not hold a node.
  EXPECT_NE(ast::valueKind(declarator, 5), ast::kValueNode);
}

TEST_F(DeclarationTest, StructureInstancesPerVariable) {
  ASSERT_EQ(parse("struct p { int x; struct p *next; struct q { int z; } inner; }; struct p a, b;"), 0);
  ast::NodeId a = ast::down(ast::down(ast::right(ast::down(fileNode()))));
  ast::NodeId b = ast::right(a);
  // Slot 6 of a variable of structure type holds that variable's own copy of the structure. The
  // copies must differ, or a member of a could not be told from the same member of b.
  ast::NodeId copyA = ast::getNode(a, 6), copyB = ast::getNode(b, 6);
  ASSERT_NE(copyA, 0u);
  ASSERT_NE(copyB, 0u);
  EXPECT_NE(copyA, copyB);
  // The route from a variable to the shared definition is its specifiers, the structure specifier,
  // that node's first child, and slot 2 there.
  ast::NodeId definition = ast::getNode(ast::down(ast::getNode(ast::getNode(a, 1), 1)), 2);
  ASSERT_EQ(ast::kind(definition), ast::C_struct_or_union_specifier);
  // Sixty characters cover the specifier line, the tag line and the first few characters of the
  // next, so differences in the member lines do not matter.
  EXPECT_EQ(ptest::tree(copyB).substr(0, 60), ptest::tree(definition).substr(0, 60));
  // The pointer to the structure being instantiated gets no instance; the
  // member of another structure type does.
  ast::NodeId next = ast::down(ast::right(ast::right(ast::down(copyB))));
  // The first child of the copy is the tag and the members follow it, so two steps right reach the
  // second member. An instance here would contain another next, and so on without end.
  ASSERT_STREQ(ast::getText(next, 3), "next");
  EXPECT_NE(ast::valueKind(next, 6), ast::kValueNode);
  ast::NodeId inner = ast::down(ast::right(ast::right(ast::right(ast::down(copyB)))));
  ASSERT_STREQ(ast::getText(inner, 3), "inner");
  // A structure held by value is finite, so inner has its own instance inside the copy for b.
  EXPECT_NE(ast::getNode(inner, 6), 0u);
}

}  // namespace
