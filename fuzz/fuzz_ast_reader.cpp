// melvat in process on arbitrary bytes taken as an AST file:
//   melvat -notitle -dcdfg -o out.cdfg in.cfi
// so the AST reader runs on everything, and the tree validation, the link
// check, the translation, the post-pass, the CDFG writer and the dump on
// whatever the reader accepts.
//
// Random bytes rarely get past the reader's checks, so half of the
// mutations are structure-aware: they walk the records of the file and
// change one field of a node or slot record (kind, a tree link, the cross
// link, the position, a slot's number, value kind or value) to a value that
// the reader accepts, so that the tree validation, the link check and the
// translation see many near-valid trees.
//
// Each run must end with status 0 or -1; after status 0 the CDFG file must
// exist and read back. With TORVIN_FUZZ_REPEAT set, every input is run twice
// and both runs must agree (messages, status, CDFG file and dump).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "cdfg/cdfg_file.h"
#include "common/messages.h"
#include "common/node_store.h"
#include "fuzz/fuzz_support.h"
#include "translator/driver.h"

namespace {

bool repeat = false;

struct Outcome {
  int status = 0;
  std::string messages;
  std::string cdfgFile;
  std::string dump;
  bool cdfgExists = false;
  bool dumpExists = false;
};

Outcome runOnce() {
  ::unlink("out.cdfg");
  ::unlink("cdfg.txt");
  Outcome outcome;
  outcome.status = fuzz::runCapturing(translator::run, {"melvat", "-notitle", "-dcdfg", "-o", "out.cdfg", "in.cfi"},
                                      repeat ? &outcome.messages : nullptr);
  outcome.cdfgFile = fuzz::readFile("out.cdfg", outcome.cdfgExists);
  outcome.dump = fuzz::readFile("cdfg.txt", outcome.dumpExists);
  return outcome;
}

// ---- structure-aware mutation --------------------------------------------------

constexpr std::size_t kHeaderBytes = 28;
constexpr std::size_t kNodeBytes = 64;
constexpr std::size_t kSlotBytes = 12;

std::uint32_t word(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void setWord(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

enum class Field { kNodeId, kKind, kLine, kSlotNumber, kValueKind, kValue, kFreeFlag };

struct Spot {
  std::size_t offset;
  Field field;
};

// The mutable words of the node groups, in file order; stops at the first
// group that does not fit.
std::vector<Spot> spots(const std::uint8_t* data, std::size_t size, std::uint32_t& nodes) {
  std::vector<Spot> found;
  nodes = 0;
  if (size < kHeaderBytes) return found;
  found.push_back({16, Field::kNodeId});  // the root
  const std::uint32_t count = word(data + 20);
  std::size_t at = kHeaderBytes;
  for (std::uint32_t i = 0; i < count && at + kNodeBytes <= size; ++i) {
    const std::uint32_t slots = word(data + at + 28);
    if (slots > (size - at - kNodeBytes) / kSlotBytes) break;
    ++nodes;
    found.push_back({at + 4, Field::kKind});
    for (std::size_t link = 8; link <= 24; link += 4) found.push_back({at + link, Field::kNodeId});
    found.push_back({at + 40, Field::kLine});
    found.push_back({at + 44, Field::kLine});
    found.push_back({at + 52, Field::kFreeFlag});
    at += kNodeBytes;
    for (std::uint32_t k = 0; k < slots; ++k, at += kSlotBytes) {
      found.push_back({at, Field::kSlotNumber});
      found.push_back({at + 4, Field::kValueKind});
      found.push_back({at + 8, Field::kValue});
    }
  }
  return found;
}

std::size_t mutateStructure(std::uint8_t* data, std::size_t size, unsigned seed) {
  std::uint32_t nodes = 0;
  const std::vector<Spot> all = spots(data, size, nodes);
  if (all.empty() || nodes == 0) return 0;
  std::minstd_rand random(seed);
  auto below = [&](std::uint32_t n) { return n == 0 ? 0u : static_cast<std::uint32_t>(random() % n); };
  const int changes = 1 + static_cast<int>(below(3));
  for (int c = 0; c < changes; ++c) {
    const Spot& spot = all[below(static_cast<std::uint32_t>(all.size()))];
    std::uint8_t* p = data + spot.offset;
    const std::uint32_t old = word(p);
    std::uint32_t value = old;
    switch (spot.field) {
      case Field::kNodeId: value = below(nodes + 1); break;
      case Field::kKind: value = 16 + below(131); break;
      case Field::kLine: value = below(4) == 0 ? 0xFFFFFFFFu : below(100); break;
      case Field::kSlotNumber: value = 1 + below(12); break;
      case Field::kValueKind: value = below(6); break;
      case Field::kFreeFlag: value = old ^ 1u; break;
      case Field::kValue:
        switch (below(5)) {
          case 0: value = below(nodes + 1); break;
          case 1: value = old + 1; break;
          case 2: value = old - 1; break;
          case 3: value = 0xFFFFFFFFu - below(3); break;
          default: value = 0x7FFFFFFFu + below(3); break;
        }
        break;
    }
    setWord(p, value);
  }
  return size;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::setUp("ast", argc, argv);
  repeat = fuzz::repeatRequested();
  return 0;
}

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  if (seed % 2 == 0) {
    const std::size_t changed = mutateStructure(data, size, seed / 2);
    if (changed != 0) return changed;
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeInput("in.cfi", data, size);
  const Outcome first = runOnce();

  if (first.status != 0 && first.status != -1) fuzz::finding("unexpected exit status", first.status);
  if (first.status == 0) {
    if (!first.cdfgExists) fuzz::finding("successful run wrote no CDFG file", 0);
    if (!first.dumpExists) fuzz::finding("successful run wrote no dump", 0);
    cdfg::ReadError error;
    if (!cdfg::read_file("out.cdfg", &error)) {
      std::fprintf(stderr, "%s\n", cdfg::describe(error).c_str());
      fuzz::finding("the CDFG file written cannot be read back", 0);
    }
  }
  if (ast::storeInitialised()) fuzz::finding("the node store outlives the run", first.status);

  if (repeat) {
    const Outcome second = runOnce();
    if (second.status != first.status || second.messages != first.messages ||
        second.cdfgExists != first.cdfgExists || second.cdfgFile != first.cdfgFile ||
        second.dump != first.dump) {
      std::fprintf(stderr, "--- first run (status %d):\n%s--- second run (status %d):\n%s",
                   first.status, first.messages.c_str(), second.status, second.messages.c_str());
      fuzz::finding("a second run of the same input differs", second.status);
    }
  }
  return 0;
}
