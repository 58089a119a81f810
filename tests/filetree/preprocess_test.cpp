/*
 * Checks how a preprocessor command is built from the run settings, how it is run for each source
 * in turn, and how the line endings of a file are judged. The first fixture compares argument
 * lists and starts no program. The second works in a temporary directory, where scripts log the
 * arguments they receive and messages are captured in memory, so a test can compare what reached
 * the program with what was reported. Both fixtures unset the two include-path variables first,
 * because the environment adds to the argument list.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/messages.h"
#include "frontend/driver/preprocess.h"
#include "frontend/driver/run_settings.h"
#include "frontend/driver/torvin_messages.h"
#include "frontend/scanner/file_tree.h"

namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

// Sets an environment variable for the scope of one test and puts the old
// value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer from getenv. old_ stays without a value if the variable was unset, which the
    // destructor keeps apart from one set to an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

class PreprocessArguments : public ::testing::Test {
 protected:
  ScopedEnv sys_{"TORVIN_SYS_INCLUDE_PATH", std::nullopt};
  ScopedEnv usr_{"TORVIN_USR_INCLUDE_PATH", std::nullopt};
  driver::RunSettings settings_;

  // Joins the option and environment directories first, as the argument builder takes the finished
  // list. The empty second field of the source means its output name is derived, so a.c gives
  // a.c.p.
  Args argsFor(const char* source) {
    return driver::preprocessorArguments(settings_, driver::includeDirectoriesWithEnvironment(settings_),
                                         driver::SourceFile{source, ""});
  }
};

TEST_F(PreprocessArguments, DefaultCommand) {
  settings_.includeDirectories = {"inc"};
  settings_.defines = {"N=2"};
  // A directory follows -I as an argument of its own, while a define is joined to -D. The output
  // name comes before the source, which is last.
  EXPECT_EQ(argsFor("a.c"), (Args{"gcc", "-m32", "-E", "-C", "-I", "inc", "-DN=2", "-o", "a.c.p", "a.c"}));
  settings_ = {};
  EXPECT_EQ(argsFor("src/a.c"), (Args{"gcc", "-m32", "-E", "-C", "-o", "src/a.c.p", "src/a.c"}));
  EXPECT_EQ(driver::preprocessedName("src/a.c"), "src/a.c.p");
}

TEST_F(PreprocessArguments, ListsKeepCommandLineOrderAndValuesStayWhole) {
  // These values hold blanks, quotes or a leading dash. Each must stay one argument with no
  // quoting added, and -odd must remain the value of the -I before it.
  settings_.includeDirectories = {"i1", "my dir", "-odd"};
  settings_.defines = {"X", "W=a b", "S=\"q\""};
  settings_.preprocessFlag = 1;
  EXPECT_EQ(argsFor("a b.c"), (Args{"gcc", "-m32", "-E", "-C", "-I", "i1", "-I", "my dir", "-I", "-odd", "-DX",
                                    "-DW=a b", "-DS=\"q\"", "-o", "a b.c.p", "a b.c"}));
  // A source that already has its preprocessed name keeps it.
  Args named = driver::preprocessorArguments(settings_, {}, driver::SourceFile{"a.c", "elsewhere.p"});
  EXPECT_EQ(named[named.size() - 2], "elsewhere.p");
  EXPECT_EQ(named.back(), "a.c");
}

TEST_F(PreprocessArguments, EnvironmentDirectoriesFollowTheOptionDirectories) {
  // An unset, empty or single-space variable adds no directory, but two spaces count as a name. A
  // value is not split, so /usr/x:/usr/y stays one argument after one -I. The system directory
  // comes before the user one.
  struct Case {
    std::optional<std::string> sys, usr;
    Args includes;
  } cases[] = {
      {std::nullopt, std::nullopt, {"-I", "inc"}},
      {"", "", {"-I", "inc"}},
      {" ", " ", {"-I", "inc"}},
      {"C:\\inc dir", std::nullopt, {"-I", "inc", "-I", "C:\\inc dir"}},
      {std::nullopt, "/usr/x:/usr/y", {"-I", "inc", "-I", "/usr/x:/usr/y"}},
      {"  ", "u", {"-I", "inc", "-I", "  ", "-I", "u"}},
      {"s", "u", {"-I", "inc", "-I", "s", "-I", "u"}},
  };
  settings_.includeDirectories = {"inc"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sys.value_or("(unset)") + " / " + c.usr.value_or("(unset)"));
    // These guards end with each round and put back the unset state from the fixture, so one case
    // cannot leak into the next.
    ScopedEnv sys("TORVIN_SYS_INCLUDE_PATH", c.sys);
    ScopedEnv usr("TORVIN_USR_INCLUDE_PATH", c.usr);
    Args expected = {"gcc", "-m32", "-E", "-C"};
    expected.insert(expected.end(), c.includes.begin(), c.includes.end());
    expected.insert(expected.end(), {"-o", "a.c.p", "a.c"});
    EXPECT_EQ(argsFor("a.c"), expected);
  }
}

TEST_F(PreprocessArguments, ReplacementPreprocessor) {
  settings_.includeDirectories = {"inc"};
  settings_.defines = {"N=2"};
  settings_.hasPreprocessor = true;
  settings_.preprocessorName = "cpp";
  // A replacement program gets none of the built-in options, not even -o. It must take the output
  // and the source from the last two positions.
  EXPECT_EQ(argsFor("a.c"), (Args{"cpp", "-I", "inc", "-DN=2", "a.c.p", "a.c"}));

  settings_.hasPreprocessorOptions = true;
  settings_.preprocessorOptions = "-P -x";
  EXPECT_EQ(argsFor("a.c"), (Args{"cpp", "-P", "-x", "-I", "inc", "-DN=2", "a.c.p", "a.c"}));
  // Runs of blanks and tabs separate options and those at the ends are dropped, so this text gives
  // just -P and -x. The empty text below adds no argument at all, not an empty one.
  settings_.preprocessorOptions = "  -P \t -x  ";
  EXPECT_EQ(argsFor("a.c"), (Args{"cpp", "-P", "-x", "-I", "inc", "-DN=2", "a.c.p", "a.c"}));
  settings_.preprocessorOptions = "";
  EXPECT_EQ(argsFor("a.c"), (Args{"cpp", "-I", "inc", "-DN=2", "a.c.p", "a.c"}));
}

// ---- running the preprocessor ------------------------------------------------

// A temporary directory that is the working directory while a test runs, a
// fake preprocessor script in it, and the message printer writing to memory.
class PreprocessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/torvin-pp-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    oldCwd_ = fs::current_path();
    // Sources can now be given by bare names, and their outputs land in the temporary directory.
    fs::current_path(dir_);
    log_ = dir_ / "log";
    // Records its arguments one per line, then "--"; fails with status 3 for
    // a source whose name holds "fail", else copies the source (the last
    // argument) to the output (the one before it).
    script_ = writeScript("fakepp",
                          "out=''; src=''\n"
                          "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log_.string() + "'; out=$src; src=$a; done\n"
                          "printf -- '--\\n' >> '" + log_.string() + "'\n"
                          "case \"$src\" in *fail*) exit 3;; esac\n"
                          "cp -- \"$src\" \"$out\"\n");
    out_ = open_memstream(&buffer_, &length_);
    ASSERT_NE(out_, nullptr);
    msg::setOutput(out_);
    msg::installMessages(torvinMessageTable());
  }
  void TearDown() override {
    // The printer must let go of the stream before it is closed. The buffer may be freed only
    // after the close, since the stream can still write to it or move it until then.
    msg::setOutput(nullptr);
    msg::installMessages(nullptr);
    std::fclose(out_);
    std::free(buffer_);
    // Leaves the directory before it is deleted, so the process does not stay in one that is gone.
    fs::current_path(oldCwd_);
    fs::remove_all(dir_);
  }

  fs::path writeScript(const std::string& name, const std::string& body) {
    fs::path path = dir_ / name;
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is made executable and run.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
    return path;
  }
  static void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string printed() {
    // open_memstream brings buffer_ and length_ up to date only on a flush or close, so reading
    // them without this could miss text.
    std::fflush(out_);
    return std::string(buffer_, length_);
  }
  void useFake() {
    settings_.hasPreprocessor = true;
    settings_.preprocessorName = script_.string();
  }
  void addSource(const std::string& name, bool create = true) {
    // The text holds the index of the source, int 0; for the first and int 1; for the second, so a
    // test can tell which file an output was made from.
    if (create) writeFile(dir_ / name, "int " + std::to_string(settings_.sources.size()) + ";\n");
    settings_.sources.push_back(driver::SourceFile{name, ""});
  }

  ScopedEnv sys_{"TORVIN_SYS_INCLUDE_PATH", std::nullopt};
  ScopedEnv usr_{"TORVIN_USR_INCLUDE_PATH", std::nullopt};
  driver::RunSettings settings_;
  fs::path dir_, oldCwd_, log_, script_;
  std::FILE* out_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t length_ = 0;
};

constexpr const char* kMessage3 = "M003:Processing pre-processor.\n";
constexpr const char* kMessage33Text = "Can't start pre-processor or Error occurred in pre-processor.";

TEST_F(PreprocessRun, EachSourceIsPreprocessedInOrder) {
  useFake();
  settings_.hasPreprocessorOptions = true;
  settings_.preprocessorOptions = "-P";
  settings_.defines = {"X"};
  addSource("a.c");
  addSource("b.c");
  ASSERT_EQ(driver::preprocessSources(settings_), 0);
  EXPECT_EQ(readFile(log_), "-P\n-DX\na.c.p\na.c\n--\n-P\n-DX\nb.c.p\nb.c\n--\n");
  EXPECT_EQ(settings_.sources[0].preprocessedName, "a.c.p");
  EXPECT_EQ(settings_.sources[1].preprocessedName, "b.c.p");
  EXPECT_EQ(readFile(dir_ / "b.c.p"), "int 1;\n");
  // One progress message covers the whole run, however many sources it has; here there are two.
  EXPECT_EQ(printed(), kMessage3);
}

TEST_F(PreprocessRun, NoBannerNoProgressMessage) {
  useFake();
  settings_.bannerFlag = 0;
  addSource("a.c");
  ASSERT_EQ(driver::preprocessSources(settings_), 0);
  EXPECT_EQ(printed(), "");
}

TEST_F(PreprocessRun, BuiltInCommandIsFoundThroughThePath) {
  // A stand-in named gcc, first on the path, records what it is given.
  fs::create_directory(dir_ / "bin");
  // This script writes no a.c.p, yet the run below returns 0, so success rests on the exit status
  // and not on an output file.
  writeScript("bin/gcc", "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log_.string() + "'; done\n"
                         "printf -- '--\\n' >> '" + log_.string() + "'\n");
  const char* oldPath = std::getenv("PATH");
  // The new value is complete before the guard changes PATH, so oldPath is still valid when it is
  // read. The old entries stay behind the new one so that other programs are still found.
  ScopedEnv path("PATH", (dir_ / "bin").string() + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));
  ScopedEnv sys("TORVIN_SYS_INCLUDE_PATH", "C:\\inc dir");
  settings_.includeDirectories = {"inc"};
  settings_.defines = {"N=2"};
  addSource("a.c");
  ASSERT_EQ(driver::preprocessSources(settings_), 0);
  EXPECT_EQ(readFile(log_), "-m32\n-E\n-C\n-I\ninc\n-I\nC:\\inc dir\n-DN=2\n-o\na.c.p\na.c\n--\n");
}

TEST_F(PreprocessRun, ShellCharactersReachThePreprocessorAsWritten) {
  useFake();
  // Each value would create its own file if a shell read it: Y.c from this directory, Z.c from the
  // define and X.c from the source name. A file that turns up therefore names the argument at
  // fault.
  settings_.includeDirectories = {"$(touch Y.c)"};
  settings_.defines = {"Q=`touch Z.c`"};
  addSource("a b;touch X.c");
  ASSERT_EQ(driver::preprocessSources(settings_), 0);
  EXPECT_EQ(readFile(log_),
            "-I\n$(touch Y.c)\n-DQ=`touch Z.c`\na b;touch X.c.p\na b;touch X.c\n--\n");
  EXPECT_TRUE(fs::exists(dir_ / "a b;touch X.c.p"));
  EXPECT_FALSE(fs::exists(dir_ / "X.c"));
  EXPECT_FALSE(fs::exists(dir_ / "Y.c"));
  EXPECT_FALSE(fs::exists(dir_ / "Z.c"));
}

TEST_F(PreprocessRun, FailureStopsAtTheFailingSource) {
  useFake();
  addSource("a.c");
  addSource("fail.c");
  addSource("b.c");
  // The script exits with 3, but the caller gets 1.
  EXPECT_EQ(driver::preprocessSources(settings_), 1);
  EXPECT_EQ(readFile(log_), "a.c.p\na.c\n--\nfail.c.p\nfail.c\n--\n");
  EXPECT_FALSE(fs::exists(dir_ / "b.c.p"));
  // Every source was named before the runs started.
  EXPECT_EQ(settings_.sources[2].preprocessedName, "b.c.p");
  EXPECT_EQ(printed(), std::string(kMessage3) + "E033:Error:::" + kMessage33Text + "\n");
  EXPECT_EQ(msg::errorCount(), 1u);
}

TEST_F(PreprocessRun, ProgramsThatCannotRunOrDieFail) {
  // The "not executable" case names a.c, which addSource writes in the first round as a plain text
  // file without execute permission. The "killed" script sends itself a signal, so it ends without
  // an exit status of its own.
  struct Case {
    const char* what;
    std::string program;
  } cases[] = {
      {"missing path", (dir_ / "no-such-preprocessor").string()},
      {"missing on the path", "torvin-no-such-preprocessor"},
      {"empty name", ""},
      {"not executable", (dir_ / "a.c").string()},
      {"killed", writeScript("dies", "kill -9 $$\n").string()},
      {"exit 1", writeScript("exits", "exit 1\n").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the source of the previous round; otherwise the list would grow by one a.c each time.
    settings_ = {};
    settings_.bannerFlag = 0;
    settings_.hasPreprocessor = true;
    settings_.preprocessorName = c.program;
    addSource("a.c");
    // Installed again so that the error count starts afresh, as the check for exactly 1 needs in
    // each round.
    msg::installMessages(torvinMessageTable());
    EXPECT_EQ(driver::preprocessSources(settings_), 1);
    EXPECT_EQ(msg::errorCount(), 1u);
  }
  EXPECT_NE(printed().find(kMessage33Text), std::string::npos);
}

TEST_F(PreprocessRun, FailureNamesTheBuiltInPreprocessorAsGcc) {
  // Without gcc on the path the built-in command fails; the message carries
  // "gcc", which the Japanese text shows.
  ScopedEnv path("PATH", (dir_ / "empty").string());
  msg::forceLanguageForTesting(msg::Language::Japanese);
  settings_.bannerFlag = 0;
  addSource("a.c");
  EXPECT_EQ(driver::preprocessSources(settings_), 1);
  EXPECT_NE(printed().find("gcc"), std::string::npos) << printed();
  // Later tests compare English text, so the language must be put back. The checks above use
  // EXPECT, which does not leave the test early, so this line is reached even if they fail.
  msg::forceLanguageForTesting(msg::Language::English);
}

TEST_F(PreprocessRun, RealGccKeepsCommentsAndWritesMarkers) {
  // The probe includes a system header, so a gcc that accepts -m32 but lacks the headers for it is
  // skipped too.
  if (std::system("echo '#include <stdio.h>' | gcc -m32 -E -x c - >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "gcc -m32 is not available";
  fs::create_directory(dir_ / "inc");
  writeFile(dir_ / "inc" / "w.h", "#define W 8\n");
  writeFile(dir_ / "t.c", "#include \"w.h\"\nint x = W + N; /* keep */\n");
  settings_.includeDirectories = {"inc"};
  settings_.defines = {"N=2"};
  settings_.sources.push_back(driver::SourceFile{"t.c", ""});
  ASSERT_EQ(driver::preprocessSources(settings_), 0);
  std::string text = readFile(dir_ / "t.c.p");
  // The 8 comes from W in inc/w.h and the 2 from the define N=2. The comment survives because of
  // -C.
  EXPECT_NE(text.find("int x = 8 + 2; /* keep */"), std::string::npos) << text;
  EXPECT_NE(text.find("\"t.c\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"inc/w.h\""), std::string::npos) << text;
}

