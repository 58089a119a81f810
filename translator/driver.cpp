// melvat's command line, run sequence and exit routine.
//
// Fatal exits are C++ exceptions: fatalExit() and the four failure hooks
// throw FatalExit, run() catches it (and std::bad_alloc, the same memory
// exhaustion met in standard library code), ends through the exit routine and
// returns the status to main(). The node store is released before run()
// returns, so a second run in the same process starts from nothing.
#include "translator/driver.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "common/ast_file.h"
#include "common/memory.h"
#include "common/messages.h"
#include "common/node_store.h"
#include "cdfg/cdfg_file.h"
#include "cdfg/dump.h"
#include "translator/ast_shape.h"
#include "translator/gen_code.h"
#include "translator/gen_declarations.h"
#include "translator/post_pass.h"
#include "translator/link_check.h"
#include "translator/melvat_messages.h"

namespace translator {
namespace {

constexpr int kMemoryError = 51;
constexpr int kReadError = 52;
constexpr int kOpenError = 53;
constexpr int kWriteError = 55;
constexpr int kInvalidOption = 101;

RunSettings settings;

// ---- failure hooks of the common library -------------------------------------

void memoryExhausted() {
  msg::raiseMessage(kMemoryError);
  fatalExit(-1);
}

void openFailure(const char* path) {
  msg::raiseMessage(kOpenError, path ? path : "");
  fatalExit(-1);
}

void readFailure(const char* path) {
  msg::raiseMessage(kReadError, path ? path : "");
  fatalExit(-1);
}

void writeFailure(const char* path) {
  msg::raiseMessage(kWriteError, path ? path : "");
  fatalExit(-1);
}

bool anyArgumentIs(int argc, char** argv, const char* option) {
  for (int i = 1; i < argc && argv[i]; ++i)
    if (std::strcmp(argv[i], option) == 0) return true;
  return false;
}

// The steps after the command line. Returns normally only for the normal end.
void runSequence(const RunSettings& s) {
  // 1. The AST file. Open and read failures end the run in their hooks.
  if (ast::readStore(s.inputPath.c_str()) != 0) fatalExit(-1);
  // The reader checks every record; links that still make no tree (loops,
  // shared nodes, a root that is not one) mean a damaged file as well.
  if (!wellFormedTree()) {
    msg::raiseMessage(kReadError, s.inputPath.c_str());
    fatalExit(-1);
  }

  // 2. The cross-file link check.
  if (linkCheck(ast::root()) != 0) fatalExit(-1);

  // 3. The translation.
  TranslationContext ctx;
  ctx.prototypeConversionFlag = s.prototypeConversionFlag;
  ctx.enumRollFlag = s.enumRollFlag;
  ctx.includePrefixes = s.includePrefixes;
  installCodeTranslators(ctx);
  if (translate(ctx, ast::root()) == 0) fatalExit(-1);
  // Expressions that are their own operands, or operands shared without
  // bound, come only from a damaged file.
  if (ctx.damaged) {
    msg::raiseMessage(kReadError, s.inputPath.c_str());
    fatalExit(-1);
  }

  // 4. and 5. The post-pass and the user-include file (whose failure is
  // not reported).
  postPass(ctx.graph);
  writeUserIncludeFile(ctx.userIncludes, kUserIncludePath);

  // 6. The CDFG file: a file that cannot be written fails the run without a
  // message of its own.
  if (cdfg::write_file(ctx.graph, s.outputPath) != 0) fatalExit(-1);

  // 7. The text dump on request; its result does not matter.
  if (s.dumpFlag) cdfg::write_dump(ctx.graph, kDumpPath);

  // 8. Release and the normal end.
  ast::freeStore();
}

}  // namespace

RunSettings& runSettings() { return settings; }

void resetRunSettings() { settings = RunSettings{}; }

void fatalExit(int status) { throw FatalExit{status}; }

ArgumentWalk readArguments(int argc, char** argv, RunSettings& s) {
  for (int i = 1; i < argc && argv[i]; ++i) {
    const char* argument = argv[i];
    // The value of an option that takes one; nullptr (after message 101 with
    // the option) when the option is the last argument.
    auto valueOf = [&](const char* option) -> const char* {
      if (i + 1 >= argc || argv[i + 1] == nullptr) {
        msg::raiseMessage(kInvalidOption, option);
        return nullptr;
      }
      return argv[++i];
    };

    if (std::strcmp(argument, "-o") == 0) {
      const char* value = valueOf("-o");
      if (!value) return ArgumentWalk::kError;
      s.outputPath = value;
      s.outputGiven = true;
    } else if (std::strcmp(argument, "-pf") == 0) {
      s.prototypeConversionFlag = 1;
    } else if (std::strcmp(argument, "-enum") == 0) {
      s.enumRollFlag = 1;
    } else if (std::strcmp(argument, "-dcdfg") == 0) {
      s.dumpFlag = 1;
    } else if (std::strcmp(argument, "-help") == 0) {
      return ArgumentWalk::kHelp;
    } else if (std::strcmp(argument, "-notitle") == 0 || std::strcmp(argument, "-version") == 0) {
      continue;  // honoured before the walk
    } else if (std::strcmp(argument, "-ip") == 0) {
      const char* value = valueOf("-ip");
      if (!value) return ArgumentWalk::kError;
      s.includePrefixes.emplace_back(value);
    } else if (argument[0] == '-') {
      msg::raiseMessage(kInvalidOption, argument);
      return ArgumentWalk::kError;
    } else if (!s.inputGiven) {
      // Only the first file name counts; later ones are ignored.
      s.inputPath = argument;
      s.inputGiven = true;
    }
  }
  return ArgumentWalk::kComplete;
}

void printUsage() {
  static constexpr const char* kLines[] = {
      "usage : melvat [option's] <input file name>\n",
      "  -o <file name> : output file name\n",
      "  -pf            : prototype function conversion\n",
      "  -enum          : enum roll\n",
      "  -dcdfg         : output text-cdfg (cdfg.txt)\n",
      "  -version       : display of the version\n",
      "  -help          : display of the usage\n",
  };
  for (const char* line : kLines) msg::raiseMessage(msg::kFreeText, "%s", line);
}

int exitRoutine(int status) {
  const std::uint32_t errors = msg::errorCount();
  const std::uint32_t warnings = msg::warningCount();
  const bool banner = settings.bannerFlag != 0;
  if (banner || errors > 0 || warnings > 0)
    msg::raiseMessage(msg::kFreeText, "%d error(s), %d warning(s).\n", static_cast<int>(errors),
                      static_cast<int>(warnings));
  if (banner) msg::closingLine(kCommandName, errors);
  std::fflush(msg::output());
  std::fflush(stdout);
  if (status == 0 && errors > 0) status = -1;
  return status;
}

int run(int argc, char** argv) {
  // Hooks and message table come before anything that could fail or print.
  mem::setMemoryHook(memoryExhausted);
  mem::setOpenFailureHook(openFailure);
  mem::setReadFailureHook(readFailure);
  mem::setWriteFailureHook(writeFailure);
  msg::installMessages(melvatMessageTable());
  resetRunSettings();

  int status = 0;
  try {
    try {
      if (anyArgumentIs(argc, argv, "-version")) {
        msg::versionLine(kCommandName, kVersion);
        std::fflush(msg::output());
        return 0;
      }
      if (anyArgumentIs(argc, argv, "-notitle")) settings.bannerFlag = 0;
      if (settings.bannerFlag) msg::startBanner(kCommandName, kTitle, kVersion);

      const ArgumentWalk walk = readArguments(argc, argv, settings);
      if (walk != ArgumentWalk::kComplete) {
        printUsage();
        fatalExit(walk == ArgumentWalk::kHelp ? 0 : 1);
      }
      if (!settings.inputGiven) settings.inputPath = kDefaultInputPath;
      if (!settings.outputGiven) settings.outputPath = kDefaultOutputPath;

      runSequence(settings);
    } catch (const std::bad_alloc&) {
      msg::raiseMessage(kMemoryError);
      fatalExit(-1);
    }
  } catch (const FatalExit& exit) {
    status = exit.status;
  }
  ast::freeStore();
  return exitRoutine(status);
}

}  // namespace translator
