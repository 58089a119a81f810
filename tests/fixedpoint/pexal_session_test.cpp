// End-to-end runs of the pexal program: given arguments and standard input,
// the whole standard output and the exit status are compared.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every test gives run() the arguments and the typed lines, and run() starts the program in a
// child process whose standard input and output are files in a scratch folder. The output comes
// back as one string, so expectations are put together from the banner, the prompt and a constant
// block for each converted number. Prompts are part of the comparison: a line that converts to
// nothing still uses one up, and so does the read that ends the dialogue.
struct RunResult {
  int status = -1;
  std::string out;
};

class PexalSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/pexal_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::remove((dir_ + "/in").c_str());
    std::remove((dir_ + "/out").c_str());
    // rmdir removes only an empty folder, so any further file that run() leaves there must be
    // deleted above first.
    rmdir(dir_.c_str());
  }

  // Runs the program with args (after the program name) and input as its
  // standard input.
  RunResult run(const std::vector<std::string>& args, const std::string& input) {
    const std::string in_path = dir_ + "/in";
    const std::string out_path = dir_ + "/out";
    {
      // The enclosing block closes the stream before fork(), so the child finds the whole input on
      // disk.
      std::ofstream f(in_path, std::ios::binary);
      f << input;
    }
    std::vector<char*> argv;
    // argv holds pointers into prog and copies, so both must stay alive and unchanged until execv
    // has run.
    std::string prog = PEXAL_PATH;
    argv.push_back(prog.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    RunResult r;
    const pid_t pid = fork();
    if (pid == 0) {
      const int in_fd = open(in_path.c_str(), O_RDONLY);
      // O_TRUNC matters for tests that call run() more than once: the folder is the same, and a
      // shorter second output would otherwise keep the tail of the first.
      const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      // _exit skips the exit handlers and stream buffers inherited from the test process. Status
      // 126 means the files could not be opened, 127 that execv itself failed.
      if (in_fd < 0 || out_fd < 0) _exit(126);
      dup2(in_fd, 0);
      dup2(out_fd, 1);
      execv(argv[0], argv.data());
      _exit(127);
    }
    EXPECT_GT(pid, 0);
    int wstatus = 0;
    // The output is read only after the child has ended, when it is complete.
    waitpid(pid, &wstatus, 0);
    // A child killed by a signal yields -1, which no exit status can equal.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    std::ifstream f(out_path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    r.out = ss.str();
    return r;
  }

  std::string dir_;
};

// Parentheses select the count constructor; braces would build a string of two characters.
const std::string kStars(61, '*');
const std::string kBanner =
    kStars + "\n   Conversion of real number to fixed-point (quit with 'q')\n" + kStars + "\n";
const std::string kPrompt = "\n Please enter the real number? : ";
const std::string kHelp =
    "usage : pexal [rate]\n\n"
    "   rate : Entering the number by percentage\n"
    "          When abbreviating it, it will be 0.05%\n";

// Result blocks; the bounds are (1 +- p) * v in double precision with 20
// decimals, computed independently of the program.
const std::string kPi =
    "\n"
    " ** length of intger part     = 3 bits\n"
    " **           fractional part = 6 bits\n"
    " ** rv    = 3.14062500000000000000\n"
    "    upper = 3.15729794999999935357\n"
    "    lower = 3.12588204999999996758\n"
    "          :: (0.500%) \n"
    "Binary :  00000000 00000000 00000000 11.001001  (3.14062500000000000000) \n";
// The integer part 0 still takes two bits, one for the value and one for the sign.
const std::string kHalf =
    "\n"
    " ** length of intger part     = 2 bits\n"
    " **           fractional part = 1 bits\n"
    " ** rv    = 0.50000000000000000000\n"
    "    upper = 0.50249999999999994671\n"
    "    lower = 0.49749999999999999778\n"
    "          :: (0.500%) \n"
    "Binary :  00000000 00000000 00000000 0000000.1  (0.50000000000000000000) \n";
const std::string kMinus03 =
    "\n"
    " ** length of intger part     = 2 bits\n"
    " **           fractional part = 9 bits\n"
    " ** rv    = -0.29882812500000000000\n"
    "    upper = -0.29849999999999998757\n"
    "    lower = -0.30149999999999993472\n"
    "          :: (0.500%) \n"
    "Binary :  11111111 11111111 1111111.1 01100111  (-0.29882812500000000000) \n";
