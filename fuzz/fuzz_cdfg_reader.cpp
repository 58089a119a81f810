// Arbitrary bytes taken as a CDFG file: cdfg::read_file, then the text dump
// of what was read. A graph the reader accepts must also survive a round
// trip: written again and read back, it dumps to the same text.
#include <cstdio>
#include <memory>
#include <string>

#include "cdfg/cdfg_file.h"
#include "cdfg/dump.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::setUp("cdfg", argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeInput("in.cdfg", data, size);
  cdfg::ReadError error;
  std::unique_ptr<cdfg::Graph> graph = cdfg::read_file("in.cdfg", &error);
  if (!graph) {
    if (error.status == cdfg::ReadStatus::ok) fuzz::finding("refused without a reason");
    if (error.offset > size) fuzz::finding("error offset beyond the end of the data");
    // The description must be printable for every refusal.
    if (cdfg::describe(error).empty()) fuzz::finding("empty error description");
    return 0;
  }
  if (error.status != cdfg::ReadStatus::ok) fuzz::finding("accepted with an error status");
  const std::string text = cdfg::dump_text(*graph);

  if (cdfg::write_file(*graph, "again.cdfg") != 0) fuzz::finding("the graph read cannot be written");
  cdfg::ReadError again;
  std::unique_ptr<cdfg::Graph> reread = cdfg::read_file("again.cdfg", &again);
  if (!reread) {
    std::fprintf(stderr, "%s\n", cdfg::describe(again).c_str());
    fuzz::finding("what was written cannot be read back");
  }
  if (cdfg::dump_text(*reread) != text) fuzz::finding("the round trip changed the graph");
  return 0;
}
