// Executes a CDFG as the C program it was translated from: the control
// nodes of each function in order, the data-flow nodes of each operation
// list as C evaluates the expression they stand for.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cdfg/graph.h"
#include "interpreter/values.h"

namespace cdfgrun {

// Exit status of a run stopped by the interpreter itself (undefined
// behaviour it can see, an external function it does not know, a construct
// it cannot run).
inline constexpr int kStoppedStatus = 2;
// A failed assert ends the program as abort does: 128 + SIGABRT.
inline constexpr int kAbortStatus = 134;
// The object number of a pointer to a function (its cell is the function's
// CFG_FUNCTION node).
inline constexpr std::int32_t kFunctionObject = -2;

// Thrown to leave a run early: the interpreter stopped it, or the program
// called exit.
struct RunStopped {
  std::string message;
};
struct ProgramExited {
  int status;
};

struct RunResult {
  int status = 0;       // main's value or exit()'s argument, as the shell sees it
  bool stopped = false;  // the interpreter stopped the run
  std::string message;   // why it stopped
};

class Machine {
 public:
  Machine(const cdfg::Graph& graph, std::ostream& out);
  // Runs `function` (main when empty) without arguments.
  RunResult run(const std::string& function);
  // Data-flow nodes evaluated so far (the benchmark's measure).
  std::uint64_t operations() const { return operations_; }

 private:
  struct Object {
    cdfg::NodeId declaration = 0;  // 0 for a string literal or a copy
    CType element;
    std::vector<std::int64_t> dims;
    std::int64_t elementCells = 1;  // cells of one element (a structure has several)
    std::vector<Value> cells;
    std::vector<std::uint8_t> written;
  };
  static constexpr std::size_t kMaxDims = 8;
  // Where a value lives: a cell of an object, the type there, and the
  // dimensions (from dimFrom on) still to be subscripted.
  struct Place {
    std::int32_t object = -1;
    std::int64_t cell = 0;
    CType type;
    std::int64_t dims[kMaxDims] = {};
    std::uint8_t dimCount = 0;
    std::uint8_t dimFrom = 0;
    std::uint8_t bitWidth = 0;  // a bit-field's width, 0 for any other place
    bool inUnion = false;       // the cell holds the raw bits of a union's members
    // In a union with a member of several cells (a structure, an array):
    // the union's first cell and the member the place is reached through.
    // (Members are told apart by their position: every object of a
    // structure type has a structure of its own in the graph.)
    std::int64_t unionCell = 0;
    std::int32_t unionMember = -1;
    cdfg::NodeId unionStructure = 0;  // the union's CFG_STRUCT as the place reaches it
    std::int64_t elementCells = 1;
  };
  static std::size_t remainingDims(const Place& p) { return p.dimFrom < p.dimCount ? p.dimCount - p.dimFrom : 0; }
  // Cells from one element of the next dimension to be subscripted to the
  // next one.
  static std::int64_t elementStride(const Place& p) {
    std::int64_t stride = p.elementCells;
    for (std::size_t d = p.dimFrom + 1u; d < p.dimCount; ++d) stride *= p.dims[d];
    return stride;
  }
  void setDims(Place& p, const std::vector<std::int64_t>& dims, cdfg::NodeId at);
  // The element counts of a chain of DFG_DIMENSION nodes.
  std::vector<std::int64_t> dimensionsFrom(cdfg::NodeId first);
  // Cells of one object of the type (a structure's members laid out in
  // order), and the offset of a member within its structure.
  std::int64_t cellsOf(const CType& t);
  std::int64_t structureCells(cdfg::NodeId structure);
  // Whether a union has a member of more than one cell: its members' bits
  // then lie in different cells, and a read through another member than the
  // one written cannot be run.
  bool unionSpansCells(cdfg::NodeId structure);
  void noteUnionAccess(const Place& p, bool write, cdfg::NodeId at);
  std::int64_t memberOffset(cdfg::NodeId member);
  std::int64_t structureBytes(cdfg::NodeId structure, std::int64_t* alignment);
  void copyCells(std::int32_t to, std::int64_t toCell, std::int32_t from, std::int64_t fromCell, std::int64_t count,
                 cdfg::NodeId at);
  void initialiseAt(const Place& place, cdfg::NodeId value);
  struct Frame {
    std::unordered_map<cdfg::NodeId, std::int32_t> objects;  // declaration -> object
    std::vector<std::int32_t> owned;                         // freed on return
  };
  enum class Flow { kNormal, kBreak, kContinue, kReturn, kGoto };