// ---- line-ending check ---------------------------------------------------------

TEST_F(PreprocessRun, LineEndingCheck) {
  // The flag is 1 only if there is at least one line and each line, the last included, ends in CR
  // LF; a CR inside a line does not count. Two long rows test the same length: 4094 letters with
  // CR LF make 4096 bytes and give 1, while 4093 letters, CR, q and LF also make 4096 but give 0.
  struct Case {
    const char* what;
    std::string bytes;
    int flag;
  } cases[] = {
      {"one line without a line end", "x", 0},
      {"empty", "", 0},
      {"all lines CR LF", "a\r\nb\r\n\r\n", 1},
      {"single CR LF", "\r\n", 1},
      {"last line bare LF", "a\r\nb\n", 0},
      {"first line bare LF", "a\nb\r\n", 0},
      {"last line without end", "a\r\nb", 0},
      {"last line ends in CR only", "a\r\nb\r", 0},
      {"lone LF line", "a\r\n\n", 0},
      {"CR inside a line", "a\rb\r\n", 1},
      {"long CR LF line", std::string(5000, 'y') + "\r\n" + "z\r\n", 1},
      {"CR LF line of the piece size", std::string(4094, 'y') + "\r\nz\r\n", 1},
      {"long line with bare LF", std::string(9000, 'y') + "\n", 0},
      {"CR at a piece boundary", std::string(4093, 'y') + "\rq" + "\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Binary mode keeps the bytes as listed, and opening the file again drops the text of the
    // previous case.
    std::ofstream(dir_ / "le.c", std::ios::binary) << c.bytes;
    // Starts from the opposite value, so a check that returned the right result without storing it
    // would fail.
    src::setLineEndingFlag(1 - c.flag);
    EXPECT_EQ(driver::lineEndingCheck("le.c"), c.flag);
    EXPECT_EQ(src::lineEndingFlag(), c.flag);
  }
  // A file that cannot be opened must clear a flag left at 1, not just return 0.
  src::setLineEndingFlag(1);
  EXPECT_EQ(driver::lineEndingCheck("missing.c"), 0);
  EXPECT_EQ(src::lineEndingFlag(), 0);
  src::setLineEndingFlag(0);
}

}  // namespace
