// torvin run end to end: the program is started in a scratch folder with a
// command line, and its standard output, exit status and files are checked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/ast_file.h"
#include "common/node_store.h"

namespace fs = std::filesystem;

namespace {

// Exit codes reach the parent as 0 to 255, so a program ending with -1 shows as 255 and can't be
// confused with the -1 kept here for a run without an exit code.
struct RunResult {
  std::string out;  // standard output, times and notice masked
  int status = -1;  // exit status, or -1 when the program did not exit
};

// Compared byte for byte, so the blank before the first line break and the spelling of each word
// belong to the expected text.
const char* const kUsage =
    "usage : torvin [-typ <type>] <source file name> [.....] \n"
    "Option's\n"
    "  -typ <type>   : read source file type\n"
    "                :  alg  :Algorithm model\n"
    "                :  io   :I/O accurate model\n"
    "                :  cya  :Cycle accurate model\n"
    "                :  rtl  :RTL-C model\n"
    "  -o <out file> : output file name\n"
    "  -non_prepro   : No Preprocessor\n"
    "  -i <include dir> : include directry\n"
    "  -d <define str>  : define string\n"
    "  -prepro <\"<Preprocessor name>[:<Preprocessor options>]\">\n"
    "                : Preprocessor\n"
    "  -version      : Display version\n"
    "  -help         : Display option's\n";

// Holds the placeholders that mask puts in, so it matches masked output and not the raw text of a
// run.
const char* const kBanner =
    "torvin [C analyzer] command (Ver. 0.01.17) started...\n"
    "<TIME>\n"
    "<NOTICE>\n"
    "\n";

const char* const kClosingSuccess = "torvin command finished successfully. <TIME>\n\n";
const char* const kClosingError = "torvin command terminated with error. <TIME>\n\n";

// Whether `text` holds a ctime text ("Thu Jan  1 00:00:00 1970") at `at`.
bool ctimeAt(const std::string& text, std::size_t at) {
  static const char kShape[] = "Aaa Aaa _9 99:99:99 9999";  // A upper, a lower, 9 digit, _ blank or digit
  // Leaving out the terminating zero gives 24, the same number of characters that mask skips after
  // a match. The two must stay equal.
  const std::size_t length = sizeof kShape - 1;
  if (at + length > text.size()) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[at + i];
    switch (kShape[i]) {
      case 'A': if (c < 'A' || c > 'Z') return false; break;
      case 'a': if (c < 'a' || c > 'z') return false; break;
      case '9': if (c < '0' || c > '9') return false; break;
      // ctime pads a one-digit day with a blank, so both "Jan  1" and "Jan 12" have to match.
      case '_': if (c != ' ' && (c < '0' || c > '9')) return false; break;
      default: if (c != kShape[i]) return false;
    }
  }
  return true;
}

// Replaces every ctime text by <TIME> and the maker notice of the banner by
// <NOTICE>, so that outputs compare exactly.
std::string mask(const std::string& text) {
  std::string masked;
  // The header has no step because the two branches advance differently: 24 characters past a
  // time, or one character copied as it is.
  for (std::size_t at = 0; at < text.size();) {
    if (ctimeAt(text, at)) {
      masked += "<TIME>";
      at += 24;
    } else {
      masked += text[at++];
    }
  }
  // This title already contains <TIME>, so it can match only after the loop above has masked the
  // times. It is compared at the very start of the output, which leaves runs without a banner
  // unchanged.
  const std::string title = "torvin [C analyzer] command (Ver. 0.01.17) started...\n<TIME>\n";
  if (masked.compare(0, title.size(), title) == 0) {
    // The notice is the rest of the line after the title. Its line break stays, and without one
    // nothing is replaced.
    std::size_t end = masked.find('\n', title.size());
    if (end != std::string::npos) masked.replace(title.size(), end - title.size(), "<NOTICE>");
  }
  return masked;
}

