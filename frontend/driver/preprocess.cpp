// The preprocessor step and the line-ending check of the source files.
//
// The preprocessor is started directly with an argument vector, never
// through the command interpreter: a source name, an include directory or a
// define that holds blanks or shell characters (";", "$", quotes...) then
// reaches the preprocessor as one argument, exactly as written, and cannot
// run anything else. The vector holds the same pieces, in the same order,
// as the command line a designer would type: with the default settings and
// the options "-i inc -d N=2", the preprocessor of "a.c" is started as
//   gcc -m32 -E -C -I inc -DN=2 -o a.c.p a.c
#include "frontend/driver/preprocess.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include "common/messages.h"
#include "frontend/scanner/file_tree.h"

extern char** environ;

namespace driver {
namespace {

constexpr const char* kBuiltInPreprocessor = "gcc";
constexpr const char* kSystemIncludeVariable = "TORVIN_SYS_INCLUDE_PATH";
constexpr const char* kUserIncludeVariable = "TORVIN_USR_INCLUDE_PATH";

// An include directory from the environment, or nullptr when the variable is
// not set, is empty or holds exactly one blank.
const char* environmentDirectory(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || value[0] == '\0' || std::strcmp(value, " ") == 0) return nullptr;
  return value;
}

// The -prepro options, split at blanks and tabs; runs of blanks give no
// empty arguments.
void appendOptions(std::vector<std::string>& args, const std::string& options) {
  std::size_t at = 0;
  while (at < options.size()) {
    std::size_t start = options.find_first_not_of(" \t", at);
    if (start == std::string::npos) break;
    std::size_t end = options.find_first_of(" \t", start);
    if (end == std::string::npos) end = options.size();
    args.emplace_back(options, start, end - start);
    at = end;
  }
}

// Starts the program of args[0] (looked up in PATH) with the arguments and
// waits for it. True only when it ran and exited normally with status 0; a
// program that cannot be started, ends by a signal or exits with another
// status is a failure.
bool runProgram(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // Whatever this program has printed so far comes before the child's output.
  std::fflush(msg::output());
  std::fflush(stdout);

  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, 0);
    if (done == pid) break;
    if (done == -1 && errno == EINTR) continue;
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string preprocessedName(const std::string& sourceName) { return sourceName + ".p"; }

std::vector<std::string> includeDirectoriesWithEnvironment(const RunSettings& settings) {
  std::vector<std::string> directories = settings.includeDirectories;
  for (const char* variable : {kSystemIncludeVariable, kUserIncludeVariable})
    if (const char* directory = environmentDirectory(variable)) directories.emplace_back(directory);
  return directories;
}

std::vector<std::string> preprocessorArguments(const RunSettings& settings,
                                               const std::vector<std::string>& includeDirectories,
                                               const SourceFile& source) {
  std::vector<std::string> args;
  if (settings.hasPreprocessor) {
    // A replacement preprocessor gets its name and its own options; the two
    // file names that close the vector must make sense to it.
    args.push_back(settings.preprocessorName);
    if (settings.hasPreprocessorOptions) appendOptions(args, settings.preprocessorOptions);
  } else {
    // The built-in command: 32-bit target, preprocess only, keep comments.
    args.insert(args.end(), {kBuiltInPreprocessor, "-m32", "-E", "-C"});
  }
  for (const std::string& directory : includeDirectories) {
    args.emplace_back("-I");
    args.push_back(directory);
  }
  for (const std::string& define : settings.defines) args.push_back("-D" + define);
  if (!settings.hasPreprocessor) args.emplace_back("-o");
  args.push_back(source.preprocessedName.empty() ? preprocessedName(source.name)
                                                 : source.preprocessedName);
  args.push_back(source.name);
  return args;
}

int preprocessSources(RunSettings& settings) {
  // No working directory is needed: the copies are written next to their
  // sources.
  std::vector<std::string> includeDirectories;
  try {
    for (SourceFile& source : settings.sources) source.preprocessedName = preprocessedName(source.name);
    includeDirectories = includeDirectoriesWithEnvironment(settings);
  } catch (const std::bad_alloc&) {
    return 1;
  }

  if (settings.bannerFlag) msg::raiseMessage(3);

  const std::string name = settings.hasPreprocessor ? settings.preprocessorName
                                                    : std::string(kBuiltInPreprocessor);
  for (const SourceFile& source : settings.sources) {
    bool succeeded = false;
    try {
      succeeded = runProgram(preprocessorArguments(settings, includeDirectories, source));
    } catch (const std::bad_alloc&) {
      return 1;
    }
    if (!succeeded) {
      // The sources after a failing one are not preprocessed.
      msg::raiseMessage(33, name.c_str());
      return 1;
    }
  }
  return 0;
}

int lineEndingCheck(const char* sourceName) {
  // Line by line, however long the lines are: 1 only when the file is not
  // empty and every line, the last one included, ends in CR LF.
  int flag = 0;
  std::FILE* file = sourceName ? std::fopen(sourceName, "rb") : nullptr;
  if (file) {
    char buffer[8192];
    bool lineOpen = false;     // characters read since the last line feed
    bool lastWasCR = false;    // the last of them is a carriage return
    bool allCRLF = true;
    bool sawLine = false;
    std::size_t got = 0;
    while (allCRLF && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
      for (std::size_t i = 0; i < got; ++i) {
        char c = buffer[i];
        if (c == '\n') {
          if (!lastWasCR) {
            allCRLF = false;
            break;
          }
          sawLine = true;
          lineOpen = false;
          lastWasCR = false;
        } else {
          lineOpen = true;
          lastWasCR = c == '\r';
        }
      }
    }
    bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    flag = allCRLF && sawLine && !lineOpen && !readFailed ? 1 : 0;
  }
  src::setLineEndingFlag(flag);
  return flag;
}

}  // namespace driver
