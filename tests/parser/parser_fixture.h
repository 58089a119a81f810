// Parses a C text as the file "t.c" into a fresh node store and shows the
// resulting trees as indented text: one line per node with its kind name
// and its slots (integers as numbers, texts in quotes, node-valued slots
// as the referenced node's kind with that node's own slots in braces).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/node_store.h"

namespace ptest {

// One node's line (without indentation or line end).
std::string nodeLine(ast::NodeId node);
// The node and everything below it; right neighbours of `node` are not
// included.
std::string tree(ast::NodeId node);
// An expression in prefix form: "(- (- a b) c)", "(= a (= b c))",
// "(? c t e)", "(cast int x)", "f(1, 2)", "a[i].m->n", "(x ++)"; names of
// declared objects, identifiers and enumerators, constants as their text,
// strings in quotes; a comma chain as its elements joined by ", ".
std::string expr(ast::NodeId node);
// All children of `node` (its down node and that node's right chain).
std::string children(ast::NodeId node);

class ParserTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Parses the text; returns the parser's result.
  int parse(const std::string& text);
  // Parses a preprocessed file from disk.
  int parsePath(const char* path);
  // Everything the message printer wrote since the last call.
  std::string messages();
  // The file node's children as indented text.
  std::string fileTree() { return children(fileNode_); }
  ast::NodeId fileNode() const { return fileNode_; }
  // The n-th child (from 0) of a node.
  static ast::NodeId child(ast::NodeId node, int n);

 private:
  std::FILE* output_ = nullptr;
  long outputRead_ = 0;
  ast::NodeId fileNode_ = 0;
};

}  // namespace ptest
