/*
 * Checks how the tree of source files, included files and their items grows as files are started
 * and markers change the current one. Starting a source file hangs a C_fileinfo node below root_,
 * a marker with a new name adds a C_file node under the file that was current, and appended items
 * go under the current file. The result is compared as indented text from tree() or walked by its
 * down and right links. The current file, the lastNode register and the creation hook live outside
 * the test objects, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "frontend/scanner/scanner.h"
#include "frontend/scanner/token_codes.h"
#include "tree_fixture.h"

namespace {

using fttest::named;
using fttest::tree;

class FileTree : public fttest::TreeTest {};

TEST_F(FileTree, SourceFilesHangBelowTheRootInOrder) {
  ASSERT_EQ(src::startSourceFile("a.c", 2), 0);
  ast::NodeId a = src::currentSourceNode();
  ASSERT_EQ(src::startSourceFile("src/b.c", 2), 0);
  ast::NodeId b = src::currentSourceNode();

  EXPECT_EQ(tree(root_),
            "C_root\n"
            "  C_fileinfo \"a.c\" 2\n"
            "  C_fileinfo \"src/b.c\" 2\n");
  EXPECT_EQ(ast::down(root_), a);
  EXPECT_EQ(ast::right(a), b);
  EXPECT_STREQ(src::currentFileName(), "src/b.c");
  // The file records carry no position.
  EXPECT_EQ(ast::file(a), nullptr);
  EXPECT_EQ(ast::line(a), 0);
  EXPECT_EQ(ast::column(a), 0);
}

TEST_F(FileTree, StartingWithoutARootFailsAndLeavesNoNode) {
  ast::setRoot(0);
  std::uint32_t before = ast::nodeCount();
  EXPECT_EQ(src::startSourceFile("a.c", 0), -1);
  EXPECT_EQ(src::currentSourceNode(), 0u);
  EXPECT_STREQ(src::currentFileName(), "");
  // A failed start may make no node, and then this loop has no ids to visit, or make one and give
  // it back, and then each id above the old count must be free.
  for (ast::NodeId n = before + 1; n <= ast::nodeCount(); ++n) EXPECT_TRUE(ast::nodeIsFree(n));
}

TEST_F(FileTree, IncludedFileGetsOneFileNodeAndItemsFollowIt) {
  ASSERT_EQ(src::startSourceFile("a.c", 0), 0);
  src::appendToCurrentFile(named(ast::C_declaration, "d1"));
  // Plants a value other than 0, so the check after the switch proves that switchFile itself
  // cleared the register.
  parser::registers().lastNode = 99;
  ASSERT_EQ(src::switchFile("\"inc.h\""), 0);
  EXPECT_EQ(parser::registers().lastNode, 0u);
  EXPECT_STREQ(src::currentFileName(), "inc.h");
  src::appendToCurrentFile(named(ast::C_declaration, "h1"));
  src::appendToCurrentFile(named(ast::C_declaration, "h2"));
  ASSERT_EQ(src::switchFile("\"a.c\""), 0);
  src::appendToCurrentFile(named(ast::C_function_definition, "f"));
  // Entering inc.h again makes no second node; its items continue its list.
  parser::registers().lastNode = 99;
  ASSERT_EQ(src::switchFile("\"inc.h\""), 0);
  EXPECT_EQ(parser::registers().lastNode, 0u);
  src::appendToCurrentFile(named(ast::C_declaration, "h3"));
  ASSERT_EQ(src::switchFile("\"a.c\""), 0);
  src::appendToCurrentFile(named(ast::C_declaration, "d2"));

  // The node of inc.h stands between d1 and f because it was linked on first entry. h3 was
  // appended after f but still lands third in the list of inc.h, while f and d2 continue the list
  // of a.c.
  EXPECT_EQ(tree(root_),
            "C_root\n"
            "  C_fileinfo \"a.c\" 0\n"
            "    C_declaration \"d1\"\n"
            "    C_file \"inc.h\"\n"
            "      C_declaration \"h1\"\n"
            "      C_declaration \"h2\"\n"
            "      C_declaration \"h3\"\n"
            "    C_function_definition \"f\"\n"
            "    C_declaration \"d2\"\n");
}

TEST_F(FileTree, QuotesAreRemovedFromMarkerNames) {
  ASSERT_EQ(src::startSourceFile("a.c", 0), 0);
  // The inner quotes go as well as the outer pair, which leaves dir/x.h.
  ASSERT_EQ(src::switchFile("\"dir/\"x\".h\""), 0);
  EXPECT_STREQ(src::currentFileName(), "dir/x.h");
  ASSERT_EQ(src::switchFile("dir/x.h"), 0);  // the same file, written without quotes
  ASSERT_EQ(src::switchFile("\"\""), 0);     // an empty name is a file of its own
  EXPECT_STREQ(src::currentFileName(), "");
  // The empty name hangs below dir/x.h because that file was current when the name first appeared.
  // Had the unquoted spelling been taken for a new file, another level would show here.
  EXPECT_EQ(tree(src::currentSourceNode()),
            "C_fileinfo \"a.c\" 0\n"
            "  C_file \"dir/x.h\"\n"
            "    C_file \"\"\n");
}

TEST_F(FileTree, EachSourceFileStartsWithAnEmptyTable) {
  ASSERT_EQ(src::startSourceFile("a.c", 1), 0);
  ASSERT_EQ(src::switchFile("\"inc.h\""), 0);
  ASSERT_EQ(src::startSourceFile("b.c", 1), 0);
  EXPECT_STREQ(src::currentFileName(), "b.c");
  ASSERT_EQ(src::switchFile("\"inc.h\""), 0);
  // The a.c row of inc.h is gone: b.c gets a C_file node of its own, and a
  // marker naming a.c inside b.c is a new file too.
  ASSERT_EQ(src::switchFile("\"a.c\""), 0);
  EXPECT_EQ(tree(root_),
            "C_root\n"
            "  C_fileinfo \"a.c\" 1\n"
            "    C_file \"inc.h\"\n"
            "  C_fileinfo \"b.c\" 1\n"
            "    C_file \"inc.h\"\n"
            "      C_file \"a.c\"\n");
}

TEST_F(FileTree, NodesAreStampedWithTheCurrentFile) {
  ast::NodeId before = src::createNodeHere(ast::C_identifier);  // no row yet
  ASSERT_NE(before, 0u);
  // Without a current file the stamp is an empty string and not null, unlike the file records,
  // whose file is null.
  ASSERT_NE(ast::file(before), nullptr);
  EXPECT_STREQ(ast::file(before), "");

  ASSERT_EQ(src::startSourceFile("a.c", 0), 0);
  EXPECT_STREQ(ast::file(src::createNodeHere(ast::C_identifier)), "a.c");
  ASSERT_EQ(src::switchFile("\"inc.h\""), 0);
  EXPECT_STREQ(ast::file(src::createNodeHere(ast::C_identifier)), "inc.h");

  src::releaseFileTable();
  EXPECT_STREQ(src::currentFileName(), "");
  EXPECT_STREQ(ast::file(src::createNodeHere(ast::C_identifier)), "");
}

TEST_F(FileTree, NodesTakeTheScannersLineAndTokenColumn) {
  std::FILE* in = std::tmpfile();
  ASSERT_NE(in, nullptr);
  std::fputs("\n\n    ;  ;\n", in);
  std::rewind(in);
  scan::resetScanner();
  scan::scanFile(in);
  ASSERT_EQ(scan::nextToken(), tok::SEMICOLON);
  ast::NodeId first = src::createNodeHere(ast::C_empty);
  EXPECT_EQ(ast::line(first), scan::currentLine());
  EXPECT_EQ(ast::column(first), scan::tokenColumn());
  EXPECT_GT(ast::line(first), 1);
  ASSERT_EQ(scan::nextToken(), tok::SEMICOLON);
  ast::NodeId second = src::createNodeHere(ast::C_empty);
  EXPECT_EQ(ast::line(second), ast::line(first));
  EXPECT_EQ(ast::column(second), scan::tokenColumn());
  EXPECT_GT(ast::column(second), ast::column(first));
  std::fclose(in);
  scan::resetScanner();
}

// recordHook is a free function with no object to write to, so it collects its calls here. The
// list outlives a test and must be cleared before each round of checks.
std::vector<std::pair<int, ast::NodeId>> hookCalls;
void recordHook(int kind, ast::NodeId id) { hookCalls.emplace_back(kind, id); }

TEST_F(FileTree, HookSeesEveryKindAndLastNodeSkipsDirectivesAndComments) {
  hookCalls.clear();
  src::setNodeCreationHook(&recordHook);
  ASSERT_EQ(src::startSourceFile("a.c", 0), 0);  // file records are not reported
  ASSERT_EQ(src::switchFile("\"inc.h\""), 0);
  EXPECT_TRUE(hookCalls.empty());

  ast::NodeId statement = src::createNodeHere(ast::C_statement);
  EXPECT_EQ(parser::registers().lastNode, statement);
  ast::NodeId directive = src::createNodeHere(ast::C_directive);
  ast::NodeId comment = src::createNodeHere(ast::C_comment);
  EXPECT_EQ(parser::registers().lastNode, statement);
  ast::NodeId declaration = src::createNodeHere(ast::C_declaration);
  EXPECT_EQ(parser::registers().lastNode, declaration);

  std::vector<std::pair<int, ast::NodeId>> expected = {
      {ast::C_statement, statement},
      {ast::C_directive, directive},
      {ast::C_comment, comment},
      {ast::C_declaration, declaration}};
  EXPECT_EQ(hookCalls, expected);

  // A store that cannot make the node: the hook still hears of it with id 0,
  // and the register becomes 0 except for directives and comments.
  src::releaseFrontEnd();
  hookCalls.clear();
  EXPECT_EQ(src::createNodeHere(ast::C_directive), 0u);
  EXPECT_EQ(parser::registers().lastNode, declaration);
  EXPECT_EQ(src::createNodeHere(ast::C_identifier), 0u);
  EXPECT_EQ(parser::registers().lastNode, 0u);
  expected = {{ast::C_directive, 0}, {ast::C_identifier, 0}};
  EXPECT_EQ(hookCalls, expected);
  // Removes the hook so that nodes made later do not go on filling hookCalls.
  src::setNodeCreationHook(nullptr);
}

TEST_F(FileTree, AppendingWithoutAFileLinksNothing) {
  ast::NodeId item = named(ast::C_declaration, "d");
  EXPECT_EQ(src::appendToCurrentFile(item), -1);
  EXPECT_EQ(ast::up(item), 0u);
  EXPECT_EQ(ast::left(item), 0u);
  // A marker before any source file records the name but hangs no node.
  ASSERT_EQ(src::switchFile("\"x.h\""), 0);
  EXPECT_STREQ(src::currentFileName(), "x.h");
  // x.h is current but has no node, so y.h has nothing to hang from either and the node count
  // stays at 2.
  ASSERT_EQ(src::switchFile("\"y.h\""), 0);
  EXPECT_EQ(ast::nodeCount(), 2u);  // the root and "d"
  EXPECT_EQ(src::appendToCurrentFile(0), -1);
}

TEST_F(FileTree, ManyFilesAndItemsStayCorrect) {
  // Large designs: thousands of headers and a long list of items in one
  // file. Lookups and appends must not walk the table or the chain.
  ASSERT_EQ(src::startSourceFile("big.c", 0), 0);
  constexpr int kHeaders = 5000;
  for (int i = 0; i < kHeaders; ++i) {
    std::string name = "\"h" + std::to_string(i) + ".h\"";
    ASSERT_EQ(src::switchFile(name.c_str()), 0);
    src::appendToCurrentFile(src::createNodeHere(ast::C_declaration));
    // Going back to big.c keeps the headers siblings. Without it h1.h would hang below h0.h, and
    // so on down.
    ASSERT_EQ(src::switchFile("\"big.c\""), 0);
  }
  // Visits every seventh header again, now without quotes. A lookup that missed would add a second
  // node: for h0.h below big.c, making 5001 files, and for a later one below the header visited
  // just before, which breaks the single-child check.
  for (int i = 0; i < kHeaders; i += 7) {
    std::string name = "h" + std::to_string(i) + ".h";
    ASSERT_EQ(src::switchFile(name.c_str()), 0);
    EXPECT_STREQ(src::currentFileName(), name.c_str());
  }
  // The last header visited is h4998.h, so without this switch the 100000 items would land there
  // instead of in big.c.
  ASSERT_EQ(src::switchFile("big.c"), 0);
  constexpr int kItems = 100000;
  for (int i = 0; i < kItems; ++i) src::appendToCurrentFile(src::createNodeHere(ast::C_declaration));

  int files = 0, items = 0;
  for (ast::NodeId c = ast::down(src::currentSourceNode()); c != 0; c = ast::right(c)) {
    if (ast::kind(c) == ast::C_file) {
      ++files;
      EXPECT_EQ(ast::kind(ast::down(c)), ast::C_declaration);
      EXPECT_EQ(ast::right(ast::down(c)), 0u);
    } else {
      ++items;
    }
  }
  EXPECT_EQ(files, kHeaders);
  EXPECT_EQ(items, kItems);
}

TEST_F(FileTree, MarkersCommentsAndHeadersThroughTheScanner) {
  std::FILE* in = std::tmpfile();
  ASSERT_NE(in, nullptr);
  std::fputs(
      "# 1 \"a.c\"\n"
      "/* top */\n"
      "# 1 \"inc.h\" 1\n"
      "/* in the header */ ;\n"
      "# 2 \"a.c\" 2\n"
      ";\n",
      in);
  std::rewind(in);
  ASSERT_EQ(src::startSourceFile("a.c", 0), 0);
  scan::resetScanner();
  scan::scanFile(in);
  // The tokens themselves are dropped. Reading them is enough to build the tree, because the
  // scanner handles markers and comments on the way.
  while (scan::nextToken() != tok::END_OF_INPUT) {
  }
  std::fclose(in);
  scan::resetScanner();
  // The comment in a.c becomes a node, but the one inside inc.h does not. The semicolons leave
  // nothing, since no parser runs here.
  EXPECT_EQ(tree(root_),
            "C_root\n"
            "  C_fileinfo \"a.c\" 0\n"
            "    C_comment 0 \" top \"\n"
            "    C_file \"inc.h\"\n");
  ast::NodeId comment = ast::down(src::currentSourceNode());
  EXPECT_STREQ(ast::file(comment), "a.c");
  EXPECT_EQ(ast::line(comment), 1);
}

}  // namespace
