// A fresh node store with a C_root node, cleared parser registers and an
// empty file table for every test, and a printer that shows a subtree as
// indented text: each node's kind name followed by its slots (integers as
// numbers, texts in quotes).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/node_store.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/scanner/comments.h"
#include "frontend/scanner/file_tree.h"

namespace fttest {

inline std::string nodeLine(ast::NodeId n) {
  std::string line = ast::kindName(n) ? ast::kindName(n) : "?";
  for (int i = 1; i <= ast::attributeCount(n); ++i) {
    switch (ast::valueKind(n, i)) {
      case ast::kValueInteger:
        line += " " + std::to_string(ast::getInteger(n, i));
        break;
      case ast::kValueText:
        line += " \"" + std::string(ast::getText(n, i)) + "\"";
        break;
      default:
        break;
    }
  }
  return line;
}

// The node and its children (down node, then that node's right chain).
inline void printTree(ast::NodeId n, int depth, std::string& out) {
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + nodeLine(n) + "\n";
  for (ast::NodeId c = ast::down(n); c != 0; c = ast::right(c)) printTree(c, depth + 1, out);
}

inline std::string tree(ast::NodeId n) {
  std::string out;
  printTree(n, 0, out);
  return out;
}

// A node with a name in slot 1, so that printed trees tell nodes apart.
inline ast::NodeId named(int kind, const char* name) {
  ast::NodeId n = ast::createNode(kind);
  ast::setText(n, 1, name);
  return n;
}

class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ast::initStore(), 0);
    root_ = ast::createNode(ast::C_root);
    ast::setRoot(root_);
    parser::resetRegisters();
    src::setLineEndingFlag(0);
    src::discardComment();
    src::setNodeCreationHook(nullptr);
  }
  void TearDown() override {
    src::discardComment();
    src::setNodeCreationHook(nullptr);
    parser::resetRegisters();
    src::releaseFrontEnd();
  }

  ast::NodeId root_ = 0;
};

}  // namespace fttest