// Gives each test its own scratch folder and a way to run the program in it. Only the child
// process changes its working directory, so the test itself must reach files through path, write,
// read and exists, while the arguments given to run can be relative names such as "a.c".
class TorvinRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so the pattern must be a writable string, and it
    // holds the real folder name afterwards. If the call fails, the assertion leaves SetUp and
    // dir_ stays empty.
    std::string pattern = (fs::temp_directory_path() / "torvin_driver_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    dir_ = pattern;
  }
  void TearDown() override {
    // The AST store belongs to the whole test process, not to the fixture. Freeing it here keeps a
    // tree loaded by one test from being seen by the next.
    ast::freeStore();
    // With an error code argument remove_all reports failure through it instead of throwing, so a
    // cleanup problem does not fail the test.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path path(const std::string& name) const { return dir_ / name; }

  void write(const std::string& name, const std::string& text, bool executable = false) {
    std::ofstream out(path(name), std::ios::binary);
    out << text;
    // Closing flushes the text and also matters for scripts: Linux refuses to execute a file that
    // is still open for writing.
    out.close();
    if (executable) fs::permissions(path(name), fs::perms::owner_all, fs::perm_options::add);
  }

  std::string read(const std::string& name) const {
    // A file that can't be opened reads as an empty string, so comparing with non-empty text also
    // shows that the file exists.
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  bool exists(const std::string& name) const { return fs::exists(path(name)); }

  // Runs torvin in the scratch folder with the arguments; a limit other
  // than 0 caps the program's address space (bytes).
  RunResult run(const std::vector<std::string>& args, rlim_t addressSpaceLimit = 0) {
    int pipeEnds[2];
    RunResult result;
    // Without a pipe no child is started, and the result keeps status -1 and empty output.
    if (pipe(pipeEnds) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
      // Standard output alone goes into the pipe; standard error stays that of the test program.
      // After dup2 both original descriptors are surplus and are closed before the program starts.
      dup2(pipeEnds[1], STDOUT_FILENO);
      close(pipeEnds[0]);
      close(pipeEnds[1]);
      // _exit skips the exit handlers and stdio buffers copied from the test process, which exit
      // would run and flush a second time. The code 127 marks a failure to get the program
      // started.
      if (chdir(dir_.c_str()) != 0) _exit(127);
      if (addressSpaceLimit != 0) {
        struct rlimit limit = {addressSpaceLimit, addressSpaceLimit};
        // Set in the child, the limit spares the test process, and it stays in force across execv.
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
      }
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>("torvin"));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      // execv finds the end of the arguments by this null. The strings belong to args, which
      // outlives the call.
      argv.push_back(nullptr);
      execv(TORVIN_PATH, argv.data());
      // Reached only when execv fails, since a successful call does not return.
      _exit(127);
    }
    // The parent must give up its own write end, or the read loop below would never see the end of
    // the output and would hang.
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t got;
    // The pipe is emptied before waiting for the child, because a child that fills the pipe would
    // block while the parent waited for it. A read interrupted by a signal is tried again, and 0
    // ends the loop. The :: picks the system call over the fixture's own read.
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
      if (got > 0) result.out.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit code, so status stays -1.
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    // Masking waits for the complete text because a time could be split across two reads of the
    // buffer.
    result.out = mask(result.out);
    return result;
  }

  fs::path dir_;
};

// ---- the command line -------------------------------------------------------

TEST_F(TorvinRun, HelpWithSourcePrintsBannerUsageAndSuccessfulSummary) {
  write("a.c", "int x;\n");
  RunResult r = run({"-help", "a.c"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kBanner) + kUsage + "0 error(s), 0 warning(s).\n" + kClosingSuccess);
  // A missing a.c.p shows that the given source was not preprocessed, even though the run ends
  // successfully.
  EXPECT_FALSE(exists("a.c.p"));
}

TEST_F(TorvinRun, HelpWithoutTitlePrintsOnlyUsage) {
  // In the second row the unknown -x, an error by itself, goes unreported after -help, while
  // -notitle takes effect although it stands behind both.
  for (auto args : {std::vector<std::string>{"-notitle", "-help"},
                    std::vector<std::string>{"-help", "-x", "-notitle"}}) {
    RunResult r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kUsage);
  }
}