// 12 is 1100b, four bits plus the sign. With no fraction bits the pattern has no point.
const std::string kTwelve =
    "\n"
    " ** length of intger part     = 5 bits\n"
    " **           fractional part = 0 bits\n"
    " ** rv    = 12.00000000000000000000\n"
    "    upper = 12.05999999999999872102\n"
    "    lower = 11.93999999999999950262\n"
    "          :: (0.500%) \n"
    "Binary :  00000000 00000000 00000000 00001100  (12.00000000000000000000) \n";
const std::string kFive =
    "\n"
    " ** length of intger part     = 4 bits\n"
    " **           fractional part = 0 bits\n"
    " ** rv    = 5.00000000000000000000\n"
    "    upper = 5.02499999999999946709\n"
    "    lower = 4.97499999999999964473\n"
    "          :: (0.500%) \n"
    "Binary :  00000000 00000000 00000000 00000101  (5.00000000000000000000) \n";

std::string prompts(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kPrompt;
  return s;
}

// The 7 after "q" must leave no trace; the last prompt is the one that "q" answers.
TEST_F(PexalSession, ConvertsNumbersUntilQ) {
  const RunResult r = run({}, "3.14159\n0.5\n-0.3\n12\nq\n7\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + kPrompt + kPi + kPrompt + kHalf + kPrompt + kMinus03 + kPrompt +
                       kTwelve + kPrompt);
}

TEST_F(PexalSession, ZeroAndNonNumbersAreSkippedSilently) {
  // Neither "Q", "quit" nor " q" is exactly "q"; all convert to 0.
  const RunResult r = run({}, "0\nabc\nQ\nquit\n\n q\n-0\n0.5\nq\n");
  EXPECT_EQ(r.status, 0);
  // Seven lines give nothing, the empty one and "-0" among them. The eighth prompt is answered by
  // 0.5 and the ninth by "q".
  EXPECT_EQ(r.out, kBanner + prompts(8) + kHalf + kPrompt);
}

TEST_F(PexalSession, EndOfInputEndsTheDialogue) {
  RunResult r = run({}, "");
  EXPECT_EQ(r.status, 0);
  // The prompt is written before the read, so even empty input shows one.
  EXPECT_EQ(r.out, kBanner + kPrompt);

  // A last line without a line end is still converted.
  r = run({}, "0.5");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + kPrompt + kHalf + kPrompt);
}

// The carriage return must not count as part of the line: "q\r" would not equal "q", and the 12
// after it would be converted.
TEST_F(PexalSession, CrLfLineEnds) {
  const RunResult r = run({}, "0.5\r\nq\r\n12\r\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + kPrompt + kHalf + kPrompt);
}

// At 1 % the lower bound is 3.11017, so 25 / 8 = 3.125 is accepted after 3 fraction bits. The
// default rate rejects it, as its lower bound is 3.12588.
TEST_F(PexalSession, RateArgument) {
  const RunResult r = run({"1"}, "3.14159\nq\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + kPrompt +
                       "\n"
                       " ** length of intger part     = 3 bits\n"
                       " **           fractional part = 3 bits\n"
                       " ** rv    = 3.12500000000000000000\n"
                       "    upper = 3.17300589999999971269\n"
                       "    lower = 3.11017410000000005255\n"
                       "          :: (1.000%) \n"
                       "Binary :  00000000 00000000 00000000 00011.001  (3.12500000000000000000) \n" +
                       kPrompt);
}

TEST_F(PexalSession, ZeroMissingOrNonNumericRateSelectsDefault) {
  const std::string expected = kBanner + kPrompt + kPi + kPrompt;
  // The first element spells out its type so that the type of the loop's list can be deduced. The
  // pair "0", "7" shows that a later argument does not stand in for a zero rate: at 7 % the plain
  // 3 would already lie in the band.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"0"}, {"abc"}, {"0", "7"}}) {
    const RunResult r = run(args, "3.14159\nq\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected) << (args.empty() ? "(no rate)" : args[0]);
  }
}

// With p = -0.01 the upper bound 0.99 * 2.75 = 2.7225 lies below the lower bound 1.01 * 2.75 =
// 2.7775, so no prefix can fall between them.
TEST_F(PexalSession, NegativeRateIsTakenAsItComes) {
  // An empty band: the search runs to the exact value 10.11b.
  const RunResult r = run({"-1"}, "2.75\nq\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + kPrompt +
                       "\n"
                       " ** length of intger part     = 3 bits\n"
                       " **           fractional part = 2 bits\n"
                       " ** rv    = 2.75000000000000000000\n"
                       "    upper = 2.72250000000000014211\n"
                       "    lower = 2.77749999999999985789\n"
                       "          :: (-1.000%) \n"
                       "Binary :  00000000 00000000 00000000 000010.11  (2.75000000000000000000) \n" +
                       kPrompt);
}

TEST_F(PexalSession, HelpAnywhereOnTheCommandLine) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"5", "--help"}, {"--help", "extra"}}) {
    const RunResult r = run(args, "3.14159\nq\n");
    EXPECT_EQ(r.status, 0);
    // The help text is the whole output: no banner, no prompt, and the waiting number is not
    // converted.
    EXPECT_EQ(r.out, kHelp) << args.size();
  }
  // Only the exact word asks for help.
  const RunResult r = run({"-help"}, "q\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + kPrompt);
}

