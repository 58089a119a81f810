// Real C through the whole flow with the preprocessor: the C library's
// headers one by one, and random valid programs from the csmith generator.
// Both need what the README's test command installs (gcc's 32-bit
// environment, csmith and its headers).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

class HeaderSweep : public ValidC, public ::testing::WithParamInterface<std::string> {};

// Each header alone in a file goes through both programs without a message.
TEST_P(HeaderSweep, GoesThroughBothPrograms) {
  std::string header = GetParam();
  accept("#include <" + header + ">\nint main(void) { return 0; }\n", true);
}

// Every C header of the C library and of gcc's own include folder that gcc
// -m32 accepts alone: the list and what is left out, and why, are in
// c_library_headers.txt.
std::vector<std::string> libraryHeaders() {
  std::vector<std::string> headers;
  std::ifstream in(std::string(TESTS_SOURCE_DIR) + "/c_library_headers.txt");
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') headers.push_back(line);
  return headers;
}

INSTANTIATE_TEST_SUITE_P(
    CLibrary, HeaderSweep, ::testing::ValuesIn(libraryHeaders()),
    [](const ::testing::TestParamInfo<std::string>& info) {
      std::string name;
      for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// The list is read: an empty sweep would pass without a header.
TEST(HeaderSweepList, HoldsTheLibrary) {
  std::vector<std::string> headers = libraryHeaders();
  EXPECT_GT(headers.size(), 250u);
  for (const char* header : {"stdio.h", "complex.h", "stdatomic.h", "regex.h", "tgmath.h", "threads.h"})
    EXPECT_NE(std::find(headers.begin(), headers.end(), header), headers.end()) << header;
}

constexpr const char* kCsmithHeaders = "/usr/include/csmith";

class Csmith : public ValidC, public ::testing::WithParamInterface<int> {};

// A random program of a fixed seed (the same program on every run): gcc
// accepts it, and so do both programs.
TEST_P(Csmith, RandomProgramGoesThroughBothPrograms) {
  ASSERT_TRUE(std::filesystem::exists(kCsmithHeaders)) << "csmith's headers are missing: run scripts/test.sh";
  std::string seed = std::to_string(GetParam());
  melvat_test::Outcome made = runProgram("csmith", {"--seed", seed, "-o", "random.c"});
  ASSERT_EQ(made.status, 0) << made.output;
  melvat_test::Outcome gcc =
      runProgram("gcc", {"-m32", "-w", "-fsyntax-only", "-I", kCsmithHeaders, "random.c"});
  ASSERT_EQ(gcc.status, 0) << gcc.output;
  std::vector<std::string> args = {"-notitle", "-i", kCsmithHeaders, "random.c"};
  melvat_test::Outcome torvin = runProgram(TORVIN_PATH, args);
  ASSERT_EQ(torvin.status, 0) << "seed " << seed << "\n" << torvin.output;
  melvat_test::Outcome melvat = this->melvat({"-notitle"});
  EXPECT_EQ(melvat.status, 0) << "seed " << seed << "\n" << melvat.output;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Csmith, ::testing::Range(1, 13));

}  // namespace
}  // namespace validc
