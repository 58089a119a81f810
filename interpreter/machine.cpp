// The statements and expressions of a CDFG executed as C executes them.
#include "interpreter/machine.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string_view>

namespace cdfgrun {

using namespace cdfg;

namespace {

// Calls nested deeper than this stop the run (a runaway recursion), and
// expressions nested deeper (a damaged graph).
constexpr std::size_t kMaxCallDepth = 20000;
constexpr std::size_t kMaxExpressionDepth = 200000;
// Shifts of a 64-bit value.
constexpr int kLongLongBits = 64;

// The characters a literal's text stands for: C's escapes read (an octal
// escape takes at most three digits, a hexadecimal one every digit).
std::string decodeEscapes(std::string_view raw) {
  std::string s;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c != '\\' || i + 1 >= raw.size()) {
      s += c;
      continue;
    }
    const char e = raw[++i];
    switch (e) {
      case 'n': s += '\n'; break;
      case 't': s += '\t'; break;
      case 'r': s += '\r'; break;
      case 'a': s += '\a'; break;
      case 'b': s += '\b'; break;
      case 'f': s += '\f'; break;
      case 'v': s += '\v'; break;
      case 'x': {
        int v = 0;
        while (i + 1 < raw.size() && std::isxdigit(static_cast<unsigned char>(raw[i + 1]))) {
          const char d = raw[++i];
          // Shifts in one hexadecimal digit: \x41 gives 4, then 4 * 16 + 1 = 65, which is 'A'.
          v = v * 16 + (std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : (std::tolower(d) - 'a' + 10));
        }
        s += static_cast<char>(v);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          // At most two more digits follow the first: \101 is 1 * 64 + 0 * 8 + 1 = 65, and in
          // \1012 the 2 is left as an ordinary character.
          int v = e - '0';
          for (int k = 0; k < 2 && i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7'; ++k)
            v = v * 8 + (raw[++i] - '0');
          s += static_cast<char>(v);
        } else {
          s += e;
        }
    }
  }
  return s;
}

bool isComparison(std::int32_t t) {
  return t == CALC_Les || t == CALC_LesEq || t == CALC_Gre || t == CALC_GreEq || t == CALC_Eq || t == CALC_NotEq;
}

}  // namespace

Machine::Machine(const Graph& graph, std::ostream& out) : g_(graph), out_(out) {
  // The fields the run reads again and again, one row a node.
  nodes_.resize(static_cast<std::size_t>(graph.last_id()) + 1);
  // Both index tables hold a position plus one, so the zero they start with means not built yet;
  // constants and shapes are made on first use in eval and shapeOf.
  constantIndex_.assign(nodes_.size(), 0);
  shapeIndex_.assign(nodes_.size(), 0);
  graph.for_each_node([&](const NodeView& v) {
    Row& row = nodes_[v.id];
    row.kind = v.kind;
    row.next = v.next;
    row.prev = v.prev;
    row.jump = v.jump;
    for (AttrId a = 1; a <= kRowAttributes; ++a) row.attributes[a - 1] = graph.get_longlong(v.id, a);
  });
  // Every chain must end: a NextId that leads back (a damaged file) would
  // make a statement or operation list run forever.
  std::vector<std::uint8_t> state(nodes_.size(), 0);  // 0 new, 1 on the walk, 2 ends
  // Follows next from each unvisited node. Meeting a node marked 1 means this same walk has
  // already passed it, so the chain is a loop; meeting a 2 means the rest is known to end. For 3
  // to 5 to 3, the walk from 3 marks both and comes back to a 1. The second inner loop turns the
  // walk's 1s into 2s, so no node is walked again; run refuses the graph when a loop was found.
  for (NodeId start = 1; start < nodes_.size() && !chainsLoop_; ++start) {
    NodeId n = start;
    while (n != 0 && n < nodes_.size() && state[n] == 0) {
      state[n] = 1;
      n = nodes_[n].next;
    }
    if (n != 0 && n < nodes_.size() && state[n] == 1) chainsLoop_ = true;
    for (NodeId m = start; m != 0 && m < nodes_.size() && state[m] == 1; m = nodes_[m].next) state[m] = 2;
  }
}

// Ends the run by throwing RunStopped, which run turns into the result's message, so callers rely
// on not getting control back. The text reads file:line: why, with ? and 0 when no node is given.
void Machine::stop(NodeId at, const std::string& why) {
  std::ostringstream s;
  std::optional<std::string_view> file = at != 0 ? g_.file_name(at) : std::nullopt;
  s << (file ? std::string(*file) : std::string("?")) << ":" << (at != 0 ? g_.line(at) : 0) << ": " << why;
  throw RunStopped{s.str()};
}

std::string Machine::text(NodeId n, AttrId a) const { return std::string(g_.get_string(n, a).value_or("")); }

// A declaration with a pointer count is not taken as a function even when its kind says so, and so
// gets storage like a variable.
bool Machine::isFunction(NodeId d) const {
  return intAttr(d, CfgDecl_KIND) == DECL_FUNCTION && intAttr(d, CfgDecl_POINTERCNT) == 0;
}

CType Machine::declaredType(NodeId d) const {
  return typeFromDeclaration(intAttr(d, CfgDecl_VALTYPE), intAttr(d, CfgDecl_SIGNED),
                             intAttr(d, CfgDecl_POINTERCNT));
}

// ---- setup ------------------------------------------------------------------

void Machine::collectFileItems() {
  // Walks from the root, node 1, over the files and their items. Functions are entered by name, a
  // later one of the same name replacing the earlier, and their statements are mapped at once so
  // that a goto can find its label at run time.
  for (NodeId file = nodeAttr(1, CfgRoot_ELEMENT); file != 0; file = nextOf(file)) {
    if (kindOf(file) != CFG_FILEINFO) continue;
    for (NodeId item = nodeAttr(file, CfgFileinfo_ELEMENT); item != 0; item = nextOf(item)) {
      const std::int32_t k = kindOf(item);
      if (k == CFG_FUNCTION) {
        functions_[text(item, CfgFunc_NAME)] = item;
        mapContainers(nodeAttr(item, CfgFunc_STARTCFG), 0);
      } else if (k == CFG_DECLARE_DEF) {
        // The declarators of one declaration are chained from the first.
        for (NodeId d = nodeAttr(item, CfgDeclDef_DECL); d != 0; d = nextOf(d))
          if (kindOf(d) == CFG_DECLARE && !isFunction(d)) declareGlobal(d);
      }
    }
  }
  // Initialisers once everything is declared (they may take addresses).
  for (const auto& [name, d] : globalNames_) initialise(globals_[d], nodeAttr(d, CfgDecl_INIT));
}

// globals_ maps each declaration to its object, globalNames_ each name to the declaration that
// counts. With extern int n; followed by int n = 4; the first makes one object; the second makes
// another, turns the first's entry to it and becomes the name's declaration. In the other order
// the later one has no initialiser and takes the known object.
void Machine::declareGlobal(NodeId d) {
  const std::string name = text(d, CfgDecl_NAME);
  // A variable declared again (in another file, or extern first): one
  // object, made by the declaration with the initialiser.
  auto known = globalNames_.find(name);
  if (known != globalNames_.end() && nodeAttr(d, CfgDecl_INIT) == 0) {
    globals_[d] = globals_[known->second];
    return;
  }
  const std::int32_t object = createObject(d, true);
  if (known != globalNames_.end()) {
    const std::int32_t earlier = globals_[known->second];
    for (auto& entry : globals_)
      if (entry.second == earlier) entry.second = object;
  }
  globals_[d] = object;
  globalNames_[name] = d;
}

// Multiplies the dimensions from the given index on: for {2, 3, 4} and 1 it is 3 * 4 = 12, and
// past the last dimension it is 1, a single element.
std::int64_t Machine::cellsBelow(const std::vector<std::int64_t>& dims, std::size_t from) const {
  std::int64_t n = 1;
  for (std::size_t i = from; i < dims.size(); ++i) n *= dims[i];
  return n;
}

// Works out once how a declaration is laid out in cells, one cell for a scalar value whatever its
// bytes, and keeps it for the run. Sizes may be expressions, so this can call eval; structures
// recurse through cellsOf and structureCells, which call back here for the members. An array
// parameter turns into a pointer: int a[3][4] has no dims, one pointer more and pointeeDims {4}.
const Machine::Shape& Machine::shapeOf(NodeId d) {
  std::int32_t& index = shapeIndex_[d < shapeIndex_.size() ? d : 0];
  if (d < shapeIndex_.size() && index != 0) return shapes_[static_cast<std::size_t>(index - 1)];
  Shape shape;
  shape.element = declaredType(d);
  const std::string name = text(d, CfgDecl_NAME);
  if (shape.element.base == kStruct) {
    NodeId structure = nodeAttr(d, CfgDecl_STRUCTNODE);
    if (structure == 0) structure = nodeAttr(d, CfgDecl_STRUCTORGNODE);
    if (kindOf(structure) == CFG_STRUCT_DEF) structure = nodeAttr(structure, CfgStructDef_STRUCT);
    if (kindOf(structure) != CFG_STRUCT) stop(d, "structure '" + name + "' without its members in the graph");
    shape.element.structure = structure;
  }
  if (NodeId outer = nodeAttr(d, CfgDecl_SPEC); outer != 0 && intAttr(d, CfgDecl_KIND) != DECL_FUNCTION) {
    // A pointer to an array (`double (*A)[8]`): the declaration has the
    // pointer, its DFG_SPEC the array's dimensions.
    const std::vector<std::int64_t> rowDims = dimensionsFrom(nodeAttr(outer, DfgSpec_DIMNODE));
    if (rowDims.empty() || intAttr(outer, DfgSpec_POINTERCNT) != 0 || shape.element.pointers != 1)
      stop(d, "pointer to an array '" + name + "' of this form is not run by the interpreter yet");
    for (std::int64_t n : rowDims)
      if (n <= 0) stop(d, "pointer to an array '" + name + "' without a size");
    shape.pointeeDims = rowDims;
    shape.element.rows = rowsOf(rowDims);
  }
  const bool parameter = intAttr(d, CfgDecl_KIND) == DECL_ARG;
  shape.dims = dimensionsFrom(nodeAttr(d, CfgDecl_DIMNODE));
  if (parameter && !shape.dims.empty()) {
    // An array parameter is a pointer to its first element, which may be
    // an array itself (`int a[][4]`).
    shape.pointeeDims.assign(shape.dims.begin() + 1, shape.dims.end());
    shape.dims.clear();
    shape.element.pointers += 1;
    if (!shape.pointeeDims.empty()) shape.element.rows = rowsOf(shape.pointeeDims);
  }
  if (!shape.dims.empty() && shape.dims[0] <= 0) shape.dims[0] = initialiserLength(nodeAttr(d, CfgDecl_INIT));
  if (!shape.dims.empty() && shape.dims[0] <= 0 && intAttr(d, CfgDecl_CLASS) != 3)
    stop(d, "array '" + name + "' without a size");
  for (std::int64_t n : shape.dims)
    if (n < 0) stop(d, "array '" + name + "' of negative size");
  if (NodeId width = nodeAttr(d, CfgDecl_BITEXP); width != 0) {
    const std::int64_t bits = eval(width).asInteger();
    if (bits < 0 || bits > 64) stop(d, "bit-field '" + name + "' of width " + std::to_string(bits));
    shape.bitWidth = static_cast<std::uint8_t>(bits);
  }
  shape.elementCells = cellsOf(shape.element);
  // Counted in cells: int m[2][3] has 6, and an array of 2 structures with two int members has 2 *
  // 2 = 4.
  shape.cells = (shape.dims.empty() ? 1 : cellsBelow(shape.dims, 0)) * shape.elementCells;
  // Object -1 with cell 0 is the null pointer.
  shape.zero = shape.element.isPointer() ? Value::ofPointer(shape.element, -1, 0)
               : shape.element.isReal()  ? Value::ofReal(shape.element, 0.0)
                                         : Value::ofInteger(shape.element, 0);
  shapes_.push_back(std::move(shape));
  if (d < shapeIndex_.size()) shapeIndex_[d] = static_cast<std::int32_t>(shapes_.size());
  return shapes_.back();
}

