// Inputs the fuzz targets (fuzz/) found, kept as regression tests: each runs
// through the same in-process path as its target and must end with the
// expected status and messages instead of a crash, a hang or a leak.
//
// The inputs live in inputs/ beside this file, named after the target that
// found them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cdfg/cdfg_file.h"
#include "cdfg/dump.h"
#include "common/ast_file.h"
#include "common/messages.h"
#include "common/node_store.h"
#include "fixedpoint/dialogue.h"
#include "frontend/driver/driver.h"
#include "frontend/parser/parser.h"
#include "translator/driver.h"

namespace fs = std::filesystem;

namespace {

std::string inputBytes(const std::string& name) {
  std::ifstream in(fs::path(FUZZFOUND_INPUTS) / name, std::ios::binary);
  EXPECT_TRUE(in) << "missing input " << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
  int status = 0;
  std::string printed;  // everything the message printer wrote
};

// A scratch folder that is also the working folder while a test runs, since
// melvat writes cdfg.txt and zbl_work/... beside itself.
class FuzzFound : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fuzzfound_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    old_ = fs::current_path();
    fs::current_path(dir_);
    fs::create_directory("zbl_work");
  }
  void TearDown() override {
    msg::setOutput(nullptr);
    fs::current_path(old_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  static void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

  static Outcome run(int (*entry)(int, char**), std::vector<std::string> args) {
    std::FILE* capture = std::tmpfile();
    EXPECT_NE(capture, nullptr);
    msg::setOutput(capture);
    std::vector<char*> argv;
    for (std::string& word : args) argv.push_back(word.data());
    argv.push_back(nullptr);
    Outcome outcome;
    outcome.status = entry(static_cast<int>(args.size()), argv.data());
    msg::setOutput(nullptr);
    std::fflush(capture);
    std::rewind(capture);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, capture)) > 0) outcome.printed.append(buffer, n);
    std::fclose(capture);
    return outcome;
  }

  // fuzz_torvin's path: the bytes as in.c, "torvin -notitle -non_prepro".
  static Outcome torvin(const std::string& source) {
    write("in.c", source);
    return run(driver::run, {"torvin", "-notitle", "-non_prepro", "-o", "in.cfi", "in.c"});
  }

  // fuzz_ast_reader's path: the bytes as in.cfi, "melvat -notitle -dcdfg".
  static Outcome melvat(const std::string& astFile) {
    write("in.cfi", astFile);
    return run(translator::run, {"melvat", "-notitle", "-dcdfg", "-o", "out.cdfg", "in.cfi"});
  }

  fs::path dir_;
  fs::path old_;
};

// ---- fuzz_torvin ----------------------------------------------------------------

// A line marker with the largest line number (or one above it, which is cut
// to it) followed by more lines: counting the next line overflowed the line
// register. The count now stays at the largest int, the file is analysed as
// usual and no node carries a wrapped, negative line.
TEST_F(FuzzFound, LineMarkerAtTheLargestLineNumberDoesNotOverflow) {
  for (const char* marker : {"# 2147483647 \"a.c\"\n", "# 4294967295 \"a.c\" 2\n"}) {
    SCOPED_TRACE(marker);
    const Outcome o = torvin(std::string(marker) + "int a;\nint b;\n/* c */\nint f(void) { return a + b; }\n");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.printed, "");
    ASSERT_EQ(ast::readStore("in.cfi"), 0);
    int declarators = 0;
    for (ast::NodeId id = 1; id <= ast::nodeCount(); ++id) {
      if (ast::nodeIsFree(id)) continue;
      EXPECT_GE(ast::line(id), 0) << "node " << id;
      if (ast::kind(id) == ast::C_declarator) {
        EXPECT_EQ(ast::line(id), 2147483647) << "node " << id;
        ++declarators;
      }
    }
    EXPECT_EQ(declarators, 2);
    ast::freeStore();
  }
}

// A syntax error in the middle of a production leaves the nodes of its
// mid-production steps on the parser's pending-node stack. Within a run they
// lie below everything later files push, but they outlived the run: every
// failing run in the same process added to the stack. A run now starts
// with an empty stack, so after a clean run nothing is left on it.
TEST_F(FuzzFound, PendingNodesOfAFailedRunDoNotOutliveIt) {
  const Outcome failed = torvin("int f(int a)\n{\n  if (a) {\n    while (a) {\n      a = ;\n");
  EXPECT_EQ(failed.status, -1);
  EXPECT_NE(failed.printed.find("syntax error"), std::string::npos) << failed.printed;
  const Outcome clean = torvin("int g(int a) { return a; }\n");
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(parser::popPending(), 0u);
}

// ---- fuzz_ast_reader ---------------------------------------------------------

// AST files whose tree links (down and right from the root) are sound, but
// whose subtrees held in node-valued slots (operands, initialisers, member
// lists) loop. Translating them never ended: a recursion until the stack ran
// out, or an endless walk that kept creating CDFG nodes. Such a file is
// damaged like one whose tree links loop: melvat must refuse it with message
// 52 and status -1, without a CDFG file.
struct DamagedAst {
  const char* input;
  const char* shape;
};

constexpr DamagedAst kDamagedAsts[] = {
    // A postfix expression in an array initialiser whose operand slot 1
    // names the expression itself: stack overflow in genPostfixExp.
    {"ast_operand_self_cycle.cfi", "operand slot names its owner"},
    // "p->m" whose C_arrow names its own postfix expression in slot 2:
    // endless loop in the postfix translation.
    {"ast_arrow_operand_cycle.cfi", "member access names its owner"},
    // A structure member whose declaration list runs back into an earlier
    // member: genStruct and findOrCreateStructDef call each other for ever.
    {"ast_struct_member_cycle.cfi", "member list loops"},
    // An initialiser list held in a declarator's slot 5 whose right chain
    // runs back to its first element: genInitializer never ends.
    {"ast_initializer_cycle.cfi", "initialiser chain loops"},
};

// Each input reproduced a crash or hang with fuzz_ast_reader before melvat
// checked the subtrees held in slots and guarded its expression walk.
TEST_F(FuzzFound, AstWithLoopingSlotSubtreesIsRefused) {
  for (const DamagedAst& c : kDamagedAsts) {
    SCOPED_TRACE(std::string(c.input) + ": " + c.shape);
    std::error_code ignored;
    fs::remove("out.cdfg", ignored);
    const Outcome o = melvat(inputBytes(c.input));
    EXPECT_EQ(o.status, -1);
    EXPECT_NE(o.printed.find("E052:Error:::Reading of a file went wrong. 'in.cfi'\n"), std::string::npos)
        << o.printed;
    EXPECT_FALSE(fs::exists("out.cdfg"));
    EXPECT_FALSE(ast::storeInitialised());
  }
}

}  // namespace