  // Setup.
  void collectFileItems();
  void declareGlobal(cdfg::NodeId declaration);
  // What every object of a declaration looks like, worked out once.
  struct Shape {
    CType element;
    std::vector<std::int64_t> dims;
    std::int64_t elementCells = 1;
    std::int64_t cells = 1;
    std::uint8_t bitWidth = 0;
    std::vector<std::int64_t> pointeeDims;  // an array parameter's rows (`int a[][4]`)
    Value zero;
  };
  const Shape& shapeOf(cdfg::NodeId declaration);
  std::string nameOf(const Object& o) const;
  std::int32_t createObject(cdfg::NodeId declaration, bool zeroed);
  std::int32_t newObjectSlot();
  // An object that lives as long as the current call.
  std::int32_t createLocal(cdfg::NodeId declaration, bool zeroed);
  void initialise(std::int32_t object, cdfg::NodeId init);
  std::int64_t cellsBelow(const std::vector<std::int64_t>& dims, std::size_t from) const;

  // Statements.
  Flow execChain(cdfg::NodeId first);
  Flow exec(cdfg::NodeId n);
  Flow execLoop(cdfg::NodeId begin);
  // Where each statement stands: the if, loop or switch whose part holds
  // it (0 at a function's top), so that a goto can resume at its label.
  void mapContainers(cdfg::NodeId first, cdfg::NodeId owner);
  bool holds(cdfg::NodeId statement, cdfg::NodeId target) const;
  bool chainHolds(cdfg::NodeId first, cdfg::NodeId target) const;
  Flow execSwitch(cdfg::NodeId node);
  Value call(cdfg::NodeId function, const std::vector<Value>& arguments, cdfg::NodeId at);

  // Expressions.
  Value evalList(cdfg::NodeId first);
  Value eval(cdfg::NodeId n);
  Value operation(cdfg::NodeId n);
  Value operationValue(cdfg::NodeId n);
  Place pointee(const Value& pointer, cdfg::NodeId at);
  Value sizeOf(cdfg::NodeId n);
  std::int64_t initialiserLength(cdfg::NodeId init);
  Value binary(std::int32_t type, const Value& l, const Value& r, cdfg::NodeId at);
  Value incDec(cdfg::NodeId n, std::int32_t type);
  Value compoundAssign(cdfg::NodeId n, std::int32_t type);
  Value functionCall(cdfg::NodeId n);
  Value library(const std::string& name, const std::vector<Value>& arguments, cdfg::NodeId at);
  Value constant(cdfg::NodeId n);
  Value stringLiteral(cdfg::NodeId n);
  Value cast(cdfg::NodeId type);
  Value readPort(cdfg::NodeId port);
  Place placeOf(cdfg::NodeId port);
  // The place a variable's subscripts (`firstDims`, a DFG_DIMENSION chain),
  // indirections and member path (ports chained by DfgPort_STRSON) reach.
  Place placeAlong(cdfg::NodeId declaration, cdfg::NodeId at, cdfg::NodeId firstDims, std::int32_t firstDerefs,
                   cdfg::NodeId firstMember);
  // The place an assignment, ++, -- or compound assignment writes: a
  // variable port, a cast with subscripts, an operation read through.
  Place targetPlace(cdfg::NodeId n);
  // The value a place holds; an array is a pointer to its first element.
  Value valueAt(const Place& p, cdfg::NodeId at);
  // Cells one step of a pointer of type `t` covers.
  std::int64_t stepCells(const CType& t);
  // The number (CType::rows) of an array's dimensions in the table.
  std::int32_t rowsOf(const std::vector<std::int64_t>& dims);
  // A pointer to the first element of an array of `dims` whose elements
  // are `element`.
  CType pointerToFirst(CType element, const std::int64_t* dims, std::size_t count);
  Value load(const Place& p, cdfg::NodeId at);
  void store(const Place& p, const Value& v, cdfg::NodeId at);
  std::int32_t objectOf(cdfg::NodeId declaration, cdfg::NodeId at);
  cdfg::NodeId declarationNamed(const std::string& name) const;
  CType declaredType(cdfg::NodeId declaration) const;
  bool isFunction(cdfg::NodeId declaration) const;
  std::string text(cdfg::NodeId n, cdfg::AttrId a) const;
  std::string cString(const Value& pointer, cdfg::NodeId at);
  std::string format(const std::vector<Value>& arguments, std::size_t first, cdfg::NodeId at);