std::int32_t Machine::newObjectSlot() {
  // A reused object keeps the capacity of its vectors.
  if (!freeObjects_.empty()) {
    const std::int32_t id = freeObjects_.back();
    freeObjects_.pop_back();
    // Notes about the unions of the slot's former object must go, or a read of a union in the new
    // one could be judged by a write it never had. The two bounds cover all cells of this object.
    if (!unionWrites_.empty()) unionWrites_.erase(unionWrites_.lower_bound({id, 0}), unionWrites_.lower_bound({id + 1, 0}));
    return id;
  }
  objects_.emplace_back();
  return static_cast<std::int32_t>(objects_.size() - 1);
}

// zeroed decides only the written marks; the cells start from the type's zero either way. load
// checks the mark for pointers alone, so a local pointer read before it is set stops the run,
// while an unset integer variable reads as 0.
std::int32_t Machine::createObject(NodeId d, bool zeroed) {
  const Shape& shape = shapeOf(d);
  const std::int32_t id = newObjectSlot();
  Object& o = objects_[static_cast<std::size_t>(id)];
  o.declaration = d;
  o.element = shape.element;
  o.dims = shape.dims;
  o.elementCells = shape.elementCells;
  o.cells.assign(static_cast<std::size_t>(shape.cells), shape.zero);
  o.written.assign(static_cast<std::size_t>(shape.cells), zeroed ? 1 : 0);
  return id;
}

std::string Machine::nameOf(const Object& o) const {
  return o.declaration != 0 ? text(o.declaration, CfgDecl_NAME) : std::string("string literal");
}

// Gives the length of an array declared without one: the cells of a string literal, its final NUL
// included, so 3 for "ab", or the number of members of a list. Other initialisers give 0, and
// shapeOf then refuses the array unless it is extern.
std::int64_t Machine::initialiserLength(NodeId init) {
  NodeId value = init;
  while (value != 0 && kindOf(value) == DFG_EDGE_PRESEDENCE) value = nextOf(value);
  if (kindOf(value) == DFG_INPUT_STRING) {
    const Value literal = stringLiteral(value);
    return static_cast<std::int64_t>(objects_[static_cast<std::size_t>(literal.object)].cells.size());
  }
  std::int64_t count = 0;
  if (kindOf(value) == CFG_MEMBER_LIST)
    for (NodeId m = nodeAttr(value, CfgMemberList_MEMBER); m != 0; m = nextOf(m)) ++count;
  return count;
}

std::int32_t Machine::createLocal(NodeId d, bool zeroed) {
  Frame& frame = frames_.back();
  // A declaration met again (a block in a loop) starts a new lifetime in
  // the same storage.
  if (auto known = frame.objects.find(d); known != frame.objects.end()) {
    // The slot pushed here is the one newObjectSlot takes back at once, since the free list is
    // used from its end. It also leaves owned, or the frame would free it twice when the call
    // ends.
    freeObjects_.push_back(known->second);
    frame.objects.erase(known);
    std::erase(frame.owned, freeObjects_.back());
  }
  const std::int32_t object = createObject(d, zeroed);
  frames_.back().owned.push_back(object);
  return object;
}

void Machine::initialise(std::int32_t object, NodeId init) {
  if (init == 0) return;
  NodeId value = init;
  while (value != 0 && kindOf(value) == DFG_EDGE_PRESEDENCE) value = nextOf(value);
  Object& o = objects_[static_cast<std::size_t>(object)];
  Place whole;
  whole.object = object;
  whole.type = o.element;
  whole.elementCells = o.elementCells;
  setDims(whole, o.dims, init);
  // Only a list, or a string for an array, clears first: with int a[4] = {1}, cells 1 to 3 become
  // 0 and count as written. A single value is stored over its whole place and needs no clearing.
  if (kindOf(value) == CFG_MEMBER_LIST || (kindOf(value) == DFG_INPUT_STRING && !o.dims.empty())) {
    // What the list leaves out is zero.
    std::fill(o.written.begin(), o.written.end(), 1);
    for (Value& cell : o.cells) cell = Value::ofInteger(o.element.isAggregate() ? intType() : o.element, 0);
    if (o.element.isPointer())
      for (Value& cell : o.cells) cell = Value::ofPointer(o.element, -1, 0);
  }
  initialiseAt(whole, init);
}

// Fills place from an initialiser by recursion: a string over a character array, a single value,
// or a list, whose members go to the elements of an array or the fields of a structure in order. A
// step down raises dimFrom by one or moves to a member's place.
void Machine::initialiseAt(const Place& place, NodeId init) {
  NodeId value = init;
  if (kindOf(value) == CFG_MEMBER) value = nodeAttr(value, CfgMember_SIGNAL);
  NodeId inner = value;
  while (inner != 0 && kindOf(inner) == DFG_EDGE_PRESEDENCE) inner = nextOf(inner);
  if (kindOf(inner) == DFG_INPUT_STRING && remainingDims(place) > 0) {
    // A character array from a string literal.
    const std::string text = cString(stringLiteral(inner), inner);
    const std::int64_t length = place.dims[place.dimFrom];
    for (std::int64_t i = 0; i < length; ++i) {
      Place element = place;
      element.cell += i;
      element.dimFrom = static_cast<std::uint8_t>(place.dimFrom + 1);
      // Characters past the text are stored as zero and text past the array is left out: char s[4]
      // from "ab" gets a, b, 0, 0.
      store(element, Value::ofInteger(intType(), i < static_cast<std::int64_t>(text.size()) ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) : 0), inner);
    }
    return;
  }
  if (kindOf(inner) != CFG_MEMBER_LIST) {
    if (remainingDims(place) > 0) stop(init, "an array initialised by a value");
    store(place, convert(eval(value), place.type), init);
    return;
  }
  NodeId member = nodeAttr(inner, CfgMemberList_MEMBER);
  if (remainingDims(place) > 0) {
    const std::int64_t count = place.dims[place.dimFrom];
    const std::int64_t stride = elementStride(place);
    for (std::int64_t k = 0; member != 0; member = nextOf(member), ++k) {
      if (k >= count) stop(member, "more initialisers than elements");
      Place element = place;
      // The stride is the cells of one element at this level: in int m[2][3] it is 3, so the
      // second inner list starts at cell 3.
      element.cell += k * stride;
      element.dimFrom = static_cast<std::uint8_t>(place.dimFrom + 1);
      initialiseAt(element, member);
    }
    return;
  }
  if (place.type.isAggregate()) {
    // Only declarations are members: a structure defined among them
    // without a declarator is none.
    auto memberFrom = [&](NodeId m) {
      while (m != 0 && kindOf(m) != CFG_DECLARE) m = nextOf(m);
      return m;
    };
    NodeId field = memberFrom(nodeAttr(place.type.structure, CfgStruct_MEMBER));
    // Members and fields advance together; fields left over keep the zero initialise gave them,
    // while values left over stop the run.
    for (; member != 0 && field != 0; member = nextOf(member), field = memberFrom(nextOf(field))) {
      const Shape& shape = shapeOf(field);
      Place sub;
      sub.object = place.object;
      sub.inUnion = place.inUnion || intAttr(place.type.structure, CfgStruct_UNION) != 0;
      if (intAttr(place.type.structure, CfgStruct_UNION) != 0 && unionSpansCells(place.type.structure)) {
        sub.unionCell = place.cell;
        sub.unionMember = memberPosition(field);
        sub.unionStructure = place.type.structure;
      }
      sub.cell = place.cell + memberOffset(field);
      sub.type = shape.element;
      sub.elementCells = shape.elementCells;
      setDims(sub, shape.dims, field);
      initialiseAt(sub, member);
    }
    if (member != 0) stop(member, "more initialisers than members");
    return;
  }
  if (member != 0) initialiseAt(place, member);  // a scalar in braces
}

std::vector<std::int64_t> Machine::dimensionsFrom(NodeId first) {
  // Each the count a declaration gives, or its size expression's value.
  std::vector<std::int64_t> counts;
  for (NodeId dim = first; dim != 0; dim = nextOf(dim)) {
    std::int64_t count = intAttr(dim, DfgDim_CNT);
    // A literal count wins; the size expression is evaluated only when there is none. A size given
    // by neither stays 0 or less, and the callers decide whether that is allowed.
    if (count <= 0 && nodeAttr(dim, DfgDim_NODE) != 0) count = eval(nodeAttr(dim, DfgDim_NODE)).asInteger();
    counts.push_back(count);
  }
  return counts;
}

// A Place has room for kMaxDims dimensions, so more must be refused before the copy. Starting
// dimFrom at 0 means that no subscript has been applied yet.
void Machine::setDims(Place& p, const std::vector<std::int64_t>& dims, NodeId at) {
  if (dims.size() > kMaxDims) stop(at, "an array of more than 8 dimensions");
  p.dimCount = static_cast<std::uint8_t>(dims.size());
  p.dimFrom = 0;
  for (std::size_t i = 0; i < dims.size(); ++i) p.dims[i] = dims[i];
}

std::int64_t Machine::cellsOf(const CType& t) {
  return t.isAggregate() ? structureCells(t.structure) : 1;
}

// Adds up the cells of a structure's members, or takes the largest for a union, and on the way
// records each member's offset for memberOffset. For two int members the offsets are 0 and 1 and
// the size 2; for a union of int, short[2] and char[4] all offsets are 0 and the size is 4.
std::int64_t Machine::structureCells(NodeId structure) {
  if (structure == 0) stop(0, "a structure whose members the graph does not give");
  auto known = structureCells_.find(structure);
  if (known != structureCells_.end()) return known->second;
  // A union's members share its first cells; a member read through
  // another than the one written gives the stored value converted (the low
  // bytes of an integer, as on the little-endian target).
  const bool isUnion = intAttr(structure, CfgStruct_UNION) != 0;
  structureCells_[structure] = 0;  // a structure that contains itself has no size
  std::int64_t cells = 0;
  for (NodeId m = nodeAttr(structure, CfgStruct_MEMBER); m != 0; m = nextOf(m)) {
    if (kindOf(m) != CFG_DECLARE) continue;
    memberOffsets_[m] = isUnion ? 0 : cells;
    const Shape& shape = shapeOf(m);
    cells = isUnion ? std::max(cells, shape.cells) : cells + shape.cells;
  }
  if (cells == 0) stop(structure, "a structure without members");
  structureCells_[structure] = cells;
  return cells;
}

