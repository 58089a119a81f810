// torvin's command line and run sequence.
//
// Fatal exits are C++ exceptions: fatalExit() and the memory hook throw
// FatalExit, run() catches it (and std::bad_alloc, which is the same memory
// exhaustion seen from the standard library), prints the fatal exit's
// summary and returns the status to main(). Open files are closed while the
// stack unwinds, and the tables are released before run() returns.
#include "frontend/driver/driver.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include <unistd.h>

#include "common/ast_file.h"
#include "common/memory.h"
#include "common/messages.h"
#include "common/node_store.h"
#include "frontend/directives/attachment.h"
#include "frontend/directives/recognisers.h"
#include "frontend/driver/preprocess.h"
#include "frontend/driver/torvin_messages.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/name_tables.h"
#include "frontend/parser/parser.h"
#include "frontend/parser/parser_registers.h"
#include "frontend/parser/post_parse_pass.h"
#include "frontend/scanner/file_tree.h"
#include "frontend/scanner/scanner.h"

namespace driver {
namespace {

constexpr int kInvalidOption = 21;
constexpr int kFileNotFound = 22;
constexpr int kInternalFileFailure = 29;
constexpr int kMemoryError = 31;
constexpr int kLoadingFile = 1;
constexpr int kCreatingInternalFile = 2;

// ---- hooks ------------------------------------------------------------------

void memoryExhausted() {
  msg::raiseMessage(kMemoryError, "cfi");
  fatalExit(-1);
}

// The AST file could not be opened or written: the write step reports the
// failure and the run then takes its fatal exit.
void internalFileFailure(const char* path) {
  msg::raiseMessage(kInternalFileFailure, path ? path : "");
}

// ---- the run summary -------------------------------------------------------

// Prints the count line (when the banner is on or anything was counted) and,
// with the banner, the closing line; flushes the output and answers the
// final status: the given one, except that 0 becomes -1 after an error.
int summary(bool fatal, int status) {
  const int errors = static_cast<int>(msg::errorCount());
  const int warnings = static_cast<int>(msg::warningCount());
  const bool banner = runSettings().bannerFlag != 0;
  if (banner || errors != 0 || warnings != 0) {
    msg::raiseMessage(msg::kFreeText,
                      fatal ? "%d error(s), %d warning(s).\n" : "%d error(s), %d warning(s). \n",
                      errors, warnings);
  }
  if (banner) msg::closingLine(kCommandName, msg::errorCount());
  std::fflush(msg::output());
  std::fflush(stdout);
  if (status == 0 && errors != 0) status = -1;
  return status;
}

// Everything the run built: the name tables, the source list, the file table
// and the node store. Safe to call at any point of the run.
void releaseEverything() {
  names::clearSymbolTable();
  names::clearTypeNameTable();
  checks::clearFunctionDeclarations();
  runSettings().sources.clear();
  src::releaseFrontEnd();
}

// The fatal exit's summary and the release of what the run built. Memory may
// be short here, so neither may let an exception out of run().
int endAfterFatalError(int status) {
  int final = status == 0 && msg::errorCount() != 0 ? -1 : status;
  try {
    final = summary(true, status);
  } catch (const std::bad_alloc&) {
    std::fflush(msg::output());
  }
  try {
    releaseEverything();
  } catch (const std::bad_alloc&) {
    // The process ends right after; what is left goes with it.
  }
  return final;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

bool anyArgumentIs(int argc, char** argv, const char* option) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strcmp(argv[i], option) == 0) return true;
  return false;
}

// Steps 3 to 8 of the run, after the command line has been read. Returns
// normally only for the normal end.
void runSources(RunSettings& settings) {
  // A failed run must leave no AST file behind, so the old one goes first.
  // unlink never removes a directory that happens to carry the name.
  ::unlink(settings.outputPath.c_str());

  if (settings.preprocessFlag) {
    int status = preprocessSources(settings);
    if (status != 0) fatalExit(status);
  }

  // The front end: name tables, node store and its root.
  names::clearSymbolTable();
  names::initialiseTypeNames();
  parser::resetRegisters();
  parser::resetPending();
  directives::resetAttachment();
  if (ast::initStore() != 0) fatalExit(-1);
  ast::NodeId root = ast::createNode(ast::C_root);
  if (root == 0) fatalExit(-1);
  ast::setRoot(root);

  for (const SourceFile& source : settings.sources) {
    if (src::startSourceFile(source.name.c_str(), settings.sourceModelType) != 0) fatalExit(-1);
    if (settings.lineEndingCheckFlag)
      lineEndingCheck(source.name.c_str());
    else
      src::setLineEndingFlag(0);
    scan::resetScanner();
    scan::setCommentCapture(settings.commentCaptureFlag != 0);

    const std::string& scanned =
        source.preprocessedName.empty() ? source.name : source.preprocessedName;
    FileHandle file(std::fopen(scanned.c_str(), "r"));
    if (!file) {
      msg::raiseMessage(kFileNotFound, scanned.c_str());
      continue;
    }
    if (settings.bannerFlag) msg::raiseMessage(kLoadingFile, scanned.c_str());

    scan::scanFile(file.get());
    parser::parseFile();
    // Detach the scanner before the file is closed, so that it never holds
    // a closed file.
    scan::scanFile(nullptr);
    file.reset();

    finishFile();
  }

  if (msg::errorCount() == 0) {
    if (settings.bannerFlag) msg::raiseMessage(kCreatingInternalFile, settings.outputPath.c_str());
    if (ast::writeStore(settings.outputPath.c_str()) != 0) {
      // Whatever part of the file was written is of no use to anyone.
      ::unlink(settings.outputPath.c_str());
      fatalExit(-1);
    }
  }

  releaseEverything();
}

}  // namespace

