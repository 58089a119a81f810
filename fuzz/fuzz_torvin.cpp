// torvin in process on arbitrary bytes taken as one C source file:
//   torvin -notitle -non_prepro -o in.cfi in.c
// so the scanner, the parser, the checks, the directive recognisers and
// their placement, the post-parse pass and the AST writer all run.
//
// Beyond "no crash, no hang, no leak", each run must end with status 0 and
// an AST file that the reader accepts, or with status -1 and no AST file.
// With TORVIN_FUZZ_REPEAT set, every input is run twice and both runs must
// print the same messages and write the same file: a difference means that
// state was carried over from the run before.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "common/ast_file.h"
#include "common/messages.h"
#include "common/node_store.h"
#include "frontend/driver/driver.h"
#include "fuzz/fuzz_support.h"

namespace {

bool repeat = false;

struct Outcome {
  int status = 0;
  std::string messages;
  std::string astFile;
  bool astFileExists = false;
};

Outcome runOnce() {
  Outcome outcome;
  outcome.status = fuzz::runCapturing(driver::run, {"torvin", "-notitle", "-non_prepro", "-o", "in.cfi", "in.c"},
                                      repeat ? &outcome.messages : nullptr);
  outcome.astFile = fuzz::readFile("in.cfi", outcome.astFileExists);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::setUp("torvin", argc, argv);
  repeat = fuzz::repeatRequested();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeInput("in.c", data, size);
  ::unlink("in.cfi");
  const Outcome first = runOnce();

  if (first.status != 0 && first.status != -1) fuzz::finding("unexpected exit status", first.status);
  if (first.status == -1 && first.astFileExists) fuzz::finding("failed run left an AST file", first.status);
  if (first.status == 0) {
    if (!first.astFileExists) fuzz::finding("successful run wrote no AST file", first.status);
    // What torvin writes, the reader must take back.
    if (ast::readStore("in.cfi") != 0) fuzz::finding("the AST file written cannot be read back", 0);
    ast::freeStore();
  }
  if (ast::storeInitialised()) fuzz::finding("the node store outlives the run", first.status);

  if (repeat) {
    ::unlink("in.cfi");
    const Outcome second = runOnce();
    if (second.status != first.status || second.messages != first.messages ||
        second.astFileExists != first.astFileExists || second.astFile != first.astFile) {
      std::fprintf(stderr, "--- first run (status %d):\n%s--- second run (status %d):\n%s",
                   first.status, first.messages.c_str(), second.status, second.messages.c_str());
      fuzz::finding("a second run of the same input differs", second.status);
    }
  }
  return 0;
}
