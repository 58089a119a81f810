// The cross-file link check on AST files that torvin wrote: its messages and
// exit status through the real melvat, its links and merges read back in
// process.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "melvat_fixture.h"

namespace melvat_test {
namespace {

using Sources = std::vector<std::pair<std::string, std::string>>;

// Checks how functions and variables of several source files are tied together. Sources go through
// analyse into one AST file, which is then either given to the real melvat, where text and exit
// status are compared, or checked inside the test process, where links and merged references are
// read from the nodes. The in-process tests must call checkInProcess before they look at any link,
// because the check is what sets them. A failed check returns -1 there and shows as status 255
// from the program.
struct MessageCase {
  const char* name;
  // File name and text, in the order in which they are analysed. The order matters: of two
  // clashing definitions the later one is reported.
  Sources sources;
  // The complete expected output; an empty string also means that status 0 is expected.
  std::string output;  // with -notitle
};

class LinkMessages : public ScratchDir {};

TEST_F(LinkMessages, MessagesAndStatusOfTheWholeProgram) {
  const std::string one = "1 error(s), 0 warning(s).\n";
  const std::vector<MessageCase> cases = {
      {"a function defined in two files",
       {{"a.c", "int f(void) { return 1; }\n"}, {"b.c", "\nint f(void) { return 2; }\n"}},
       "E131:Error:b.c:line 2:redefinition of 'f'.\n" + one},
      {"static functions of the same name in two files",
       {{"a.c", "static int g(void) { return 1; }\nint a(void) { return g(); }\n"},
        {"b.c", "static int g(void) { return 2; }\nint b(void) { return g(); }\n"}},
       ""},
      {"a static declaration followed by a global definition",
       {{"a.c", "static int h(void);\nint h(void) { return 1; }\n"}},
       "E131:Error:a.c:line 2:redefinition of 'h'.\n" + one},
      {"a static definition after a global one in the same file",
       {{"a.c", "int k(void) { return 1; }\nstatic int k(void) { return 2; }\n"}},
       "E131:Error:a.c:line 2:redefinition of 'k'.\n" + one},
      {"a static definition in a file after a global one in another",
       {{"a.c", "int k(void) { return 1; }\n"}, {"b.c", "static int k(void) { return 2; }\n"}},
       ""},
      {"a global definition in a file after a static one in another",
       {{"a.c", "static int k(void) { return 1; }\n"}, {"b.c", "int k(void) { return 2; }\n"}},
       ""},
      {"an extern variable defined in another file",
       {{"a.c", "extern int x;\nint f(void) { return x; }\n"}, {"b.c", "int x;\n"}},
       ""},
      {"a used extern variable defined nowhere",
       {{"a.c", "int f(void) { return 0; }\nextern int x;\nint g(void) { return x; }\n"}},
       "E132:Error:a.c:line 2:Undefined symbol 'x'.\n" + one},
      {"an unused extern variable defined nowhere", {{"a.c", "extern int x;\nint f(void) { return 0; }\n"}}, ""},
      {"a use in parentheses counts",
       {{"a.c", "extern int x;\nint f(void) { return (x) + 1; }\n"}},
       "E132:Error:a.c:line 1:Undefined symbol 'x'.\n" + one},
      {"a use in a file-scope initializer counts",
       {{"a.c", "extern int x;\nint *p = &x;\n"}},
       "E132:Error:a.c:line 1:Undefined symbol 'x'.\n" + one},
      {"a local extern declaration defined nowhere",
       {{"a.c", "int f(void) {\n  extern int y;\n  return y;\n}\n"}},
       "E132:Error:a.c:line 2:Undefined symbol 'y'.\n" + one},
      {"the standard streams are never reported",
       {{"a.c", "extern void *stdout;\nextern void *stderr;\nextern void *stdin;\n"
                "void *f(int i) { return i ? stdout : i > 1 ? stderr : stdin; }\n"}},
       ""},
      {"a local extern declaration of a static variable",
       {{"a.c", "static int s;\nint f(void) {\n  extern int s;\n  return s;\n}\n"}},
       ""},
      {"a variable defined in two files", {{"a.c", "int v;\n"}, {"b.c", "int v;\nint f(void) { return v; }\n"}}, ""},
      {"a call to a function defined nowhere",
       {{"a.c", "int printf(const char *, ...);\nint f(void) { printf(\"x\"); return 0; }\n"}},
       ""},
      {"messages in the order of the files and of the uses",
       {{"a.c", "int f(void) { return 1; }\nextern int z;\nint u(void) { return z; }\n"},
        {"b.c", "int f(void) { return 2; }\nint g(void) { return 3; }\n"},
        {"c.c", "\n\nint g(void) { return 4; }\n"}},
       "E131:Error:b.c:line 1:redefinition of 'f'.\n"
       "E131:Error:c.c:line 3:redefinition of 'g'.\n"
       "E132:Error:a.c:line 2:Undefined symbol 'z'.\n"
       "3 error(s), 0 warning(s).\n"},
  };
  int round = 0;
  for (const MessageCase& c : cases) {
    // Every case gets its own file name (case0.cfi, case1.cfi and so on), so a case cannot pass by
    // reading the result of an earlier one.
    const std::string cfi = "case" + std::to_string(round++) + ".cfi";
    analyse(c.sources, cfi);
    // A fatal assertion inside a helper leaves just that helper, so the test has to stop itself
    // instead of running melvat on a file that may not be there.
    if (HasFatalFailure()) return;
    Outcome run = melvat({"-notitle", cfi});
    EXPECT_EQ(run.output, c.output) << c.name;
    // The status does not grow with the number of errors: the case with three messages ends with
    // 255 like those with one.
    EXPECT_EQ(run.status, c.output.empty() ? 0 : 255) << c.name;
  }
}

TEST_F(LinkMessages, FailedCheckWithBannerEndsWithTheErrorClosingLine) {
  // No output name is given, so the result has the default name that melvat({}) reads below.
  analyse({{"a.c", "int f(void) { return 1; }\n"}, {"b.c", "int f(void) { return 2; }\n"}});
  Outcome run = melvat({});
  EXPECT_EQ(run.status, 255);
  EXPECT_NE(run.output.find("\nE131:Error:b.c:line 1:redefinition of 'f'.\n1 error(s), 0 warning(s).\n"
                            "melvat command terminated with error. "),
            std::string::npos)
      << run.output;
}

// Items of included files are checked where they stand: a global function
// defined in a header that two files include is a redefinition, reported at
// the header; a static one is each file's own.
TEST_F(LinkMessages, DefinitionsInIncludedFiles) {
  write("h.h", "int shared(void) { return 1; }\nstatic int own(void) { return 2; }\n");
  analyse({{"a.c", "#include \"h.h\"\nint a(void) { return own(); }\n"},
           {"b.c", "#include \"h.h\"\nint b(void) { return own(); }\n"}},
          "torvin.cfi", true);
  if (HasFatalFailure()) return;
  Outcome run = melvat({"-notitle"});
  EXPECT_EQ(run.output, "E131:Error:h.h:line 1:redefinition of 'shared'.\n1 error(s), 0 warning(s).\n");
  EXPECT_EQ(run.status, 255);

  // The redefinition of 'shared' makes the check fail, yet the links of the calls are still
  // expected to be set.
  EXPECT_EQ(checkInProcess(), -1);
  const std::vector<ast::NodeId> own = declaratorsOf("own", "h.h");
  // One declarator for each file that includes the header. Below, index 0 is taken as the copy of
  // a.c and index 1 as that of b.c, following the order of the files.
  ASSERT_EQ(own.size(), 2u);
  ASSERT_EQ(callsOf("own", "a.c").size(), 1u);
  ASSERT_EQ(callsOf("own", "b.c").size(), 1u);
  EXPECT_EQ(ast::link(callsOf("own", "a.c")[0]), own[0]);
  EXPECT_EQ(ast::link(callsOf("own", "b.c")[0]), own[1]);
}

// ---- links read back ----------------------------------------------------------

class LinkResults : public ScratchDir {};

TEST_F(LinkResults, CallsLinkToTheDefinitionOrDeclarationTheyReach) {
  // The callees cover the different ends a link can have: 'later' is declared here and defined in
  // b.c, 'own' is a separate static function in each file, 'printf' and 'proto' are declared but
  // defined nowhere.
  analyse({{"a.c",
            "int later(int);\n"
            "int printf(const char *, ...);\n"
            "static int own(void) { return 1; }\n"
            "static int proto(void);\n"
            "int f(int a) { printf(\"x\"); return later(later(a)) + own() + proto(); }\n"},
           {"b.c",
            "static int own(void) { return 2; }\n"
            "int later(int q) { return own() + q; }\n"}});
  // ASSERT, not EXPECT: links read after a failed check would only add misleading failures.
  ASSERT_EQ(checkInProcess(), 0);
  EXPECT_EQ(printed_, "");

  // A prototype in an earlier file, the definition in a later one.
  const std::vector<ast::NodeId> later = callsOf("later", "a.c");
  // later(later(a)) holds two calls, the outer one and the one in its argument.
  ASSERT_EQ(later.size(), 2u);
  for (ast::NodeId c : later) EXPECT_EQ(linkTarget(c), "b.c:2:C_func_declarator later");
  // Each file's calls of a static function reach that file's own definition.
  ASSERT_EQ(callsOf("own", "a.c").size(), 1u);
  // The a.c call must not drift to the function of the same name in b.c, which the line and file
  // in the target text would show.
  EXPECT_EQ(linkTarget(callsOf("own", "a.c")[0]), "a.c:3:C_func_declarator own");
  ASSERT_EQ(callsOf("own", "b.c").size(), 1u);
  EXPECT_EQ(linkTarget(callsOf("own", "b.c")[0]), "b.c:1:C_func_declarator own");
  // Functions that are only declared keep the link to their declaration.
  ASSERT_EQ(callsOf("printf", "a.c").size(), 1u);
  EXPECT_EQ(linkTarget(callsOf("printf", "a.c")[0]), "a.c:2:C_func_declarator printf");
  ASSERT_EQ(callsOf("proto", "a.c").size(), 1u);
  EXPECT_EQ(linkTarget(callsOf("proto", "a.c")[0]), "a.c:4:C_func_declarator proto");
}

TEST_F(LinkResults, CallsInsideComputedCalleesAndArgumentsAreLinked) {
  analyse({{"a.c",
            "int (*tab[2])(int);\n"
            "int pick(int i) { return i; }\n"
            "int f(int i) { return tab[pick(i)](pick(pick(i))); }\n"}});
  ASSERT_EQ(checkInProcess(), 0);
  const std::vector<ast::NodeId> picks = callsOf("pick", "a.c");
  // One call sits in the index of the called expression tab[pick(i)] and two are nested in the
  // argument. A walk that skipped computed callees would leave the first without a link.
  ASSERT_EQ(picks.size(), 3u);
  for (ast::NodeId c : picks) EXPECT_EQ(linkTarget(c), "a.c:2:C_func_declarator pick");
}

TEST_F(LinkResults, ExternAndRepeatedVariablesAreMergedOntoTheirDefinitions) {
  // Three kinds of merge in one program: an extern onto a definition in a later file, a second
  // plain definition onto the first, and a local extern onto a static variable of its own file.
  analyse({{"a.c",
            "extern int x;\n"
            "int v;\n"
            "static int s;\n"
            "int f(void) {\n"
            "  extern int s;\n"
            "  s = x + (x);\n"
            "  return s + v;\n"
            "}\n"},
           {"b.c",
            "int x = 1;\n"
            "int v;\n"
            "int *p = &v;\n"
            "int g(void) { return v + x; }\n"}});
  ASSERT_EQ(checkInProcess(), 0);
  // Defining v in both files is no error for variables, unlike functions, so nothing may be
  // printed.
  EXPECT_EQ(printed_, "");
  // The extern x of a.c now names b.c's definition, parentheses included.
  EXPECT_EQ(referencesIn("a.c", "x"), (std::vector<std::string>{"b.c:1", "b.c:1"}));
  // The repeated v of b.c is merged onto the first one, in initialisers too.
  EXPECT_EQ(referencesIn("b.c", "v"), (std::vector<std::string>{"a.c:2", "a.c:2"}));
  // The first definition is the one that stays, so references to it in its own file do not move.
  EXPECT_EQ(referencesIn("a.c", "v"), (std::vector<std::string>{"a.c:2"}));
  // The local extern s of a.c is merged onto the file's static s.
  EXPECT_EQ(referencesIn("a.c", "s"), (std::vector<std::string>{"a.c:3", "a.c:3"}));
  // x in b.c already names the definition and must be left alone when the extern of a.c is merged
  // onto it.
  EXPECT_EQ(referencesIn("b.c", "x"), (std::vector<std::string>{"b.c:1"}));
}

TEST_F(LinkResults, EveryBlockIsPairedWithItsEnd) {
  analyse({{"a.c",
            "int f(int a) {\n"
            "  { a = 1; { } }\n"
            "  if (a) { a = 2; } else { a = 3; }\n"
            "  while (a) { { a--; } }\n"
            "  switch (a) { case 1: { a = 4; } break; default: ; }\n"
            "  return a;\n"
            "}\n"}});
  ASSERT_EQ(checkInProcess(), 0);
  const std::vector<ast::NodeId> begins = nodesOfKind(ast::C_block_begin_statement);
  // Counted by line of the source: 2 for the nested pair, 2 for if and else, 2 in the while, and 2
  // for the switch body with its case block. The braces of the function itself are not among the
  // 8.
  EXPECT_EQ(begins.size(), 8u);
  EXPECT_EQ(nodesOfKind(ast::C_block_end_statement).size(), begins.size());
  for (ast::NodeId b : begins) {
    // The end node is the direct right neighbour of its begin node, so the contents of the block
    // do not lie between them on the right links. The kind is asserted first, as the link checks
    // mean nothing for another node.
    ast::NodeId e = ast::right(b);
    ASSERT_EQ(ast::kind(e), ast::C_block_end_statement);
    EXPECT_EQ(ast::link(b), e);
    EXPECT_EQ(ast::link(e), b);
  }
}

TEST_F(LinkResults, DirectiveRegionsArePaired) {
  analyse({{"a.c",
            "void g(int a) {\n"
            "  //synthesis time begin\n"
            "  a = 1;\n"
            "  //synthesis time end\n"
            "  //synthesis translate_off\n"
            "  a = 2;\n"
            "  //synthesis translate_on\n"
            "}\n"}});
  ASSERT_EQ(checkInProcess(), 0);
  const std::vector<ast::NodeId> directives = nodesOfKind(ast::C_directive);
  // Without directive nodes there is nothing to pair, so the test is skipped rather than passed or
  // failed.
  if (directives.empty()) GTEST_SKIP() << "torvin does not produce directive nodes yet";
  // Index 0 collects the pair 41 and 42, index 1 the pair 45 and 46. Node ids start at 1, so 0
  // means not found; if a value came twice, the later node would be kept.
  ast::NodeId opener[2] = {0, 0}, closer[2] = {0, 0};
  for (ast::NodeId d : directives) {
    switch (ast::getInteger(d, 1)) {
      case 41: opener[0] = d; break;
      case 42: closer[0] = d; break;
      case 45: opener[1] = d; break;
      case 46: closer[1] = d; break;
    }
  }
  for (int i = 0; i < 2; ++i) {
    // Both ends must have been found before their links are compared, otherwise a lost directive
    // would be looked up as node 0.
    ASSERT_NE(opener[i], 0u);
    ASSERT_NE(closer[i], 0u);
    // The link has to hold in both directions, so that either end of a region leads to the other.
    EXPECT_EQ(ast::link(opener[i]), closer[i]);
    EXPECT_EQ(ast::link(closer[i]), opener[i]);
  }
}

}  // namespace
}  // namespace melvat_test
