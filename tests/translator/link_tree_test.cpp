// The link check on trees built by hand: shapes torvin does not write today
// (nodes of unexpected kinds, directive regions in every position), damaged
// links, and trees large and deep enough to show quadratic or recursive walks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/node_store.h"
#include "translator/link_check.h"
#include "translator/melvat_messages.h"

namespace {

using ast::NodeId;

class HandBuiltTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ast::initStore(), 0);
    root_ = ast::createNode(ast::C_root);
    ast::setRoot(root_);
    file_ = child(root_, ast::C_fileinfo);
    ast::setText(file_, 1, "h.c");
    msg::installMessages(melvatMessageTable());
    out_ = std::tmpfile();
    msg::setOutput(out_);
  }
  void TearDown() override {
    msg::setOutput(nullptr);
    std::fclose(out_);
    ast::freeStore();
  }

  // Adds a node of `kind` as the last child of `parent`.
  NodeId child(NodeId parent, int kind) {
    NodeId n = ast::createNode(kind);
    ast::setFile(n, "h.c");
    if (ast::down(parent) == 0) {
      ast::setDown(parent, n);
      ast::setUp(n, parent);
    } else {
      ast::appendRight(ast::down(parent), n);
    }
    return n;
  }
  NodeId directive(NodeId parent, int code) {
    NodeId d = child(parent, ast::C_directive);
    ast::setInteger(d, 1, code);
    return d;
  }
  // A function definition of `name` whose body is the returned statement list.
  NodeId function(const char* name) {
    NodeId definition = child(file_, ast::C_function_definition);
    declarator_ = child(definition, ast::C_func_declarator);
    ast::setText(declarator_, 3, name);
    return child(definition, ast::C_statement_list);
  }

  std::string printed() {
    std::fflush(out_);
    std::string text;
    std::rewind(out_);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out_)) > 0) text.append(buffer, n);
    return text;
  }

  NodeId root_ = 0, file_ = 0;
  NodeId declarator_ = 0;  // of the last function()
  std::FILE* out_ = nullptr;
};

TEST_F(HandBuiltTree, RegionDirectivesFindTheirClosingPartner) {
  NodeId body = function("f");
  // Any closing code ends the search, so "time begin" pairs with "translate_on".
  NodeId timeBegin = directive(body, 41);
  child(body, ast::C_statement);
  NodeId translateOn = directive(body, 46);
  // An opener right before a statement list searches that list's children.
  NodeId block = child(body, ast::C_block_begin_statement);
  NodeId translateOff = directive(block, 45);
  NodeId list = child(block, ast::C_statement_list);
  child(list, ast::C_statement);
  NodeId timeEnd = directive(list, 42);
  NodeId blockEnd = child(body, ast::C_block_end_statement);
  // Two openers without a closer after them stay unpaired; other directives
  // are left alone.
  NodeId lonely = directive(body, 41);
  NodeId other = directive(body, 28);
  NodeId lonely2 = directive(body, 45);

  ASSERT_EQ(translator::linkCheck(root_), 0);
  EXPECT_EQ(ast::link(timeBegin), translateOn);
  EXPECT_EQ(ast::link(translateOn), timeBegin);
  EXPECT_EQ(ast::link(translateOff), timeEnd);
  EXPECT_EQ(ast::link(timeEnd), translateOff);
  EXPECT_EQ(ast::link(block), blockEnd);
  EXPECT_EQ(ast::link(blockEnd), block);
  EXPECT_EQ(ast::link(lonely), 0u);
  EXPECT_EQ(ast::link(other), 0u);
  EXPECT_EQ(ast::link(lonely2), 0u);
  EXPECT_EQ(printed(), "");
}

