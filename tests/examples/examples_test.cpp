// The bundled example designs end to end.  Each design folder is copied into
// a scratch folder, torvin analyses its sources through the C preprocessor
// (the designs include system headers), melvat translates the result, and the
// CDFG file read back must show the facts that make the design what it is:
// its functions, the kinds of its loops, the calls bound to their callees,
// every synthesis and fixed-point directive on the node it governs, the
// switch with its items, the enumeration, the directive regions and, for the
// two-file design, the variable defined in the shared header kept once.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cdfg/cdfg_file.h"
#include "cdfg/graph.h"
#include "cdfg/vocabulary.h"

namespace examples_test {
namespace {

namespace fs = std::filesystem;
using cdfg::Graph;
using cdfg::NodeId;

// ---- running the programs ----------------------------------------------------

struct Outcome {
  std::string output;  // standard output and error together
  int status = 0;      // exit status, or -1000 minus the signal
};

std::string quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Outcome run(const fs::path& dir, const std::string& program, const std::vector<std::string>& args) {
  std::string command = "cd " + quoted(dir.string()) + " && " + quoted(program);
  for (const std::string& a : args) command += " " + quoted(a);
  command += " 2>&1";
  Outcome outcome;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    outcome.status = -2000;
    return outcome;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.output.append(buffer, n);
  const int raw = pclose(pipe);
  if (WIFEXITED(raw))
    outcome.status = WEXITSTATUS(raw);
  else if (WIFSIGNALED(raw))
    outcome.status = -1000 - WTERMSIG(raw);
  else
    outcome.status = -2000;
  return outcome;
}

// A scratch folder that removes itself.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "examples_test_XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// What one design gave: both programs' outcomes and the CDFG read back.
struct DesignRun {
  bool copied = false;
  Outcome torvin;
  Outcome melvat;
  std::unique_ptr<Graph> graph;
  std::string readError;
};

// Copies examples/<design>/ into a scratch folder, runs torvin with the
// preprocessor over `sources` (in that order) and then melvat with -dcdfg and
// `melvatExtra`, and reads torvin.cdfg back.
DesignRun runDesign(const std::string& design, const std::vector<std::string>& sources,
                    const std::vector<std::string>& melvatExtra = {}) {
  DesignRun result;
  Scratch scratch;
  if (scratch.dir().empty()) return result;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(EXAMPLES_DIR) / design, error))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), scratch.dir() / entry.path().filename(), error);
  result.copied = !error;
  std::vector<std::string> torvinArgs = {"-notitle"};
  torvinArgs.insert(torvinArgs.end(), sources.begin(), sources.end());
  result.torvin = run(scratch.dir(), TORVIN_PATH, torvinArgs);
  std::vector<std::string> melvatArgs = {"-notitle", "-dcdfg"};
  melvatArgs.insert(melvatArgs.end(), melvatExtra.begin(), melvatExtra.end());
  result.melvat = run(scratch.dir(), MELVAT_PATH, melvatArgs);
  cdfg::ReadError readError;
  result.graph = cdfg::read_file((scratch.dir() / "torvin.cdfg").string(), &readError);
  if (!result.graph) result.readError = cdfg::describe(readError);
  return result;
}

// ---- looking at the graph -------------------------------------------------------

std::string text(const Graph& g, NodeId n, std::int32_t attr) {
  auto s = g.get_string(n, attr);
  return s ? std::string(*s) : std::string();
}

std::string fileOf(const Graph& g, NodeId n) {
  auto f = g.file_name(n);
  return f ? std::string(*f) : std::string();
}

std::vector<NodeId> nodesOfKind(const Graph& g, std::int32_t kind) {
  std::vector<NodeId> found;
  g.for_each_node([&](const cdfg::NodeView& v) {
    if (v.kind == kind) found.push_back(v.id);
  });
  return found;
}

// The nodes of a chain, following NextId from `first` (bounded, so a looping
// chain cannot hang the test).
std::vector<NodeId> chain(const Graph& g, NodeId first) {
  std::vector<NodeId> nodes;
  std::unordered_set<NodeId> seen;
  for (NodeId n = first; n != 0 && g.contains(n) && seen.insert(n).second; n = g.next_id(n)) nodes.push_back(n);
  return nodes;
}

// The CFG_FUNCTION named `name`, 0 when there is none.
NodeId functionNamed(const Graph& g, const std::string& name) {
  for (NodeId f : nodesOfKind(g, cdfg::CFG_FUNCTION))
    if (text(g, f, cdfg::CfgFunc_NAME) == name) return f;
  return 0;
}

