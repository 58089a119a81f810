// driver::run inside the test process: it returns its status instead of
// ending the process, and a second run starts from a clean state.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ast_file.h"
#include "common/messages.h"
#include "common/node_store.h"
#include "frontend/driver/driver.h"

namespace fs = std::filesystem;

namespace {

class DriverRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "torvin_run_XXXXXX").string();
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

  int run(std::vector<std::string> args) {
    args.insert(args.begin(), "torvin");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::rewind(out_);
    return driver::run(static_cast<int>(args.size()), argv.data());
  }

  // What the last run printed.
  std::string printed() {
    std::fflush(out_);
    long size = std::ftell(out_);
    std::string text(static_cast<std::size_t>(size), '\0');
    std::rewind(out_);
    if (size > 0 && std::fread(text.data(), 1, text.size(), out_) != text.size()) text.clear();
    return text;
  }

  fs::path dir_;
  std::FILE* out_ = nullptr;
};

TEST_F(DriverRun, StatusesAreReturnedAndRunsDoNotShareState) {
  const std::string source = (dir_ / "a.c").string();
  const std::string output = (dir_ / "a.cfi").string();
  std::ofstream(source) << "int a;\n";

  EXPECT_EQ(run({"-notitle", "-x", source}), 1);
  EXPECT_EQ(printed().rfind("E021:Error:::Invalid option name '-x'.\n", 0), 0u);

  // The error count of the previous run does not carry over.
  EXPECT_EQ(run({"-notitle", "-non_prepro", "-o", output, source}), 0);
  EXPECT_EQ(printed(), "");
  EXPECT_TRUE(fs::exists(output));

  EXPECT_EQ(run({"-notitle", "-non_prepro", "-o", output, (dir_ / "none.c").string()}), -1);
  EXPECT_FALSE(fs::exists(output));
  EXPECT_FALSE(ast::storeInitialised());  // released at the end of the run

  // The settings of an earlier run do not carry over: the model type is the
  // default again.
  EXPECT_EQ(run({"-notitle", "-non_prepro", "-typ", "rtl", "-o", output, source}), 0);
  EXPECT_EQ(run({"-notitle", "-non_prepro", "-o", output, source}), 0);
  ASSERT_EQ(ast::readStore(output.c_str()), 0);
  EXPECT_EQ(ast::getInteger(ast::down(ast::root()), 2), 0);
  ast::freeStore();
  EXPECT_EQ(run({"-notitle", "-help"}), 0);
  EXPECT_EQ(run({"-notitle", "-version"}), 0);
  EXPECT_EQ(printed(), "    torvin           : Ver.0.01.17\n");
}

}  // namespace