// When every member fits one cell, all share the same raw bits and reads can be served from them.
// Only a union where some member takes more cells needs the record of the last write that
// noteUnionAccess keeps.
bool Machine::unionSpansCells(NodeId structure) {
  auto known = unionSpansCells_.find(structure);
  if (known != unionSpansCells_.end()) return known->second;
  bool spans = false;
  for (NodeId m = nodeAttr(structure, CfgStruct_MEMBER); m != 0 && !spans; m = nextOf(m)) {
    if (kindOf(m) == CFG_DECLARE) spans = shapeOf(m).cells > 1;
  }
  unionSpansCells_[structure] = spans;
  return spans;
}

NodeId Machine::memberOwner(NodeId member) {
  // The members of one structure are chained from it; a structure defined
  // among them without a declarator is a link of the chain too.
  NodeId at = member;
  // The constructor checked that next chains end, but not prev chains, so the walk back is bounded
  // by the number of nodes.
  for (std::uint32_t guard = 0; at != 0 && guard < nodes_.size(); ++guard) {
    const NodeId before = prevOf(at);
    if (kindOf(before) == CFG_STRUCT && nodeAttr(before, CfgStruct_MEMBER) == at) return before;
    at = before;
  }
  return 0;
}

// Counts only declarations, from 0, as leadingBytes does; both must skip the same links or a
// recorded member would be looked up as another.
std::int32_t Machine::memberPosition(NodeId member) {
  auto known = memberPositions_.find(member);
  if (known != memberPositions_.end()) return known->second;
  // The members of one structure are chained from it: numbered once, all
  // together.
  NodeId s = memberOwner(member);
  if (kindOf(s) != CFG_STRUCT) stop(member, "a member outside a structure");
  std::int32_t position = 0;
  for (NodeId m = nodeAttr(s, CfgStruct_MEMBER); m != 0; m = nextOf(m)) {
    if (kindOf(m) == CFG_DECLARE) memberPositions_[m] = position++;
  }
  known = memberPositions_.find(member);
  if (known == memberPositions_.end()) stop(member, "a member outside a structure");
  return known->second;
}

// Tells how many bytes at the union's start the member at this position keeps as one value: for
// the union of int, short[2] and char[4] it is 4, 2 and 1. A structure is followed into its first
// member until a scalar is reached. Zero, for a bit-field or no such member, makes noteUnionAccess
// refuse reads through other members.
std::int64_t Machine::leadingBytes(NodeId structure, std::int32_t position) {
  NodeId member = nodeAttr(structure, CfgStruct_MEMBER);
  for (std::int32_t at = 0; member != 0; member = nextOf(member)) {
    if (kindOf(member) != CFG_DECLARE) continue;
    if (at++ == position) break;
  }
  // Its own value, its element's, or its first member's; a bit-field's bits
  // may lie anywhere in its unit.
  for (std::uint32_t guard = 0; member != 0 && guard < nodes_.size(); ++guard) {
    const Shape& shape = shapeOf(member);
    if (shape.bitWidth > 0) return 0;
    if (!shape.element.isAggregate()) return bytesOf(shape.element);
    member = nodeAttr(shape.element.structure, CfgStruct_MEMBER);
    while (member != 0 && kindOf(member) != CFG_DECLARE) member = nextOf(member);
  }
  return 0;
}

// Keeps for each union, known by object and first cell, which member was written last, and stops
// reads the cells cannot answer. After a write to an int member, reading the first element of a
// short[2] beside it passes, since 2 bytes are no wider than 4 and lie in the same cell; the
// second element lies in the next cell and stops. A union with no recorded write may be read
// freely, and a negative unionMember means that nothing is tracked.
void Machine::noteUnionAccess(const Place& p, bool write, NodeId at) {
  if (p.unionMember < 0) return;
  const std::pair<std::int32_t, std::int64_t> key{p.object, p.unionCell};
  if (write) {
    unionWrites_[key] = p.unionMember;
    return;
  }
  auto written = unionWrites_.find(key);
  if (written == unionWrites_.end() || written->second == p.unionMember) return;
  // Every member's first cell starts at the union's first byte: a value read
  // there no wider than what the member written last keeps there is its low
  // bits, which the cell holds raw.
  const bool leading = p.cell == p.unionCell && p.bitWidth == 0 && !p.type.isAggregate() &&
                       bytesOf(p.type) <= leadingBytes(p.unionStructure, written->second);
  if (!leading)
    stop(at, "a union read through a member whose bits lie in other cells than those of the member written "
             "is not run by the interpreter yet");
}

std::int64_t Machine::memberOffset(NodeId member) {
  auto known = memberOffsets_.find(member);
  if (known != memberOffsets_.end()) return known->second;
  // The members of one structure are chained from it.
  NodeId s = memberOwner(member);
  if (kindOf(s) != CFG_STRUCT) stop(member, "a member outside a structure");
  structureCells(s);
  known = memberOffsets_.find(member);
  if (known == memberOffsets_.end()) stop(member, "a member outside a structure");
  return known->second;
}

// Gives the size sizeof reports, while structureCells counts the interpreter's own cells. For a
// char and then an int, the char ends at bit 8, the int is moved up to 32 and ends at 64, so 8
// bytes. alignment, when not null, returns the strictest member alignment to an enclosing
// structure.
std::int64_t Machine::structureBytes(NodeId structure, std::int64_t* alignment) {
  // The i386 layout, counted in bits: each member aligned to its size (at
  // most 4 bytes); a bit-field shares the unit of its type with the fields
  // before it unless it would cross the unit's end; a union's members all
  // start at 0.
  const bool isUnion = intAttr(structure, CfgStruct_UNION) != 0;
  std::int64_t bits = 0;
  std::int64_t align = 1;
  for (NodeId m = nodeAttr(structure, CfgStruct_MEMBER); m != 0; m = nextOf(m)) {
    if (kindOf(m) != CFG_DECLARE) continue;
    const Shape& shape = shapeOf(m);
    std::int64_t memberAlign = 1;
    std::int64_t bytes = 0;
    if (shape.element.isAggregate()) {
      bytes = structureBytes(shape.element.structure, &memberAlign);
    } else {
      bytes = bytesOf(shape.element);
      memberAlign = std::min<std::int64_t>(bytes, 4);
    }
    align = std::max(align, memberAlign);
    const std::int64_t unit = memberAlign * 8;
    std::int64_t start = isUnion ? 0 : bits;
    std::int64_t width = 0;
    if (nodeAttr(m, CfgDecl_BITEXP) != 0) {
      width = shape.bitWidth;
      // A zero width moves on to the next unit boundary unless already on one. Otherwise the field
      // moves only when its first and last bit would fall in different units: with a 32-bit unit,
      // 8 bits from bit 28 would end at 35, so they start at 32.
      if (width == 0 || start / unit != (start + width - 1) / unit) start = (start + unit - 1) / unit * unit;
    } else {
      for (std::int64_t n : shape.dims) bytes *= n;
      start = (start + unit - 1) / unit * unit;
      width = bytes * 8;
    }
    bits = isUnion ? std::max(bits, start + width) : start + width;
  }
  if (alignment != nullptr) *alignment = align;
  const std::int64_t alignBits = align * 8;
  // Rounds the size up to the alignment: fields of 16 bits in all with 4-byte alignment give (16 +
  // 31) / 32 * 32 / 8 = 4 bytes.
  return (bits + alignBits - 1) / alignBits * alignBits / 8;
}

void Machine::copyCells(std::int32_t to, std::int64_t toCell, std::int32_t from, std::int64_t fromCell,
                        std::int64_t count, NodeId at) {
  const Object& source = objects_[static_cast<std::size_t>(from)];
  if (fromCell < 0 || fromCell + count > static_cast<std::int64_t>(source.cells.size()))
    stop(at, "a copy from outside '" + nameOf(source) + "'");
  // Copied aside first, since both ranges may lie in one object and overlap.
  std::vector<Value> cells(source.cells.begin() + fromCell, source.cells.begin() + fromCell + count);
  Object& target = objects_[static_cast<std::size_t>(to)];
  if (toCell < 0 || toCell + count > static_cast<std::int64_t>(target.cells.size()))
    stop(at, "a copy to outside '" + nameOf(target) + "'");
  std::copy(cells.begin(), cells.end(), target.cells.begin() + toCell);
  std::fill(target.written.begin() + toCell, target.written.begin() + toCell + count, 1);
  // The unions copied keep the member written last.
  if (unionWrites_.empty()) return;
  // The records are collected, with offsets from the start, before the target's are erased,
  // because source and target can be the same object and the erase could remove entries still to
  // be copied.
  std::vector<std::pair<std::int64_t, std::int32_t>> copied;
  for (auto it = unionWrites_.lower_bound({from, fromCell}); it != unionWrites_.end() && it->first.first == from &&
                                                              it->first.second < fromCell + count;
       ++it) {
    copied.emplace_back(it->first.second - fromCell, it->second);
  }
  unionWrites_.erase(unionWrites_.lower_bound({to, toCell}), unionWrites_.lower_bound({to, toCell + count}));
  for (const auto& [offset, member] : copied) unionWrites_[{to, toCell + offset}] = member;
}

// ---- running ----------------------------------------------------------------

RunResult Machine::run(const std::string& function) {
  // The ways a run ends meet here: a return from the entry function, ProgramExited from exit or a
  // failed assert, or RunStopped from stop. The entry function gets no arguments, so its
  // parameters stay zero.
  RunResult result;
  try {
    if (chainsLoop_) throw RunStopped{"a chain of the graph leads back to itself: the file is damaged"};
    collectFileItems();
    const std::string name = function.empty() ? "main" : function;
    auto found = functions_.find(name);
    if (found == functions_.end()) throw RunStopped{"no function '" + name + "' in the graph"};
    Value v = call(found->second, {}, found->second);
    // Only the low byte is kept, as a shell would see it: -1 becomes 255. A function that returns
    // no value gives 0.
    result.status = static_cast<int>(v.kind == Value::Kind::kVoid ? 0 : (v.asInteger() & 0xFF));
  } catch (const ProgramExited& e) {
    result.status = e.status & 0xFF;
  } catch (const RunStopped& s) {
    result.stopped = true;
    result.status = kStoppedStatus;
    result.message = s.message;
  }
  out_.flush();
  return result;
}

