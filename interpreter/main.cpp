// cdfgtool: tools on a CDFG file.
//   cdfgtool run [-f function] [-stats] [file]
//                                       executes the graph from main (or the
//                                       named function) as the C program;
//                                       -stats reports the data-flow
//                                       operations and their rate on stderr
//   cdfgtool dump [file]                prints the readable dump
// The file defaults to torvin.cdfg.
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "cdfg/cdfg_file.h"
#include "common/large_stack.h"
#include "cdfg/dump.h"
#include "interpreter/machine.h"

namespace {

constexpr int kUsageStatus = 1;
constexpr const char* kDefaultFile = "torvin.cdfg";

int usage() {
  std::cerr << "usage: cdfgtool run [-f function] [-stats] [file]\n"
               "       cdfgtool dump [file]\n";
  return kUsageStatus;
}

}  // namespace

// The run recurses along the program's calls and the nesting of its
// expressions: it runs on a thread with a large stack.
int runTool(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const std::string command = args[0];
  std::string function;
  std::string file = kDefaultFile;
  bool fileGiven = false;
  bool stats = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (command == "run" && args[i] == "-f") {
      if (i + 1 >= args.size()) return usage();
      function = args[++i];
    } else if (command == "run" && args[i] == "-stats") {
      stats = true;
    } else if (!fileGiven && (args[i].empty() || args[i][0] != '-')) {
      file = args[i];
      fileGiven = true;
    } else {
      return usage();
    }
  }
  if (command != "run" && command != "dump") return usage();
  cdfg::ReadError error;
  std::unique_ptr<cdfg::Graph> graph = cdfg::read_file(file, &error);
  if (!graph) {
    std::cerr << "cdfgtool: cannot read '" << file << "': " << cdfg::describe(error) << "\n";
    return cdfgrun::kStoppedStatus;
  }
  if (command == "dump") {
    std::cout << cdfg::dump_text(*graph);
    return 0;
  }
  cdfgrun::Machine machine(*graph, std::cout);
  const auto start = std::chrono::steady_clock::now();
  cdfgrun::RunResult result = machine.run(function);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::cout.flush();
  if (stats) {
    std::cerr << "cdfgtool: " << machine.operations() << " operations in " << seconds.count() << " s, "
              << (seconds.count() > 0 ? static_cast<double>(machine.operations()) / seconds.count() / 1e6 : 0.0)
              << " million a second\n";
  }
  if (result.stopped) std::cerr << "cdfgtool: " << result.message << "\n";
  return result.status;
}

int main(int argc, char** argv) { return mem::runWithLargeStack(runTool, argc, argv); }
