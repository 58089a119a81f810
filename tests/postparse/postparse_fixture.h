// Runs torvin inside the test process on C text written to a scratch
// folder: the printed text (with the folder's path taken out of the file
// names), the returned status, and the AST file read back for looking at
// the values the check pass wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/ast_file.h"
#include "common/messages.h"
#include "common/node_store.h"
#include "frontend/driver/driver.h"

namespace pptest {

namespace fs = std::filesystem;

struct Result {
  int status = 0;
  std::string output;
};

class TorvinRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "torvin_pp_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    out_ = std::tmpfile();
    ASSERT_NE(out_, nullptr);
    msg::setOutput(out_);
  }
  void TearDown() override {
    msg::setOutput(nullptr);
    std::fclose(out_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path write(const std::string& name, const std::string& text) {
    fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // torvin -notitle -non_prepro <file> -o <folder>/t.cfi
  Result runOn(const fs::path& source) {
    std::vector<std::string> args = {"torvin", "-notitle", "-non_prepro", source.string(), "-o", cfi().string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::rewind(out_);
    Result result;
    result.status = driver::run(static_cast<int>(args.size()), argv.data());
    std::fflush(out_);
    long size = std::ftell(out_);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::rewind(out_);
    if (size > 0 && std::fread(text.data(), 1, text.size(), out_) != text.size()) text.clear();
    // Later runs must not see this run's text.
    if (ftruncate(fileno(out_), 0) != 0) ADD_FAILURE() << "cannot reset the output";
    std::rewind(out_);
    const std::string prefix = dir_.string() + "/";
    for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
      text.erase(at, prefix.size());
    }
    result.output = text;
    return result;
  }

  Result check(const std::string& text, const std::string& name = "t.c") { return runOn(write(name, text)); }

  fs::path cfi() const { return dir_ / "t.cfi"; }

  // Reads the AST file of the last run into the store.
  bool loadTree() { return fs::exists(cfi()) && ast::readStore(cfi().string().c_str()) == 0; }

  // The live nodes of one kind, in id order.
  static std::vector<ast::NodeId> nodesOfKind(int kind) {
    std::vector<ast::NodeId> nodes;
    for (ast::NodeId id = 1; id <= ast::nodeCount(); ++id) {
      if (ast::nodeExists(id) && !ast::nodeIsFree(id) && ast::kind(id) == kind) nodes.push_back(id);
    }
    return nodes;
  }


 public:
  // The first C_declarator named `name`.
  static ast::NodeId declaredVariable(const char* name) {
    for (ast::NodeId d : nodesOfKind(ast::C_declarator)) {
      const char* n = ast::getText(d, 3);
      if (n && std::string(n) == name) return d;
    }
    return 0;
  }

 protected:
  fs::path dir_;
  std::FILE* out_ = nullptr;
};

// The count line the printer ends a run with when anything was counted.
inline std::string counts(int errors, int warnings) {
  return std::to_string(errors) + " error(s), " + std::to_string(warnings) + " warning(s). \n";
}

}  // namespace pptest
