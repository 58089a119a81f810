#include "fuzz/fuzz_support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "common/messages.h"

namespace fuzz {
namespace {

std::string folder;
std::FILE* quiet = nullptr;

void removeFolder() {
  if (folder.empty()) return;
  // Leave the folder before removing it; the process is ending anyway.
  if (::chdir("/") != 0) {
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

[[noreturn]] void fail(const char* what) {
  std::perror(what);
  std::abort();
}

// Options of the fuzzer whose value is a path.
constexpr const char* kPathOptions[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                        "-features_dir=", "-merge_control_file=",
                                        "-data_flow_trace=", "-focus_function_file="};

std::string absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(path, error);
  if (error) return path;
  std::string text = full.string();
  // A prefix such as "out/crash-" must keep its trailing part as it is.
  if (path.back() == '/' && text.back() != '/') text += '/';
  return text;
}

void makePathsAbsolute(int* argc, char*** argv) {
  if (argc == nullptr || argv == nullptr || *argv == nullptr) return;
  // Kept for the life of the process: the fuzzer holds on to argv.
  static std::vector<std::string> words;
  static std::vector<char*> pointers;
  words.assign(*argv, *argv + *argc);
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string& word = words[i];
    if (word.empty()) continue;
    if (word[0] != '-') {
      word = absolute(word);
      continue;
    }
    for (const char* option : kPathOptions) {
      const std::string prefix = option;
      if (word.compare(0, prefix.size(), prefix) == 0 && word.size() > prefix.size())
        word = prefix + absolute(word.substr(prefix.size()));
    }
  }
  pointers.clear();
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  *argv = pointers.data();
}

// -fork and -jobs start the program again by argv[0] from the working
// folder, and argv[0] must not be changed: a relative argv[0] is made to
// work there through a symbolic link to the program.
void linkProgram(const std::string& program, const std::string& linkedAs) {
  std::error_code error;
  const std::filesystem::path link = linkedAs;
  if (link.has_parent_path()) std::filesystem::create_directories(link.parent_path(), error);
  std::filesystem::create_symlink(program, link, error);
}

// A process that crashes or times out ends without its exit handlers, so its
// folder stays. The folder's name holds the process id: folders of this
// target whose process is gone are removed here.
void removeStaleFolders(const std::string& prefix) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/tmp", error)) {
    const std::string base = entry.path().filename().string();
    if (base.compare(0, prefix.size(), prefix) != 0) continue;
    const std::size_t dash = base.find('-', prefix.size());
    if (dash == std::string::npos) continue;
    const std::string digits = base.substr(prefix.size(), dash - prefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::strtol(digits.c_str(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

}  // namespace

void finding(const char* what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
  std::abort();
}

void finding(const char* what, int status) {
  std::fprintf(stderr, "%s: %s (status %d)\n", program_invocation_short_name, what, status);
  std::abort();
}

bool repeatRequested() { return std::getenv("TORVIN_FUZZ_REPEAT") != nullptr; }

void setUp(const char* name, int* argc, char*** argv) {
  std::string program;
  if (argc && argv && *argv && *argc > 0 && (*argv)[0]) {
    const std::string argv0 = (*argv)[0];
    if (!argv0.empty() && argv0[0] != '/' && argv0.find('/') != std::string::npos &&
        argv0.find("..") == std::string::npos)
      program = argv0;
  }
  const std::string programPath = program.empty() ? std::string() : absolute(program);
  makePathsAbsolute(argc, argv);
  const std::string prefix = std::string("torvin-fuzz-") + name + "-";
  removeStaleFolders(prefix);
  std::string pattern = "/tmp/" + prefix + std::to_string(::getpid()) + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) fail("mkdtemp");
  folder = pattern;
  if (::chdir(folder.c_str()) != 0) fail("chdir");
  std::error_code error;
  std::filesystem::create_directory("zbl_work", error);
  if (error) fail("zbl_work");
  std::atexit(removeFolder);
  if (!program.empty()) linkProgram(programPath, program);

  if (std::getenv("TORVIN_FUZZ_VERBOSE") == nullptr) {
    quiet = std::fopen("/dev/null", "w");
    if (quiet == nullptr) fail("/dev/null");
    msg::setOutput(quiet);
    // Lines the programs print straight to standard output.
    std::fflush(stdout);
    if (::dup2(::fileno(quiet), STDOUT_FILENO) < 0) fail("dup2");
  }
}

void restoreOutput() { msg::setOutput(quiet); }

const std::string& workFolder() { return folder; }

void writeInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) fail(name.c_str());
  if (size != 0 && std::fwrite(data, 1, size, file) != size) fail(name.c_str());
  if (std::fclose(file) != 0) fail(name.c_str());
}

int runWith(int (*entry)(int, char**), std::vector<std::string> args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& word : args) argv.push_back(word.data());
  argv.push_back(nullptr);
  return entry(static_cast<int>(args.size()), argv.data());
}

int runCapturing(int (*entry)(int, char**), std::vector<std::string> args, std::string* messages) {
  std::FILE* capture = messages != nullptr ? std::tmpfile() : nullptr;
  if (capture) msg::setOutput(capture);
  const int status = runWith(entry, std::move(args));
  if (capture) {
    std::fflush(capture);
    std::rewind(capture);
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, capture)) > 0) messages->append(buffer, n);
    std::fclose(capture);
    restoreOutput();
  }
  return status;
}

std::string readFile(const char* path, bool& exists) {
  std::ifstream in(path, std::ios::binary);
  exists = static_cast<bool>(in);
  return exists ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

}  // namespace fuzz