// Runs one function in a frame of its own: parameters are made and filled in order, the body runs,
// a returned structure is copied out, and the frame's objects go back to the free list. The
// arguments were evaluated by the caller before this frame exists. A parameter without an argument
// keeps zero, and arguments beyond the parameters are ignored.
Value Machine::call(NodeId function, const std::vector<Value>& arguments, NodeId at) {
  if (++depth_ > kMaxCallDepth) stop(at, "calls nested too deeply");
  frames_.emplace_back();
  std::size_t i = 0;
  for (NodeId p = nodeAttr(function, CfgFunc_ARGLIST); p != 0; p = nextOf(p)) {
    if (kindOf(p) != CFG_DECLARE) continue;
    // An unnamed void parameter is the list (void), which takes no argument.
    if (declaredType(p).base == kVoid && declaredType(p).pointers == 0 && text(p, CfgDecl_NAME).empty()) continue;
    std::int32_t object = createLocal(p, true);
    if (i < arguments.size()) {
      Place parameter;
      parameter.object = object;
      parameter.type = objects_[static_cast<std::size_t>(object)].element;
      parameter.elementCells = objects_[static_cast<std::size_t>(object)].elementCells;
      store(parameter, convert(arguments[i], parameter.type), p);
    }
    ++i;
    frames_.back().objects[p] = object;
  }
  for (NodeId d = nodeAttr(function, CfgFunc_DECLARE); d != 0; d = nextOf(d)) {
    if (kindOf(d) == CFG_DECLARE_DEF) d = nodeAttr(d, CfgDeclDef_DECL);
    if (kindOf(d) != CFG_DECLARE || isFunction(d)) continue;
    exec(d);
  }
  // Cleared after the declarations, whose initialisers may have called functions that left their
  // own value here.
  returned_ = Value::nothing();
  Flow flow = execChain(nodeAttr(function, CfgFunc_STARTCFG));
  // A goto that comes out here was matched by none of the chains it passed on its way outward.
  if (flow == Flow::kGoto) stop(gotoTarget_, "a goto whose label the interpreter could not reach");
  if (flow == Flow::kBreak || flow == Flow::kContinue) flow = Flow::kNormal;
  Value result = returned_;
  CType type = typeFromDeclaration(intAttr(function, CfgFunc_RETTYPE), intAttr(function, CfgFunc_SIGNED),
                                   intAttr(function, CfgFunc_POINTERCNT));
  if (result.kind == Value::Kind::kAggregate && flow == Flow::kReturn) {
    // The returned structure outlives the callee's locals: a copy the
    // caller owns.
    const std::int64_t cells = structureCells(result.type.structure);
    const std::int32_t copy = newObjectSlot();
    Object& o = objects_[static_cast<std::size_t>(copy)];
    o.declaration = 0;
    o.element = result.type;
    o.dims.clear();
    o.elementCells = cells;
    o.cells.assign(static_cast<std::size_t>(cells), Value::ofInteger(intType(), 0));
    o.written.assign(static_cast<std::size_t>(cells), 1);
    copyCells(copy, 0, result.object, result.cell, cells, at);
    // Owned by the calling frame, so the slot is not reused before that call ends; the copy must
    // be made before the callee's objects are freed below.
    if (frames_.size() >= 2) frames_[frames_.size() - 2].owned.push_back(copy);
    result.object = copy;
    result.cell = 0;
    // The declared type above was built without a structure node, so the type of the value itself
    // is kept.
    type = result.type;
  }
  for (std::int32_t object : frames_.back().owned) freeObjects_.push_back(object);
  frames_.pop_back();
  --depth_;
  if (flow != Flow::kReturn || result.kind == Value::Kind::kVoid) return Value::nothing();
  return convert(result, type);
}

// Runs a chain of statements until one changes the flow. A goto travels outward as Flow::kGoto
// until a chain holds the label at some depth. That chain restarts at the holding statement, and
// seeking_ then guides exec down through the nested chains; it is cleared where the label itself
// is reached, and from there statements run normally.
Machine::Flow Machine::execChain(NodeId first) {
  NodeId n = first;
  if (seeking_ != 0) {
    // Resuming at a label: the statement that is or holds it.
    while (n != 0 && !holds(n, seeking_)) n = nextOf(n);
    if (n == seeking_) seeking_ = 0;
  }
  while (n != 0) {
    Flow flow = exec(n);
    if (flow == Flow::kGoto) {
      // A label in this chain, or under one of its statements, before or
      // after the goto: go on from there.
      NodeId holder = first;
      while (holder != 0 && !holds(holder, gotoTarget_)) holder = nextOf(holder);
      if (holder == 0) return flow;
      if (holder != gotoTarget_) seeking_ = gotoTarget_;
      n = holder;
      continue;
    }
    if (flow != Flow::kNormal) return flow;
    n = nextOf(n);
  }
  return Flow::kNormal;
}

// Records for each statement the compound statement it is nested in, 0 at the outermost level.
// holds climbs these links from the label upward, so the search for a goto's target needs no
// descent into the graph.
void Machine::mapContainers(NodeId first, NodeId owner) {
  for (NodeId n = first; n != 0; n = nextOf(n)) {
    if (!container_.emplace(n, owner).second) return;  // a chain met twice: a damaged graph
    switch (kindOf(n)) {
      case CFG_STATE_IF:
        for (NodeId part = nodeAttr(n, CfgStateIf_STATOPE); part != 0; part = nextOf(part))
          mapContainers(nodeAttr(part, kindOf(part) == CFG_IF_THEN ? CfgIfThen_CFG : CfgIfElse_CFG), n);
        break;
      case CFG_LOOP_BEGIN:
        for (NodeId part = nodeAttr(n, CfgLoopBegin_CFG); part != 0; part = nextOf(part))
          if (kindOf(part) == CFG_LOOP_STAT) mapContainers(nodeAttr(part, CfgLoopStat_CFG), n);
        break;
      case CFG_STATE_CASE:
        for (NodeId item = nodeAttr(n, CfgStateCase_STATOPE); item != 0; item = nextOf(item))
          if (kindOf(item) == CFG_CASE_ITEM) mapContainers(nodeAttr(item, CfgCaseItem_CFG), n);
        break;
      default: break;
    }
  }
}

bool Machine::holds(NodeId statement, NodeId target) const {
  for (NodeId x = target; x != 0;) {
    if (x == statement) return true;
    auto up = container_.find(x);
    if (up == container_.end()) return false;
    x = up->second;
  }
  return false;
}

// Whether the chain from `first` holds `target`.
bool Machine::chainHolds(NodeId first, NodeId target) const {
  for (NodeId n = first; n != 0; n = nextOf(n))
    if (holds(n, target)) return true;
  return false;
}

// Runs one statement and reports how control goes on. While seeking_ is set, a compound statement
// is entered only to reach a label: an if picks the branch that holds it without testing its
// condition, and loops and switches likewise skip their first test or selector.
Machine::Flow Machine::exec(NodeId n) {
  switch (kindOf(n)) {
    case CFG_STATE_DATAPATH: evalList(nodeAttr(n, CfgDatapath_OPELIST)); return Flow::kNormal;
    case CFG_STATE_IF: {
      if (seeking_ != 0) {
        for (NodeId part = nodeAttr(n, CfgStateIf_STATOPE); part != 0; part = nextOf(part)) {
          NodeId chain = nodeAttr(part, kindOf(part) == CFG_IF_THEN ? CfgIfThen_CFG : CfgIfElse_CFG);
          if (chainHolds(chain, seeking_)) return execChain(chain);
        }
        stop(n, "a label the interpreter could not reach");
      }
      const bool taken = evalList(nodeAttr(n, CfgStateIf_CONDOPE)).isTrue();
      for (NodeId part = nodeAttr(n, CfgStateIf_STATOPE); part != 0; part = nextOf(part)) {
        if (kindOf(part) == CFG_IF_THEN && taken) return execChain(nodeAttr(part, CfgIfThen_CFG));
        if (kindOf(part) == CFG_IF_ELSE && !taken) return execChain(nodeAttr(part, CfgIfElse_CFG));
      }
      return Flow::kNormal;
    }
    case CFG_STATE_CASE: return execSwitch(n);
    case CFG_LOOP_BEGIN: return execLoop(n);
    case CFG_RETURN: {
      NodeId value = nodeAttr(n, CfgReturn_EXP);
      returned_ = value != 0 ? evalList(value) : Value::nothing();
      return Flow::kReturn;
    }
    case CFG_BREAK: return Flow::kBreak;
    case CFG_CONTINUE: return Flow::kContinue;
    case CFG_GOTO:
      gotoTarget_ = jumpOf(n);
      if (gotoTarget_ == 0) stop(n, "a goto without its label");
      return Flow::kGoto;
    case CFG_DECLARE_DEF:
      for (NodeId d = nodeAttr(n, CfgDeclDef_DECL); d != 0; d = nextOf(d))
        if (kindOf(d) == CFG_DECLARE) exec(d);
      return Flow::kNormal;
    case CFG_DECLARE: {
      if (isFunction(n)) return Flow::kNormal;
      // Class 4 is static: the object is made and initialised the first time control gets here and
      // kept in globals_, outside the frame's owned list, so it survives the call. A later frame
      // that passes the declaration still enters the object in its own table.
      const bool isStatic = intAttr(n, CfgDecl_CLASS) == 4;
      if (intAttr(n, CfgDecl_CLASS) == 3) return Flow::kNormal;  // extern: a global of another place
      if (isStatic) {
        auto known = globals_.find(n);
        const bool first = known == globals_.end();
        const std::int32_t object = first ? createObject(n, true) : known->second;
        if (first) globals_[n] = object;
        frames_.back().objects[n] = object;
        if (first) initialise(object, nodeAttr(n, CfgDecl_INIT));
        return Flow::kNormal;
      }
      const std::int32_t object = createLocal(n, false);
      // Entered before the initialiser runs, so an initialiser that names the variable itself,
      // such as void *p = &p, finds its storage.
      frames_.back().objects[n] = object;
      initialise(object, nodeAttr(n, CfgDecl_INIT));
      return Flow::kNormal;
    }
    default: return Flow::kNormal;  // labels, block begin and end, comments
  }
}

// Serves for, while and do loops alike, with the parts gathered by kind. A missing condition
// counts as true, so such a loop goes on until its body leaves it. continue ends the body's chain
// early and still reaches the step, while a do loop tests after the body, which therefore runs at
// least once.
Machine::Flow Machine::execLoop(NodeId begin) {
  NodeId init = 0, cond = 0, step = 0, body = 0;
  bool hasCond = false;
  for (NodeId part = nodeAttr(begin, CfgLoopBegin_CFG); part != 0; part = nextOf(part)) {
    switch (kindOf(part)) {
      case CFG_LOOP_INIT: init = nodeAttr(part, CfgLoopInit_OPELIST); break;
      case CFG_LOOP_COND:
        cond = nodeAttr(part, CfgLoopCond_CONDOPE);
        hasCond = cond != 0;
        break;
      case CFG_LOOP_STEP: step = nodeAttr(part, CfgLoopStep_OPELIST); break;
      case CFG_LOOP_STAT: body = nodeAttr(part, CfgLoopStat_CFG); break;
      default: break;
    }
  }
  const bool testFirst = intAttr(begin, CfgLoopBegin_LOOPTYPE) != LOOP_DOWHILE;
  // Resuming at a label in the body: no initialisation, no first test.
  bool resuming = seeking_ != 0;
  if (init != 0 && !resuming) evalList(init);
  for (;;) {
    if (!resuming && testFirst && hasCond && !evalList(cond).isTrue()) return Flow::kNormal;
    resuming = false;
    Flow flow = execChain(body);
    if (flow == Flow::kBreak) return Flow::kNormal;
    if (flow == Flow::kReturn || flow == Flow::kGoto) return flow;
    if (step != 0) evalList(step);
    if (!testFirst && hasCond && !evalList(cond).isTrue()) return Flow::kNormal;
  }
}

