// Initialisers written with some of their inner braces left out
// ('int m[2][2] = {1, 2, 3, 4};'): each element that is not a brace list
// but meets a sub-array or a structure starts filling that sub-aggregate in
// order, as C reads it. The list is rebuilt into the fully braced one
// ('{{1, 2}, {3, 4}}'), so that the checks and the translation see exactly
// the tree the braced spelling makes. An initialiser that needs no braces
// added keeps its tree.
#include <cstddef>
#include <vector>

#include "common/messages.h"
#include "frontend/parser/name_tables.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/parser/post_parse_internal.h"

namespace checks::pass {

namespace {

// "braces omitted in the initializer of '%s' cannot be filled in."
constexpr int kElidedBracesRefused = 119;

bool isInnerDeclarator(ast::NodeId node) {
  int k = ast::kind(node);
  return k == ast::C_declarator || k == ast::C_func_declarator;
}

bool isItem(ast::NodeId node) {
  int k = ast::kind(node);
  return k == ast::C_initializer || k == ast::C_initializer_list;
}

// The type an initialiser element stands for: the dimensions still to be
// filled, then what they hold.
struct Shape {
  enum Base { kScalar, kStructure, kUnion, kUnknown };
  std::vector<int> dimensions;  // outermost first; -1 when not known
  Base base = kScalar;
  ast::NodeId definition = 0;  // the structure's definition, with members
  bool charElements = false;   // a char array takes a string literal whole
};

// The C_struct_or_union_specifier with members that defines `structure`,
// or 0.
ast::NodeId definitionOf(ast::NodeId structure) {
  if (ast::kind(structure) != ast::C_struct_or_union_specifier) return 0;
  if (ast::right(ast::down(structure))) return structure;
  ast::NodeId keyword = ast::down(structure);
  ast::NodeId defining = ast::getNode(keyword, 2);
  if (ast::kind(defining) == ast::C_struct_or_union_specifier && ast::right(ast::down(defining))) return defining;
  const char* tag = ast::getText(keyword, 1);
  names::TypeNameEntry* entry = tag ? names::findTag(tag) : nullptr;
  if (entry && !entry->incomplete && ast::kind(entry->declarationNode) == ast::C_struct_or_union_specifier &&
      ast::right(ast::down(entry->declarationNode))) {
    return entry->declarationNode;
  }
  return 0;
}

void setStructure(Shape& shape, ast::NodeId structure) {
  shape.definition = definitionOf(structure);
  if (!shape.definition) {
    shape.base = Shape::kUnknown;
    return;
  }
  shape.base = ast::kind(ast::down(shape.definition)) == ast::C_union_specifier ? Shape::kUnion : Shape::kStructure;
}

// The shape of an object or member declared by `declarator`.
Shape shapeOfDeclarator(ast::NodeId declarator) {
  Shape shape;
  if (ast::kind(declarator) != ast::C_declarator) {
    shape.base = Shape::kUnknown;
    return shape;
  }
  if (isFunctionPointer(declarator)) return shape;
  if (isInnerDeclarator(ast::down(declarator))) {
    // Parenthesised declarators: a pointer written inside them ('(*pa)[3]')
    // is a scalar; arrays inside them are beyond this model.
    bool pointer = false;
    for (ast::NodeId d = ast::down(declarator); isInnerDeclarator(d); d = ast::down(d)) {
      if (ast::valueKind(d, 4) > ast::kValueNone || ast::kind(d) == ast::C_func_declarator) {
        pointer = false;
        break;
      }
      if (integerSlot(d, 2) > 0) pointer = true;
    }
    if (!pointer) shape.base = Shape::kUnknown;
    return shape;
  }
  if (ast::valueKind(declarator, 10) > ast::kValueNone) return shape;  // a bit-field
  std::size_t own = 0;
  for (ast::NodeId array : objectDimensions(declarator, own)) {
    bool known = ast::valueKind(array, 1) == ast::kValueInteger && ast::getInteger(array, 1) >= 0;
    shape.dimensions.push_back(known ? ast::getInteger(array, 1) : -1);
  }
  const TypeDescription type = describeDeclarator(declarator);
  // What the dimensions hold keeps the '*' of the declaration.
  if (type.pointers > 0 || type.arrays > static_cast<int>(shape.dimensions.size())) return shape;
  if (type.kind == ast::C_struct_or_union_specifier) setStructure(shape, type.structure);
  if (type.kind == ast::C_char_specifier) shape.charElements = true;
  return shape;
}

// The members an initialiser fills, in order: for a union only the first.
std::vector<Shape> memberShapes(const Shape& shape) {
  std::vector<Shape> members;
  for (ast::NodeId m = ast::right(ast::down(shape.definition)); m; m = ast::right(m)) {
    if (ast::kind(m) == ast::C_struct_declaration) {
      for (ast::NodeId d = ast::down(m); d; d = ast::right(d)) {
        int k = ast::kind(d);
        if (k == ast::C_declarator || k == ast::C_func_declarator) members.push_back(shapeOfDeclarator(d));
      }
    }
    // A declaration without declarators (`struct I { int x; };`) declares
    // no member; an anonymous one has become a named member.
    if (shape.base == Shape::kUnion && !members.empty()) break;
  }
  return members;
}

Shape elementOf(const Shape& array) {
  Shape element = array;
  element.dimensions.erase(element.dimensions.begin());
  return element;
}

bool isAggregate(const Shape& shape) {
  return !shape.dimensions.empty() || shape.base == Shape::kStructure || shape.base == Shape::kUnion;
}

// What an expression standing alone as an element can initialise.
enum class Value { kScalar, kString, kStructure, kUnknown };

Value valueOf(ast::NodeId initializer) {
  ast::NodeId e = ast::down(initializer);
  switch (ast::kind(e)) {
    case ast::C_postfix_expression:
      break;
    case ast::C_unary_mul_operator:
    case ast::C_cast_expression:
    case ast::C_conditional_expression:
      return Value::kUnknown;
    default: {
      int k = ast::kind(e);
      // Arithmetic, logical, increment and address operators, sizeof.
      if (k >= ast::C_add_operator && k <= ast::C_sizeof_operator) return Value::kScalar;
      return Value::kUnknown;  // assignments and anything else
    }
  }
  ast::NodeId operand = ast::getNode(e, 1);
  switch (ast::kind(operand)) {
    case ast::C_string:
      return ast::down(e) ? Value::kScalar : Value::kString;
    case ast::C_constant:
    case ast::C_enumerator:
    case ast::C_identifier:
      return Value::kScalar;
    case ast::C_declarator:
      break;
    default:
      return Value::kUnknown;
  }
  // A variable, through its subscripts and member accesses.
  ast::NodeId target = operand;
  int subscripts = 0;
  for (ast::NodeId c = ast::down(e); c; c = ast::right(c)) {
    int k = ast::kind(c);
    if (k == ast::C_array) {
      ++subscripts;
    } else if (k == ast::C_dot || k == ast::C_arrow) {
      target = ast::getNode(c, 1);
      subscripts = 0;
    }
  }
  if (ast::kind(target) != ast::C_declarator) return Value::kScalar;
  const TypeDescription type = describeDeclarator(target);
  if (type.kind == ast::C_struct_or_union_specifier && type.pointers == 0 && type.arrays == subscripts) {
    return Value::kStructure;
  }
  return Value::kScalar;
}

// Rebuilds initializer lists against shapes. Run once to find out (no
// change to the tree), then, when braces are to be added and all of them
// could be, once more to rebuild.
class Filler {
 public:
  explicit Filler(bool rebuild) : rebuild_(rebuild) {}

