// In-process fixture for the keyword handlers: a fresh node store and file,
// one hand-made target node of the sort a case asks for, the recogniser
// called with a comment's text, and the directives found on the target.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/node_store.h"

namespace dtest {

enum class Target {
  kNone,
  kDeclaration,          // a C_declarator, slot 7
  kFunctionDeclarator,   // a C_declarator, slot 5
  kCall,                 // C_funccall_statement, slot 1
  kForLoop,              // C_for_statement, slot 1
  kWhileLoop,            // C_while_statement, slot 1
  kIf,                   // C_if_statement, slot 1
  kSwitch,               // C_switch_statement, slot 1
  kBlockBegin,           // slot 1
  kBlockEnd,             // slot 1
  kOperator,             // C_mul_operator, slot 3
};

// "code:text" of each directive in the chain that starts at `first`, joined
// by "|".
std::string chainText(ast::NodeId first);

class DirectiveTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes a node of the target's kind and makes it the only target.
  ast::NodeId makeTarget(Target target);
  // The directives hung on `node` in the slot of `target`.
  std::string hung(ast::NodeId node, Target target);
  void synthesis(const char* text);
  void fixedPoint(const char* text);
  // Everything printed since the last call.
  std::string messages();

 private:
  std::FILE* output_ = nullptr;
  long read_ = 0;
};

}  // namespace dtest