void fatalExit(int status) { throw FatalExit{status}; }

ArgumentWalk readArguments(int argc, char** argv, RunSettings& settings) {
  // The value of the option at argv[i], or nullptr (after message 21 with
  // `name`) when the option is the last argument.
  auto valueOf = [&](int& i, const char* name) -> const char* {
    if (i + 1 >= argc || argv[i + 1] == nullptr) {
      msg::raiseMessage(kInvalidOption, name);
      return nullptr;
    }
    return argv[++i];
  };

  for (int i = 1; i < argc && argv[i]; ++i) {
    const std::string argument = argv[i];
    if (argument == "-version" || argument == "-notitle") {
      continue;  // honoured before the walk
    } else if (argument == "-help") {
      return ArgumentWalk::kHelp;
    } else if (argument == "-typ") {
      const char* value = valueOf(i, "-typ");
      if (!value) return ArgumentWalk::kError;
      static constexpr const char* kModels[] = {"alg", "io", "cya", "rtl"};
      int model = -1;
      for (int m = 0; m < 4; ++m)
        if (std::strcmp(value, kModels[m]) == 0) model = m;
      if (model < 0) {
        msg::raiseMessage(kInvalidOption, "-typ");
        return ArgumentWalk::kError;
      }
      settings.sourceModelType = model;
    } else if (argument == "-o") {
      const char* value = valueOf(i, "-o");
      if (!value) return ArgumentWalk::kError;
      settings.outputPath = value;
    } else if (argument == "-non_prepro") {
      settings.preprocessFlag = 0;
    } else if (argument == "-prepro") {
      const char* value = valueOf(i, "-prepro");
      if (!value) return ArgumentWalk::kError;
      try {
        std::string copy = value;
        std::size_t colon = copy.find(':');
        settings.hasPreprocessorOptions = colon != std::string::npos;
        settings.preprocessorOptions =
            settings.hasPreprocessorOptions ? copy.substr(colon + 1) : std::string();
        if (settings.hasPreprocessorOptions) copy.resize(colon);
        settings.preprocessorName = std::move(copy);
        settings.hasPreprocessor = true;
      } catch (const std::bad_alloc&) {
        msg::raiseMessage(kMemoryError, "prepro option");
        return ArgumentWalk::kError;
      }
    } else if (argument == "-i" || argument == "-I") {
      const char* value = valueOf(i, "-i");
      if (!value) return ArgumentWalk::kError;
      settings.includeDirectories.emplace_back(value);
    } else if (argument == "-d" || argument == "-D") {
      const char* value = valueOf(i, "-d");
      if (!value) return ArgumentWalk::kError;
      settings.defines.emplace_back(value);
    } else if (argument == "-nocome") {
      settings.commentCaptureFlag = 0;
    } else if (argument == "-noftype") {
      settings.lineEndingCheckFlag = 0;
    } else if (argument == "-funcroll" || argument == "-non_ctrans" || argument == "-non_link" ||
               argument == "-c") {
      continue;  // accepted for compatibility, without effect
    } else if (!argument.empty() && argument[0] == '-') {
      msg::raiseMessage(kInvalidOption, argv[i]);
      return ArgumentWalk::kError;
    } else {
      settings.sources.push_back(SourceFile{argument, std::string()});
    }
  }
  return ArgumentWalk::kComplete;
}