  // A brace list initialising an aggregate of `shape`.
  void braced(ast::NodeId list, const Shape& shape) {
    std::vector<ast::NodeId> items;
    for (ast::NodeId c = ast::down(list); c; c = ast::right(c)) items.push_back(c);
    std::size_t next = 0;
    std::vector<ast::NodeId> children = fill(shape, items, next, true);
    if (rebuild_) relink(list, children);
  }

  bool added = false;      // braces are to be added
  bool impossible = false;  // a sub-aggregate whose extent is not known
  bool ambiguous = false;   // an element whose meaning depends on its type

 private:
  // Fills an aggregate from items[next...]: a braced one takes every item
  // that is left (excess elements of an array are kept, as written, for
  // the checks to report), one without braces as many as it holds.
  std::vector<ast::NodeId> fill(const Shape& shape, const std::vector<ast::NodeId>& items, std::size_t& next,
                                bool isBraced) {
    std::vector<ast::NodeId> children;
    std::vector<Shape> members;
    const bool array = !shape.dimensions.empty();
    if (!array) members = memberShapes(shape);
    const long count = array ? shape.dimensions.front() : static_cast<long>(members.size());
    if (!isBraced && count < 0) {
      impossible = true;
      next = items.size();
      return children;
    }
    Shape arrayElement;
    if (array) arrayElement = elementOf(shape);
    long filled = 0;
    while (next < items.size() && (isBraced || filled < count)) {
      ast::NodeId item = items[next];
      if (!isItem(item)) {
        // Comments and directives stay where they stand among the elements.
        children.push_back(item);
        ++next;
        continue;
      }
      Shape unknown;
      unknown.base = Shape::kUnknown;
      const Shape& element = array ? arrayElement : (filled < count ? members[static_cast<std::size_t>(filled)]
                                                                     : unknown);
      ++filled;
      if (!isAggregate(element)) {
        if (element.base == Shape::kUnknown && ast::kind(item) == ast::C_initializer) ambiguous = true;
        children.push_back(item);
        ++next;
        continue;
      }
      if (ast::kind(item) == ast::C_initializer_list) {
        braced(item, element);
        children.push_back(item);
        ++next;
        continue;
      }
      if (takesWhole(element, item)) {
        children.push_back(item);
        ++next;
        continue;
      }
      // The element starts filling the sub-aggregate.
      added = true;
      const std::size_t start = next;
      std::vector<ast::NodeId> inner = fill(element, items, next, false);
      if (next == start) {
        impossible = true;  // nothing to fill (a dimension of 0)
        next = items.size();
        break;
      }
      if (rebuild_) {
        ast::NodeId list = ast::createNode(ast::C_initializer_list);
        ast::NodeId first = items[start];
        trees::copyPosition(list, first);
        relink(list, inner);
        children.push_back(list);
      }
    }
    return children;
  }