// Finds the item to start from and runs on through the following items, which gives C's
// fall-through, until a break or another change of flow. continue is passed up to the surrounding
// loop.
Machine::Flow Machine::execSwitch(NodeId node) {
  NodeId chosen = 0;
  NodeId fallback = 0;
  if (seeking_ != 0) {
    // Resuming at a label inside an item: from that item on.
    for (NodeId item = nodeAttr(node, CfgStateCase_STATOPE); item != 0 && chosen == 0; item = nextOf(item))
      if (kindOf(item) == CFG_CASE_ITEM && chainHolds(nodeAttr(item, CfgCaseItem_CFG), seeking_)) chosen = item;
    if (chosen == 0) stop(node, "a label the interpreter could not reach");
  }
  const Value selector =
      chosen != 0 ? Value::nothing() : promote(evalList(nodeAttr(node, CfgStateCase_CONDOPE)));
  for (NodeId item = chosen != 0 ? 0 : nodeAttr(node, CfgStateCase_STATOPE); item != 0; item = nextOf(item)) {
    if (kindOf(item) != CFG_CASE_ITEM) continue;
    NodeId label = nodeAttr(item, CfgCaseItem_EXP);
    if (label == 0) {
      // default is only remembered here, so it may stand before other cases and is taken when none
      // of them matches.
      fallback = item;
      continue;
    }
    Value v = convert(eval(label), selector.type);
    if (v.integer == selector.integer) {
      chosen = item;
      break;
    }
  }
  if (chosen == 0) chosen = fallback;
  for (NodeId item = chosen; item != 0; item = nextOf(item)) {
    if (kindOf(item) != CFG_CASE_ITEM) continue;
    Flow flow = execChain(nodeAttr(item, CfgCaseItem_CFG));
    if (flow == Flow::kBreak) return Flow::kNormal;
    if (flow != Flow::kNormal) return flow;
  }
  return Flow::kNormal;
}

// ---- expressions --------------------------------------------------------------

Value Machine::evalList(NodeId first) {
  // Evaluates a chain of operations in order for their effects; the value of the last one is the
  // result, as a condition needs. An empty chain gives no value.
  Value last = Value::nothing();
  for (NodeId m = first; m != 0; m = nextOf(m)) {
    if (kindOf(m) == DFG_MANAGE_OPERATION)
      last = eval(nodeAttr(m, DfgOpeman_OPE));
    else
      last = eval(m);
  }
  return last;
}

// The centre of evaluation: operators, calls, casts and variables go to their own methods, which
// call eval again for operands. Edges carry no value themselves: a precedence edge passes on its
// next node, and a blocking edge is an assignment with its target before it and its value after
// it.
Value Machine::eval(NodeId n) {
  ++operations_;
  // A damaged graph may make an expression its own operand.
  struct Depth {
    std::size_t& d;
    explicit Depth(std::size_t& depth) : d(++depth) {}
    // Also runs when stop throws, so the count stays the true nesting.
    ~Depth() { --d; }
  } depth(evalDepth_);
  if (evalDepth_ > kMaxExpressionDepth) stop(n, "an expression nested too deeply (a damaged graph?)");
  switch (kindOf(n)) {
    case DFG_EDGE_PRESEDENCE: return eval(nextOf(n));
    case DFG_EDGE_BLOCKING: {
      NodeId target = prevOf(n);
      // The right side is evaluated before the target's place is worked out, so side effects in it
      // are seen by the target's subscripts. The converted value is returned, as an outer
      // assignment takes what the inner target received: in i = c = 300 with a char c, i gets the
      // char's value.
      Value v = eval(nextOf(n));
      Place p = targetPlace(target);
      if (remainingDims(p) != 0) stop(n, "an assignment to an array");
      Value stored = convert(v, p.type);
      store(p, stored, n);
      return stored;
    }
    case DFG_MANAGE_OPERATION: return evalList(n);
    case DFG_INPUT_CONST: {
      // Parsed once: the texts do not change during a run.
      std::int32_t& index = constantIndex_[n];
      if (index == 0) {
        constants_.push_back(constant(n));
        index = static_cast<std::int32_t>(constants_.size());
      }
      return constants_[static_cast<std::size_t>(index - 1)];
    }
    case DFG_INPUT_STRING: return stringLiteral(n);
    case DFG_INPUT_VAR:
    case DFG_OUTPUT_VAR: return readPort(n);
    case DFG_OPERATION: return operation(n);
    case DFG_FUNC_CALL: return functionCall(n);
    case DFG_SPEC: return cast(n);
    case DFG_SIZEOF: return sizeOf(n);
    case 0: stop(n, "an operand missing from the graph");
    default: stop(n, "a node of kind " + std::to_string(kindOf(n)) + " where a value was expected");
  }
}

// Turns a constant's text into a typed value: a quote means a character, a point or an exponent a
// real, anything else an integer. Without text the node's integer attribute is used as an int.
Value Machine::constant(NodeId n) {
  std::string s = text(n, DfgInputCnst_STRVALUE);
  if (s.empty()) return Value::ofInteger(intType(), intAttr(n, DfgInputCnst_INTVALUE));
  if (s[0] == '\'') {
    // A character constant: its (possibly escaped) character, as a char.
    const std::string decoded = decodeEscapes(std::string_view(s).substr(1, s.size() >= 2 ? s.size() - 2 : 0));
    // Characters are signed here: '\377' becomes -1.
    const std::int64_t v = decoded.empty() ? 0 : static_cast<signed char>(decoded[0]);
    return Value::ofInteger(intType(), v);
  }
  // In 0x1E the E is a digit, so texts that begin with 0x count as real only by a p exponent, as
  // in 0x1p3.
  const bool real = s.find_first_of(".eE") != std::string::npos && s.rfind("0x", 0) != 0 && s.rfind("0X", 0) != 0;
  if (real || s.find_first_of("pP") != std::string::npos) {
    CType t;
    t.base = (s.back() == 'f' || s.back() == 'F') ? kFloat : kDouble;
    return Value::ofReal(t, std::strtod(s.c_str(), nullptr));
  }
  // An integer constant: its value, then the first type of C's list for its
  // suffix and base that holds it (int and long are both 32 bits here). A
  // leading '-' is a negation folded into the text: the type is that of the
  // magnitude.
  const bool negated = !s.empty() && s[0] == '-';
  if (negated) s.erase(0, 1);
  const std::uint64_t v = std::strtoull(s.c_str(), nullptr, 0);
  bool hasU = false;
  int longs = 0;
  for (char c : s) {
    if (c == 'u' || c == 'U') hasU = true;
    if (c == 'l' || c == 'L') ++longs;
  }
  const bool decimal = !(s.size() > 1 && s[0] == '0');
  CType t;
  t.base = longs >= 2 ? kLongLong : (longs == 1 ? kLong : kInt);
  t.isUnsigned = hasU;
  const std::uint64_t max32 = hasU ? 0xFFFFFFFFull : 0x7FFFFFFFull;
  // Too large for 32 bits: 0xFFFFFFFF becomes unsigned int, since hexadecimal and octal constants
  // may turn unsigned, but 4294967295 becomes long long. The text -2147483648 has the magnitude
  // 2147483648, which is past 0x7FFFFFFF, so it is a long long too.
  if (t.base != kLongLong && v > max32) {
    if (!hasU && !decimal && v <= 0xFFFFFFFFull) {
      t.isUnsigned = true;
    } else {
      t.base = kLongLong;
      t.isUnsigned = hasU || (!decimal && v > 0x7FFFFFFFFFFFFFFFull);
    }
  } else if (t.base == kLongLong && !hasU && !decimal && v > 0x7FFFFFFFFFFFFFFFull) {
    t.isUnsigned = true;
  }
  return Value::ofInteger(t, static_cast<std::int64_t>(negated ? 0 - v : v));
}

// Makes the object of a literal once a node, so each evaluation gives the same address. It is
// appended directly and owned by no frame, so its slot never enters the free list and pointers to
// it stay valid for the run.
Value Machine::stringLiteral(NodeId n) {
  auto known = strings_.find(n);
  if (known != strings_.end()) {
    CType t;
    t.base = kChar;
    t.pointers = 1;
    return Value::ofPointer(t, known->second, 0);
  }
  const std::string s = decodeEscapes(text(n, DfgInputStr_STRING));
  Object o;
  o.declaration = 0;
  o.element.base = kChar;
  o.dims.push_back(static_cast<std::int64_t>(s.size() + 1));
  for (char c : s) o.cells.push_back(Value::ofInteger(o.element, static_cast<unsigned char>(c)));
  o.cells.push_back(Value::ofInteger(o.element, 0));
  o.written.assign(o.cells.size(), 1);
  objects_.push_back(std::move(o));
  const std::int32_t id = static_cast<std::int32_t>(objects_.size() - 1);
  strings_[n] = id;
  return stringLiteral(n);
}

Value Machine::cast(NodeId type) {
  CType t = typeFromDeclaration(intAttr(type, DfgSpec_VALTYPE), intAttr(type, DfgSpec_SIGNED),
                                intAttr(type, DfgSpec_POINTERCNT));
  if (t.base == kStruct && t.pointers == 0) stop(type, "a cast to a structure");
  if (NodeId first = nodeAttr(type, DfgSpec_DIMNODE); first != 0) {
    // `(int (*)[4])p`: a pointer to an array.
    const std::vector<std::int64_t> rowDims = dimensionsFrom(first);
    for (std::int64_t count : rowDims)
      if (count <= 0) stop(type, "a cast to a pointer to an array without a size");
    if (t.pointers != 1) stop(type, "a cast to this pointer to an array is not run by the interpreter yet");
    t.rows = rowsOf(rowDims);
  }
  Value v = eval(nextOf(type));
  return convert(v, t);
}

// Works from types and places and does not load the operand's value, so arrays keep their full
// size instead of turning into pointers. The result is an unsigned int.
Value Machine::sizeOf(NodeId n) {
  NodeId operand = nodeAttr(n, DfgSizeof_OPE);
  while (operand != 0 && kindOf(operand) == DFG_EDGE_PRESEDENCE) operand = nextOf(operand);
  CType sizeType;
  sizeType.isUnsigned = true;
  std::int64_t bytes = 0;
  switch (kindOf(operand)) {
    case DFG_SPEC: {
      CType t = typeFromDeclaration(intAttr(operand, DfgSpec_VALTYPE), intAttr(operand, DfgSpec_SIGNED),
                                    intAttr(operand, DfgSpec_POINTERCNT));
      if (t.isAggregate()) {
        NodeId structure = nodeAttr(operand, DfgSpec_STRUCTNODE);
        if (kindOf(structure) == CFG_STRUCT_DEF) structure = nodeAttr(structure, CfgStructDef_STRUCT);
        if (kindOf(structure) != CFG_STRUCT) stop(n, "sizeof a structure the graph does not describe");
        bytes = structureBytes(structure, nullptr);
      } else {
        bytes = bytesOf(t);
      }
      for (std::int64_t count : dimensionsFrom(nodeAttr(operand, DfgSpec_DIMNODE))) bytes *= count;
      break;
    }
    case DFG_INPUT_VAR:
    case DFG_OUTPUT_VAR: {
      if (intAttr(operand, DfgPort_ADDRFLG) != 0) {
        bytes = 4;
        break;
      }
      Place p = placeOf(operand);
      bytes = p.type.isAggregate() ? structureBytes(p.type.structure, nullptr) : bytesOf(p.type);
      // Multiplies the dimensions no subscript has used: with int m[2][3], sizeof m is 4 * 2 * 3 =
      // 24 and sizeof m[0] is 4 * 3 = 12.
      for (std::size_t d = p.dimFrom; d < p.dimCount; ++d) bytes *= p.dims[d];
      break;
    }
    case DFG_INPUT_STRING:
      bytes = static_cast<std::int64_t>(objects_[static_cast<std::size_t>(stringLiteral(operand).object)].cells.size());
      break;
    default: {
      // An expression: the size of its type, without its effects on the
      // program (a copy of the machine state is not taken; the operand of
      // sizeof has none in the programs it is used in).
      stop(n, "sizeof an expression is not run by the interpreter yet");
    }
  }
  return Value::ofInteger(sizeType, bytes);
}

