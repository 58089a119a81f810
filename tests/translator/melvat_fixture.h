// Shared helpers of the translator tests: a scratch folder, the real torvin
// and melvat programs run in it, and look-ups in an AST read back in process.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/ast_file.h"
#include "common/messages.h"
#include "common/node_store.h"
#include "translator/link_check.h"
#include "translator/melvat_messages.h"

namespace melvat_test {

namespace fs = std::filesystem;

// What a program printed (standard output and error together) and how it
// ended: its exit status, or -1000 minus the signal when it crashed.
struct Outcome {
  std::string output;
  int status = 0;
};

inline std::string quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "melvat_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    ast::freeStore();
    msg::setOutput(nullptr);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  void write(const std::string& name, const std::string& text) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << text;
  }

  std::vector<unsigned char> bytes(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void writeBytes(const std::string& name, const std::vector<unsigned char>& data) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }

  // Runs `program` with `args` in the scratch folder.
  Outcome runProgram(const std::string& program, const std::vector<std::string>& args) {
    std::string command = "cd " + quoted(dir_.string()) + " && " + quoted(program);
    for (const std::string& a : args) command += " " + quoted(a);
    command += " 2>&1";
    Outcome outcome;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
      ADD_FAILURE() << "cannot run " << command;
      return outcome;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, n);
    int raw = pclose(pipe);
    if (WIFEXITED(raw))
      outcome.status = WEXITSTATUS(raw);
    else if (WIFSIGNALED(raw))
      outcome.status = -1000 - WTERMSIG(raw);
    else
      outcome.status = -2000;
    return outcome;
  }

  Outcome melvat(const std::vector<std::string>& args) { return runProgram(MELVAT_PATH, args); }

  // Writes the sources and has torvin analyse them (in the order given) into
  // `cfi`, without the preprocessor unless `preprocess`; the test fails when
  // torvin does.
  void analyse(const std::vector<std::pair<std::string, std::string>>& sources,
               const std::string& cfi = "torvin.cfi", bool preprocess = false) {
    std::vector<std::string> args = {"-notitle", "-o", cfi};
    if (!preprocess) args.push_back("-non_prepro");
    for (const auto& [name, text] : sources) {
      write(name, text);
      args.push_back(name);
    }
    Outcome torvin = runProgram(TORVIN_PATH, args);
    ASSERT_EQ(torvin.status, 0) << torvin.output;
    ASSERT_TRUE(fs::exists(dir_ / cfi));
  }

  // Reads the AST file into this process and runs the link check on it,
  // with melvat's message table; answers the check's result and keeps what
  // it printed in printed_.
  int checkInProcess(const std::string& cfi = "torvin.cfi") {
    msg::installMessages(melvatMessageTable());
    std::FILE* out = std::tmpfile();
    msg::setOutput(out);
    int result = -2;
    if (ast::readStore(path(cfi).c_str()) == 0) result = translator::linkCheck(ast::root());
    msg::setOutput(nullptr);
    std::fflush(out);
    std::rewind(out);
    printed_.clear();
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) printed_.append(buffer, n);
    std::fclose(out);
    return result;
  }

  fs::path dir_;
  std::string printed_;
};

// ---- look-ups in the store ----------------------------------------------------

inline std::vector<ast::NodeId> nodesOfKind(int kind) {
  std::vector<ast::NodeId> found;
  for (ast::NodeId n = 1; n <= ast::nodeCount(); ++n)
    if (!ast::nodeIsFree(n) && ast::kind(n) == kind) found.push_back(n);
  return found;
}

inline std::string fileOf(ast::NodeId n) {
  const char* f = ast::file(n);
  return f ? f : "";
}

// The calls of `name` in `file`, in the order of their creation.
inline std::vector<ast::NodeId> callsOf(const std::string& name, const std::string& file) {
  std::vector<ast::NodeId> calls;
  for (ast::NodeId c : nodesOfKind(ast::C_funccall_statement)) {
    ast::NodeId callee = ast::getNode(ast::down(c), 1);
    const char* n = ast::getText(callee, 1);
    if (ast::kind(callee) == ast::C_identifier && n && name == n && fileOf(c) == file) calls.push_back(c);
  }
  return calls;
}

// Where a node's link leads, as "file:line:kind name", or "none".
inline std::string linkTarget(ast::NodeId n) {
  ast::NodeId t = ast::link(n);
  if (t == 0) return "none";
  const char* kind = ast::kindName(t);
  const char* name = ast::getText(t, 3);
  return fileOf(t) + ":" + std::to_string(ast::line(t)) + ":" + (kind ? kind : "?") + (name ? std::string(" ") + name : "");
}

// The declarators named `name` in `file` (variables and functions alike).
inline std::vector<ast::NodeId> declaratorsOf(const std::string& name, const std::string& file) {
  std::vector<ast::NodeId> found;
  for (int kind : {static_cast<int>(ast::C_declarator), static_cast<int>(ast::C_func_declarator)}) {
    for (ast::NodeId d : nodesOfKind(kind)) {
      const char* n = ast::getText(d, 3);
      if (n && name == n && fileOf(d) == file) found.push_back(d);
    }
  }
  return found;
}

// The declarators that the postfix expressions of `file` refer to by name
// `name`, as "file:line" of each referenced declarator.
inline std::vector<std::string> referencesIn(const std::string& file, const std::string& name) {
  std::vector<std::string> refs;
  for (ast::NodeId p : nodesOfKind(ast::C_postfix_expression)) {
    if (fileOf(p) != file) continue;
    ast::NodeId d = ast::getNode(p, 1);
    const char* n = ast::getText(d, 3);
    if (ast::kind(d) == ast::C_declarator && n && name == n)
      refs.push_back(fileOf(d) + ":" + std::to_string(ast::line(d)));
  }
  return refs;
}

}  // namespace melvat_test
