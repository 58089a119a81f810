// The shapes initialiser lists are read against.
#include "frontend/parser/initialiser_shapes.h"

#include "frontend/parser/name_tables.h"
#include "frontend/parser/post_parse_internal.h"

namespace checks::pass {

namespace {

// A declarator of one of these kinds found as the first child of another was written inside
// parentheses. The test is also false for the end of a child chain, which is what ends the descent
// in shapeOfDeclarator.
bool isInnerDeclarator(ast::NodeId node) {
  int k = ast::kind(node);
  return k == ast::C_declarator || k == ast::C_func_declarator;
}

// The C_struct_or_union_specifier with members that defines `structure`,
// or 0.
ast::NodeId definitionOf(ast::NodeId structure) {
  if (ast::kind(structure) != ast::C_struct_or_union_specifier) return 0;
  // Members hang to the right of the struct or union keyword node, so a keyword with a right
  // sibling means the body is written here. Otherwise this is a mere reference, resolved first
  // through the node linked from the keyword, then through the tag table.
  if (ast::right(ast::down(structure))) return structure;
  ast::NodeId keyword = ast::down(structure);
  ast::NodeId defining = ast::getNode(keyword, 2);
  if (ast::kind(defining) == ast::C_struct_or_union_specifier && ast::right(ast::down(defining))) return defining;
  const char* tag = ast::getText(keyword, 1);
  names::TypeNameEntry* entry = tag ? names::findTag(tag) : nullptr;
  // The tag lookup answers with the newest entry of that name, so the result depends on the scopes
  // open at the time of the call. A forward declaration gives no members and ends in 0.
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
      // This range test relies on the order of the node kinds: a kind inserted between these two
      // is taken for a scalar. The cases above are decided before it, whatever their number.
      int k = ast::kind(e);
      // Arithmetic, logical, increment and address operators, sizeof.
      if (k >= ast::C_add_operator && k <= ast::C_sizeof_operator) return Value::kScalar;
      return Value::kUnknown;  // assignments and anything else
    }
  }
  ast::NodeId operand = ast::getNode(e, 1);
  switch (ast::kind(operand)) {
    case ast::C_string:
      // A literal with something applied to it, as in "abc"[1], is a single character and not a
      // string.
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
  // A member access restarts the count, since later subscripts apply to the member: `s.list[2]`
  // ends with the declarator of `list` and 1 subscript, `a[1].b` with `b` and 0.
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
  // Every dimension must be used up. With `struct P p[4]`, `p[1]` has 1 array and 1 subscript and
  // is a structure, while plain `p` has 1 against 0 and is only an address.
  if (type.kind == ast::C_struct_or_union_specifier && type.pointers == 0 && type.arrays == subscripts) {
    return Value::kStructure;
  }
  return Value::kScalar;
}

}  // namespace

bool isItem(ast::NodeId node) {
  int k = ast::kind(node);
  return k == ast::C_initializer || k == ast::C_initializer_list;
}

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
    // Dimensions or a function at any inner level cancel a pointer already seen, so `(*pa)[3]` is
    // a scalar but `(*pa[2])[3]` is unknown.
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
    // An unknown size still takes its place as -1, so that the number of dimensions stays right
    // for elementOf.
    bool known = ast::valueKind(array, 1) == ast::kValueInteger && ast::getInteger(array, 1) >= 0;
    shape.dimensions.push_back(known ? ast::getInteger(array, 1) : -1);
  }
  // For `char *names[3]` the shape leaves here with dimensions {3} and scalar elements.
  // charElements stays false, so a string literal fills one pointer and not the whole array.
  const TypeDescription type = describeDeclarator(declarator);
  // What the dimensions hold keeps the '*' of the declaration.
  if (type.pointers > 0 || type.arrays > static_cast<int>(shape.dimensions.size())) return shape;
  if (type.kind == ast::C_struct_or_union_specifier) setStructure(shape, type.structure);
  if (type.kind == ast::C_char_specifier) shape.charElements = true;
  return shape;
}

std::vector<Shape> memberShapes(const Shape& shape, bool everyUnionMember) {
  std::vector<Shape> members;
  // The walk begins after the keyword node and passes over children that are not member
  // declarations.
  for (ast::NodeId m = ast::right(ast::down(shape.definition)); m; m = ast::right(m)) {
    if (ast::kind(m) == ast::C_struct_declaration) {
      for (ast::NodeId d = ast::down(m); d; d = ast::right(d)) {
        int k = ast::kind(d);
        if (k == ast::C_declarator || k == ast::C_func_declarator) {
          members.push_back(shapeOfDeclarator(d));
          members.back().name = ast::getText(d, 3);
        }
      }
    }
    // A declaration without declarators (`struct I { int x; };`) declares
    // no member; an anonymous one has become a named member.
    if (shape.base == Shape::kUnion && !members.empty() && !everyUnionMember) break;
  }
  return members;
}

// Needs at least one dimension, as erasing from an empty vector is undefined. `char a[2][4]` goes
// from {2, 4} to {4} and keeps charElements, so each row can take a string literal.
Shape elementOf(const Shape& array) {
  Shape element = array;
  element.dimensions.erase(element.dimensions.begin());
  return element;
}

// An unknown base without dimensions does not count as an aggregate.
bool isAggregate(const Shape& shape) {
  return !shape.dimensions.empty() || shape.base == Shape::kStructure || shape.base == Shape::kUnion;
}

// `ambiguous` is only ever set here, never cleared, so the caller must initialise it and can
// gather it over several elements.
bool takesWhole(const Shape& shape, ast::NodeId element, bool& ambiguous) {
  Value value = valueOf(element);
  // No expression but a string literal fills an array whole, so an unknown value is not ambiguous
  // here. For {2, 4} even a literal is refused, as it belongs to a row.
  if (!shape.dimensions.empty()) {
    return value == Value::kString && shape.dimensions.size() == 1 && shape.charElements;
  }
  if (value == Value::kStructure) return true;
  if (value == Value::kUnknown) {
    ambiguous = true;
    return true;
  }
  return false;
}

}  // namespace checks::pass
