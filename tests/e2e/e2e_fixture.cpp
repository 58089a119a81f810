/*
 * Each test gets its own temporary folder, runs the torvin executable there as a child process,
 * and reads the file it leaves behind into the AST store of the test process. parse() writes a.c
 * and calls torvin(), and load() then fills the store. The functions that look up or print nodes
 * walk whatever the store holds, so they need a successful load() first. That store is shared by
 * the whole process, which is why TearDown() frees it.
 */
#include "e2e_fixture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/ast_file.h"

namespace fs = std::filesystem;

namespace e2e {

void TorvinRun::SetUp() {
  // mkdtemp() replaces the six X characters in place, so the pattern must be a writable string and
  // dir_ can be set only after the call.
  std::string pattern = (fs::temp_directory_path() / "torvin_e2e_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
}

void TorvinRun::TearDown() {
  ast::freeStore();
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void TorvinRun::write(const std::string& name, const std::string& text) {
  std::ofstream out(dir_ / name, std::ios::binary);
  out << text;
  ASSERT_TRUE(out.good()) << name;
}

bool TorvinRun::exists(const std::string& name) const { return fs::exists(dir_ / name); }

RunResult TorvinRun::torvin(const std::vector<std::string>& args) {
  RunResult result;
  const fs::path capture = dir_ / ".output";
  std::vector<std::string> words{TORVIN_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must be complete before this loop; growing it
  // later could move them.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork failed";
    return result;
  }
  if (child == 0) {
    // Both streams share one descriptor and so one file offset, which keeps their output in the
    // order written. The child leaves through _exit(), so it never returns into the test runner;
    // status 126 means the setup failed and 127 that execv() did.
    const int fd = open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || chdir(dir_.c_str()) != 0) _exit(126);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int wstatus = 0;
  while (waitpid(child, &wstatus, 0) < 0) {
    if (errno != EINTR) {
      ADD_FAILURE() << "waitpid failed";
      return result;
    }
  }
  if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
  std::ifstream in(capture, std::ios::binary);
  result.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::error_code ignored;
  fs::remove(capture, ignored);
  return result;
}

RunResult TorvinRun::parse(const std::string& source) {
  write("a.c", source);
  return torvin({"-notitle", "-non_prepro", "a.c"});
}

bool TorvinRun::load() {
  const std::string path = (dir_ / "torvin.cfi").string();
  return ast::readStore(path.c_str()) == 0;
}

ast::PrintOptions treeOptions() {
  ast::PrintOptions options;
  options.expandSlots = true;
  return options;
}

std::string TorvinRun::items() {
  const ast::NodeId fileinfo = ast::down(ast::root());
  if (ast::kind(fileinfo) != ast::C_fileinfo) return {};
  ast::PrintOptions options = treeOptions();
  options.withRightChain = true;
  return ast::printTree(ast::down(fileinfo), options);
}

ast::NodeId TorvinRun::function(const char* name) {
  const ast::NodeId fileinfo = ast::down(ast::root());
  for (ast::NodeId item = ast::down(fileinfo); item != 0; item = ast::right(item)) {
    if (ast::kind(item) != ast::C_function_definition) continue;
    // The first child of a function definition carries the function's name in its slot 3.
    const char* declared = ast::getText(ast::down(item), 3);
    if (declared != nullptr && std::strcmp(declared, name) == 0) return item;
  }
  return 0;
}

std::string TorvinRun::body(const char* name) {
  for (ast::NodeId child = ast::down(function(name)); child != 0; child = ast::right(child)) {
    if (ast::kind(child) == ast::C_statement_list) return ast::printTree(child, treeOptions());
  }
  return {};
}

std::string TorvinRun::statements(const char* name) {
  for (ast::NodeId child = ast::down(function(name)); child != 0; child = ast::right(child)) {
    if (ast::kind(child) != ast::C_statement_list) continue;
    ast::PrintOptions options = treeOptions();
    options.withRightChain = true;
    return ast::printTree(ast::down(child), options);
  }
  return {};
}

ast::NodeId findNode(int kind, const char* name, int nth) {
  const std::uint32_t count = ast::nodeCount();
  for (ast::NodeId id = 1; id <= count; ++id) {
    if (ast::nodeIsFree(id) || ast::kind(id) != kind) continue;
    if (name != nullptr) {
      const int slot = (kind == ast::C_declarator || kind == ast::C_func_declarator) ? 3 : 1;
      const char* text = ast::getText(id, slot);
      if (text == nullptr || std::strcmp(text, name) != 0) continue;
    }
    // Counts down on matches only: with nth 1 the first match lowers it to 0 and the second is
    // returned.
    if (nth-- == 0) return id;
  }
  return 0;
}

}  // namespace e2e
