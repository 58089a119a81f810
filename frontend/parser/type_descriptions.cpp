/*
 * Reduces declarators and specifiers to small summaries that can be compared without walking the
 * tree again. Most of the work is a loop of two stages: go from a declarator through its nested
 * ones, then take the type node of its specifiers, and start over if that is a typedef name with a
 * declarator. Sums, the array test and the dimension list each use this walk with their own
 * stopping rule. No state is kept between calls; everything is read from the node store.
 */
#include "frontend/parser/type_descriptions.h"

#include <cstring>

namespace checks {

namespace {

bool isDeclaratorKind(int k) {
  return k == ast::C_declarator || k == ast::C_func_declarator ||
         k == ast::C_abstract_declarator || k == ast::C_abstract_func_declarator;
}

// Dimensions written on this declarator node itself.
int dimensionsOf(ast::NodeId d) {
  switch (ast::kind(d)) {
    // The dimension chain sits in slot 4 here because slot 3 holds the name; abstract declarators
    // have no name and keep the chain in slot 3.
    case ast::C_declarator:
      return chainLength(ast::getNode(d, 4));
    case ast::C_abstract_declarator:
    case ast::C_abstract_func_declarator:
      return chainLength(ast::getNode(d, 3));
    default:
      return 0;
  }
}

// The parenthesised inner declarator, if any.
ast::NodeId innerDeclarator(ast::NodeId d) {
  // Only the first child is examined, so a nested declarator has to be linked in front of any
  // other child.
  ast::NodeId child = ast::down(d);
  return child && isDeclaratorKind(ast::kind(child)) ? child : 0;
}

// Follows the type node of `specifiers`; when it is a typedef name the
// typedef's declarator is returned in `next` so that the caller goes on
// with it instead of recursing.
void applyTypeNode(ast::NodeId specifiers, TypeDescription& type, ast::NodeId& next) {
  next = 0;
  ast::NodeId typeNode = ast::getNode(specifiers, 1);
  if (!typeNode) {
    type.kind = ast::C_int_specifier;
    return;
  }
  int k = ast::kind(typeNode);
  if (k == ast::C_typedef_specifier) {
    ast::NodeId declarator = ast::getNode(typeNode, 2);
    if (declarator && isDeclaratorKind(ast::kind(declarator))) {
      next = declarator;
    } else {
      // A typedef name without a usable declarator cannot be followed, so the typedef kind itself
      // becomes the result.
      type.kind = k;
    }
  } else if (k == ast::C_struct_or_union_specifier) {
    type.kind = k;
    type.structure = typeNode;
  } else if (k >= ast::C_void_specifier && k <= ast::C_unsigned_specifier) {
    type.kind = k;
  } else {
    type.kind = ast::C_int_specifier;  // enumerations and anything unknown
  }
}

// Adds the counts along `declarator` and then follows typedef names,
// iterating over the typedef chain. The guard stops a malformed cycle.
void accumulate(ast::NodeId declarator, TypeDescription& type) {
  // An acyclic chain visits each declarator at most once, so it ends before this count runs out.
  std::uint32_t guard = ast::nodeCount() + 1;
  while (declarator && guard-- > 0) {
    ast::NodeId specifiers = 0;
    for (ast::NodeId d = declarator; d; d = innerDeclarator(d)) {
      type.pointers += integerSlot(d, 2);
      type.arrays += dimensionsOf(d);
      // The outermost declarator that has specifiers supplies them; nested ones add only their
      // counts.
      if (!specifiers) specifiers = ast::getNode(d, 1);
    }
    if (!specifiers) {
      type.kind = ast::C_int_specifier;
      return;
    }
    // Overwrites the loop variable: 0 ends the walk, a typedef's declarator starts another round.
    // With 'typedef int *row[3]; row *t[2];' the first round adds one pointer and one dimension,
    // the second adds one of each again, giving 2 and 2 with kind int.
    applyTypeNode(specifiers, type, declarator);
  }
}

}  // namespace

TypeDescription describeDeclarator(ast::NodeId declarator) {
  TypeDescription type;
  accumulate(declarator, type);
  return type;
}

TypeDescription describeSpecifiers(ast::NodeId specifiers) {
  TypeDescription type;
  if (!specifiers) return type;
  ast::NodeId next = 0;
  applyTypeNode(specifiers, type, next);
  // The typedef's own derivations do count: after 'typedef char *str;', the specifiers 'str' alone
  // give one pointer.
  if (next) accumulate(next, type);
  return type;
}

bool isArrayType(ast::NodeId declarator) {
  std::uint32_t guard = ast::nodeCount() + 1;
  while (declarator && guard-- > 0) {
    // Outer to inner: the innermost declarator that derives anything wins.
    int decided = 0;  // 1 array, -1 something else
    ast::NodeId specifiers = 0;
    for (ast::NodeId d = declarator; d; d = innerDeclarator(d)) {
      if (!specifiers) specifiers = ast::getNode(d, 1);
      const int k = ast::kind(d);
      // Dimensions are tested before '*' because they bind closer to the name: 'int *a[4]' is an
      // array. In 'int (*p)[4]' the outer declarator sets 1, then the inner one overwrites it with
      // -1, so the answer is false.
      if (dimensionsOf(d) > 0) {
        decided = 1;
      } else if (integerSlot(d, 2) > 0 || k == ast::C_func_declarator || k == ast::C_abstract_func_declarator) {
        decided = -1;
      }
    }
    // Zero means the declarator derives nothing itself, as in 'row r;', and the typedef's
    // declarator is judged in the next round.
    if (decided != 0) return decided > 0;
    ast::NodeId type = ast::getNode(specifiers, 1);
    if (ast::kind(type) != ast::C_typedef_specifier) return false;
    declarator = ast::getNode(type, 2);
    if (!isDeclaratorKind(ast::kind(declarator))) return false;
  }
  return false;
}

std::vector<ast::NodeId> objectDimensions(ast::NodeId declarator, std::size_t& own) {
  std::vector<ast::NodeId> dimensions;
  auto take = [&dimensions](ast::NodeId d) {
    for (ast::NodeId a = ast::getNode(d, 4); a; a = ast::right(a)) {
      if (ast::kind(a) == ast::C_array) dimensions.push_back(a);
    }
  };
  take(declarator);
  // Recorded before the loop appends the typedefs' dimensions, so the first 'own' entries are
  // those of the declarator itself.
  own = dimensions.size();
  std::uint32_t guard = ast::nodeCount() + 1;
  ast::NodeId d = declarator;
  // A '*' is checked only after that declarator's dimensions were taken, since it applies to the
  // elements. 'typedef short *ptrs[2]; ptrs a[3];' still gives [3][2], while 'pair *q[3];' stops
  // at [3].
  while (guard-- > 0 && integerSlot(d, 2) == 0 && !innerDeclarator(d)) {
    ast::NodeId type = typeNodeOf(d);
    if (ast::kind(type) != ast::C_typedef_specifier) break;
    ast::NodeId named = ast::getNode(type, 2);
    if (ast::kind(named) != ast::C_declarator || innerDeclarator(named)) break;
    take(named);
    d = named;
  }
  return dimensions;
}

int effectiveKind(const TypeDescription& type) {
  // Void and long double keep their own kind, and so does anything behind a pointer: short becomes
  // int, but short * stays short.
  if (type.pointers == 0 && type.kind >= ast::C_void_specifier &&
      type.kind <= ast::C_unsigned_specifier && type.kind != ast::C_longdouble_specifier &&
      type.kind != ast::C_void_specifier) {
    return ast::C_int_specifier;
  }
  return type.kind;
}

namespace {

ast::NodeId keywordOf(ast::NodeId type) {
  if (ast::kind(type) == ast::C_struct_or_union_specifier) return ast::down(type);
  return type;  // an enumeration specifier carries its own tag name
}

}  // namespace

bool structuresMatch(ast::NodeId a, ast::NodeId b) {
  if (a == b) return true;
  if (!a || !b) return false;
  ast::NodeId ka = keywordOf(a);
  ast::NodeId kb = keywordOf(b);
  if (!ka || !kb) return false;
  ast::NodeId da = ast::getNode(ka, 2);
  ast::NodeId db = ast::getNode(kb, 2);
  // The test for a nonzero definition matters: without it, two tags that both lack one would
  // compare equal as 0 and 0.
  if (da && da == db) return true;
  const char* ta = ast::getText(ka, 1);
  const char* tb = ast::getText(kb, 1);
  // Reached when the definitions do not settle it; a type without a tag cannot match by name.
  return ta && tb && std::strcmp(ta, tb) == 0;
}

int integerSlot(ast::NodeId node, int n) {
  // The slot's value kind is checked before reading, so a slot holding text or a node counts as 0
  // instead of being read as a number.
  if (ast::valueKind(node, n) != ast::kValueInteger) return 0;
  return ast::getInteger(node, n);
}

names::SymbolEntry* symbolOf(ast::NodeId node) {
  // The user pointer is untyped, so the cast is made only for the kinds listed here.
  switch (ast::kind(node)) {
    case ast::C_declarator:
    case ast::C_func_declarator:
    case ast::C_direct_declarator:
    case ast::C_direct_func_declarator:
    case ast::C_identifier:
    case ast::C_enumerator:
    case ast::C_struct_specifier:
    case ast::C_union_specifier:
      return static_cast<names::SymbolEntry*>(ast::userPointer(node));
    default:
      return nullptr;
  }
}

const char* nameOf(ast::NodeId node) {
  switch (ast::kind(node)) {
    case ast::C_declarator:
    case ast::C_func_declarator:
      return ast::getText(node, 3);
    case ast::C_identifier:
    case ast::C_constant:
    case ast::C_string:
    case ast::C_enumerator:
      return ast::getText(node, 1);
    default:
      return nullptr;
  }
}

ast::NodeId typeNodeOf(ast::NodeId declarator) {
  return ast::getNode(ast::getNode(declarator, 1), 1);
}

int chainLength(ast::NodeId first) {
  int count = 0;
  for (ast::NodeId n = first; n; n = ast::right(n)) {
    if (ast::kind(n) == ast::C_array) ++count;
  }
  return count;
}

}  // namespace checks