TEST_F(TorvinRun, VersionAnywherePrintsOnlyVersionAndTouchesNothing) {
  write("a.c", "int x;\n");
  write("torvin.cfi", "old");
  // -version wins even over an unknown option before it, and it leaves out the banner without
  // needing -notitle.
  for (auto args : {std::vector<std::string>{"a.c", "-version"},
                    std::vector<std::string>{"-x", "-version"},
                    std::vector<std::string>{"-version", "-notitle", "a.c"}}) {
    RunResult r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "    torvin           : Ver.0.01.17\n");
  }
  EXPECT_EQ(read("torvin.cfi"), "old");
  EXPECT_FALSE(exists("a.c.p"));
}

TEST_F(TorvinRun, CommandLineErrorsNameTheOptionAndExitWithOne) {
  write("a.c", "int x;\n");
  write("torvin.cfi", "old");
  struct Case {
    std::vector<std::string> args;
    const char* named;
  };
  // Each row pairs a command line with the option the message must name. -I and -D are reported in
  // lower case as -i and -d, other words exactly as typed. An option that needs a value fails when
  // it comes last, a lone "-" counts as an option, and upper case is not accepted in -Help or in
  // the type ALG.
  const Case cases[] = {
      {{"-typ", "bad", "a.c"}, "-typ"},
      {{"-typ", "ALG", "a.c"}, "-typ"},
      {{"a.c", "-typ"}, "-typ"},
      {{"a.c", "-I"}, "-i"},
      {{"a.c", "-i"}, "-i"},
      {{"a.c", "-D"}, "-d"},
      {{"a.c", "-d"}, "-d"},
      {{"a.c", "-o"}, "-o"},
      {{"a.c", "-prepro"}, "-prepro"},
      {{"-x", "a.c"}, "-x"},
      {{"a.c", "-"}, "-"},
      {{"-Help", "a.c"}, "-Help"},
      {{"--help", "a.c"}, "--help"},
      {{"-o=x.cfi", "a.c"}, "-o=x.cfi"},
      // The walk stops at the first error: the later one is not reported.
      {{"-y", "-z", "a.c"}, "-y"},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.args);
    SCOPED_TRACE(c.named);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, std::string(kBanner) + "E021:Error:::Invalid option name '" + c.named +
                         "'.\n" + kUsage + "1 error(s), 0 warning(s).\n" + kClosingError);
  }
  // Nothing of the run started: the old output is still there.
  EXPECT_EQ(read("torvin.cfi"), "old");
  EXPECT_FALSE(exists("a.c.p"));
}

TEST_F(TorvinRun, CommandLineErrorWithoutTitleShowsMessageUsageAndCountLine) {
  RunResult r = run({"-notitle", "-x", "a.c"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, std::string("E021:Error:::Invalid option name '-x'.\n") + kUsage +
                       "1 error(s), 0 warning(s).\n");
}

TEST_F(TorvinRun, NoSourceFilePrintsUsageWithoutMessageAndExitsWithOne) {
  // In the second row "rtl" is consumed as the value of -typ, so it does not count as a source
  // file. Status 1 goes together with zero errors and the successful closing line, so the exit
  // status can't be derived from the printed counts.
  for (auto args : {std::vector<std::string>{}, std::vector<std::string>{"-typ", "rtl", "-c"}}) {
    RunResult r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, std::string(kBanner) + kUsage + "0 error(s), 0 warning(s).\n" + kClosingSuccess);
  }
  RunResult quiet = run({"-notitle"});
  EXPECT_EQ(quiet.status, 1);
  // Unlike a command line error, this quiet run leaves out the count line as well, since there is
  // nothing to count.
  EXPECT_EQ(quiet.out, kUsage);
}

// ---- runs ---------------------------------------------------------------

TEST_F(TorvinRun, SuccessfulRunPrintsProgressAndWritesTheAstFile) {
  write("a.c", "int x;\n");
  RunResult r = run({"a.c"});
  EXPECT_EQ(r.status, 0);
  // The loading message names the preprocessed copy, not a.c. Runs that get to their regular end
  // print a blank after "warning(s).", while runs cut short do not, so the exact comparison also
  // tells which way a run ended.
  EXPECT_EQ(r.out, std::string(kBanner) +
                       "M003:Processing pre-processor.\n"
                       "M001:Loading file 'a.c.p'.\n"
                       "M002:Creating internal file 'torvin.cfi'.\n"
                       "0 error(s), 0 warning(s). \n" +
                       kClosingSuccess);
  EXPECT_TRUE(exists("torvin.cfi"));
  EXPECT_TRUE(exists("a.c.p"));  // the preprocessed copy stays
}

