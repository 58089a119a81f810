// Whole programs through torvin: system headers through the preprocessor,
// several source files, and what the check pass completes after parsing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/ast_file.h"
#include "e2e_fixture.h"

namespace e2e {
namespace {

using Programs = TorvinRun;

// Whether the default preprocessor (a 32-bit GNU C preprocessor) can read
// the system headers here.
bool preprocessorAvailable() {
  // A function-local static is initialised once, so the shell command runs on the first call and
  // later calls reuse its answer. The exit status of a pipeline is that of its last command, here
  // gcc, so 0 means that gcc found and read the header.
  static const bool available =
      std::system("echo '#include <stdio.h>' | gcc -m32 -E -x c - >/dev/null 2>&1") == 0;
  return available;
}

// Four system headers go through the real preprocessor, so this test depends on the machine it
// runs on. It demands silence as well as status 0, because a construct in a header that torvin
// cannot handle would show up as a message.
TEST_F(Programs, SystemHeadersPassWithoutAMessage) {
  // A host without 32-bit headers fails in gcc, not in torvin, so the test is skipped there
  // instead of failing.
  if (!preprocessorAvailable()) GTEST_SKIP() << "gcc -m32 cannot preprocess <stdio.h> here";
  write("hello.c",
        "#include <stdio.h>\n"
        "#include <stdlib.h>\n"
        "#include <string.h>\n"
        "#include <math.h>\n"
        "\n"
        "int main(void)\n"
        "{\n"
        "  char text[16];\n"
        "  double root = sqrt(2.0);\n"
        "  strcpy(text, \"hello\");\n"
        "  printf(\"%s %f %d\\n\", text, root, (int)strlen(text));\n"
        "  if (root < 1.0) exit(1);\n"
        "  return 0;\n"
        "}\n");
  const RunResult run = torvin({"-notitle", "hello.c"});
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(exists("hello.c.p"));
  // The lookups below search the loaded tree, so a failed load has to stop the test here.
  ASSERT_TRUE(load());
  EXPECT_NE(function("main"), 0u);
  // printf is declared by the header: the call names a function.
  const ast::NodeId printfCall = findNode(ast::C_identifier, "printf");
  // Node id 0 stands for "not found", so the attribute is read only once the identifier is known
  // to exist.
  ASSERT_NE(printfCall, 0u);
  EXPECT_EQ(ast::getInteger(printfCall, 2), 25);
}

// Both sources share one C_root, with one C_fileinfo each in command-line order. The declaration
// of a stays under a.c, while b and f go under b.c.
TEST_F(Programs, EachSourceFileHasItsOwnFileNode) {
  write("a.c", "int a;\n");
  write("b.c", "int b;\nint f(void) { return b; }\n");
  // With -non_prepro the sources do not pass through gcc, which is why this test has no skip
  // check.
  const RunResult run = torvin({"-notitle", "-non_prepro", "a.c", "b.c"});
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  ast::PrintOptions options = treeOptions();
  // The comparison is exact, including indentation and the final newline. A line such as "1:" or
  // "4:" prints the node held by that attribute of the line above it. The use of b in f appears as
  // C_declarator(b), a reference to the declarator and not a second copy. The (void) list is kept
  // as a parameter declaration with a void specifier.
  EXPECT_EQ(ast::printStore(options), R"(C_root
  C_fileinfo 1="a.c" 2=0
    C_declaration
      C_declarator_list
        C_declarator 1=C_declaration_specifiers 3="a"
          1: C_declaration_specifiers 1=C_int_specifier
  C_fileinfo 1="b.c" 2=0
    C_declaration
      C_declarator_list
        C_declarator 1=C_declaration_specifiers 3="b"
          1: C_declaration_specifiers 1=C_int_specifier
    C_function_definition
      C_func_declarator 1=C_declaration_specifiers 3="f" 4=C_parameter_declaration
        1: C_declaration_specifiers 1=C_int_specifier
        4: C_parameter_declaration
          C_abstract_declarator 1=C_declaration_specifiers
            1: C_declaration_specifiers 1=C_void_specifier
      C_statement_list
        C_statement
          C_return_statement
            C_postfix_expression 1=C_declarator(b)
)");
}

// Sizes and values that the source leaves out must be filled in: array bounds from their
// initialisers, and enumerators from the one before.
TEST_F(Programs, TheCheckPassCompletesDimensionsAndEnumerators) {
  const RunResult run = parse(
      "int a[] = { 1, 2, 3 };\n"
      "char s[] = \"hi\";\n"
      "int m[][2] = { { 1, 2 }, { 3, 4 }, { 5 } };\n"
      "enum { A, B = 5, C };\n"
      "int v[C];\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(load());
  // The bound of a is 3 from its three initialisers, and the bound of s is 3 from two characters
  // plus the terminating null. For m the three rows give 3, where { 5 } counts as a row and is not
  // padded. Bounds that were written, such as the 2 of m, also keep their expression as a child,
  // while computed ones have none. A starts at 0, B is set to 5, so C becomes 6 and v[C] gets the
  // bound 6.
  EXPECT_EQ(items(), R"(C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="a" 4=C_array 5=C_initializer_list
      1: C_declaration_specifiers 1=C_int_specifier
      4: C_array 1=3
      5: C_initializer_list
        C_initializer
          C_postfix_expression 1=C_constant(1)
        C_initializer
          C_postfix_expression 1=C_constant(2)
        C_initializer
          C_postfix_expression 1=C_constant(3)
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="s" 4=C_array 5=C_initializer
      1: C_declaration_specifiers 1=C_char_specifier
      4: C_array 1=3
      5: C_initializer
        C_postfix_expression 1=C_string
          1: C_string 1="hi"
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="m" 4=C_array 5=C_initializer_list
      1: C_declaration_specifiers 1=C_int_specifier
      4: C_array 1=3
      4: C_array 1=2
        C_postfix_expression 1=C_constant(2)
      5: C_initializer_list
        C_initializer_list
          C_initializer
            C_postfix_expression 1=C_constant(1)
          C_initializer
            C_postfix_expression 1=C_constant(2)
        C_initializer_list
          C_initializer
            C_postfix_expression 1=C_constant(3)
          C_initializer
            C_postfix_expression 1=C_constant(4)
        C_initializer_list
          C_initializer
            C_postfix_expression 1=C_constant(5)
C_declaration
  C_declaration_specifiers 1=C_enum_specifier
    1: C_enum_specifier
      C_enumerator_list
        C_enumerator 1="A" 3=0
        C_enumerator 1="B" 2=C_postfix_expression 3=5
          2: C_postfix_expression 1=C_constant(5)
        C_enumerator 1="C" 3=6
C_declaration
  C_declarator_list
    C_declarator 1=C_declaration_specifiers 3="v" 4=C_array
      1: C_declaration_specifiers 1=C_int_specifier
      4: C_array 1=6
        C_postfix_expression 1=C_enumerator(C)
)");
}

TEST_F(Programs, ExcessInitialisersAreReportedAsAWarning) {
  const RunResult run = parse("int b[2] = { 1, 2, 3 };\n");
  // Three values for two elements leave one excess element and give one warning. The summary line
  // ends in a blank before its newline, which the exact comparison needs.
  EXPECT_EQ(run.out,
            "W075:Warning:a.c:line 1:excess elements in array initializer.\n"
            "0 error(s), 1 warning(s). \n");
  EXPECT_EQ(run.status, 0);
  // A warning does not hold back the output file, whereas a syntax error does.
  EXPECT_TRUE(exists("torvin.cfi"));
}

}  // namespace
}  // namespace e2e