// ---- variables --------------------------------------------------------------

NodeId Machine::declarationNamed(const std::string& name) const {
  if (!frames_.empty()) {
    // Rare (a call through a variable, a port without its declaration):
    // the frame's declarations are searched by name.
    for (const auto& [declaration, object] : frames_.back().objects)
      if (text(declaration, CfgDecl_NAME) == name) return declaration;
  }
  auto global = globalNames_.find(name);
  return global != globalNames_.end() ? global->second : 0;
}

// Looks in the current frame, then among globals and statics, then by name. The recursion ends
// after one step: declarationNamed returns only declarations that are keys of the frame's table or
// of globals_, so the second call finds one at once.
std::int32_t Machine::objectOf(NodeId declaration, NodeId at) {
  if (!frames_.empty() && !frames_.back().objects.empty()) {
    auto local = frames_.back().objects.find(declaration);
    if (local != frames_.back().objects.end()) return local->second;
  }
  auto global = globals_.find(declaration);
  if (global != globals_.end()) return global->second;
  // An extern declaration in a block, or a declaration translated apart
  // from its definition: the variable of that name.
  NodeId named = declarationNamed(text(declaration, CfgDecl_NAME));
  if (named != 0 && named != declaration) return objectOf(named, at);
  stop(at, "variable '" + text(declaration, CfgDecl_NAME) + "' has no storage here");
}

Machine::Place Machine::placeOf(NodeId port) {
  NodeId d = nodeAttr(port, DfgPort_DECL);
  if (d == 0) d = declarationNamed(text(port, DfgPort_NAME));
  if (d == 0) stop(port, "'" + text(port, DfgPort_NAME) + "' is not a variable the interpreter knows");
  return placeAlong(d, port, nodeAttr(port, DfgPort_DIMNODE), intAttr(port, DfgPort_POINTERCNT),
                    nodeAttr(port, DfgPort_STRSON));
}

// Follows a designator such as s.a[2].p->x from the variable to one place, moving the cell and
// narrowing the type step by step. Subscripts use up dimensions first; when none are left, a
// further one loads the pointer in the current place and goes on in the object it points to.
// placeOf uses it for variables and functionCall for function pointers reached through subscripts
// or members.
Machine::Place Machine::placeAlong(NodeId d, NodeId at, NodeId firstDims, std::int32_t firstDerefs,
                                   NodeId firstMember) {
  Place p;
  p.object = objectOf(d, at);
  {
    const Object& o = objects_[static_cast<std::size_t>(p.object)];
    p.type = o.element;
    p.elementCells = o.elementCells;
    setDims(p, o.dims, at);
  }
  const std::int32_t own = p.object;
  auto index = [&](std::int64_t i, NodeId where) {
    if (p.dimFrom < p.dimCount) {
      // Each subscript is checked against its own dimension, so m[0][5] of int m[2][3] stops
      // although cell 5 lies in the object.
      if (i < 0 || i >= p.dims[p.dimFrom]) stop(where, "index " + std::to_string(i) + " outside its array");
      p.cell += i * elementStride(p);
      ++p.dimFrom;
      return;
    }
    if (!p.type.isPointer()) stop(where, "a subscript of a value that is not an array or a pointer");
    // pointeeDims describes the declared variable's own pointer, so it applies only while the
    // place is still that variable's first cell.
    const bool ownCell = p.dimCount == 0 && p.object == own && p.cell == 0;
    Value base = load(p, where);
    p = pointee(base, where);
    if (ownCell && !shapeOf(d).pointeeDims.empty()) {
      // A parameter `int a[][4]`: a step is a row.
      setDims(p, shapeOf(d).pointeeDims, where);
      // With pointeeDims {4} the stride is 1, and times 4 it is a row: a[2][1] moves 8 cells here
      // and 1 more with the next subscript, to 9 cells from where a points.
      p.cell += i * elementStride(p) * p.dims[0];
      return;
    }
    p.cell += i * stepCells(base.type);
  };
  auto subscripts = [&](NodeId dims, std::int32_t derefs, NodeId where) {
    for (NodeId dim = dims; dim != 0; dim = nextOf(dim)) index(eval(nodeAttr(dim, DfgDim_NODE)).asInteger(), dim);
    for (std::int32_t k = derefs; k > 0; --k) index(0, where);
  };
  // The variable's subscripts, then each member with its own subscripts;
  // a member of a pointer is reached through it.
  subscripts(firstDims, firstDerefs, at);
  for (NodeId level = firstMember; level != 0; level = nodeAttr(level, DfgPort_STRSON)) {
    // `a->m` of an array a is its first element's member.
    if (remainingDims(p) != 0 && p.type.isAggregate()) index(0, level);
    if (remainingDims(p) == 0 && p.type.isPointer()) p = pointee(load(p, level), level);
    NodeId member = nodeAttr(level, DfgPort_DECL);
    if (!p.type.isAggregate() && remainingDims(p) == 0 && level == firstMember) {
      // `((struct S *)p)->m`: what p points to is read as the structure
      // the member belongs to.
      const NodeId structure = memberOwner(member);
      if (structure == 0 || !objects_[static_cast<std::size_t>(p.object)].element.isAggregate())
        stop(level, "a structure read through a pointer to something else is not run by the interpreter yet");
      p.type = CType{};
      p.type.base = kStruct;
      p.type.structure = structure;
      p.elementCells = structureCells(structure);
    }
    if (!p.type.isAggregate() || remainingDims(p) != 0) stop(level, "a member of something not a structure");
    const Shape& shape = shapeOf(member);
    // inUnion stays set for deeper members, since a structure inside the union shares its cells
    // too; following a pointer starts from a fresh place.
    if (intAttr(p.type.structure, CfgStruct_UNION) != 0) {
      p.inUnion = true;
      if (unionSpansCells(p.type.structure)) {
        p.unionCell = p.cell;
        p.unionMember = memberPosition(member);
        p.unionStructure = p.type.structure;
      }
    }
    p.cell += memberOffset(member);
    p.type = shape.element;
    p.elementCells = shape.elementCells;
    p.bitWidth = shape.bitWidth;
    setDims(p, shape.dims, level);
    subscripts(nodeAttr(level, DfgPort_DIMNODE), intAttr(level, DfgPort_POINTERCNT), level);
  }
  return p;
}

// A structure is not read out: the value only names its object and first cell, and store copies
// the cells later. It is therefore good only while that object keeps its contents, which is why
// call copies a returned structure.
Value Machine::load(const Place& p, NodeId at) {
  if (p.type.isAggregate()) {
    Value v;
    v.kind = Value::Kind::kAggregate;
    v.type = p.type;
    v.object = p.object;
    v.cell = p.cell;
    return v;
  }
  const Object& o = objects_[static_cast<std::size_t>(p.object)];
  if (p.cell < 0 || p.cell >= static_cast<std::int64_t>(o.cells.size()))
    stop(at, "an access outside '" + nameOf(o) + "'");
  noteUnionAccess(p, false, at);
  if (o.written[static_cast<std::size_t>(p.cell)] == 0 && p.type.isPointer())
    stop(at, "a read of the uninitialised pointer '" + nameOf(o) + "'");
  const Value& v = o.cells[static_cast<std::size_t>(p.cell)];
  if (v.kind == Value::Kind::kInteger) {
    // A bit-field narrower than int is read as an int (from a union's raw
    // bits, its own low bits).
    if (p.bitWidth > 0 && p.bitWidth < 32) {
      const std::uint64_t mask = (std::uint64_t{1} << p.bitWidth) - 1;
      std::uint64_t u = static_cast<std::uint64_t>(v.integer) & mask;
      // Extends the field's sign bit upward: 5 in a signed field of 3 bits is binary 101 and reads
      // as -3.
      if (!p.type.isUnsigned && ((u >> (p.bitWidth - 1)) & 1) != 0) u |= ~mask;
      return Value::ofInteger(intType(), static_cast<std::int64_t>(u));
    }
    // A union member read after another was written: the low bits.
    if (p.type.isInteger() && (v.type.base != p.type.base || v.type.isUnsigned != p.type.isUnsigned))
      return Value::ofInteger(p.type, v.integer);
  }
  return v;
}

// Performs no conversion to the place's type, so the assignment operators convert first; only the
// bits of a bit-field or union member are cut here. The cells become written, which load asks of
// pointers.
void Machine::store(const Place& p, const Value& v, NodeId at) {
  if (p.type.isAggregate()) {
    if (v.kind != Value::Kind::kAggregate) stop(at, "a structure assigned something that is not a structure");
    copyCells(p.object, p.cell, v.object, v.cell, p.elementCells, at);
    // Comes after the copy, because copyCells erases the records in the cells it writes and would
    // take this one with them.
    noteUnionAccess(p, true, at);
    return;
  }
  noteUnionAccess(p, true, at);
  Object& o = objects_[static_cast<std::size_t>(p.object)];
  if (p.cell < 0 || p.cell >= static_cast<std::int64_t>(o.cells.size()))
    stop(at, "an access outside '" + nameOf(o) + "'");
  if (p.inUnion && v.kind == Value::Kind::kInteger) {
    // A union's cell holds the raw bits its members share: the member's own
    // bits replace the low ones, the bits above stay.
    const int bits = p.bitWidth > 0 ? p.bitWidth : p.type.bits();
    const std::uint64_t mask = bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
    const Value& old = o.cells[static_cast<std::size_t>(p.cell)];
    const std::uint64_t before = old.kind == Value::Kind::kInteger ? static_cast<std::uint64_t>(old.integer) : 0;
    CType raw;
    raw.base = kLongLong;
    raw.isUnsigned = true;
    // With 0x12345678 in the cell, a char member given 0xFF leaves 0x123456FF.
    o.cells[static_cast<std::size_t>(p.cell)] =
        Value::ofInteger(raw, static_cast<std::int64_t>((before & ~mask) | (static_cast<std::uint64_t>(v.integer) & mask)));
    o.written[static_cast<std::size_t>(p.cell)] = 1;
    return;
  }
  if (p.bitWidth > 0 && v.kind == Value::Kind::kInteger) {
    // Only the field's bits are kept, sign-extended for a signed field.
    const int bits = p.bitWidth;
    std::uint64_t u = static_cast<std::uint64_t>(v.integer);
    // An unsigned field of 3 bits given 9 keeps 9 & 7 = 1; a signed one given 5 keeps -3.
    if (bits < 64) u &= (std::uint64_t{1} << bits) - 1;
    std::int64_t field = static_cast<std::int64_t>(u);
    if (!p.type.isUnsigned && bits < 64 && bits > 0 && ((u >> (bits - 1)) & 1) != 0)
      field = static_cast<std::int64_t>(u | ~((std::uint64_t{1} << bits) - 1));
    Value stored = v;
    stored.integer = field;
    o.cells[static_cast<std::size_t>(p.cell)] = stored;
    o.written[static_cast<std::size_t>(p.cell)] = 1;
    return;
  }
  o.cells[static_cast<std::size_t>(p.cell)] = v;
  o.written[static_cast<std::size_t>(p.cell)] = 1;
}