  // Whether an expression element initialises the aggregate as a whole: a
  // string literal a char array, a structure value a structure.
  bool takesWhole(const Shape& element, ast::NodeId item) {
    Value value = valueOf(item);
    if (!element.dimensions.empty()) {
      return value == Value::kString && element.dimensions.size() == 1 && element.charElements;
    }
    if (value == Value::kStructure) return true;
    if (value == Value::kUnknown) {
      // A call or a cast may yield the structure itself; read so, unless
      // braces are left out elsewhere in the same initialiser.
      ambiguous = true;
      return true;
    }
    return false;
  }

  static void relink(ast::NodeId parent, const std::vector<ast::NodeId>& children) {
    ast::setDown(parent, 0);
    ast::NodeId previous = 0;
    for (ast::NodeId c : children) {
      ast::setUp(c, previous ? 0 : parent);
      ast::setLeft(c, previous);
      ast::setRight(c, 0);
      if (previous) {
        ast::setRight(previous, c);
      } else {
        ast::setDown(parent, c);
      }
      previous = c;
    }
  }

  bool rebuild_;
};

}  // namespace

void fillElidedBraces(ast::NodeId declarator) {
  ast::NodeId initializer = ast::getNode(declarator, 5);
  if (ast::kind(initializer) != ast::C_initializer_list) return;
  const Shape shape = shapeOfDeclarator(declarator);
  if (!isAggregate(shape)) return;
  Filler probe(false);
  probe.braced(initializer, shape);
  if (!probe.added) return;
  if (probe.impossible || probe.ambiguous) {
    msg::raiseMessage(kElidedBracesRefused, fileOf(declarator), ast::line(declarator),
                      orEmpty(ast::getText(declarator, 3)));
    return;
  }
  Filler(true).braced(initializer, shape);
}

}  // namespace checks::pass
