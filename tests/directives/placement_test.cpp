// Where directives land, end to end: a C source goes through the torvin
// program, the AST file comes back into the node store, and every directive
// chain is listed with the node that holds it and the slot.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/ast_file.h"
#include "common/node_store.h"
#include "directive_fixture.h"

namespace fs = std::filesystem;

namespace {

// What one run of the program left behind. status is the exit code, or -1000 if the shell did not
// exit normally. placed and between stay empty when there is no AST file, so an empty string there
// can mean no directive or no file.
struct Outcome {
  int status = 0;
  std::string printed;
  std::string placed;   // "<holder kind> <name>@<line> s<slot>: code:text|..." per line
  std::string between;  // directives linked between statements, "code:text@line"
};

// A declarator's name (its text slot 3), or "".
std::string nameOf(ast::NodeId node) {
  // Slot 3 holds the name in a declarator but directives in an operator node, so the kind of the
  // value is asked before it is read as text.
  const char* name = ast::valueKind(node, 3) == ast::kValueText ? ast::getText(node, 3) : nullptr;
  return name ? name : "";
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "torvin_directives_XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern has to be a string that can
    // be changed, and dir_ is taken from it afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (ast::storeInitialised()) ast::freeStore();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Writes the sources into the test's directory, runs the program there and gathers exit status,
  // output and AST. The files are named on the command line in the order given, which the test on
  // defines relies on.
  Outcome run(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string command = "cd '" + dir_.string() + "' && '" TORVIN_PATH "' -notitle -non_prepro";
    for (const auto& [name, text] : files) {
      std::ofstream(dir_ / name, std::ios::binary) << text;
      command += " " + name;
    }
    command += " > out.txt 2>&1";
    Outcome outcome;
    int raw = std::system(command.c_str());
    // -1000 lies outside the 0 to 255 range of WEXITSTATUS, so an abnormal end of the shell cannot
    // pass for an exit code. A program that returns -1 shows up as 255.
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1000;
    outcome.printed = readFile(dir_ / "out.txt");
    if (fs::exists(dir_ / "torvin.cfi")) collect(outcome);
    return outcome;
  }
  Outcome run(const std::string& source) { return run({{"a.c", source}}); }

 private:
  // Reads the AST file back and lists its directives in two passes: first the chains held in a
  // node's slot, then the directives that no such chain contained. It returns void and fills the
  // outcome because the ASSERT macros can leave only a void function.
  void collect(Outcome& outcome) {
    // A test may call run twice, and the second result needs an empty store.
    if (ast::storeInitialised()) ast::freeStore();
    ASSERT_EQ(ast::initStore(), 0);
    ASSERT_EQ(ast::readStore((dir_ / "torvin.cfi").string().c_str()), 0);
    // Filled by the first pass with whole chains, heads and followers alike, so that the second
    // pass leaves them out.
    std::set<ast::NodeId> held;
    for (ast::NodeId id = 1; id <= ast::nodeCount(); ++id) {
      if (ast::nodeIsFree(id) || ast::kind(id) == ast::C_directive) continue;
      // Directive slots differ by kind: 7 or 5 in declarators, 3 in operators, 1 in statements. In
      // another kind the same slot may hold something else, so both the kind of the value and the
      // kind of the node are checked.
      for (int slot : {1, 3, 5, 7}) {
        if (ast::valueKind(id, slot) != ast::kValueNode) continue;
        ast::NodeId first = ast::getNode(id, slot);
        if (ast::kind(first) != ast::C_directive) continue;
        for (ast::NodeId d = first; d != 0; d = ast::right(d)) held.insert(d);
        std::string name = nameOf(id);
        // Builds lines such as "C_declarator a@1 s7: 1:input:8|16:comb_out"; an empty name is left
        // out, as in "C_for_statement@5 s1: 28:unroll 4".
        outcome.placed += std::string(ast::kindName(id)) + (name.empty() ? "" : " " + name) + "@" +
                          std::to_string(ast::line(id)) + " s" + std::to_string(slot) + ": " +
                          dtest::chainText(first) + "\n";
      }
    }
    for (ast::NodeId id = 1; id <= ast::nodeCount(); ++id) {
      if (ast::nodeIsFree(id) || ast::kind(id) != ast::C_directive || held.count(id)) continue;
      bool linked = ast::left(id) != 0 || ast::up(id) != 0;
      // chainText would go on into the nodes behind the directive, so the text is cut at the first
      // bar; without a bar, find gives npos and substr keeps everything. A directive with neither
      // left nor up is marked as unlinked.
      outcome.between += dtest::chainText(id).substr(0, dtest::chainText(id).find('|')) + "@" +
                         std::to_string(ast::line(id)) + (linked ? "" : " (unlinked)") + "\n";
    }
  }

  fs::path dir_;
};

// The quote mark separates two directives in one comment. Both hang on a and on b, while c,
// declared a line later, gets none.
TEST_F(Placement, EveryDeclaratorOfTheDeclarationGetsItsOwnNode) {
  Outcome o = run("int a, b; //synthesis input:8\" comb_out\nint c;\n");
  EXPECT_EQ(o.printed, "");
  EXPECT_EQ(o.placed,
            "C_declarator a@1 s7: 1:input:8|16:comb_out\n"
            "C_declarator b@1 s7: 1:input:8|16:comb_out\n");
}

TEST_F(Placement, StructureMembersTakeDirectives) {
  Outcome o = run("struct s {\n  int m; //synthesis signal reg:4\n  int n;\n};\n");
  EXPECT_EQ(o.printed, "");
  EXPECT_EQ(o.placed, "C_declarator m@2 s7: 13:signal reg:4\n");
}

TEST_F(Placement, DirectiveAboveTheFirstDeclarationIsDroppedSilently) {
  Outcome o = run("//synthesis input:8\nint a;\n");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.printed, "");
  EXPECT_EQ(o.placed, "");
}

