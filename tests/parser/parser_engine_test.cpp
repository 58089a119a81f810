#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/parser/parser.h"
#include "frontend/parser/parser_registers.h"
#include "parser_fixture.h"

namespace {
using ptest::ParserTest;

TEST_F(ParserTest, EmptyFileGivesNoNodesAndNoMessage) {
  EXPECT_EQ(parse(""), 0);
  EXPECT_EQ(ast::down(fileNode()), 0u);
  EXPECT_EQ(messages(), "");
}

TEST_F(ParserTest, SyntaxErrorsAreReportedOnceAndStopTheFile) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"enum color { RED };\nenum color c = ;\nint later;\n", "E030:Error:t.c:line 2:syntax error\n"},
      {"int a;\nint $b;\n", "E030:Error:t.c:line 2:syntax error\n"},
      {"int a;\n`\n", "E030:Error:t.c:line 2:syntax error\n"},
      {"struct;\n", "E030:Error:t.c:line 1:syntax error\n"},
      {"int f() { 1 + ; }\n", "E030:Error:t.c:line 1:syntax error\n"},
      {"int f() { a = 1 }\n", "E030:Error:t.c:line 1:syntax error\n"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    EXPECT_EQ(parse(c.text), 1) << c.text;
    EXPECT_EQ(messages(), c.message) << c.text;
  }
  // Nothing after the error was parsed: only the enum declaration is in the tree.
  TearDown();
  SetUp();
  parse("enum color { RED };\nenum color c = ;\nint later;\n");
  ast::NodeId first = ast::down(fileNode());
  EXPECT_EQ(ast::kind(first), ast::C_declaration);
  EXPECT_EQ(ast::right(first), 0u);
}

TEST_F(ParserTest, AcceptedExtensions) {
  const char* text =
      "enum color { RED, GREEN, };\n"
      "enum color c;\n"
      "enum color a, b;\n"
      "int f(enum color p);\n"
      "struct s;\n"
      "struct s *ps;\n"
      "typedef int T; T x;\n"
      "__extension__ typedef long long ll;\n"
      "int *;\n"
      "static __inline__ int g(int * __restrict q) { int y; y = 1; (int)y = 2; label: ; }\n";
  EXPECT_EQ(parse(text), 0);
  EXPECT_EQ(messages(), "");
}

// `count` copies of `token`, forty to a line.
std::string lines(int count, const char* token) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += i % 40 == 0 ? std::string(token) + "\n" : std::string(token);
  return text;
}

TEST_F(ParserTest, StackGrowsToTenThousandEntriesThenIsExhausted) {
  // Every '(' of a parenthesised expression holds a state on the stack.
  std::string deep = "int f() { x = " + lines(4000, "(") + "1" + lines(4000, ")") + "; }";
  EXPECT_EQ(parse(deep), 0);
  EXPECT_EQ(messages(), "");
  TearDown();
  SetUp();
  std::string tooDeep = "int f() { x = " + lines(12000, "(") + "1" + lines(12000, ")") + "; }";
  EXPECT_EQ(parse(tooDeep), 2);
  // About 10000 parentheses fit: the stack is full on the 250th line.
  EXPECT_EQ(messages(), "E030:Error:t.c:line 250:memory exhausted\n");
}

// A reduction in a state that needs no lookahead happens before the next
// token is read, so the node made there carries the position of the last
// token of its construct; a reduction that needs a lookahead carries the
// lookahead's position.
TEST_F(ParserTest, ReductionsWithoutLookaheadKeepTheirTokensPosition) {
  ASSERT_EQ(parse("void f(int a) {\n  if (a\n  )\n  5\n\n  ;\n\n\n  a;\n}\n"), 0);
  ast::NodeId list = ast::right(ast::down(ast::down(fileNode())));
  ast::NodeId ifNode = ast::down(ast::down(list));
  ASSERT_EQ(ast::kind(ifNode), ast::C_if_statement);
  EXPECT_EQ(ast::line(ifNode), 2);
  // The condition is complete at ')' without a lookahead (line 3).
  ast::NodeId cond = ast::down(ifNode);
  EXPECT_EQ(ast::kind(cond), ast::C_if_cond_statement);
  EXPECT_EQ(ast::line(cond), 3);
  // The then-statement is made at its ';' (line 6), and its postfix node
  // right after '5' (line 4): neither state needs a lookahead.
  ast::NodeId selection = ast::right(cond);
  ast::NodeId then = ast::down(selection);
  EXPECT_EQ(ast::line(then), 6);
  EXPECT_EQ(ast::line(ast::down(then)), 4);
  // Whether an 'else' follows is only known from the next token, the 'a'
  // on line 9: the selection node carries its position.
  EXPECT_EQ(ast::kind(selection), ast::C_if_selection_statement);
  EXPECT_EQ(ast::line(selection), 9);
}

TEST_F(ParserTest, PendingStackAndScopeAreBalancedAfterAFile) {
  ASSERT_EQ(parse("int f(int a) { if (a) { while (a) a--; } for (;;) { switch (a) { } } return a ? 1 : 2; }"), 0);
  EXPECT_EQ(parser::popPending(), 0u);
  EXPECT_EQ(parser::registers().scopeLevel, 0);
}

TEST_F(ParserTest, SystemHeadersParseWithoutMessages) {
  if (std::system("gcc -m32 -E -x c /dev/null > /dev/null 2>&1") != 0) GTEST_SKIP() << "gcc -m32 unavailable";
  char source[] = "/tmp/parser_headers_XXXXXX.c";
  int fd = mkstemps(source, 2);
  ASSERT_GE(fd, 0);
  std::FILE* f = fdopen(fd, "w");
  std::fputs("#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n#include <math.h>\n#include <stdint.h>\n"
             "int main(void) { printf(\"%d\\n\", (int)strlen(\"x\")); return 0; }\n",
             f);
  std::fclose(f);
  std::string output = std::string(source) + ".p";
  std::string command = "gcc -m32 -E -C " + std::string(source) + " -o " + output + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) {
    std::remove(source);
    GTEST_SKIP() << "gcc -m32 cannot preprocess the headers";
  }
  EXPECT_EQ(parsePath(output.c_str()), 0);
  EXPECT_EQ(messages(), "");
  std::remove(source);
  std::remove(output.c_str());
}

TEST_F(ParserTest, LongFilesParseInLinearTime) {
  std::string statements = "void f() {\n  int x;\n";
  for (int i = 0; i < 100000; ++i) statements += "  x = x + 1; // step\n";
  statements += "}\n";
  std::string declarations;
  for (int i = 0; i < 100000; ++i) declarations += "int v" + std::to_string(i) + ";\n";
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(parse(statements + declarations), 0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 20.0);
  EXPECT_EQ(messages(), "");
  // Every statement and comment is in the function's list.
  ast::NodeId list = ast::right(ast::down(ast::down(fileNode())));
  int count = 0;
  for (ast::NodeId s = ast::down(list); s != 0; s = ast::right(s)) ++count;
  EXPECT_EQ(count, 1 + 2 * 100000);
}

}  // namespace
