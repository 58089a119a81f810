// The small type model initialiser lists are read against: what each
// element of a list initialises (the dimensions still to be filled, then a
// scalar, a structure or a union with its members), and what an element
// written as an expression can initialise whole.
#pragma once

#include <vector>

#include "common/node_store.h"

namespace checks::pass {

// The type an initialiser element stands for: the dimensions still to be
// filled, then what they hold.
struct Shape {
  enum Base { kScalar, kStructure, kUnion, kUnknown };
  std::vector<int> dimensions;  // outermost first; -1 when not known
  Base base = kScalar;
  ast::NodeId definition = 0;  // the structure's definition, with members
  bool charElements = false;   // a char array takes a string literal whole
  const char* name = nullptr;  // a member's name; none for an unnamed one
};

// An element of an initializer list (not a comment or directive among them).
bool isItem(ast::NodeId node);

// The shape of an object or member declared by `declarator`.
Shape shapeOfDeclarator(ast::NodeId declarator);

// The members of a structure or union shape, in order, each with its name.
// A union's list initialises only its first member, which is all it gives
// unless `everyUnionMember`.
std::vector<Shape> memberShapes(const Shape& shape, bool everyUnionMember = false);

// The element of an array shape.
Shape elementOf(const Shape& array);

bool isAggregate(const Shape& shape);

// Whether an expression element initialises an aggregate of `shape` whole:
// a string literal a char array, a structure value a structure. A call or
// a cast may yield the structure itself: read so, and `ambiguous` is set.
bool takesWhole(const Shape& shape, ast::NodeId element, bool& ambiguous);

}  // namespace checks::pass
