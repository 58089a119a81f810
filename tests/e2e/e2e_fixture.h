// Runs the built torvin in a scratch folder and reads back what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ast_printer.h"
#include "common/node_store.h"

namespace e2e {

struct RunResult {
  std::string out;  // standard output and standard error, in order
  int status = -1;  // exit status, or -1 when the program did not exit
};

class TorvinRun : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `text` to `name` in the scratch folder.
  void write(const std::string& name, const std::string& text);
  // Runs torvin with `args` in the scratch folder.
  RunResult torvin(const std::vector<std::string>& args);
  // Writes `source` as a.c and runs "torvin -notitle -non_prepro a.c".
  RunResult parse(const std::string& source);
  // Reads torvin.cfi into the node store; false when it cannot be read.
  bool load();
  // The printed items of the first source file (its C_fileinfo's children),
  // slot operands expanded.
  std::string items();
  // The printed body (statement list) of the function `name`; "" when the
  // function or its body is missing.
  std::string body(const char* name);
  // The printed statements of the body of `name`, one level up: the
  // statement list's children at the left margin.
  std::string statements(const char* name);
  // The function definition of `name`, or 0.
  ast::NodeId function(const char* name);
  bool exists(const std::string& name) const;

  std::filesystem::path dir_;
};

// Options used by the expected texts: operands expanded, no ids or lines.
ast::PrintOptions treeOptions();

// The `nth` live node (counting from 0 in id order, that is in creation
// order) of kind `kind` whose name (slot 3 of a declarator, else slot 1)
// is `name`, or any name when `name` is nullptr; 0 if there is none.
ast::NodeId findNode(int kind, const char* name = nullptr, int nth = 0);

}  // namespace e2e