  [[noreturn]] void stop(cdfg::NodeId at, const std::string& why);

  // The node table: kind, links and the integer or node value of the
  // attributes 1 to kRowAttributes of every node (0 when absent).
  static constexpr cdfg::AttrId kRowAttributes = 20;
  struct Row {
    std::int32_t kind = 0;
    cdfg::NodeId next = 0, prev = 0, jump = 0;
    std::int64_t attributes[kRowAttributes] = {};
  };
  const Row& row(cdfg::NodeId n) const {
    static const Row none;
    return n < nodes_.size() ? nodes_[n] : none;
  }
  std::int32_t kindOf(cdfg::NodeId n) const { return row(n).kind; }
  cdfg::NodeId nextOf(cdfg::NodeId n) const { return row(n).next; }
  cdfg::NodeId prevOf(cdfg::NodeId n) const { return row(n).prev; }
  cdfg::NodeId jumpOf(cdfg::NodeId n) const { return row(n).jump; }
  std::int32_t intAttr(cdfg::NodeId n, cdfg::AttrId a) const {
    return a >= 1 && a <= kRowAttributes ? static_cast<std::int32_t>(row(n).attributes[a - 1]) : g_.get_int(n, a);
  }
  cdfg::NodeId nodeAttr(cdfg::NodeId n, cdfg::AttrId a) const {
    return a >= 1 && a <= kRowAttributes ? static_cast<cdfg::NodeId>(row(n).attributes[a - 1]) : g_.get_node(n, a);
  }
  cdfg::NodeId operandPort(cdfg::NodeId edge) const;

  const cdfg::Graph& g_;
  std::vector<Row> nodes_;
  bool chainsLoop_ = false;
  std::vector<std::int32_t> constantIndex_;  // per node: 1 + index into constants_, 0 before first use
  std::vector<Value> constants_;
  std::vector<std::int32_t> shapeIndex_;  // per declaration: 1 + index into shapes_
  std::vector<Shape> shapes_;
  std::unordered_map<cdfg::NodeId, std::int64_t> structureCells_;  // CFG_STRUCT -> cells
  std::unordered_map<cdfg::NodeId, std::int64_t> memberOffsets_;   // member CFG_DECLARE -> cell offset
  std::vector<std::vector<std::int64_t>> rowShapes_;  // the arrays pointers point to (CType::rows)
  std::map<std::vector<std::int64_t>, std::int32_t> rowNumbers_;
  std::unordered_map<cdfg::NodeId, bool> unionSpansCells_;
  // (object, first cell) of a union with a member of several cells -> the
  // member written last.
  std::map<std::pair<std::int32_t, std::int64_t>, std::int32_t> unionWrites_;
  std::unordered_map<cdfg::NodeId, std::int32_t> memberPositions_;  // member CFG_DECLARE -> its position
  std::int32_t memberPosition(cdfg::NodeId member);
  // Bytes of the value the member at `position` of `structure` keeps in its
  // first cell (0 when that is not one plain value).
  std::int64_t leadingBytes(cdfg::NodeId structure, std::int32_t position);
  // The structure whose member chain holds the member; 0 when none does.
  cdfg::NodeId memberOwner(cdfg::NodeId member);
  std::ostream& out_;
  std::vector<Object> objects_;
  std::unordered_map<cdfg::NodeId, std::int32_t> globals_;
  std::unordered_map<std::string, cdfg::NodeId> globalNames_;
  std::unordered_map<std::string, cdfg::NodeId> functions_;
  std::unordered_map<cdfg::NodeId, std::int32_t> strings_;
  std::vector<Frame> frames_;
  std::vector<std::int32_t> freeObjects_;  // numbers of objects whose lifetime ended
  Value returned_;
  cdfg::NodeId gotoTarget_ = 0;
  cdfg::NodeId seeking_ = 0;  // a label being resumed at, 0 otherwise
  std::unordered_map<cdfg::NodeId, cdfg::NodeId> container_;
  std::uint64_t operations_ = 0;
  std::size_t depth_ = 0;
  std::size_t evalDepth_ = 0;
};

}  // namespace cdfgrun