TEST_F(TorvinRun, SuccessfulRunWithoutTitlePrintsNothing) {
  write("a.c", "int x;\n");
  RunResult r = run({"-notitle", "a.c"});
  EXPECT_EQ(r.status, 0);
  // Without the title a run with no errors and no warnings drops even its count line.
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(exists("torvin.cfi"));
}

TEST_F(TorvinRun, LoadingMessageNamesEveryFileInOrder) {
  write("b.c", "int b;\n");
  write("a.c", "int a;\n");
  fs::create_directory(path("sub"));
  write("sub/c.c", "int c;\n");
  // The names are neither in alphabetical order nor all in one folder, so the expected text proves
  // that files load in command line order and are shown with the path as given.
  RunResult r = run({"-non_prepro", "b.c", "sub/c.c", "a.c"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kBanner) +
                       "M001:Loading file 'b.c'.\n"
                       "M001:Loading file 'sub/c.c'.\n"
                       "M001:Loading file 'a.c'.\n"
                       "M002:Creating internal file 'torvin.cfi'.\n"
                       "0 error(s), 0 warning(s). \n" +
                       kClosingSuccess);
  EXPECT_FALSE(exists("a.c.p"));  // no preprocessor run
}

TEST_F(TorvinRun, MissingSourceIsReportedSkippedAndWithholdsTheAstFile) {
  write("torvin.cfi", "old");
  RunResult r = run({"-non_prepro", "nope.c"});
  // An error found while the files are being loaded ends with 255, whereas a bad command line ends
  // with 1.
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, std::string(kBanner) + "E022:Error:::Can't find a file 'nope.c'.\n" +
                       "1 error(s), 0 warning(s). \n" + kClosingError);
  EXPECT_FALSE(exists("torvin.cfi"));  // the old one was removed, no new one written

  // The files after the missing one are still scanned.
  write("a.c", "int a;\n");
  write("b.c", "int b;\n");
  r = run({"-non_prepro", "-notitle", "a.c", "nope.c", "b.c"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "E022:Error:::Can't find a file 'nope.c'.\n1 error(s), 0 warning(s). \n");
  EXPECT_FALSE(exists("torvin.cfi"));

  // With progress messages on, the error has to appear between the two loading lines, which shows
  // that it is reported when its turn comes and not up front.
  r = run({"-non_prepro", "a.c", "nope.c", "b.c"});
  EXPECT_NE(r.out.find("M001:Loading file 'a.c'.\nE022:Error:::Can't find a file 'nope.c'.\n"
                       "M001:Loading file 'b.c'.\n1 error(s)"),
            std::string::npos)
      << r.out;
}