TEST_F(Placement, ParameterGetsItsDirectiveThroughThePendingList) {
  Outcome o = run("int f(int a /* synthesis input:8 */, int b /* synthesis alias p */)\n{\n  return a + b;\n}\n");
  EXPECT_EQ(o.printed, "");
  EXPECT_EQ(o.placed, "C_declarator a@1 s7: 1:input:8\nC_declarator b@1 s7: 23:alias p\n");
}

TEST_F(Placement, MapToModuleAfterTheBodyBraceHangsOnTheFunction) {
  Outcome o = run(
      "int f(int x)\n"
      "{ //synthesis map_to_module mul input a 8 output y 16\n"
      "  return x;\n"
      "}\n");
  EXPECT_EQ(o.printed, "");
  EXPECT_EQ(o.placed, "C_func_declarator f@1 s5: 26:map_to_module mul input= a:8 output= y:16\n");
}

// Both directives are refused, and the messages name the lines of the comments, 1 and 2, not the
// line where the body opens.
TEST_F(Placement, MapToModuleAboveTheHeaderIsRefusedAtTheBody) {
  Outcome o = run(
      "//synthesis map_to_module mul\n"
      "//synthesis pipe 2\n"
      "int f(int x)\n"
      "{\n"
      "  return x;\n"
      "}\n");
  EXPECT_EQ(o.printed,
            "E054:Error:a.c:line 1:Invalid directive.\n"
            "E054:Error:a.c:line 2:Invalid directive.\n"
            "2 error(s), 0 warning(s). \n");
  EXPECT_EQ(o.status, 255);
}