Value Machine::readPort(NodeId port) {
  if (nodeAttr(port, DfgPort_DECL) == 0) {
    // A function's name used as a value: a pointer to the function.
    auto function = functions_.find(text(port, DfgPort_NAME));
    if (function != functions_.end() && declarationNamed(function->first) == 0) {
      CType t;
      t.pointers = 1;
      // A function pointer has the special object kFunctionObject and the function's node as its
      // cell; functionCall reads the node back from there.
      return Value::ofPointer(t, kFunctionObject, function->second);
    }
  }
  Place p = placeOf(port);
  // `&s.m`: the flag stands on the end of the member path.
  NodeId end = port;
  while (nodeAttr(end, DfgPort_STRSON) != 0) end = nodeAttr(end, DfgPort_STRSON);
  if (intAttr(port, DfgPort_ADDRFLG) != 0 || intAttr(end, DfgPort_ADDRFLG) != 0) {
    CType t = p.type;
    if (remainingDims(p) > 0) {
      // `&m`: a pointer to the whole array.
      if (t.rows != 0) stop(port, "the address of an array of pointers to arrays is not run by the interpreter yet");
      // The remaining dimensions go into the pointer type, so for int m[2][3] the pointer &m steps
      // by 2 * 3 = 6 cells.
      t.rows = rowsOf(std::vector<std::int64_t>(p.dims + p.dimFrom, p.dims + p.dimCount));
    }
    t.pointers += 1;
    return Value::ofPointer(t, p.object, p.cell);
  }
  return valueAt(p, port);
}

// ---- operators ----------------------------------------------------------------

Value Machine::operation(NodeId n) {
  Value v = operationValue(n);
  // `*p++`, `*(p + i)`: the operation's result is read through; `&*(p + i)`
  // (an address count as well) is the result itself.
  const std::int32_t derefs = intAttr(n, DfgOpe_POINNUM);
  const std::int32_t addresses = intAttr(n, DfgOpe_ADDRNUM);
  if (derefs == 0 && addresses == 0) return v;
  if (addresses > derefs) stop(n, "the address of a value that is no place");
  for (std::int32_t k = derefs - addresses; k > 0; --k) v = valueAt(pointee(v, n), n);
  return v;
}

// Like the value path but one step shorter: the last dereference is not loaded, since the place
// itself is wanted. **(p + 1) = v loads one pointer and returns what it points to. incDec and
// compoundAssign use it as well as plain assignment.
Machine::Place Machine::targetPlace(NodeId n) {
  while (kindOf(n) == DFG_EDGE_PRESEDENCE) n = nextOf(n);
  const std::int32_t k = kindOf(n);
  if (k == DFG_INPUT_VAR || k == DFG_OUTPUT_VAR) return placeOf(n);
  if (k == DFG_OPERATION) {
    // `*(p + i) = v`, `((T *)p)[i] = v`: what the operation's result points to.
    const std::int32_t derefs = intAttr(n, DfgOpe_POINNUM) - intAttr(n, DfgOpe_ADDRNUM);
    if (derefs >= 1) {
      Value v = operationValue(n);
      for (std::int32_t d = derefs; d > 1; --d) v = valueAt(pointee(v, n), n);
      return pointee(v, n);
    }
  }
  stop(n, "an assignment to something that is neither a variable nor what a pointer points to");
}

Value Machine::valueAt(const Place& p, NodeId at) {
  // An array used as a value is a pointer to its first element.
  if (remainingDims(p) != 0)
    return Value::ofPointer(pointerToFirst(p.type, p.dims + p.dimFrom, remainingDims(p)), p.object, p.cell);
  return load(p, at);
}

// Drops the first dimension and keeps the rest as the row shape: int m[2][3] gives a pointer to
// int[3], int a[4] a plain int pointer.
CType Machine::pointerToFirst(CType element, const std::int64_t* dims, std::size_t count) {
  if (element.rows != 0 && count > 1) stop(0, "an array of pointers to arrays is not run by the interpreter yet");
  element.pointers += 1;
  if (count > 1) element.rows = rowsOf(std::vector<std::int64_t>(dims + 1, dims + count));
  return element;
}

// Numbers each distinct list of dimensions, so a type can carry an array shape as one integer.
// Numbers start at 1 because rows of 0 means a pointer to plain values; readers subtract 1 to
// index rowShapes_.
std::int32_t Machine::rowsOf(const std::vector<std::int64_t>& dims) {
  auto known = rowNumbers_.find(dims);
  if (known != rowNumbers_.end()) return known->second;
  rowShapes_.push_back(dims);
  const std::int32_t number = static_cast<std::int32_t>(rowShapes_.size());
  rowNumbers_.emplace(dims, number);
  return number;
}

// How many cells p + 1 moves: 1 for an int pointer, 4 for a pointer to int[4], 2 for a pointer to
// a structure of two int members. The row shape applies at the last pointer level only, so a
// pointer to a pointer to int[4] steps by 1.
std::int64_t Machine::stepCells(const CType& t) {
  CType pointee = t;
  pointee.pointers -= 1;
  if (t.rows == 0 || t.pointers != 1) return cellsOf(pointee);
  pointee.rows = 0;
  std::int64_t cells = cellsOf(pointee);
  for (std::int64_t n : rowShapes_[static_cast<std::size_t>(t.rows - 1)]) cells *= n;
  return cells;
}

// Turns a pointer value into the place it points to. Whether the cell lies inside the object is
// not checked here; load and store do that when the place is used.
Machine::Place Machine::pointee(const Value& pointer, NodeId at) {
  if (pointer.kind != Value::Kind::kPointer || pointer.object < 0) stop(at, "a dereference of a null or invalid pointer");
  Place p;
  p.object = pointer.object;
  p.cell = pointer.cell;
  p.type = pointer.type;
  p.type.pointers -= 1;
  if (pointer.type.rows != 0 && pointer.type.pointers == 1) {
    // A pointer to an array points to the whole array.
    p.type.rows = 0;
    setDims(p, rowShapes_[static_cast<std::size_t>(pointer.type.rows - 1)], at);
  }
  p.elementCells = cellsOf(p.type);
  // Cells hold whole values: an object read as values of another size
  // (its bytes through an unsigned char pointer) has no cells to match.
  if (pointer.object >= 0 && pointer.object != kFunctionObject) {
    // Views of the same size pass, for instance an int read through an unsigned pointer; an int
    // through a char pointer, 4 bytes against 1, stops.
    const Object& o = objects_[static_cast<std::size_t>(pointer.object)];
    const bool scalarView = p.type.pointers > 0 || (p.type.base != kVoid && !p.type.isAggregate());
    if (!o.element.isAggregate() && p.type.isAggregate())
      stop(at, "'" + nameOf(o) + "' read as a structure is not run by the interpreter");
    if (!o.element.isAggregate() && scalarView && bytesOf(p.type) != bytesOf(o.element))
      stop(at, "'" + nameOf(o) + "' read through a pointer to values of another size is not run by the interpreter");
  }
  return p;
}

// Gives an operator's result before any dereference noted on the node. Unary operators, and those
// that may skip an operand or need a place instead of a value, are handled apart; the rest
// evaluate left, then right, and go to binary.
Value Machine::operationValue(NodeId n) {
  const std::int32_t type = intAttr(n, DfgOpe_TYPE);
  NodeId left = nodeAttr(n, DfgOpe_LEFT);
  NodeId right = nodeAttr(n, DfgOpe_RIGHT);
  switch (type) {
    case CALC_LogAnd: {
      if (!eval(left).isTrue()) return Value::ofInteger(intType(), 0);
      return Value::ofInteger(intType(), eval(right).isTrue() ? 1 : 0);
    }
    case CALC_LogOr: {
      if (eval(left).isTrue()) return Value::ofInteger(intType(), 1);
      return Value::ofInteger(intType(), eval(right).isTrue() ? 1 : 0);
    }
    case CALC_LogCond: {
      const bool c = eval(nodeAttr(n, DfgOpe_COND)).isTrue();
      Value v = c ? eval(left) : eval(right);
      return v;
    }
    case CALC_Not: return Value::ofInteger(intType(), eval(left).isTrue() ? 0 : 1);
    case CALC_Minus: {
      Value v = promote(eval(left));
      if (v.kind == Value::Kind::kReal) return Value::ofReal(v.type, -v.real);
      // Negating as unsigned avoids the host's undefined overflow for the smallest 64-bit value.
      return Value::ofInteger(v.type, static_cast<std::int64_t>(0ull - static_cast<std::uint64_t>(v.integer)));
    }
    case CALC_Plus: return promote(eval(left));
    case CALC_BitNot: {
      Value v = promote(eval(left));
      return Value::ofInteger(v.type, ~v.integer);
    }
    case CALC_IncP:
    case CALC_PInc:
    case CALC_DeclP:
    case CALC_PDec: return incDec(n, type);
    default: break;
  }
  // The range test relies on the compound operators standing next to each other in the
  // enumeration.
  if (type >= CALC_MulEqu && type <= CALC_XorEqu) return compoundAssign(n, type);
  Value l = eval(left);
  Value r = eval(right);
  return binary(type, l, r, n);
}

