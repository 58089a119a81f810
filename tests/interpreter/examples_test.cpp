// The example designs carry their own test bench (a main that feeds known
// inputs and prints the outputs): gcc's 32-bit build of each design and the
// design's graph run by `cdfgtool run` print the same and end alike.
#include <filesystem>

#include "tests/interpreter/oracle_fixture.h"

namespace oracle {
namespace {

class ExampleBench : public Oracle, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExampleBench, RunsLikeGccs32BitBuild) {
  namespace fs = std::filesystem;
  std::string sources;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(EXAMPLES_DIR) / GetParam())) {
    fs::copy(entry.path(), path(entry.path().filename().string()));
    if (entry.path().extension() == ".c") sources += " " + entry.path().filename().string();
  }
  // Tentative definitions in two files are one variable, as in C89.
  Execution built = shell("gcc -m32 -fcommon -w -O0 -o prog32" + sources + " -lm");
  ASSERT_EQ(built.status, 0) << built.err;
  Execution expected = shell("./prog32");
  if (expected.status == 126 || expected.err.find("Exec format error") != std::string::npos)
    expected = shell("qemu-i386 ./prog32");
  Execution t = shell(std::string(TORVIN_PATH) + " -notitle" + sources);
  ASSERT_EQ(t.status, 0) << t.out << t.err;
  Execution m = shell(std::string(MELVAT_PATH) + " -notitle");
  ASSERT_EQ(m.status, 0) << m.out << m.err;
  Execution got = shell(std::string(CDFGTOOL_PATH) + " run");
  EXPECT_FALSE(expected.out.empty());
  EXPECT_EQ(got.out, expected.out) << got.err;
  EXPECT_EQ(got.status, expected.status) << got.err;
}

INSTANTIATE_TEST_SUITE_P(Designs, ExampleBench,
                         ::testing::Values("fir", "matmul", "bitops", "fsm", "twofile", "fixpoint"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace oracle