TEST_F(Placement, UnrollRightAfterTheLoopBraceHangsOnTheForNode) {
  Outcome o = run(
      "int f(int n)\n"
      "{\n"
      "  int i, s;\n"
      "  s = 0;\n"
      "  for (i = 0; i < n; i++) { //synthesis unroll 4\n"
      "    s = s + i;\n"
      "  }\n"
      "  for (i = 0; i < n; i++) // fpfix roll r1:expand\n"
      "    s = s + i;\n"
      "  return s;\n"
      "}\n");
  EXPECT_EQ(o.printed, "");
  EXPECT_EQ(o.placed, "C_for_statement@5 s1: 28:unroll 4\nC_for_statement@8 s1: 49:roll r1:expand\n");
}

TEST_F(Placement, UnrollAfterTheFirstStatementOfTheBodyIsRefusedAtTheLoopEnd) {
  Outcome o = run(
      "int f(int n)\n"
      "{\n"
      "  int i, s;\n"
      "  s = 0;\n"
      "  for (i = 0; i < n; i++) {\n"
      "    s = s + i; //synthesis unroll 2\n"
      "  }\n"
      "  return s;\n"
      "}\n");
  EXPECT_EQ(o.printed, "E054:Error:a.c:line 6:Invalid directive.\n1 error(s), 0 warning(s). \n");
}

TEST_F(Placement, UnrollInAWhileBodyWaitsForTheNextForStatement) {
  Outcome o = run(
      "int f(int n)\n"
      "{\n"
      "  int i, s;\n"
      "  s = 0;\n"
      "  while (n) { //synthesis unroll 4\n"
      "    n = n - 1;\n"
      "  }\n"
      "  for (i = 0; i < n; i++) {\n"
      "    s = s + i;\n"
      "  }\n"
      "  return s;\n"
      "}\n");
  EXPECT_EQ(o.printed, "E054:Error:a.c:line 5:Invalid directive.\n1 error(s), 0 warning(s). \n");
}

TEST_F(Placement, LoopDirectivesOnWhileAndDo) {
  Outcome o = run(
      "int f(int n)\n"
      "{\n"
      "  while (n) { //synthesis do_loop 3\" pipe_blk p\" stall\n"
      "    n = n - 1;\n"
      "  }\n"
      "  do { // fpfix no_block\n"
      "    n = n + 1;\n"
      "  } while (n < 4);\n"
      "  return n;\n"
      "}\n");
  EXPECT_EQ(o.printed, "");
  EXPECT_EQ(o.placed,
            "C_while_statement@3 s1: 36:do_loop 3|34:pipe_blk p |35:stall\n"
            "C_dowhile_statement@6 s1: 49:no_block\n");
}

TEST_F(Placement, LabelOnIfAndCaseStyleOnSwitch) {
  Outcome o = run(
      "int f(int c)\n"
      "{\n"
      "  if (c) { //synthesis label L1\n"
      "    c = 0;\n"
      "  }\n"
      "  switch (c) { //synthesis case_style full_case\n"
      "  case 1: c = 2; break;\n"
      "  default: break;\n"
      "  }\n"
      "  return c;\n"
      "}\n");
  EXPECT_EQ(o.printed, "");
  EXPECT_EQ(o.placed, "C_if_statement@3 s1: 32:label L1\nC_switch_statement@6 s1: 33:case_style full_case\n");
}

TEST_F(Placement, ModuleHangsOnTheCallAndASecondOneIsRefused) {
  Outcome o = run(
      "int g(int x);\n"
      "int f(int s)\n"
      "{\n"
      "  g(s); //synthesis module SystemC\n"
      "  //synthesis module\n"
      "  g(s); // fpfix module prefix=m1 evfunc=e1\n"
      "  return s;\n"
      "}\n");
  EXPECT_EQ(o.printed, "E054:Error:a.c:line 5:Invalid directive.\n1 error(s), 0 warning(s). \n");
  EXPECT_EQ(o.status, 255);
}