void printUsage() {
  static constexpr const char* kLines[] = {
      "Option's\n",
      "  -typ <type>   : read source file type\n",
      "                :  alg  :Algorithm model\n",
      "                :  io   :I/O accurate model\n",
      "                :  cya  :Cycle accurate model\n",
      "                :  rtl  :RTL-C model\n",
      "  -o <out file> : output file name\n",
      "  -non_prepro   : No Preprocessor\n",
      "  -i <include dir> : include directry\n",
      "  -d <define str>  : define string\n",
      "  -prepro <\"<Preprocessor name>[:<Preprocessor options>]\">\n",
      "                : Preprocessor\n",
      "  -version      : Display version\n",
      "  -help         : Display option's\n",
  };
  msg::raiseMessage(msg::kFreeText, "usage : %s [-typ <type>] <source file name> [.....] \n",
                    kCommandName);
  for (const char* line : kLines) msg::raiseMessage(msg::kFreeText, "%s", line);
}

void finishFile() {
  // The pass that completes the file's tree (enumerator values, array
  // sizes, structure instances, goto labels) belongs here, before the
  // scopes close.
  checks::postParsePass(src::currentSourceNode());
  parser::ParserRegisters& registers = parser::registers();
  while (registers.scopeLevel > 0) {
    names::closeSymbolScope();
    names::closeTypeScope();
    --registers.scopeLevel;
  }
  registers.scopeLevel = 0;
  names::clearSymbolTable();
  names::clearFileTypeScope();
  checks::clearFunctionDeclarations();
  // Directive defines hold for one source file only.
  directives::releaseDefines();
}

int run(int argc, char** argv) {
  // Hooks and message table come before anything that could raise a message.
  mem::setMemoryHook(memoryExhausted);
  mem::setOpenFailureHook(internalFileFailure);
  mem::setWriteFailureHook(internalFileFailure);
  msg::installMessages(torvinMessageTable());
  directives::installNodeCreationHook();
  directives::installRecognisers();
  resetRunSettings();
  RunSettings& settings = runSettings();

  try {
    try {
      if (anyArgumentIs(argc, argv, "-version")) {
        msg::versionLine(kCommandName, kVersion);
        std::fflush(msg::output());
        return 0;
      }
      if (anyArgumentIs(argc, argv, "-notitle")) settings.bannerFlag = 0;
      if (settings.bannerFlag) msg::startBanner(kCommandName, kTitle, kVersion);

      ArgumentWalk walk = readArguments(argc, argv, settings);
      if (walk != ArgumentWalk::kComplete || settings.sources.empty()) {
        printUsage();
        fatalExit(walk == ArgumentWalk::kHelp ? 0 : 1);
      }

      runSources(settings);
      return summary(false, 0);
    } catch (const std::bad_alloc&) {
      // The same exhaustion the memory hook reports, met in library code.
      msg::raiseMessage(kMemoryError, "cfi");
      fatalExit(-1);
    }
  } catch (const FatalExit& exit) {
    return endAfterFatalError(exit.status);
  }
}

}  // namespace driver