TEST_F(TorvinRun, IgnoredOptionsChangeNothing) {
  write("a.c", "/* note */\nint x;\nint f(int a) { return a + 1; }\n");
  RunResult plain = run({"-o", "plain.cfi", "a.c"});
  // The extra options stand before, between and after the words that matter, so their position is
  // covered too. The output name differs only to keep the two results side by side.
  RunResult extra = run({"-c", "-funcroll", "-o", "extra.cfi", "-non_link", "a.c", "-non_ctrans"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(extra.status, plain.status);
  std::string expected = plain.out;
  std::size_t at = expected.find("plain.cfi");
  ASSERT_NE(at, std::string::npos);
  // The output name is the one expected difference in the printed text. "plain.cfi" has 9
  // characters, which is the length replaced.
  expected.replace(at, 9, "extra.cfi");
  EXPECT_EQ(extra.out, expected);
  EXPECT_EQ(read("extra.cfi"), read("plain.cfi"));
  // Two missing files would both read as empty and compare equal, so this check gives the
  // comparison above its meaning.
  EXPECT_FALSE(read("plain.cfi").empty());
}

// The source names and model type of the C_fileinfo nodes under the root of
// the AST file at `file`.
struct FileInfo {
  std::string name;
  int model;
  // Lets EXPECT_EQ compare whole vectors of entries, in order, by name and model.
  bool operator==(const FileInfo&) const = default;
};
std::vector<FileInfo> fileInfos(const fs::path& file) {
  std::vector<FileInfo> infos;
  // A file that can't be read gives an empty list, which fails each comparison here because they
  // all expect at least one entry. A loaded tree stays in the shared store after the return.
  if (ast::readStore(file.c_str()) != 0) return infos;
  ast::NodeId root = ast::root();
  if (ast::kind(root) != ast::C_root) return infos;
  // down leads to the first child and right to the next sibling; node number 0 ends the chain.
  for (ast::NodeId n = ast::down(root); n != 0; n = ast::right(n)) {
    if (ast::kind(n) != ast::C_fileinfo) continue;
    const char* name = ast::getText(n, 1);
    infos.push_back({name ? name : "<none>", ast::getInteger(n, 2)});
  }
  return infos;
}

TEST_F(TorvinRun, AstFileHoldsEverySourceWithTheModelType) {
  write("a.c", "int a;\n");
  write("b.c", "int b;\n");
  fs::create_directory(path("out"));
  // The second -typ replaces the first and applies to the whole run: a.c gets 3 as well, although
  // it stands before "-typ rtl". In the same way, -o between the two sources covers both.
  RunResult r = run({"-notitle", "-typ", "io", "a.c", "-o", "out/design.cfi", "b.c", "-typ", "rtl"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(exists("torvin.cfi"));
  // The sources went through the preprocessor, yet the tree records a.c and b.c and not the .p
  // copies.
  EXPECT_EQ(fileInfos(path("out/design.cfi")),
            (std::vector<FileInfo>{{"a.c", 3}, {"b.c", 3}}));

  struct Model {
    const char* word;
    int value;
  };
  for (Model m : {Model{"alg", 0}, Model{"io", 1}, Model{"cya", 2}, Model{"rtl", 3}}) {
    r = run({"-notitle", "-typ", m.word, "-non_prepro", "a.c"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(fileInfos(path("torvin.cfi")), (std::vector<FileInfo>{{"a.c", m.value}}));
  }
  // Leaving out -typ gives the same value as alg, 0.
  r = run({"-notitle", "-non_prepro", "a.c"});
  EXPECT_EQ(fileInfos(path("torvin.cfi")), (std::vector<FileInfo>{{"a.c", 0}}));
}

TEST_F(TorvinRun, OptionValueIsTheNextArgumentWhateverItIs) {
  write("a.c", "int a;\n");
  // "-out.cfi" looks like an option but is taken as the file name, because -o claims the next
  // argument without checking it.
  RunResult r = run({"-notitle", "-o", "-out.cfi", "a.c"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(exists("-out.cfi"));
  EXPECT_FALSE(exists("torvin.cfi"));
}

TEST_F(TorvinRun, OutputThatCannotBeWrittenEndsFatally) {
  write("a.c", "int a;\n");
  // The folder is missing, so the failure comes after loading and after the creating message, and
  // the count line has the form of a run cut short.
  RunResult r = run({"-non_prepro", "a.c", "-o", "missing/dir/x.cfi"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, std::string(kBanner) +
                       "M001:Loading file 'a.c'.\n"
                       "M002:Creating internal file 'missing/dir/x.cfi'.\n"
                       "E029:Error:::Failed to create internal file 'missing/dir/x.cfi'.\n"
                       "1 error(s), 0 warning(s).\n" +
                       kClosingError);

  // An output path naming a folder: the folder is neither removed nor
  // replaced.
  fs::create_directory(path("folder.cfi"));
  // A file inside makes any removal or replacement of the folder visible afterwards.
  write("folder.cfi/keep", "k");
  r = run({"-notitle", "-non_prepro", "a.c", "-o", "folder.cfi"});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out,
            "E029:Error:::Failed to create internal file 'folder.cfi'.\n1 error(s), 0 warning(s).\n");
  EXPECT_EQ(read("folder.cfi/keep"), "k");
}

// ---- the preprocessor step ----------------------------------------------------

// A stand-in preprocessor: logs its arguments, then copies the source (the
// last argument) to the preprocessed name (the one before it).
const char* const kCopyingPreprocessor =
    "#!/bin/sh\n"
    "echo \"$@\" >> prepro.log\n"
    "for a; do out=$src; src=$a; done\n"
    "cp \"$src\" \"$out\"\n";

TEST_F(TorvinRun, ReplacementPreprocessorGetsNameOptionsIncludesAndDefines) {
  write("pp.sh", kCopyingPreprocessor, true);
  write("a.c", "int a;\n");
  write("b.c", "int b;\n");
  const std::string script = path("pp.sh").string();
  // The first ':' after -prepro separates the program from its options, so the second one stays
  // within "-X a:b". -i and -I both become a separate -I and its folder, while -D is joined to its
  // value as -DN=2. The includes come first in the call although -D stands between them here.
  RunResult r = run({"-notitle", "-prepro", script + ":-X a:b", "-i", "inc", "-D", "N=2",
                     "-I", "more", "a.c", "b.c"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(read("prepro.log"),
            "-X a:b -I inc -I more -DN=2 a.c.p a.c\n"
            "-X a:b -I inc -I more -DN=2 b.c.p b.c\n");
  EXPECT_EQ(fileInfos(path("torvin.cfi")), (std::vector<FileInfo>{{"a.c", 0}, {"b.c", 0}}));

  // A later -prepro replaces an earlier one; without ':' there are no options.
  fs::remove(path("prepro.log"));
  // The first name doesn't exist, so the run could not succeed if it were still used.
  r = run({"-notitle", "-prepro", "no-such-preprocessor", "-prepro", script, "a.c"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(read("prepro.log"), "a.c.p a.c\n");
}

// torvin tunes its memory allocator by starting itself again with a setting
// in the environment; the preprocessor must still see the user's environment
// and torvin its own process name.
TEST_F(TorvinRun, PreprocessorSeesTheUsersEnvironmentAndTorvinKeepsItsName) {
  // ${GLIBC_TUNABLES-unset} prints "unset" only when the variable is absent; one left behind empty
  // would print nothing and fail the comparison. /proc/$PPID/comm gives the process name of
  // whatever started the script.
  write("pp.sh",
        "#!/bin/sh\n"
        "echo \"tunables=${GLIBC_TUNABLES-unset} parent=$(cat /proc/$PPID/comm)\" >> prepro.log\n"
        "for a; do out=$src; src=$a; done\n"
        "cp \"$src\" \"$out\"\n",
        true);
  write("a.c", "int a;\n");
  const std::string script = path("pp.sh").string();
  // The child inherits the environment of the test process, so a value set outside the test must
  // be cleared first.
  ASSERT_EQ(unsetenv("GLIBC_TUNABLES"), 0);
  RunResult r = run({"-notitle", "-prepro", script, "a.c"});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(setenv("GLIBC_TUNABLES", "glibc.malloc.check=0", 1), 0);
  r = run({"-notitle", "-prepro", script, "a.c"});
  // Cleared before the next assertion, because a failing assertion returns at once and would leave
  // the variable set for later tests.
  unsetenv("GLIBC_TUNABLES");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(read("prepro.log"),
            "tunables=unset parent=torvin\n"
            "tunables=glibc.malloc.check=0 parent=torvin\n");
}

TEST_F(TorvinRun, FailingPreprocessorEndsTheRunWithOne) {
  write("fail.sh", "#!/bin/sh\necho \"$@\" >> prepro.log\nexit 3\n", true);
  write("a.c", "int a;\n");
  write("b.c", "int b;\n");
  write("torvin.cfi", "old");
  RunResult r = run({"-prepro", path("fail.sh").string(), "a.c", "b.c"});
  // The script's own exit code 3 is not passed on; the run ends with 1.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, std::string(kBanner) +
                       "M003:Processing pre-processor.\n"
                       "E033:Error:::Can't start pre-processor or Error occurred in pre-processor.\n"
                       "1 error(s), 0 warning(s).\n" +
                       kClosingError);
  EXPECT_EQ(read("prepro.log"), "a.c.p a.c\n");  // b.c was not preprocessed
  EXPECT_FALSE(exists("torvin.cfi"));
}

// ---- comments and the line-ending check --------------------------------------

int countKind(int kind) {
  int count = 0;
  // Node numbers run from 1 to nodeCount inclusive and can include freed slots, which must be
  // skipped before their kind is read. The count covers the whole store without following the
  // tree.
  for (ast::NodeId n = 1; n <= ast::nodeCount(); ++n)
    if (!ast::nodeIsFree(n) && ast::kind(n) == kind) ++count;
  return count;
}

TEST_F(TorvinRun, NocomeKeepsCommentsOutOfTheTree) {
  // One comment of each form, so the full tree must hold two. Skipping the preprocessor matters
  // because it could strip them before they are parsed.
  write("a.c", "int a; /* one */\n// two\nint b;\n");
  RunResult r = run({"-notitle", "-non_prepro", "a.c"});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(ast::readStore(path("torvin.cfi").c_str()), 0);
  EXPECT_EQ(countKind(ast::C_comment), 2);
  // The store is emptied between the runs, so the second count can't include nodes of the first
  // tree.
  ast::freeStore();

  r = run({"-notitle", "-non_prepro", "-nocome", "a.c"});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(ast::readStore(path("torvin.cfi").c_str()), 0);
  EXPECT_EQ(countKind(ast::C_comment), 0);
}

// ---- memory exhaustion -----------------------------------------------------------

#if !defined(__SANITIZE_ADDRESS__)
// Wherever memory runs out (node store, name tables, library containers),
// the run ends with message 31, the fatal count line and status -1, and
// leaves no AST file.
TEST_F(TorvinRun, MemoryExhaustionEndsTheRunCleanly) {
  std::string text;
  // 50000 declarations with different names make both the nodes and the names grow well beyond a
  // small address space.
  for (int i = 0; i < 50000; ++i) text += "int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
  write("big.c", text);
  int exhausted = 0;
  // The steps let memory run out at different points of the run. The shift turns megabytes into
  // bytes: 12 becomes 12582912. AddressSanitizer reserves far more address space than these limits
  // allow, so builds with it leave this test out.
  for (rlim_t megabytes : {12, 16, 24, 32, 48, 64}) {
    SCOPED_TRACE(megabytes);
    RunResult r = run({"-notitle", "-non_prepro", "big.c"}, megabytes << 20);
    // How much memory a run needs depends on the platform, so a step that happens to suffice is
    // passed over and not counted.
    if (r.status == 0) continue;
    ++exhausted;
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "E031:Error:::Memory allocation error (cfi).\n1 error(s), 0 warning(s).\n");
    EXPECT_FALSE(exists("torvin.cfi"));
  }
  // Without this check the test would pass even if every limit had been large enough and nothing
  // had been tested.
  EXPECT_GT(exhausted, 0);
  // Without a limit the same run succeeds.
  EXPECT_EQ(run({"-notitle", "-non_prepro", "big.c"}).status, 0);
}
#endif

// ---- parse errors --------------------------------------------------------------

TEST_F(TorvinRun, WarningsAloneShowTheCountLineButKeepTheAstFile) {
  write("w.c", "const const int x;\n");
  RunResult r = run({"-notitle", "-non_prepro", "w.c"});
  EXPECT_EQ(r.status, 0);
  // One warning is enough to bring back the count line under -notitle, but the status stays 0.
  EXPECT_EQ(r.out, "W088:Warning:w.c:line 1:duplicate 'const'.\n0 error(s), 1 warning(s). \n");
  EXPECT_TRUE(exists("torvin.cfi"));
}

TEST_F(TorvinRun, SyntaxErrorWithholdsTheAstFileButEveryFileIsParsed) {
  write("bad.c", "int x = ;\n");
  write("good.c", "int y;\n");
  write("torvin.cfi", "old");
  // The faulty file comes first, so the loading message for good.c proves that parsing goes on
  // after the error.
  RunResult r = run({"-non_prepro", "bad.c", "good.c"});
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.out.find("E030:Error:bad.c:line 1:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("M001:Loading file 'good.c'.\n"), std::string::npos) << r.out;
  // No creating message may appear, since the output step is left out once an error has been
  // counted. Searching for parts of the text leaves the wording of the syntax message open.
  EXPECT_EQ(r.out.find("M002:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 error(s), 0 warning(s). \n" + std::string(kClosingError)),
            std::string::npos)
      << r.out;
  // The earlier output is gone too, so a failed run can't leave an outdated tree behind for a
  // later step to read.
  EXPECT_FALSE(exists("torvin.cfi"));
}

}  // namespace