TEST_F(Placement, CallDirectivesInAFileWithoutErrors) {
  Outcome o = run(
      "int g(int x);\n"
      "int f(int s)\n"
      "{\n"
      "  g(s); //synthesis module SystemC\n"
      "  g(s); // fpfix module prefix=m1 evfunc=e1\n"
      "  return s;\n"
      "}\n");
  EXPECT_EQ(o.printed, "");
  EXPECT_EQ(o.placed,
            "C_funccall_statement@4 s1: 24:module systemc \n"
            "C_funccall_statement@5 s1: 49:module prefix=m1 evfunc=e1\n");
}

TEST_F(Placement, BlockBeginAndBlockEnd) {
  Outcome o = run(
      "int f(int x)\n"
      "{\n"
      "  { //synthesis par 2\n"
      "    x = x + 1;\n"
      "  } // fpfix translate_on\n"
      "  { // fpfix translate_off\n"
      "    x = x + 2;\n"
      "  }\n"
      "  return x;\n"
      "}\n");
  EXPECT_EQ(o.printed, "");
  EXPECT_EQ(o.placed,
            "C_block_begin_statement@3 s1: 30:par 2\n"
            "C_block_end_statement@5 s1: 49:translate_on\n"
            "C_block_begin_statement@6 s1: 49:translate_off\n");
}

// The block stops being a target once another comment follows its brace; without the note, par
// hangs on it as in the test above.
TEST_F(Placement, CommentBetweenTheBraceAndTheDirectiveTakesTheBlockAway) {
  Outcome o = run(
      "int f(int x)\n"
      "{\n"
      "  { /* note */ //synthesis par\n"
      "    x = x + 1;\n"
      "  }\n"
      "  return x;\n"
      "}\n");
  EXPECT_EQ(o.printed, "E054:Error:a.c:line 3:Invalid directive.\n1 error(s), 0 warning(s). \n");
}

TEST_F(Placement, OperatorOnTheSameLineOnly) {
  Outcome o = run(
      "int f(int a, int b)\n"
      "{\n"
      "  int x;\n"
      "  x = a * b; //synthesis tag m1\n"
      "  x = a - b; // fpfix scale 2\n"
      "  x = a\n"
      "    ; //synthesis tag m2\n"
      "  return x;\n"
      "}\n");
  EXPECT_EQ(o.printed, "E054:Error:a.c:line 7:Invalid directive.\n1 error(s), 0 warning(s). \n");
}

TEST_F(Placement, OperatorDirectivesInAFileWithoutErrors) {
  Outcome o = run(
      "int f(int a, int b)\n"
      "{\n"
      "  int x;\n"
      "  x = a * b; //synthesis tag m1\" adjust_bits 4\n"
      "  x += a; // fpfix scale 2\n"
      "  return x;\n"
      "}\n");
  EXPECT_EQ(o.printed, "");
  EXPECT_EQ(o.placed,
            "C_mul_operator@4 s3: 37:tag m1|38:adjust_bits 4\n"
            "C_assignment_add_operator@5 s3: 49:scale 2\n");
}

// These directives mark regions and sit in no node's slot, so they show up in between, listed by
// node number. The absence of "(unlinked)" tells that they are tied into the tree.
TEST_F(Placement, TimeAndTranslateRegionsAreLinkedBetweenStatements) {
  Outcome o = run(
      "int f(int x)\n"
      "{\n"
      "  x = x + 1;\n"
      "  //synthesis time begin\n"
      "  x = x + 1;\n"
      "  //synthesis translate_off\n"
      "  x = x + 2;\n"
      "  //synthesis translate_on\n"
      "  //synthesis time end\n"
      "  return x;\n"
      "}\n");
  EXPECT_EQ(o.printed, "");
  EXPECT_EQ(o.placed, "");
  EXPECT_EQ(o.between, "41:time begin@4\n45:translate_off@6\n46:translate_on@8\n42:time end@9\n");
}