TEST_F(PexalSession, LongLinesAreCutAt127Characters) {
  // 128 characters: the value is read from the first 127 zeros, the tail
  // "5..." is discarded and never becomes a line of its own.
  RunResult r = run({}, std::string(127, '0') + std::string(100000, '5') + "\nq\n");
  EXPECT_EQ(r.status, 0);
  // One prompt for the long line, which reads as zero, and one for "q". A tail taken as a new line
  // would add a prompt and more output.
  EXPECT_EQ(r.out, kBanner + prompts(2));

  // Exactly 127 characters are kept whole.
  r = run({}, std::string(126, '0') + "5\nq\n");
  EXPECT_EQ(r.status, 0);
  // Losing the 127th character would drop the 5 and leave only zeros, and so no result block.
  EXPECT_EQ(r.out, kBanner + kPrompt + kFive + kPrompt);

  // A long line whose first 127 characters hold the number.
  r = run({}, "5" + std::string(126, ' ') + "junk that is cut away\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + kPrompt + kFive + kPrompt);
}

TEST_F(PexalSession, UnsupportedValuesGetANoticeAndTheDialogueGoesOn) {
  const std::string too_large =
      "\n ** out of range : the integer part does not fit a signed 64-bit integer\n";
  const std::string not_finite = "\n ** out of range : not a finite number\n";
  // 9223372036854775808 is 2^63, one more than the largest signed 64-bit integer. 1e400 exceeds
  // the range of a double and becomes infinity, so it gets the other notice, while -1e300 is
  // finite but too large.
  const RunResult r =
      run({}, "9223372036854775808\n-1e300\n1e400\ninf\n-inf\nnan\n0.5\nq\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kBanner + kPrompt + too_large + kPrompt + too_large + kPrompt + not_finite +
                       kPrompt + not_finite + kPrompt + not_finite + kPrompt + not_finite +
                       kPrompt + kHalf + kPrompt);
}

// -2^63 fits a signed 64-bit integer although +2^63 does not. Its length is reported as 65 bits,
// but the pattern shows 64 positions, eight groups. The lower bound lies beyond the 64-bit range,
// so the bounds have to stay doubles.
TEST_F(PexalSession, MostNegativeIntegerPartIsStillConverted) {
  const RunResult r = run({}, "-9223372036854775808\nq\n");
  EXPECT_EQ(r.status, 0);
  std::string pattern = "Binary :  10000000";
  for (int g = 0; g < 7; ++g) pattern += " 00000000";
  EXPECT_EQ(r.out, kBanner + kPrompt +
                       "\n"
                       " ** length of intger part     = 65 bits\n"
                       " **           fractional part = 0 bits\n"
                       " ** rv    = -9223372036854775808.00000000000000000000\n"
                       "    upper = -9177255176670501888.00000000000000000000\n"
                       "    lower = -9269488897039048704.00000000000000000000\n"
                       "          :: (0.500%) \n" +
                       pattern + "  (-9223372036854775808.00000000000000000000) \n" + kPrompt);
}

}  // namespace