TEST_F(HandBuiltTree, NodesOfUnexpectedKindsArePrintedNotCounted) {
  directive(root_, 41);  // a directive at the top of the tree
  child(file_, ast::C_comment);
  child(file_, ast::C_statement);  // not a top-level item
  NodeId body = function("f");
  NodeId statement = child(body, ast::C_statement);
  NodeId call = child(statement, ast::C_funccall_statement);
  NodeId callee = child(call, ast::C_postfix_expression);
  NodeId name = ast::createNode(ast::C_identifier);
  ast::setText(name, 1, "f");
  ast::setNode(callee, 1, name);
  child(call, ast::C_constant);  // not an argument list
  child(root_, ast::C_comment);

  EXPECT_EQ(translator::linkCheck(root_), 0);
  EXPECT_EQ(printed(),
            "Error:11003:Illegal Node:C_statement\n"
            "Error:11002:Illegal Node:C_constant\n"
            "Error11001:Illegal Node:C_directive\n");
  EXPECT_EQ(msg::errorCount(), 0u);
  EXPECT_EQ(ast::link(call), declarator_);  // the recursive call is still linked
}

TEST_F(HandBuiltTree, LoopingLinksDoNotHangTheCheck) {
  NodeId body = function("f");
  NodeId first = child(body, ast::C_statement);
  NodeId opener = directive(body, 41);
  NodeId op = child(first, ast::C_add_operator);
  NodeId postfix = ast::createNode(ast::C_postfix_expression);
  ast::setNode(op, 1, postfix);
  ast::setNode(postfix, 1, op);  // an operand that contains itself
  ast::setRight(opener, first);  // the statement chain loops back
  ast::setRight(file_, file_);   // and so does the list of files

  EXPECT_EQ(translator::linkCheck(root_), 0);
  EXPECT_EQ(ast::link(opener), 0u);
}

// Many files, long chains and deep expressions: each walk must stay linear
// and must not recurse along chains or operand nesting.
TEST_F(HandBuiltTree, LargeTreesAreCheckedInLinearTimeAndWithoutRecursion) {
  constexpr int kStatements = 60000;
  NodeId body = function("f");
  // Region openers without a closer, one per statement: a search from each
  // opener to the end of the chain would be quadratic.
  for (int i = 0; i < kStatements; ++i) {
    directive(body, 41);
    child(body, ast::C_statement);
  }
  // An expression nested 200000 operators deep through slot 1.
  NodeId statement = child(body, ast::C_statement);
  NodeId outer = child(statement, ast::C_add_operator);
  NodeId at = outer;
  for (int i = 0; i < 200000; ++i) {
    NodeId inner = ast::createNode(ast::C_sub_operator);
    ast::setNode(at, 1, inner);
    at = inner;
  }
  // A call of f at the bottom of it.
  NodeId call = ast::createNode(ast::C_funccall_statement);
  ast::setNode(at, 1, call);
  NodeId callee = child(call, ast::C_postfix_expression);
  NodeId name = ast::createNode(ast::C_identifier);
  ast::setText(name, 1, "f");
  ast::setNode(callee, 1, name);

  // Many extern declarations of one defined variable, each used once: one
  // rewriting walk must serve them all.
  NodeId specifiers = ast::createNode(ast::C_declaration_specifiers);
  ast::setInteger(specifiers, 3, 76);
  NodeId definitionSpecifiers = ast::createNode(ast::C_declaration_specifiers);
  NodeId declaration = child(file_, ast::C_declaration);
  NodeId list = child(declaration, ast::C_declarator_list);
  NodeId global = child(list, ast::C_declarator);
  ast::setText(global, 3, "g");
  ast::setNode(global, 1, definitionSpecifiers);
  std::vector<NodeId> uses;
  for (int i = 0; i < 20000; ++i) {
    NodeId fileNode = child(root_, ast::C_fileinfo);
    NodeId d = child(child(child(fileNode, ast::C_declaration), ast::C_declarator_list), ast::C_declarator);
    ast::setText(d, 3, "g");
    ast::setNode(d, 1, specifiers);
    NodeId definition = child(fileNode, ast::C_function_definition);
    child(definition, ast::C_func_declarator);  // unnamed: only its body is walked
    NodeId use = child(child(child(definition, ast::C_statement_list), ast::C_statement),
                       ast::C_postfix_expression);
    ast::setNode(use, 1, d);
    uses.push_back(use);
  }

  EXPECT_EQ(translator::linkCheck(root_), 0);
  EXPECT_EQ(ast::link(call), declarator_);
  for (NodeId use : uses) ASSERT_EQ(ast::getNode(use, 1), global);
}

}  // namespace
