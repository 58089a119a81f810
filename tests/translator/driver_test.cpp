// melvat's command line, exit statuses and the reading of its input file,
// run as the real program.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "melvat_fixture.h"
#include "translator/driver.h"

namespace melvat_test {
namespace {

// Checks melvat from the outside: the fixture leaves a small sound AST file, torvin.cfi, and most
// tests start the program with chosen arguments and compare its text and exit status. Two tests
// call the library directly, one to look at the settings readArguments fills in, one to call run
// several times in one process. The test for damaged input works out the layout of the sound file,
// spoils a fresh copy for each case and expects a read error. Refused command lines end with
// status 1, input that cannot be opened or read with 255.
const std::string kUsage =
    "usage : melvat [option's] <input file name>\n"
    "  -o <file name> : output file name\n"
    "  -pf            : prototype function conversion\n"
    "  -enum          : enum roll\n"
    "  -dcdfg         : output text-cdfg (cdfg.txt)\n"
    "  -version       : display of the version\n"
    "  -help          : display of the usage\n";

const std::string kBannerTitle = "melvat [C to CDFG] command (Ver. 0.01.46) started...\n";

class MelvatCommandLine : public ScratchDir {
 protected:
  // The base SetUp has to come before analyse, which writes into the scratch folder. Without an
  // output name analyse leaves torvin.cfi, the name melvat falls back to when no input is given,
  // so a test can call melvat({}) at once.
  void SetUp() override {
    ScratchDir::SetUp();
    analyse({{"a.c", "int a;\nint f(void) { return a; }\n"}});
  }
};

TEST_F(MelvatCommandLine, DefaultInputWithBannerAndClosingLine) {
  Outcome run = melvat({});
  EXPECT_EQ(run.status, 0);
  // rfind with start position 0 can match nowhere but at the beginning, so this asks whether the
  // output starts with the title.
  EXPECT_EQ(run.output.rfind(kBannerTitle, 0), 0u) << run.output;
  // The search text stops at the blank after the closing sentence; whatever the program prints
  // behind it is not checked.
  EXPECT_NE(run.output.find("\n0 error(s), 0 warning(s).\nmelvat command finished successfully. "), std::string::npos)
      << run.output;

  // Without torvin.cfi the default input cannot be opened.
  fs::remove(dir_ / "torvin.cfi");
  run = melvat({});
  // An exit status keeps the low eight bits, so the -1 that run returns for a file error arrives
  // here as 255.
  EXPECT_EQ(run.status, 255);
  EXPECT_NE(run.output.find("\nE053:Error:::Opening of file 'torvin.cfi' went wrong. \n"
                            "1 error(s), 0 warning(s).\nmelvat command terminated with error. "),
            std::string::npos)
      << run.output;
}

TEST_F(MelvatCommandLine, NotitleRunsPrintNothingUnlessSomethingWasCounted) {
  Outcome run = melvat({"-notitle"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");

  // -notitle counts wherever it stands; the count line still follows an error.
  run = melvat({"missing.cfi", "-notitle"});
  EXPECT_EQ(run.status, 255);
  // Comparing the whole output also proves that the banner and the closing sentence are absent.
  EXPECT_EQ(run.output, "E053:Error:::Opening of file 'missing.cfi' went wrong. \n1 error(s), 0 warning(s).\n");
}

TEST_F(MelvatCommandLine, OnlyTheFirstFileNameCounts) {
  // missing.cfi does not exist, so a silent success shows that the second name was not opened.
  Outcome run = melvat({"-notitle", "torvin.cfi", "missing.cfi"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");
  run = melvat({"-notitle", "missing.cfi", "torvin.cfi"});
  EXPECT_EQ(run.status, 255);
  EXPECT_NE(run.output.find("'missing.cfi'"), std::string::npos);
}

struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  // Compared with the whole output, so one extra or missing line fails the case.
  std::string output;
  int status;
};

TEST_F(MelvatCommandLine, OptionTable) {
  const std::string counted = "1 error(s), 0 warning(s).\n";
  // Expected results follow the order of the walk. With "-x -help" the invalid option is met first
  // and gives status 1, with "-help -x" the walk has ended before -x. A value is taken as it
  // stands: in "-o -x -ip -help" both dashed words are values, no input name is left, and the
  // default torvin.cfi is read. The -version case has no -notitle, yet no banner is expected.
  const std::vector<CommandCase> cases = {
      {"help stops the walk", {"-notitle", "-help", "-x"}, kUsage, 0},
      {"invalid option before help", {"-notitle", "-x", "-help"},
       "E101:Error:::Invalid option name '-x'.\n" + kUsage + counted, 1},
      {"-o without a value", {"-notitle", "-o"}, "E101:Error:::Invalid option name '-o'.\n" + kUsage + counted, 1},
      {"-ip without a value", {"-notitle", "-ip"}, "E101:Error:::Invalid option name '-ip'.\n" + kUsage + counted, 1},
      {"options are case-sensitive", {"-notitle", "-O", "x"},
       "E101:Error:::Invalid option name '-O'.\n" + kUsage + counted, 1},
      {"no double-dash form", {"-notitle", "--help"},
       "E101:Error:::Invalid option name '--help'.\n" + kUsage + counted, 1},
      {"a lone dash", {"-notitle", "-"}, "E101:Error:::Invalid option name '-'.\n" + kUsage + counted, 1},
      {"version wins over everything", {"-x", "-o", "-version"}, "    melvat           : Ver.0.01.46\n", 0},
      {"every option with its value", {"-notitle", "-pf", "-enum", "-dcdfg", "-ip", "lib/", "-o", "out.cdfg", "torvin.cfi"},
       "", 0},
      {"an option value that looks like an option", {"-notitle", "-o", "-x", "-ip", "-help"}, "", 0},
  };
  for (const CommandCase& c : cases) {
    Outcome run = melvat(c.args);
    EXPECT_EQ(run.output, c.output) << c.name;
    EXPECT_EQ(run.status, c.status) << c.name;
  }
}

TEST_F(MelvatCommandLine, ErrorsWithTheBannerEndWithTheErrorClosingLine) {
  Outcome run = melvat({"-x"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output.rfind(kBannerTitle, 0), 0u);
  EXPECT_NE(run.output.find("E101:Error:::Invalid option name '-x'.\n" + kUsage +
                            "1 error(s), 0 warning(s).\nmelvat command terminated with error. "),
            std::string::npos)
      << run.output;

  run = melvat({"-help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find(kUsage + "0 error(s), 0 warning(s).\nmelvat command finished successfully. "),
            std::string::npos)
      << run.output;
}

TEST(MelvatArguments, SettingsFromTheCommandLine) {
  // Repeated options differ in effect: the last -o wins, the first input name wins, and the -ip
  // values pile up in the order given. The closing -o has no value and would be an invalid option
  // if the walk reached it.
  std::vector<std::string> args = {"melvat", "-o", "first.cdfg", "-ip", "inc/", "in.cfi", "-pf",   "-ip",
                                   "sys/",   "-o", "second",     "-enum", "other.cfi", "-dcdfg", "-help", "-o"};
  // The pointers lead into the strings of args, so args must neither change nor go away while argv
  // is in use. The null at the end matches what main receives and is not part of the count passed
  // on.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  translator::RunSettings settings;
  // -help ends the walk, so the -o after it is not looked at.
  EXPECT_EQ(translator::readArguments(static_cast<int>(args.size()), argv.data(), settings),
            translator::ArgumentWalk::kHelp);
  EXPECT_EQ(settings.outputPath, "second");
  EXPECT_EQ(settings.inputPath, "in.cfi");
  EXPECT_EQ(settings.includePrefixes, (std::vector<std::string>{"inc/", "sys/"}));
  EXPECT_EQ(settings.prototypeConversionFlag, 1);
  EXPECT_EQ(settings.enumRollFlag, 1);
  EXPECT_EQ(settings.dumpFlag, 1);
  EXPECT_EQ(settings.bannerFlag, 1);  // only run() looks for -notitle
}

// run() inside the test process returns its status instead of ending the
// process, releases the store, and a second run starts from a clean state.
TEST_F(MelvatCommandLine, RunsInProcessReturnTheirStatusAndShareNoState) {
  auto runInProcess = [&](std::vector<std::string> args) {
    // The program name goes in before any pointer is taken, because an insert may move the strings
    // and leave earlier pointers dangling.
    args.insert(args.begin(), "melvat");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Messages go to a temporary file, which vanishes when closed, to keep them out of the test's
    // own output. The message output is reset before fclose so that it does not keep a closed
    // stream.
    std::FILE* out = std::tmpfile();
    msg::setOutput(out);
    int status = translator::run(static_cast<int>(args.size()), argv.data());
    msg::setOutput(nullptr);
    std::fclose(out);
    return status;
  };
  const std::string good = path("torvin.cfi");
  // Inside the process the status is the plain -1, not the 255 a shell would see.
  EXPECT_EQ(runInProcess({"-notitle", path("missing.cfi")}), -1);
  EXPECT_FALSE(ast::storeInitialised());
  EXPECT_EQ(runInProcess({"-notitle", "-o"}), 1);
  // Neither the error count nor the settings of the earlier runs carry over.
  EXPECT_EQ(runInProcess({"-notitle", good}), 0);
  // The two failed runs before this one each counted an error, so zero here shows that the count
  // was reset.
  EXPECT_EQ(msg::errorCount(), 0u);
  EXPECT_EQ(translator::runSettings().outputPath, "torvin.cdfg");
  // The store is released after a successful run as well as after the failed one above.
  EXPECT_FALSE(ast::storeInitialised());
}

// ---- input files that are not sound AST files --------------------------------

std::uint32_t wordAt(const std::vector<unsigned char>& b, std::size_t at) {
  // Little-endian read. The top byte is widened to unsigned first, since shifting a value of 128
  // or more by 24 would not fit a signed int. There is no bounds check: at + 3 must lie inside the
  // buffer.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
void putWord(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
  // Lowest byte first, the reverse of wordAt: 0xFFFFFFF0 is stored as F0 FF FF FF.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Offsets of the node records (index i for node id i + 1) and of the first
// text entry.
struct Layout {
  std::vector<std::size_t> nodes;
  std::size_t texts = 0;
};
// Walks the records without checking bounds, so it may be given nothing but a sound file. Word 20
// of the header holds the node count and the records start at byte 28.
Layout layoutOf(const std::vector<unsigned char>& b) {
  Layout layout;
  const std::uint32_t n = wordAt(b, 20);
  std::size_t at = 28;
  for (std::uint32_t i = 0; i < n; ++i) {
    layout.nodes.push_back(at);
    // A record is 64 bytes plus 12 for each slot, with the slot count at offset 28. With two slots
    // it takes 64 + 24 = 88 bytes, so a first record at 28 puts the next one at 116.
    at += 64 + 12 * std::size_t{wordAt(b, at + 28)};
  }
  layout.texts = at;
  return layout;
}

struct BadFile {
  const char* name;
  // Changes the copy in place; the layout always describes the undamaged file, so offsets must be
  // used before they are shifted by an edit.
  std::function<void(std::vector<unsigned char>&, const Layout&)> damage;
};

TEST_F(MelvatCommandLine, DamagedOrForeignInputEndsWithMessage52) {
  const std::vector<unsigned char> good = bytes("torvin.cfi");
  const Layout layout = layoutOf(good);
  // The cases index nodes[1] and nodes[3], and the text case changes the byte at layout.texts, so
  // both must exist before any damage is done.
  ASSERT_GE(layout.nodes.size(), 6u);
  ASSERT_LT(layout.texts, good.size());
  // Node 2 is the first C_fileinfo, node 1 the root.
  const std::size_t node2 = layout.nodes[1];
  const std::uint32_t count = static_cast<std::uint32_t>(layout.nodes.size());
  // Zero can stand for "none found" because no record starts before byte 28. The loop keeps the
  // last node that has slots, whose first slot the value-kind case then spoils.
  std::size_t withSlots = 0;
  for (std::size_t at : layout.nodes)
    if (wordAt(good, at + 28) > 0) withSlots = at;
  ASSERT_NE(withSlots, 0u);

  // Offsets inside a record: id at 0, kind at 4, down link at 12, right link at 20. The header
  // keeps the root id at 16 and the text count at 24. The looping right link writes 2 into node 2,
  // which makes the node its own neighbour; a reader that merely checked the range of links would
  // accept it and never finish walking.
  const std::vector<BadFile> cases = {
      {"empty", [](auto& b, auto&) { b.clear(); }},
      {"cut inside the header", [](auto& b, auto&) { b.resize(20); }},
      {"cut inside a node group", [](auto& b, auto& l) { b.resize(l.nodes[3] + 30); }},
      {"cut inside the texts", [](auto& b, auto&) { b.resize(b.size() - 3); }},
      {"other version", [](auto& b, auto&) { b[3] = '2'; }},
      {"node count beyond the file", [](auto& b, auto&) { putWord(b, 20, 0xFFFFFFF0u); }},
      {"text count beyond the file", [](auto& b, auto&) { putWord(b, 24, 0x7FFFFFFFu); }},
      {"node id out of place", [=](auto& b, auto&) { putWord(b, node2, 7); }},
      {"link past the last node", [=](auto& b, auto&) { putWord(b, node2 + 20, count + 5); }},
      {"unknown node kind", [=](auto& b, auto&) { putWord(b, node2 + 4, 9999); }},
      {"unknown value kind", [=](auto& b, auto&) { putWord(b, withSlots + 64 + 4, 9); }},
      {"text hash that does not fit its text", [](auto& b, auto& l) { b[l.texts] ^= 0x55; }},
      {"no root", [](auto& b, auto&) { putWord(b, 16, 0); }},
      {"root that is not the root node", [](auto& b, auto&) { putWord(b, 16, 2); }},
      {"right link loops", [=](auto& b, auto&) { putWord(b, node2 + 20, 2); }},
      {"down link leads back to the root", [=](auto& b, auto&) { putWord(b, node2 + 12, 1); }},
      {"a C source", [](auto& b, auto&) {
         const std::string text = "int main(void) { return 0; }\n";
         b.assign(text.begin(), text.end());
       }},
  };
  for (const BadFile& c : cases) {
    // Every case starts from a new copy, so damage does not add up and a failure belongs to one
    // change.
    std::vector<unsigned char> damaged = good;
    c.damage(damaged, layout);
    writeBytes("bad.cfi", damaged);
    Outcome run = melvat({"-notitle", "bad.cfi"});
    EXPECT_EQ(run.status, 255) << c.name << "\n" << run.output;
    EXPECT_EQ(run.output, "E052:Error:::Reading of a file went wrong. 'bad.cfi'\n1 error(s), 0 warning(s).\n")
        << c.name;
  }

  // A program file and a folder are no AST files either.
  fs::copy_file(MELVAT_PATH, dir_ / "program.cfi");
  // A folder is expected to give the reading error E052, not the opening error E053 of a missing
  // file.
  fs::create_directory(dir_ / "folder.cfi");
  for (const char* name : {"program.cfi", "folder.cfi"}) {
    Outcome run = melvat({"-notitle", name});
    EXPECT_EQ(run.status, 255) << name << "\n" << run.output;
    EXPECT_EQ(run.output, std::string("E052:Error:::Reading of a file went wrong. '") + name +
                              "'\n1 error(s), 0 warning(s).\n");
  }

  // The undamaged file still passes.
  writeBytes("good.cfi", good);
  // Guards against a test that passes for the wrong reason: if writeBytes itself spoiled files,
  // the cases above would fail to read too.
  EXPECT_EQ(melvat({"-notitle", "good.cfi"}).status, 0);
}

}  // namespace
}  // namespace melvat_test