// Computes an operator from two finished values: pointers first, then shifts, which keep the left
// operand's own promoted type, then reals, then integers in the common type. Signed overflow in
// the arithmetic, an integer division by zero or a shift count out of range stops the run, since C
// gives them no defined result.
Value Machine::binary(std::int32_t type, const Value& lv, const Value& rv, NodeId at) {
  // Pointer arithmetic and comparison.
  if (lv.kind == Value::Kind::kPointer || rv.kind == Value::Kind::kPointer) {
    if (type == CALC_Add || type == CALC_Sub) {
      if (lv.kind == Value::Kind::kPointer && rv.kind == Value::Kind::kPointer && type == CALC_Sub) {
        if (lv.object != rv.object) stop(at, "a difference of pointers into different objects");
        return Value::ofInteger(intType(), (lv.cell - rv.cell) / stepCells(lv.type));
      }
      const Value& p = lv.kind == Value::Kind::kPointer ? lv : rv;
      const std::int64_t k = (lv.kind == Value::Kind::kPointer ? rv : lv).asInteger() * stepCells(p.type);
      return Value::ofPointer(p.type, p.object, type == CALC_Add ? p.cell + k : p.cell - k);
    }
    if (isComparison(type)) {
      const bool bothPointers = lv.kind == Value::Kind::kPointer && rv.kind == Value::Kind::kPointer;
      // In one object the cells decide the order; otherwise, for instance against a constant 0,
      // the integer forms are compared.
      const std::int64_t a = bothPointers && lv.object == rv.object ? lv.cell : lv.asInteger();
      const std::int64_t b = bothPointers && lv.object == rv.object ? rv.cell : rv.asInteger();
      bool r = false;
      switch (type) {
        case CALC_Les: r = a < b; break;
        case CALC_LesEq: r = a <= b; break;
        case CALC_Gre: r = a > b; break;
        case CALC_GreEq: r = a >= b; break;
        case CALC_Eq: r = a == b; break;
        default: r = a != b; break;
      }
      return Value::ofInteger(intType(), r ? 1 : 0);
    }
    stop(at, "an operation on a pointer the interpreter does not run");
  }
  if (type == CALC_LeftShift || type == CALC_RightShift) {
    Value l = promote(lv);
    Value r = promote(rv);
    const std::int64_t count = r.asInteger();
    if (count < 0 || count >= l.type.bits()) stop(at, "a shift by " + std::to_string(count));
    if (type == CALC_LeftShift) {
      if (!l.type.isUnsigned && l.integer < 0) stop(at, "a left shift of a negative value");
      return Value::ofInteger(l.type, static_cast<std::int64_t>(static_cast<std::uint64_t>(l.integer) << count));
    }
    if (l.type.isUnsigned) {
      // Bits above the type's width are cleared first, so a right shift of an unsigned value
      // brings in zeros.
      const std::uint64_t mask = l.type.bits() >= kLongLongBits ? ~0ull : ((1ull << l.type.bits()) - 1);
      return Value::ofInteger(l.type, static_cast<std::int64_t>((static_cast<std::uint64_t>(l.integer) & mask) >> count));
    }
    return Value::ofInteger(l.type, l.integer >> count);
  }
  const CType common = commonType(lv.type, rv.type);
  if (common.isReal()) {
    const double a = lv.asReal();
    const double b = rv.asReal();
    switch (type) {
      case CALC_Add: return Value::ofReal(common, a + b);
      case CALC_Sub: return Value::ofReal(common, a - b);
      case CALC_Mul: return Value::ofReal(common, a * b);
      case CALC_Div: return Value::ofReal(common, a / b);
      case CALC_Les: return Value::ofInteger(intType(), a < b);
      case CALC_LesEq: return Value::ofInteger(intType(), a <= b);
      case CALC_Gre: return Value::ofInteger(intType(), a > b);
      case CALC_GreEq: return Value::ofInteger(intType(), a >= b);
      case CALC_Eq: return Value::ofInteger(intType(), a == b);
      case CALC_NotEq: return Value::ofInteger(intType(), a != b);
      default: stop(at, "an operation on a real value the interpreter does not run");
    }
  }
  const Value l = convert(lv, common);
  const Value r = convert(rv, common);
  const bool u = common.isUnsigned;
  const std::uint64_t mask = common.bits() >= kLongLongBits ? ~0ull : ((1ull << common.bits()) - 1);
  const std::uint64_t ua = static_cast<std::uint64_t>(l.integer) & mask;
  const std::uint64_t ub = static_cast<std::uint64_t>(r.integer) & mask;
  const std::int64_t a = l.integer;
  const std::int64_t b = r.integer;
  auto result = [&](std::int64_t v) { return Value::ofInteger(common, v); };
  // 128 bits hold the exact sum, difference or product of two 64-bit values, so overflow shows as
  // a plain range test: 2147483647 + 1 = 2147483648 exceeds hi for int and stops. Unsigned types
  // skip the test, as they wrap.
  auto overflowChecked = [&](__int128 v) {
    if (!u) {
      const __int128 lo = common.bits() >= kLongLongBits ? INT64_MIN : -(__int128{1} << (common.bits() - 1));
      const __int128 hi = common.bits() >= kLongLongBits ? INT64_MAX : (__int128{1} << (common.bits() - 1)) - 1;
      if (v < lo || v > hi) stop(at, "a signed overflow");
    }
    return result(static_cast<std::int64_t>(v));
  };
  switch (type) {
    case CALC_Add: return u ? result(static_cast<std::int64_t>(ua + ub)) : overflowChecked(__int128{a} + b);
    case CALC_Sub: return u ? result(static_cast<std::int64_t>(ua - ub)) : overflowChecked(__int128{a} - b);
    case CALC_Mul: return u ? result(static_cast<std::int64_t>(ua * ub)) : overflowChecked(__int128{a} * b);
    case CALC_Div:
    case CALC_Mod: {
      if ((u ? ub : static_cast<std::uint64_t>(b)) == 0) stop(at, "a division by zero");
      if (u) return result(static_cast<std::int64_t>(type == CALC_Div ? ua / ub : ua % ub));
      // Apart because the host's own division of the smallest 64-bit value by -1 overflows. The
      // quotient is the negation, range-checked like a sum; the remainder is 0.
      if (b == -1) return type == CALC_Div ? overflowChecked(-__int128{a}) : result(0);
      return result(type == CALC_Div ? a / b : a % b);
    }
    case CALC_And: return result(a & b);
    case CALC_Or: return result(a | b);
    case CALC_Xor: return result(a ^ b);
    // Unsigned comparison takes the masked values: -1 < 1u compares 4294967295 with 1 and is
    // false.
    case CALC_Les: return Value::ofInteger(intType(), u ? ua < ub : a < b);
    case CALC_LesEq: return Value::ofInteger(intType(), u ? ua <= ub : a <= b);
    case CALC_Gre: return Value::ofInteger(intType(), u ? ua > ub : a > b);
    case CALC_GreEq: return Value::ofInteger(intType(), u ? ua >= ub : a >= b);
    case CALC_Eq: return Value::ofInteger(intType(), ua == ub);
    case CALC_NotEq: return Value::ofInteger(intType(), ua != ub);
    default: stop(at, "operation " + std::to_string(type) + " is not run by the interpreter");
  }
}

// The operand port of `++`, `--` and compound assignments (through its
// precedence edge).
NodeId Machine::operandPort(NodeId edge) const {
  NodeId n = edge;
  while (n != 0 && kindOf(n) == DFG_EDGE_PRESEDENCE) n = nextOf(n);
  return n;
}

// The place is worked out once and used for both load and store, so a subscript with side effects
// runs once. Small types are promoted for the sum and converted back: an unsigned char of 255 goes
// through 256 to 0. A pointer is not promoted and moves by its step.
Value Machine::incDec(NodeId n, std::int32_t type) {
  Place p = targetPlace(nodeAttr(n, DfgOpe_LEFT));
  Value old = load(p, n);
  const bool up = type == CALC_IncP || type == CALC_PInc;
  Value one = Value::ofInteger(intType(), 1);
  Value updated = convert(binary(up ? CALC_Add : CALC_Sub, old.kind == Value::Kind::kPointer ? old : promote(old), one, n),
                          p.type);
  store(p, updated, n);
  // These two give the value from before the change, the other two the one after it.
  return (type == CALC_IncP || type == CALC_DeclP) ? old : updated;
}

// The right operand is evaluated before the old value is loaded, so a change it makes to the
// target is seen. The operation runs in the operands' common type and its result is then
// converted: an int of 5 with *= 0.5 gives 2.5 and stores 2.
Value Machine::compoundAssign(NodeId n, std::int32_t type) {
  Value r = eval(nodeAttr(n, DfgOpe_RIGHT));
  Place p = targetPlace(nodeAttr(n, DfgOpe_LEFT));
  Value old = load(p, n);
  std::int32_t op = CALC_Add;
  switch (type) {
    case CALC_MulEqu: op = CALC_Mul; break;
    case CALC_DivEqu: op = CALC_Div; break;
    case CALC_ModEqu: op = CALC_Mod; break;
    case CALC_AddEqu: op = CALC_Add; break;
    case CALC_SubEqu: op = CALC_Sub; break;
    case CALC_RShiftEqu: op = CALC_RightShift; break;
    case CALC_LShiftEqu: op = CALC_LeftShift; break;
    case CALC_AndEqu: op = CALC_And; break;
    case CALC_OrEqu: op = CALC_Or; break;
    default: op = CALC_Xor; break;
  }
  Value updated = convert(binary(op, old, r, n), p.type);
  store(p, updated, n);
  return updated;
}

// ---- calls ------------------------------------------------------------------

Value Machine::functionCall(NodeId n) {
  // The arguments are evaluated from left to right in the caller's frame, before call adds a new
  // one. Then the callee is looked for in order: a designator with subscripts or members, the
  // function node the call links to, a variable of that name, a function of that name in the
  // graph, and last the library.
  std::vector<Value> arguments;
  for (NodeId a = nodeAttr(n, DfgFuncCall_ARGLIST); a != 0; a = nextOf(a))
    arguments.push_back(eval(nodeAttr(a, DfgPortInfo_SIGNAL)));
  NodeId target = jumpOf(n);
  Value result;
  if (nodeAttr(n, DfgFuncCall_STRSON) != 0 || nodeAttr(n, DfgFuncCall_DIMNODE) != 0) {
    // `ops[i].fn(5)`, `fp[i](3)`: the function pointer the designator's
    // subscripts and members reach from the named variable.
    const std::string name = text(n, DfgFuncCall_NAME);
    const NodeId variable = declarationNamed(name);
    if (variable == 0) stop(n, "a call through '" + name + "', which is not a variable the interpreter knows");
    Place p = placeAlong(variable, n, nodeAttr(n, DfgFuncCall_DIMNODE), 0, nodeAttr(n, DfgFuncCall_STRSON));
    Value f = load(p, n);
    if (f.kind != Value::Kind::kPointer || f.object != kFunctionObject)
      stop(n, "a call through an element or member of '" + name + "', which holds no function");
    result = call(static_cast<NodeId>(f.cell), arguments, n);
  } else if (target != 0 && kindOf(target) == CFG_FUNCTION) {
    result = call(target, arguments, n);
  } else {
    const std::string name = text(n, DfgFuncCall_NAME);
    auto defined = functions_.find(name);
    // The variable is asked first, so one named like a function hides it.
    if (NodeId variable = declarationNamed(name); variable != 0) {
      // A call through a function pointer variable.
      Place p;
      p.object = objectOf(variable, n);
      p.type = objects_[static_cast<std::size_t>(p.object)].element;
      Value f = load(p, n);
      if (f.kind != Value::Kind::kPointer || f.object != kFunctionObject)
        stop(n, "a call through '" + name + "', which holds no function");
      result = call(static_cast<NodeId>(f.cell), arguments, n);
    } else if (defined != functions_.end()) {
      result = call(defined->second, arguments, n);
    } else {
      result = library(name, arguments, n);
    }
  }
  // Each * before the call reads through the returned pointer once more.
  for (std::int32_t k = intAttr(n, DfgFuncCall_POINCNT); k > 0; --k) result = load(pointee(result, n), n);
  return result;
}

}  // namespace cdfgrun
