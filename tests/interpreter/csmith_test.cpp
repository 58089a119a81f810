// Random Csmith programs (fixed seeds, so the same programs on every run):
// gcc's 32-bit build and `cdfgtool run` on the graph print the same
// checksum and end with the same status. Without structures and unions, and
// with them (where a union is not read through another member than the one
// written as anything but the low bits of an integer).
// scripts/csmith-oracle.sh runs as many seeds as asked.
#include <filesystem>

#include "tests/interpreter/oracle_fixture.h"

namespace oracle {
namespace {

constexpr const char* kCsmithHeaders = "/usr/include/csmith";

class Csmith : public Oracle, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(Csmith, ChecksumLikeGccs32BitBuild) {
  ASSERT_TRUE(std::filesystem::exists(kCsmithHeaders)) << "csmith's headers are missing: run scripts/test.sh";
  const std::string seed = std::to_string(GetParam().first);
  const std::string options = GetParam().second ? "" : " --no-structs --no-unions";
  // Relative include paths: the headers' functions (safe arithmetic,
  // checksum) are translated with the program.
  std::filesystem::copy(kCsmithHeaders, path("inc"), std::filesystem::copy_options::recursive);
  Execution made = shell("csmith --seed " + seed + options + " -o prog.c");
  ASSERT_EQ(made.status, 0) << made.err;
  Execution expected = gccRun(std::string("-I ") + kCsmithHeaders);
  if (HasFailure()) return;
  Execution got = graphRun("-i inc");
  if (HasFailure()) return;
  EXPECT_EQ(got.out, expected.out) << "seed " << seed << "\n" << got.err;
  EXPECT_EQ(got.status, expected.status) << "seed " << seed << "\n" << got.err;
}

// Seeds whose gcc build ends within seconds (some Csmith programs loop for
// minutes); the aggregate ones are those of the default options.
INSTANTIATE_TEST_SUITE_P(Seeds, Csmith,
                         ::testing::Values(std::pair{2, false}, std::pair{3, false}, std::pair{4, false},
                                           std::pair{5, false}, std::pair{6, false}, std::pair{7, false},
                                           std::pair{1, true}, std::pair{2, true}, std::pair{3, true},
                                           std::pair{4, true}, std::pair{5, true}, std::pair{6, true},
                                           std::pair{8, true}, std::pair{9, true}, std::pair{10, true}),
                         [](const ::testing::TestParamInfo<std::pair<int, bool>>& info) {
                           return std::string(info.param.second ? "aggregates_" : "scalars_") +
                                  std::to_string(info.param.first);
                         });

}  // namespace
}  // namespace oracle
