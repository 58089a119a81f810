// Random Csmith programs (fixed seeds, so the same programs on every run),
// without structures and unions: gcc's 32-bit build and `cdfgtool run` on
// the graph print the same checksum and end with the same status.
// scripts/csmith-oracle.sh runs as many seeds as asked.
#include <filesystem>

#include "tests/interpreter/oracle_fixture.h"

namespace oracle {
namespace {

constexpr const char* kCsmithHeaders = "/usr/include/csmith";

class Csmith : public Oracle, public ::testing::WithParamInterface<int> {};

TEST_P(Csmith, ChecksumLikeGccs32BitBuild) {
  ASSERT_TRUE(std::filesystem::exists(kCsmithHeaders)) << "csmith's headers are missing: run scripts/test.sh";
  const std::string seed = std::to_string(GetParam());
  // Relative include paths: the headers' functions (safe arithmetic,
  // checksum) are translated with the program.
  std::filesystem::copy(kCsmithHeaders, path("inc"), std::filesystem::copy_options::recursive);
  Execution made = shell("csmith --seed " + seed + " --no-structs --no-unions -o prog.c");
  ASSERT_EQ(made.status, 0) << made.err;
  Execution expected = gccRun(std::string("-I ") + kCsmithHeaders + " -DUNSAFE_FLOAT");
  if (HasFailure()) return;
  Execution got = graphRun("-i inc -d UNSAFE_FLOAT");
  if (HasFailure()) return;
  EXPECT_EQ(got.out, expected.out) << "seed " << seed << "\n" << got.err;
  EXPECT_EQ(got.status, expected.status) << "seed " << seed << "\n" << got.err;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Csmith, ::testing::Range(2, 14));

}  // namespace
}  // namespace oracle