// time begin is inside the function and time end after it, which is refused; translate_on is
// refused too, with no translate_off before it.
TEST_F(Placement, TimeEndOutsideTheScopeOfItsBeginIsRefused) {
  Outcome o = run(
      "int f(int x)\n"
      "{\n"
      "  x = x + 1;\n"
      "  //synthesis time begin\n"
      "  return x;\n"
      "}\n"
      "//synthesis time end\n"
      "//synthesis translate_on\n");
  EXPECT_EQ(o.printed,
            "E054:Error:a.c:line 7:Invalid directive.\n"
            "E054:Error:a.c:line 8:Invalid directive.\n"
            "2 error(s), 0 warning(s). \n");
}

TEST_F(Placement, GroupLineMovesMessagesAndPlacementButNotPipeBlk) {
  Outcome o = run(
      "int a;\n"
      "//synthesis begin\n"
      "//synthesis bogus\n"
      "//synthesis end\n"
      "//synthesis bogus2\n");
  EXPECT_EQ(o.printed,
            "E056:Error:a.c:line 2:Syntax error on directive 'bogus'.\n"
            "E056:Error:a.c:line 5:Syntax error on directive 'bogus2'.\n"
            "2 error(s), 0 warning(s). \n");
}

TEST_F(Placement, GroupedDirectivesCountAsStandingOnTheBeginLine) {
  Outcome o = run(
      "int f(int n)\n"
      "{ //synthesis begin\n"
      "  while (n) {\n"
      "    //synthesis label W\n"
      "    n = n - 1;\n"
      "  }\n"
      "  //synthesis end\n"
      "  return n;\n"
      "}\n");
  // The loop begins after the group's line, so the label has nowhere to go.
  EXPECT_EQ(o.printed, "E054:Error:a.c:line 4:Invalid directive.\n1 error(s), 0 warning(s). \n");
}

// W is 16 in a.c and unknown in b.c, although one run handles both files. The second run leaves
// out the line that fails, so that the AST can be checked as well: a gets input:16.
TEST_F(Placement, DefinesHoldForOneSourceFile) {
  Outcome o = run({{"a.c", "//synthesis define W 16\nint a; //synthesis input:W\n"},
                   {"b.c", "int b; //synthesis input:8\nint c; //synthesis input:W\n"}});
  EXPECT_EQ(o.printed,
            "E051:Error:b.c:line 2:Invalid key word 'W' in a signal directive.\n"
            "\t\"//synthesis <input|output|...>:<numOfBitW>[:<signed|unsigned][:<down|up>]\"\n"
            "1 error(s), 0 warning(s). \n");
  Outcome ok = run({{"a.c", "//synthesis define W 16\nint a; //synthesis input:W\n"},
                    {"b.c", "int b; //synthesis input:8\n"}});
  EXPECT_EQ(ok.printed, "");
  EXPECT_EQ(ok.placed, "C_declarator a@2 s7: 1:input:16\nC_declarator b@1 s7: 1:input:8\n");
}

// The prefix is found inside presynthesis too. On b's line it follows a second // and has no
// effect; on c's line only the fpfix directive hangs and input:4 is dropped; on d's the line break
// counts as a blank.
TEST_F(Placement, PrefixWordsAnywhereInTheComment) {
  Outcome o = run(
      "int a; // see presynthesis input:8\n"
      "int b; // note // synthesis input:8\n"
      "int c; //synthesis input:4 fpfix float\n"
      "int d; /* synthesis\n"
      "          input:2 */\n");
  EXPECT_EQ(o.printed, "");
  EXPECT_EQ(o.placed,
            "C_declarator a@1 s7: 1:input:8\n"
            "C_declarator c@3 s7: 49:float\n"
            "C_declarator d@4 s7: 1:input:2\n");
}

}  // namespace

namespace {

TEST_F(Placement, RegionMarkAtTheStartOfAFileLeavesNoLooseNode) {
  Outcome o = run("//synthesis translate_off\nint a;\n//synthesis translate_on\n");
  EXPECT_EQ(o.printed, "");
  EXPECT_EQ(o.between, "46:translate_on@3\n");
}

}  // namespace
