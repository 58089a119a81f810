/*
 * Checks the trees of function definitions, parameter lists and comments at the places where they
 * occur. The tests parse a small text through the fixture and compare printed trees. The first
 * also reads the parser registers to see that nothing stays open after the last function.
 */
#include <string>

#include "frontend/parser/parser_registers.h"
#include "parser_fixture.h"

namespace {
using ptest::ParserTest;

// Covers definitions with and without a return type, each with modern and old-style parameters.
// Old-style parameter declarations become a C_parameter_declaration between the declarator and the
// body, while the declarator keeps only the list of names.
TEST_F(ParserTest, FunctionDefinitionForms) {
  ASSERT_EQ(parse("f() { }\n"
                  "int g(int a) { return a; }\n"
                  "h(a, b) int a; char b; { }\n"
                  "static int k(a) int a; { a; }\n"),
            0);
  // An empty body adds no C_statement_list, as f and h show. In g and k the use of a prints as a
  // C_declarator, so it refers to the parameter's declaration and not to a bare name.
  EXPECT_EQ(fileTree(),
            "C_function_definition\n"
            "  C_func_declarator 3=\"f\"\n"
            "C_function_definition\n"
            "  C_func_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"g\" 4=C_parameter_declaration\n"
            "  C_statement_list\n"
            "    C_statement\n"
            "      C_return_statement\n"
            "        C_postfix_expression 1=C_declarator{1=C_declaration_specifiers{1=C_int_specifier} 3=\"a\"}\n"
            "C_function_definition\n"
            "  C_func_declarator 3=\"h\" 4=C_identifier_list\n"
            "  C_parameter_declaration\n"
            "    C_declaration\n"
            "      C_declarator_list\n"
            "        C_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"a\"\n"
            "    C_declaration\n"
            "      C_declarator_list\n"
            "        C_declarator 1=C_declaration_specifiers{1=C_char_specifier} 3=\"b\"\n"
            "C_function_definition\n"
            "  C_func_declarator 1=C_declaration_specifiers{1=C_int_specifier 3=78} 3=\"k\" 4=C_identifier_list\n"
            "  C_parameter_declaration\n"
            "    C_declaration\n"
            "      C_declarator_list\n"
            "        C_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"a\"\n"
            "  C_statement_list\n"
            "    C_statement\n"
            "      C_postfix_expression 1=C_declarator{1=C_declaration_specifiers{1=C_int_specifier} 3=\"a\"}\n");
  // A missing return type is accepted without a message.
  EXPECT_EQ(messages(), "");
  // A level left above 0 would make later file-level declarations look local.
  EXPECT_EQ(parser::registers().scopeLevel, 0);
  EXPECT_EQ(parser::registers().openFunction, 0);
  // The register names the last function definition.
  EXPECT_EQ(ast::kind(parser::registers().lastNode), ast::C_function_definition);
}

// Covers unnamed, pointer, parenthesised, unsized-array and variadic parameters.
TEST_F(ParserTest, ParameterListShapes) {
  ASSERT_EQ(parse("int f(void, int *, char (*)[2], int a[], ...);"), 0);
  ast::NodeId declarator = ast::down(ast::down(ast::down(fileNode())));
  std::string params;
  // Slot 4 leads only to the first parameter and the others are its right siblings. The usual file
  // tree would therefore show one of the five, so the chain is walked here.
  for (ast::NodeId p = ast::getNode(declarator, 4); p != 0; p = ast::right(p)) params += ptest::tree(p);
  // The ellipsis ends the chain as a C_identifier. A bound appears twice, as the number in slot 1
  // of C_array and as an expression below it, while 'a[]' has neither.
  EXPECT_EQ(params,
            "C_parameter_declaration\n"
            "  C_abstract_declarator 1=C_declaration_specifiers{1=C_void_specifier}\n"
            "C_parameter_declaration\n"
            "  C_abstract_declarator 1=C_declaration_specifiers{1=C_int_specifier} 2=1\n"
            "C_parameter_declaration\n"
            "  C_abstract_declarator 1=C_declaration_specifiers{1=C_char_specifier}\n"
            "    C_abstract_declarator 2=1\n"
            "    C_array 1=2\n"
            "      C_postfix_expression 1=C_constant{1=\"2\"}\n"
            "C_parameter_declaration\n"
            "  C_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"a\" 4=C_array\n"
            "C_identifier 1=\"...\"\n");
}

TEST_F(ParserTest, CommentsInsideAndAfterFunctions) {
  // The undeclared a is accepted in an expression and stays a C_identifier.
  ASSERT_EQ(parse("// top\nint g() { a; /* in */ }\n// after\n"), 0);
  // Slot 1 is 1 for a line comment and 0 for a block comment. The text loses its markers but keeps
  // its spaces. A comment inside a body joins the statement list, and one outside becomes a child
  // of the file.
  EXPECT_EQ(fileTree(),
            "C_comment 1=1 2=\" top\"\n"
            "C_function_definition\n"
            "  C_func_declarator 1=C_declaration_specifiers{1=C_int_specifier} 3=\"g\"\n"
            "  C_statement_list\n"
            "    C_statement\n"
            "      C_postfix_expression 1=C_identifier{1=\"a\"}\n"
            "    C_comment 1=0 2=\" in \"\n"
            "C_comment 1=1 2=\" after\"\n");
}

}  // namespace