// Every node that belongs to a function: reached from its attributes through
// owning node attributes and NextId chains, and, for an assignment edge, back
// along PrevId to its target.  Other functions are never entered.
std::vector<NodeId> nodesOf(const Graph& g, NodeId function) {
  std::vector<NodeId> found;
  std::unordered_set<NodeId> seen = {function};
  std::vector<NodeId> stack;
  auto push = [&](NodeId n) {
    if (n != 0 && g.contains(n) && seen.insert(n).second) stack.push_back(n);
  };
  auto pushAttributes = [&](NodeId n) {
    const std::int32_t kind = g.kind(n);
    g.for_each_attribute(n, [&](cdfg::AttrId id, const cdfg::Value& v) {
      if (v.kind == cdfg::ATTR_NODE && !cdfg::is_reference_attribute(kind, id)) push(static_cast<NodeId>(v.integer));
    });
  };
  pushAttributes(function);
  while (!stack.empty()) {
    const NodeId n = stack.back();
    stack.pop_back();
    const std::int32_t kind = g.kind(n);
    if (kind == cdfg::CFG_FUNCTION || kind == cdfg::CFG_FILEINFO || kind == cdfg::CFG_ROOT) continue;
    found.push_back(n);
    pushAttributes(n);
    push(g.next_id(n));
    if (kind == cdfg::DFG_EDGE_BLOCKING || kind == cdfg::DFG_EDGE_NONBLOCKING) {
      const NodeId before = g.prev_id(n);
      if (before != 0 && g.next_id(before) == n) push(before);
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<NodeId> nodesOfKindIn(const Graph& g, NodeId function, std::int32_t kind) {
  std::vector<NodeId> found;
  for (NodeId n : nodesOf(g, function))
    if (g.kind(n) == kind) found.push_back(n);
  return found;
}

// The node attribute that holds the directive chain of a node of `kind`.
std::int32_t directiveAttribute(std::int32_t kind) {
  switch (kind) {
    case cdfg::CFG_FUNCTION: return cdfg::CfgFunc_DIRECTIVE;
    case cdfg::CFG_DECLARE: return cdfg::CfgDecl_DIRECTIVE;
    case cdfg::CFG_LOOP_BEGIN: return cdfg::CfgLoopBegin_DIRECTIVE;
    case cdfg::CFG_STATE_IF: return cdfg::CfgStateIf_DIRECTIVE;
    case cdfg::CFG_STATE_CASE: return cdfg::CfgStateCase_DIRECTIVE;
    case cdfg::CFG_STATE_BEGIN: return cdfg::CfgStateBegin_DIRECTIVE;
    case cdfg::CFG_STATE_END: return 4;  // the kind has no attribute names
    case cdfg::DFG_OPERATION: return cdfg::DfgOpe_DIRECTIVE;
    case cdfg::DFG_FUNC_CALL: return cdfg::DfgFuncCall_DIRECTIVE;
    default: return 0;
  }
}

// The directives hanging from a node, each as "TYPE:text", in chain order.
std::vector<std::string> directivesOn(const Graph& g, NodeId n) {
  std::vector<std::string> found;
  const std::int32_t attr = directiveAttribute(g.kind(n));
  if (attr == 0) return found;
  for (NodeId d : chain(g, g.get_node(n, attr))) {
    if (g.kind(d) != cdfg::INFO_DIRECTIVE) {
      found.push_back("not a directive: " + std::string(cdfg::node_kind_name(g.kind(d))));
      continue;
    }
    found.push_back(std::to_string(g.get_int(d, cdfg::DfgDirective_TYPE)) + ":" + text(g, d, cdfg::DfgDirective_STR));
  }
  return found;
}

std::string joined(const std::vector<std::string>& parts, const char* separator = ", ") {
  std::string all;
  for (const std::string& p : parts) all += (all.empty() ? "" : separator) + p;
  return all;
}

// A function's loops in source order as "for[directives]", "while[...]" or
// "dowhile[...]" joined by blanks.
std::string loopsOf(const Graph& g, NodeId function) {
  std::vector<NodeId> loops = nodesOfKindIn(g, function, cdfg::CFG_LOOP_BEGIN);
  std::stable_sort(loops.begin(), loops.end(), [&](NodeId a, NodeId b) { return g.line(a) < g.line(b); });
  std::vector<std::string> parts;
  for (NodeId loop : loops) {
    std::string kind;
    switch (g.get_int(loop, cdfg::CfgLoopBegin_LOOPTYPE)) {
      case cdfg::LOOP_WHILE: kind = "while"; break;
      case cdfg::LOOP_DOWHILE: kind = "dowhile"; break;
      case cdfg::LOOP_FOR: kind = "for"; break;
      default: kind = "looptype" + std::to_string(g.get_int(loop, cdfg::CfgLoopBegin_LOOPTYPE));
    }
    parts.push_back(kind + "[" + joined(directivesOn(g, loop)) + "]");
  }
  return joined(parts, " ");
}

// A value as the tests name it: a constant by its value, a parameter port by
// its name, through the read edge in front of it.
std::string valueOf(const Graph& g, NodeId n) {
  if (n == 0) return "none";
  if (g.kind(n) == cdfg::DFG_EDGE_PRESEDENCE) n = g.next_id(n);
  switch (g.kind(n)) {
    case cdfg::DFG_INPUT_CONST: return std::to_string(g.get_int(n, cdfg::DfgInputCnst_INTVALUE));
    case cdfg::DFG_INPUT_PARA: return text(g, n, cdfg::DfgPort_NAME);
    default: return "?" + std::string(cdfg::node_kind_name(g.kind(n)));
  }
}

// A statement chain as its node kinds without the "CFG_" prefix, a block or
// region node with the directives it carries: "STATE_BEGIN(time begin)
// STATE_DATAPATH STATE_END(time end) BREAK".
std::string bodyOf(const Graph& g, NodeId first) {
  std::vector<std::string> parts;
  for (NodeId n : chain(g, first)) {
    std::string name(cdfg::node_kind_name(g.kind(n)));
    if (name.rfind("CFG_", 0) == 0) name.erase(0, 4);
    if (g.kind(n) == cdfg::CFG_STATE_BEGIN || g.kind(n) == cdfg::CFG_STATE_END) {
      std::vector<std::string> texts;
      for (const std::string& d : directivesOn(g, n)) texts.push_back(d.substr(d.find(':') + 1));
      if (!texts.empty()) name += "(" + joined(texts) + ")";
    }
    parts.push_back(name);
  }
  return joined(parts, " ");
}

// ---- the designs ----------------------------------------------------------------

// A call from `caller` to `callee`: bound to the callee's CFG_FUNCTION when
// the design defines it, unbound (a library function) otherwise; either way
// it carries the callee's return type.
struct Call {
  std::string caller;
  std::string callee;
  bool defined;
  int rettype;
};

// A directive expected on a node of `kind`.  `scope` is the function for
// nodes inside one, the function's or variable's own name for CFG_FUNCTION
// and CFG_DECLARE; `op` narrows DFG_OPERATION nodes to one operation type and
// `callee` DFG_FUNC_CALL nodes to one callee.
struct Directive {
  std::int32_t kind;
  std::string scope;
  std::string text;
  int type;
  int op = 0;
  std::string callee = {};
};

// A directive region: the begin node with `begin` and the end node with `end`
// jump to each other.
struct Region {
  std::string function;
  std::string begin;
  std::string end;
};

// A switch: its items in order, "default" for the default label, and when
// given, each item's statements as bodyOf shows them.
struct Switch {
  std::string function;
  std::vector<std::string> items;
  std::vector<std::string> bodies = {};
};

struct Design {
  std::string name;
  std::vector<std::string> sources;  // torvin's command line order
  std::vector<std::string> headers;  // user headers included by the sources
  std::vector<std::string> functions;
  std::map<std::string, std::string> loops;  // function -> loopsOf
  std::vector<Call> calls;
  std::vector<Directive> directives;
  std::vector<Region> regions = {};
  std::vector<Switch> switches = {};
};

// Directive types in the CDFG: the directive code mapped (input 1, output 2,
// map_to_resource 10+1, map_to_module 26+1, unroll 28+1, pipe 31+1,
// label 32+1, case_style 33+1, pipe_blk 34+1, tag 37+1, adjust_bits 40,
// time 41+1 and 42+1, translate 45+1 and 46+1, fixed-point family 55).
constexpr int kInput = 1, kOutput = 2, kMapToResource = 11, kMapToModule = 27, kUnroll = 29, kPipe = 32,
              kLabel = 33, kCaseStyle = 34, kPipeBlk = 35, kTag = 38, kAdjustBits = 40, kTimeBegin = 42,
              kTimeEnd = 43, kTranslateOff = 46, kTranslateOn = 47, kFixedPoint = 55;

// Return value types of the CDFG: void 1, int 4, double 9.
constexpr int kVoid = 1, kInt = 4, kDouble = 9;

// Test names and failure messages show a design by its name.
void PrintTo(const Design& design, std::ostream* os) { *os << design.name; }

const std::vector<Design>& designs() {
  using namespace cdfg;
  static const std::vector<Design> all = {
      {.name = "fir",
       .sources = {"fir.c"},
       .headers = {},
       .functions = {"fir", "fir_top", "main"},
       .loops = {{"fir", "for[29:unroll 4] for[29:unroll]"}, {"fir_top", ""}, {"main", "for[]"}},
       .calls = {{"fir_top", "fir", true, kInt}, {"main", "fir_top", true, kVoid}, {"main", "printf", false, kInt}},
       .directives =
           {
               {CFG_FUNCTION, "fir", "map_to_module fir_core input= x:16 output= y:16", kMapToModule},
               {CFG_DECLARE, "sample_in", "input:16:signed", kInput},
               {CFG_DECLARE, "result_out", "output:16:signed", kOutput},
               {CFG_LOOP_BEGIN, "fir", "unroll 4", kUnroll},
               {CFG_LOOP_BEGIN, "fir", "unroll", kUnroll},
           }},
      {.name = "matmul",
       .sources = {"matmul.c"},
       .headers = {},
       .functions = {"matmul", "main"},
       .loops = {{"matmul", "for[33:label row_loop] for[33:label col_loop] for[35:pipe_blk mac_loop ]"},
                 {"main", "for[] for[] for[] for[]"}},
       .calls = {{"main", "memset", false, kVoid},
                 {"main", "matmul", true, kVoid},
                 {"main", "printf", false, kInt}},
       .directives =
           {
               {CFG_FUNCTION, "matmul", "pipe 2", kPipe},
               {CFG_DECLARE, "mat_a", "map_to_resource ram", kMapToResource},
               {CFG_DECLARE, "mat_b", "map_to_resource ram", kMapToResource},
               {CFG_LOOP_BEGIN, "matmul", "label row_loop", kLabel},
               {CFG_LOOP_BEGIN, "matmul", "label col_loop", kLabel},
               {CFG_LOOP_BEGIN, "matmul", "pipe_blk mac_loop ", kPipeBlk},
               // The tag names the multiplier, the last operator on its line.
               {DFG_OPERATION, "matmul", "tag mac", kTag, CALC_Mul},
           }},
      {.name = "bitops",
       .sources = {"bitops.c"},
       .headers = {},
       .functions = {"popcount", "bitrev", "parity", "bitop", "main"},
       .loops = {{"popcount", "while[]"},
                 {"bitrev", "for[29:unroll]"},
                 {"parity", "dowhile[]"},
                 {"bitop", ""},
                 {"main", "for[]"}},
       .calls = {{"bitop", "popcount", true, kInt},
                 {"bitop", "bitrev", true, kInt},
                 {"bitop", "parity", true, kInt},
                 {"main", "bitop", true, kInt},
                 {"main", "printf", false, kInt}},
       .directives =
           {
               {CFG_LOOP_BEGIN, "bitrev", "unroll", kUnroll},
               {CFG_STATE_CASE, "bitop", "case_style paralle_case full_case", kCaseStyle},
               {DFG_OPERATION, "bitop", "adjust_bits 32", kAdjustBits, CALC_Or},
               {CFG_STATE_BEGIN, "main", "translate_off", kTranslateOff},
               {CFG_STATE_END, "main", "translate_on", kTranslateOn},
           },
       .regions = {{"main", "translate_off", "translate_on"}},
       .switches = {{"bitop", {"0", "1", "2", "3", "4", "5", "6", "default"}}}},
      {.name = "fsm",
       .sources = {"fsm.c"},
       .headers = {},
       .functions = {"rx_step", "main"},
       .loops = {{"rx_step", ""}, {"main", "while[]"}},
       .calls = {{"main", "rx_step", true, kVoid}, {"main", "printf", false, kInt}},
       .directives =
           {
               {CFG_DECLARE, "rx_byte", "output:8:unsigned", kOutput},
               {CFG_DECLARE, "rx_ready", "output:1", kOutput},
               {CFG_STATE_IF, "rx_step", "label start_bit", kLabel},
               // The synchroniser, and the shift inside the RX_DATA item.
               {CFG_STATE_BEGIN, "rx_step", "time begin", kTimeBegin},
               {CFG_STATE_END, "rx_step", "time end", kTimeEnd},
               {CFG_STATE_BEGIN, "rx_step", "time begin", kTimeBegin},
               {CFG_STATE_END, "rx_step", "time end", kTimeEnd},
           },
       .regions = {{"rx_step", "time begin", "time end"}, {"rx_step", "time begin", "time end"}},
       // Without -enum an enumeration constant is its value.  The time region
       // written between two statements of the RX_DATA item stays there.
       .switches = {{"rx_step",
                     {"0", "1", "2", "default"},
                     {"STATE_IF STATE_ENDIF BREAK",
                      "STATE_BEGIN(time begin) STATE_DATAPATH STATE_DATAPATH STATE_END(time end) STATE_IF "
                      "STATE_ENDIF BREAK",
                      "STATE_IF STATE_ENDIF BREAK", "STATE_IF STATE_ENDIF BREAK"}}}},
      {.name = "twofile",
       .sources = {"main.c", "filter.c"},
       .headers = {"shared.h"},
       .functions = {"step", "main", "filter_reset", "filter_sample"},
       .loops = {{"step", ""}, {"main", "for[]"}, {"filter_reset", ""}, {"filter_sample", "for[29:unroll] for[29:unroll]"}},
       .calls = {{"step", "filter_sample", true, kInt},
                 {"main", "filter_reset", true, kVoid},
                 {"main", "step", true, kVoid},
                 {"main", "printf", false, kInt},
                 {"filter_reset", "memset", false, kVoid}},
       .directives =
           {
               {CFG_LOOP_BEGIN, "filter_sample", "unroll", kUnroll},
               {CFG_LOOP_BEGIN, "filter_sample", "unroll", kUnroll},
           }},
      {.name = "fixpoint",
       .sources = {"fixpoint.c"},
       .headers = {},
       .functions = {"iir_step", "iir_block", "main"},
       .loops = {{"iir_step", ""}, {"iir_block", "for[55:unroll 2]"}, {"main", "for[] for[]"}},
       .calls = {{"iir_block", "iir_step", true, kDouble},
                 {"main", "iir_block", true, kVoid},
                 {"main", "printf", false, kInt}},
       .directives =
           {
               {CFG_DECLARE, "alpha", "fixedP U 16:15 s.r", kFixedPoint},
               {CFG_DECLARE, "state_y", "fixedP S 24:20 s.r", kFixedPoint},
               {CFG_DECLARE, "sample_count", "int U 16 s", kFixedPoint},
               {CFG_DECLARE, "x_in", "input varname=x drang=-1.0:1.0 rate=0.01", kFixedPoint},
               {CFG_DECLARE, "y_out", "output varname=y drang=-1.0:1.0", kFixedPoint},
               {CFG_DECLARE, "diff", "fixedP S 18:16 s.r", kFixedPoint},
               // The scale names the product, the last operator on its line.
               {DFG_OPERATION, "iir_step", "scale 2", kFixedPoint, CALC_Mul},
               {CFG_LOOP_BEGIN, "iir_block", "unroll 2", kFixedPoint},
               {DFG_FUNC_CALL, "iir_block", "module prefix=iir evfunc=iir_eval", kFixedPoint, 0, "iir_step"},
               {CFG_STATE_BEGIN, "main", "translate_off", kFixedPoint},
               {CFG_STATE_END, "main", "translate_on", kFixedPoint},
           },
       // The fixed-point translate pair marks a compound statement: its begin
       // and end are bound to each other like any block's.
       .regions = {{"main", "translate_off", "translate_on"}}},
  };
  return all;
}

// One run per design, shared by the tests of that design.
const DesignRun& runOf(const Design& design) {
  static std::map<std::string, DesignRun> runs;
  auto it = runs.find(design.name);
  if (it == runs.end()) it = runs.emplace(design.name, runDesign(design.name, design.sources)).first;
  return it->second;
}

class ExampleDesign : public ::testing::TestWithParam<Design> {
 protected:
  // The design's graph; the test fails (and stops) when the run gave none.
  const Graph* graph() {
    const DesignRun& r = runOf(GetParam());
    if (!r.graph) ADD_FAILURE() << "no CDFG: " << r.readError << "\ntorvin:\n" << r.torvin.output << "\nmelvat:\n" << r.melvat.output;
    return r.graph.get();
  }
};

bool hasMessage(const std::string& output) {
  return output.find("Error") != std::string::npos || output.find("Warning") != std::string::npos ||
         output.find("error(s)") != std::string::npos;
}

TEST_P(ExampleDesign, RunsCleanlyThroughTorvinAndMelvat) {
  const Design& design = GetParam();
  const DesignRun& r = runOf(design);
  ASSERT_TRUE(r.copied);
  EXPECT_EQ(r.torvin.status, 0) << r.torvin.output;
  EXPECT_FALSE(hasMessage(r.torvin.output)) << r.torvin.output;
  EXPECT_EQ(r.torvin.output, "");
  EXPECT_EQ(r.melvat.status, 0) << r.melvat.output;
  EXPECT_FALSE(hasMessage(r.melvat.output)) << r.melvat.output;
  // A clean design leaves melvat nothing to say, not even a debug line about
  // a tree it did not expect.
  EXPECT_EQ(r.melvat.output, "");
  ASSERT_NE(r.graph, nullptr) << r.readError;
}

// One file-info node per source in command-line order; the items of every
// file come from the design's own files (system headers are left out, user
// headers are translated in place).
TEST_P(ExampleDesign, FileNodesHoldOnlyTheDesignsOwnItems) {
  const Design& design = GetParam();
  const Graph* g = graph();
  ASSERT_NE(g, nullptr);
  const NodeId root = g->find_root();
  ASSERT_NE(root, 0u);
  std::set<std::string> ownFiles(design.sources.begin(), design.sources.end());
  ownFiles.insert(design.headers.begin(), design.headers.end());
  std::vector<std::string> names;
  for (NodeId info : chain(*g, g->get_node(root, cdfg::CfgRoot_ELEMENT))) {
    ASSERT_EQ(g->kind(info), cdfg::CFG_FILEINFO);
    names.push_back(text(*g, info, cdfg::CfgFileinfo_NAME));
    for (NodeId item : chain(*g, g->get_node(info, cdfg::CfgFileinfo_ELEMENT)))
      EXPECT_TRUE(ownFiles.count(fileOf(*g, item)))
          << cdfg::node_kind_name(g->kind(item)) << " #" << item << " from " << fileOf(*g, item) << ":"
          << g->line(item);
  }
  EXPECT_EQ(names, design.sources);
}

TEST_P(ExampleDesign, DefinesItsFunctions) {
  const Design& design = GetParam();
  const Graph* g = graph();
  ASSERT_NE(g, nullptr);
  std::multiset<std::string> found;
  for (NodeId f : nodesOfKind(*g, cdfg::CFG_FUNCTION)) found.insert(text(*g, f, cdfg::CfgFunc_NAME));
  EXPECT_EQ(found, std::multiset<std::string>(design.functions.begin(), design.functions.end()));
}

// Every function's loops with their kinds and directives, in source order.
TEST_P(ExampleDesign, LoopsHaveTheirKindsAndDirectives) {
  const Design& design = GetParam();
  const Graph* g = graph();
  ASSERT_NE(g, nullptr);
  for (const auto& [function, loops] : design.loops) {
    const NodeId f = functionNamed(*g, function);
    ASSERT_NE(f, 0u) << function;
    EXPECT_EQ(loopsOf(*g, f), loops) << "in " << function;
  }
}

TEST_P(ExampleDesign, CallsAreBoundToTheirCallees) {
  const Design& design = GetParam();
  const Graph* g = graph();
  ASSERT_NE(g, nullptr);
  for (const Call& call : design.calls) {
    SCOPED_TRACE(call.caller + " -> " + call.callee);
    const NodeId caller = functionNamed(*g, call.caller);
    ASSERT_NE(caller, 0u);
    std::vector<NodeId> found;
    for (NodeId c : nodesOfKindIn(*g, caller, cdfg::DFG_FUNC_CALL))
      if (text(*g, c, cdfg::DfgFuncCall_NAME) == call.callee) found.push_back(c);
    ASSERT_FALSE(found.empty()) << "no call";
    const NodeId callee = call.defined ? functionNamed(*g, call.callee) : 0;
    for (NodeId c : found) {
      EXPECT_EQ(g->jump_id(c), callee);
      EXPECT_EQ(g->get_int(c, cdfg::DfgFuncCall_FUNC_RETTYPE), call.rettype);
    }
  }
}

// Each directive of the design hangs on its node, and no other directive
// appears anywhere: nothing lost, nothing doubled.
TEST_P(ExampleDesign, DirectivesHangOnTheirNodes) {
  const Design& design = GetParam();
  const Graph* g = graph();
  ASSERT_NE(g, nullptr);
  for (const Directive& d : design.directives) {
    const std::string want = std::to_string(d.type) + ":" + d.text;
    SCOPED_TRACE(std::string(cdfg::node_kind_name(d.kind)) + " " + d.scope + ": " + want);
    std::vector<NodeId> candidates;
    if (d.kind == cdfg::CFG_FUNCTION) {
      candidates.push_back(functionNamed(*g, d.scope));
    } else if (d.kind == cdfg::CFG_DECLARE) {
      for (NodeId n : nodesOfKind(*g, cdfg::CFG_DECLARE))
        if (text(*g, n, cdfg::CfgDecl_NAME) == d.scope) candidates.push_back(n);
    } else {
      const NodeId f = functionNamed(*g, d.scope);
      ASSERT_NE(f, 0u);
      for (NodeId n : nodesOfKindIn(*g, f, d.kind)) {
        if (d.op != 0 && g->get_int(n, cdfg::DfgOpe_TYPE) != d.op) continue;
        if (!d.callee.empty() && text(*g, n, cdfg::DfgFuncCall_NAME) != d.callee) continue;
        candidates.push_back(n);
      }
    }
    bool found = false;
    std::vector<std::string> seen;
    for (NodeId n : candidates) {
      for (const std::string& have : directivesOn(*g, n)) {
        seen.push_back(have);
        if (have == want) found = true;
      }
    }
    EXPECT_TRUE(found) << candidates.size() << " candidate node(s) with directives: " << joined(seen, " | ");
  }

  std::multiset<std::string> all;
  for (NodeId n : nodesOfKind(*g, cdfg::INFO_DIRECTIVE))
    all.insert(std::to_string(g->get_int(n, cdfg::DfgDirective_TYPE)) + ":" + text(*g, n, cdfg::DfgDirective_STR));
  std::multiset<std::string> expected;
  for (const Directive& d : design.directives) expected.insert(std::to_string(d.type) + ":" + d.text);
  EXPECT_EQ(all, expected);
}

// A region's begin and end nodes carry the directives and jump to each other;
// a function holds as many such regions as the table lists.
class ExampleRegions : public ExampleDesign {};

TEST_P(ExampleRegions, AreMarkedAndPaired) {
  const Design& design = GetParam();
  const Graph* g = graph();
  ASSERT_NE(g, nullptr);
  auto carries = [&](NodeId n, const std::string& want) {
    for (const std::string& have : directivesOn(*g, n))
      if (have.substr(have.find(':') + 1) == want) return true;
    return false;
  };
  std::map<std::pair<std::string, std::string>, std::size_t> expected;  // (function, begin) -> count
  for (const Region& region : design.regions) ++expected[{region.function, region.begin}];
  for (const Region& region : design.regions) {
    SCOPED_TRACE(region.function + ": " + region.begin + " .. " + region.end);
    const NodeId f = functionNamed(*g, region.function);
    ASSERT_NE(f, 0u);
    std::size_t begins = 0;
    for (NodeId begin : nodesOfKindIn(*g, f, cdfg::CFG_STATE_BEGIN)) {
      if (!carries(begin, region.begin)) continue;
      ++begins;
      const NodeId end = g->jump_id(begin);
      ASSERT_NE(end, 0u) << "begin #" << begin << " jumps nowhere";
      EXPECT_EQ(g->kind(end), cdfg::CFG_STATE_END);
      EXPECT_TRUE(carries(end, region.end)) << joined(directivesOn(*g, end));
      EXPECT_EQ(g->jump_id(end), begin);
    }
    EXPECT_EQ(begins, (expected[{region.function, region.begin}]));
  }
}

// A switch's items in order, each closed by its break, and the end node
// right after the case node.
class ExampleSwitches : public ExampleDesign {};

TEST_P(ExampleSwitches, HaveTheirItems) {
  const Design& design = GetParam();
  const Graph* g = graph();
  ASSERT_NE(g, nullptr);
  for (const Switch& expected : design.switches) {
    SCOPED_TRACE("switch in " + expected.function);
    const NodeId f = functionNamed(*g, expected.function);
    ASSERT_NE(f, 0u);
    const std::vector<NodeId> cases = nodesOfKindIn(*g, f, cdfg::CFG_STATE_CASE);
    ASSERT_EQ(cases.size(), 1u);
    const NodeId sw = cases.front();
    EXPECT_NE(g->get_node(sw, cdfg::CfgStateCase_CONDOPE), 0u);
    EXPECT_EQ(g->kind(g->next_id(sw)), cdfg::CFG_STATE_ENDCASE);
    std::vector<std::string> items;
    std::vector<std::string> bodies;
    for (NodeId item : chain(*g, g->get_node(sw, cdfg::CfgStateCase_STATOPE))) {
      if (g->kind(item) != cdfg::CFG_CASE_ITEM) continue;
      const NodeId exp = g->get_node(item, cdfg::CfgCaseItem_EXP);
      const std::string label = exp == 0 ? "default" : valueOf(*g, exp);
      items.push_back(label);
      const std::vector<NodeId> body = chain(*g, g->get_node(item, cdfg::CfgCaseItem_CFG));
      EXPECT_TRUE(!body.empty() && g->kind(body.back()) == cdfg::CFG_BREAK) << "item " << label << " ends without break";
      bodies.push_back(bodyOf(*g, g->get_node(item, cdfg::CfgCaseItem_CFG)));
    }
    EXPECT_EQ(items, expected.items);
    if (!expected.bodies.empty()) {
      EXPECT_EQ(bodies, expected.bodies);
    }
  }
}

// Every design is plain C that gcc accepts without a warning, for a 32-bit
// target (the flow's) and for the host.
TEST_P(ExampleDesign, CompilesWithGccWithoutWarnings) {
  const Design& design = GetParam();
  if (std::system("gcc --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "gcc is not installed";
  const fs::path dir = fs::path(EXAMPLES_DIR) / design.name;
  for (const char* target : {"-m32", ""}) {
    std::vector<std::string> args = {"-fsyntax-only", "-Wall", "-Wextra", "-std=c99", "-pedantic"};
    if (*target) args.insert(args.begin(), target);
    args.insert(args.end(), design.sources.begin(), design.sources.end());
    const Outcome gcc = run(dir, "gcc", args);
    EXPECT_EQ(gcc.status, 0) << target << "\n" << gcc.output;
    EXPECT_EQ(gcc.output, "") << target;
  }
}

// The designs that hold directive regions, and those that hold a switch.
std::vector<Design> designsWith(bool (*has)(const Design&)) {
  std::vector<Design> some;
  for (const Design& d : designs())
    if (has(d)) some.push_back(d);
  return some;
}

std::string nameOf(const ::testing::TestParamInfo<Design>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Examples, ExampleDesign, ::testing::ValuesIn(designs()), nameOf);
INSTANTIATE_TEST_SUITE_P(Examples, ExampleRegions,
                         ::testing::ValuesIn(designsWith([](const Design& d) { return !d.regions.empty(); })),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(Examples, ExampleSwitches,
                         ::testing::ValuesIn(designsWith([](const Design& d) { return !d.switches.empty(); })),
                         nameOf);

// Every folder under examples/ is covered by the table above.
TEST(ExampleFolders, EveryDesignIsTested) {
  std::set<std::string> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(EXAMPLES_DIR))
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  std::set<std::string> tested;
  for (const Design& d : designs()) tested.insert(d.name);
  EXPECT_EQ(folders, tested);
}

const Design& designNamed(const std::string& name) {
  for (const Design& d : designs())
    if (d.name == name) return d;
  static const Design none{};
  return none;
}

// ---- the enumeration of the state machine --------------------------------------

TEST(FsmEnumeration, StateTypeIsATypedefEnumeration) {
  const DesignRun& r = runOf(designNamed("fsm"));
  ASSERT_NE(r.graph, nullptr) << r.readError;
  const Graph& g = *r.graph;
  const std::vector<NodeId> enums = nodesOfKind(g, cdfg::CFG_ENUM);
  ASSERT_EQ(enums.size(), 1u);
  const NodeId e = enums.front();
  EXPECT_EQ(text(g, e, cdfg::CfgEnum_TAG), "rx_state");
  EXPECT_EQ(text(g, e, cdfg::CfgEnum_NAME), "rx_state_t");
  EXPECT_EQ(g.get_int(e, cdfg::CfgEnum_TYPEDEF), 1);
  std::vector<std::string> enumerators;
  for (NodeId n : chain(g, g.get_node(e, cdfg::CfgEnum_PARAMETER))) {
    EXPECT_EQ(g.kind(n), cdfg::CFG_DECLARE);
    EXPECT_EQ(g.get_int(n, cdfg::CfgDecl_KIND), 258);
    const NodeId init = g.get_node(n, cdfg::CfgDecl_INIT);
    enumerators.push_back(text(g, n, cdfg::CfgDecl_NAME) + (init ? "=" + valueOf(g, init) : ""));
  }
  EXPECT_EQ(enumerators, (std::vector<std::string>{"RX_IDLE", "RX_DATA", "RX_STOP", "RX_ERROR=7"}));
  // The enumeration stands at file level, where it was written.
  EXPECT_EQ(fileOf(g, e), "fsm.c");
}

// With -enum the case labels stay the enumeration's constants, each a
// parameter port that refers to its enumerator's declaration.
TEST(FsmEnumeration, EnumRollKeepsTheConstantsInTheSwitch) {
  const Design& design = designNamed("fsm");
  const DesignRun r = runDesign(design.name, design.sources, {"-enum"});
  EXPECT_EQ(r.melvat.status, 0) << r.melvat.output;
  EXPECT_FALSE(hasMessage(r.melvat.output)) << r.melvat.output;
  ASSERT_NE(r.graph, nullptr) << r.readError;
  const Graph& g = *r.graph;
  const NodeId f = functionNamed(g, "rx_step");
  ASSERT_NE(f, 0u);
  const std::vector<NodeId> cases = nodesOfKindIn(g, f, cdfg::CFG_STATE_CASE);
  ASSERT_EQ(cases.size(), 1u);
  std::vector<std::string> items;
  for (NodeId item : chain(g, g.get_node(cases.front(), cdfg::CfgStateCase_STATOPE))) {
    if (g.kind(item) != cdfg::CFG_CASE_ITEM) continue;
    NodeId exp = g.get_node(item, cdfg::CfgCaseItem_EXP);
    if (exp == 0) {
      items.push_back("default");
      continue;
    }
    if (g.kind(exp) == cdfg::DFG_EDGE_PRESEDENCE) exp = g.next_id(exp);
    ASSERT_EQ(g.kind(exp), cdfg::DFG_INPUT_PARA);
    const NodeId decl = g.get_node(exp, cdfg::DfgPort_DECL);
    EXPECT_EQ(g.kind(decl), cdfg::CFG_DECLARE);
    EXPECT_EQ(text(g, decl, cdfg::CfgDecl_NAME), text(g, exp, cdfg::DfgPort_NAME));
    items.push_back(text(g, exp, cdfg::DfgPort_NAME));
  }
  EXPECT_EQ(items, (std::vector<std::string>{"RX_IDLE", "RX_DATA", "RX_STOP", "default"}));
}

// ---- the two-file design: the header variable kept once ------------------------

// frame_count is defined in shared.h, which both sources include, so each
// file's translation holds a copy.  The first (main.c's) stays the definition,
// the second becomes an external declaration, and every use of the variable
// in either file refers to the first.
TEST(TwoFileDesign, HeaderVariableIsMergedIntoTheFirstCopy) {
  const DesignRun& r = runOf(designNamed("twofile"));
  ASSERT_NE(r.graph, nullptr) << r.readError;
  const Graph& g = *r.graph;

  std::vector<std::pair<std::string, NodeId>> copies;  // (file-info name, declaration)
  for (NodeId info : chain(g, g.get_node(g.find_root(), cdfg::CfgRoot_ELEMENT)))
    for (NodeId item : chain(g, g.get_node(info, cdfg::CfgFileinfo_ELEMENT)))
      if (g.kind(item) == cdfg::CFG_DECLARE_DEF)
        for (NodeId d : chain(g, g.get_node(item, cdfg::CfgDeclDef_DECL)))
          if (g.kind(d) == cdfg::CFG_DECLARE && text(g, d, cdfg::CfgDecl_NAME) == "frame_count")
            copies.emplace_back(text(g, info, cdfg::CfgFileinfo_NAME), d);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].first, "main.c");
  EXPECT_EQ(copies[1].first, "filter.c");
  const NodeId first = copies[0].second;
  const NodeId second = copies[1].second;
  EXPECT_EQ(fileOf(g, first), "shared.h");
  EXPECT_EQ(fileOf(g, second), "shared.h");
  EXPECT_EQ(g.get_int(first, cdfg::CfgDecl_CLASS), 0);
  EXPECT_EQ(g.get_int(second, cdfg::CfgDecl_CLASS), 3);

  // Uses: the printf argument in main.c, the reset and the increment in
  // filter.c.
  std::vector<std::string> uses;
  g.for_each_node([&](const cdfg::NodeView& v) {
    const bool port = (v.kind >= cdfg::DFG_INPUT_PORT && v.kind <= cdfg::DFG_INPUT_CONCAT) ||
                      (v.kind >= cdfg::DFG_OUTPUT_PORT && v.kind <= cdfg::DFG_OUTPUT_CONCAT);
    if (!port || text(g, v.id, cdfg::DfgPort_NAME) != "frame_count") return;
    uses.push_back(fileOf(g, v.id) + ":" + std::to_string(v.line));
    EXPECT_EQ(g.get_node(v.id, cdfg::DfgPort_DECL), first) << uses.back();
  });
  std::sort(uses.begin(), uses.end());
  EXPECT_EQ(uses.size(), 3u) << joined(uses);
  EXPECT_TRUE(std::any_of(uses.begin(), uses.end(), [](const std::string& u) { return u.rfind("main.c:", 0) == 0; }))
      << joined(uses);

  // The extern declarations of the header are never grouped: each file keeps
  // its own, still extern.
  int externs = 0;
  for (NodeId d : nodesOfKind(g, cdfg::CFG_DECLARE))
    if (text(g, d, cdfg::CfgDecl_NAME) == "last_result" && fileOf(g, d) == "shared.h") {
      ++externs;
      EXPECT_EQ(g.get_int(d, cdfg::CfgDecl_CLASS), 3);
    }
  EXPECT_EQ(externs, 2);
}

}  // namespace
}  // namespace examples_test
