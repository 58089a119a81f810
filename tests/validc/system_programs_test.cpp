// Real C through the whole flow with the preprocessor: the C library's
// headers one by one, and random valid programs from the csmith generator.
// Both need what the README's test command installs (gcc's 32-bit
// environment, csmith and its headers).
#include <filesystem>
#include <string>

#include "tests/validc/validc_fixture.h"

namespace validc {
namespace {

class HeaderSweep : public ValidC, public ::testing::WithParamInterface<const char*> {};

// Each header alone in a file goes through both programs without a message.
TEST_P(HeaderSweep, GoesThroughBothPrograms) {
  std::string header = GetParam();
  accept("#include <" + header + ">\nint main(void) { return 0; }\n", true);
}

// The ISO C headers and the POSIX headers that designers' test code uses.
// Not yet here: <complex.h> and <tgmath.h> (_Complex), <stdatomic.h>
// (_Atomic) and <regex.h> (qualifiers and sizes in array parameters).
INSTANTIATE_TEST_SUITE_P(
    CLibrary, HeaderSweep,
    ::testing::Values("assert.h", "ctype.h", "errno.h", "fenv.h", "float.h", "inttypes.h", "iso646.h", "limits.h",
                      "locale.h", "math.h", "setjmp.h", "signal.h", "stdalign.h", "stdarg.h", "stdbool.h",
                      "stddef.h", "stdint.h", "stdio.h", "stdlib.h", "stdnoreturn.h", "string.h", "threads.h",
                      "time.h", "uchar.h", "wchar.h", "wctype.h", "sys/types.h", "sys/time.h", "sys/stat.h",
                      "sys/wait.h", "sys/mman.h", "sys/resource.h", "sys/select.h", "sys/socket.h", "sys/ioctl.h",
                      "sys/uio.h", "unistd.h", "fcntl.h", "strings.h", "alloca.h", "pthread.h", "getopt.h",
                      "termios.h", "dirent.h", "poll.h", "sched.h", "search.h", "malloc.h", "memory.h",
                      "endian.h", "byteswap.h", "libgen.h", "fnmatch.h", "glob.h", "netinet/in.h",
                      "arpa/inet.h", "netdb.h", "pwd.h", "grp.h", "utime.h", "ucontext.h", "err.h", "error.h",
                      "syslog.h"),
    [](const ::testing::TestParamInfo<const char*>& info) {
      std::string name;
      for (const char* c = info.param; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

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
