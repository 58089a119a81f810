// C11 words lowered into the trees of their C89 twins (see c11_words.h).
#include "frontend/parser/c11_words.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/parser/checks.h"
#include "frontend/parser/expression_trees.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/parser/type_descriptions.h"
#include "frontend/scanner/file_tree.h"
#include "frontend/scanner/scanner.h"

namespace trees {
namespace {

constexpr int kStaticAssertionFailed = 122;       // "static assertion failed: \"%s\"."
constexpr int kStaticAssertionNotConstant = 123;  // "static assertion expression is not an integer constant."
constexpr int kAtomicTypeRefused = 126;           // "_Atomic of a function pointer or an array type ..."

// Pointers of `_Atomic(T *)` waiting for the declarators, by the type node
// the specifiers end up holding.
std::unordered_map<ast::NodeId, int>& atomicPointers() {
  static std::unordered_map<ast::NodeId, int> pending;
  return pending;
}

constexpr const char* kComplexWord = "_Complex";

// The bare word has exactly this text and no node in slot 2. Names made by finishComplex, such as
// `_Complex double`, fail the full comparison and so are not taken out again.
bool isComplexWord(ast::NodeId node) {
  const char* text = ast::getText(node, 1);
  return ast::kind(node) == ast::C_typedef_specifier && ast::valueKind(node, 2) != ast::kValueNode && text &&
         std::strcmp(text, kComplexWord) == 0;
}

// Depends on the order of the node kinds: a kind placed between these two ends counts as basic,
// and deleteTypeName and finishComplex would then delete its node.
bool isBasicSpecifier(int kind) {
  return kind >= ast::C_void_specifier && kind <= ast::C_unsigned_specifier;
}

// Decides what deleteExpression may delete. A kind that is not listed ends the walk there, so its
// node and everything reached through it are kept.
bool isOwnedExpressionKind(int k) {
  return (k >= ast::C_add_operator && k <= ast::C_logical_or_operator) ||
         (k >= ast::C_unary_add_operator && k <= ast::C_unary_not_operator) || k == ast::C_postfix_expression ||
         k == ast::C_constant || k == ast::C_string;
}

// Deletes the nodes an expression made for itself: operators, postfix
// wrappers, constants and strings. Declarations and enumerators the
// expression refers to stay, and so does anything else it holds.
void deleteExpression(ast::NodeId expression) {
  // An explicit stack replaces recursion, so deeply nested expressions do not consume the call
  // stack.
  std::vector<ast::NodeId> pending{expression};
  while (!pending.empty()) {
    ast::NodeId n = pending.back();
    pending.pop_back();
    if (n == 0 || !isOwnedExpressionKind(ast::kind(n))) continue;
    // Operands can hang in slots 1 and 2 or below as children; both are gathered before the node
    // holding the links is deleted.
    for (int slot : {1, 2})
      if (ast::valueKind(n, slot) == ast::kValueNode) pending.push_back(ast::getNode(n, slot));
    for (ast::NodeId child = ast::down(n); child != 0; child = ast::right(child)) pending.push_back(child);
    ast::deleteNode(n);
  }
}

// Deletes a type name's declarator and specifiers; a structure, union,
// enumeration or typedef name it holds stays (a tag may refer to it).
void deleteTypeName(ast::NodeId typeName) {
  ast::NodeId specifiers = ast::getNode(typeName, 1);
  if (ast::kind(specifiers) == ast::C_declaration_specifiers) {
    ast::NodeId type = ast::getNode(specifiers, 1);
    if (isBasicSpecifier(ast::kind(type))) ast::deleteNode(type);
    ast::deleteNode(specifiers);
  }
  ast::deleteNode(typeName);
}

}  // namespace

// Takes the type name apart and returns its words as a sibling chain. Pointers cannot be expressed
// as such words, so their count is set aside: `_Atomic(const int *) p` returns int followed by
// const, with 1 filed under the int node for takeAtomicPointers.
ast::NodeId atomicType(ast::NodeId typeName) {
  // Only words and pointers can be written in the declaration's place: a
  // function pointer or an array type has no such spelling.
  if (ast::kind(typeName) != ast::C_abstract_declarator || ast::valueKind(typeName, 3) > ast::kValueNone ||
      ast::valueKind(typeName, 4) > ast::kValueNone || ast::down(typeName) != 0) {
    raiseAtLine(kAtomicTypeRefused, ast::line(typeName), nullptr);
    // The int specifier gives the declaration a type to go on with after the message.
    return src::createNodeHere(ast::C_int_specifier);
  }
  ast::NodeId specifiers = ast::getNode(typeName, 1);
  if (ast::kind(specifiers) != ast::C_declaration_specifiers) return 0;
  ast::NodeId type = ast::getNode(specifiers, 1);
  const int pointers = ast::valueKind(typeName, 2) == ast::kValueInteger ? ast::getInteger(typeName, 2) : 0;
  // The pointer count is filed under the type node, so one has to exist even when no type was
  // written.
  if (type == 0 && pointers > 0) type = src::createNodeHere(ast::C_int_specifier);
  std::vector<ast::NodeId> words;
  if (type != 0) {
    // The type outlives the specifiers deleted below, so its old links are cut before it joins the
    // new chain.
    unlinkSiblings(type);
    ast::setUp(type, 0);
    words.push_back(type);
  }
  // Signedness and qualifiers are kept in the slots as kinds.
  for (int slot : {2, 5, 6, 7}) {
    if (ast::valueKind(specifiers, slot) != ast::kValueInteger) continue;
    // A slot holding 0 stands for no word and adds nothing.
    if (int kind = ast::getInteger(specifiers, slot)) {
      ast::NodeId word = src::createNodeHere(kind);
      copyPosition(word, typeName);
      words.push_back(word);
    }
  }
  ast::deleteNode(specifiers);
  ast::deleteNode(typeName);
  for (std::size_t i = 1; i < words.size(); ++i) {
    ast::setRight(words[i - 1], words[i]);
    ast::setLeft(words[i], words[i - 1]);
  }
  if (pointers > 0) atomicPointers()[type] = pointers;
  return words.empty() ? 0 : words.front();
}

// The lookup uses the type in slot 1, the key atomicType filed the count under. The entry is
// erased on success, so a second call returns 0 and the caller must apply the count to all
// declarators from one call.
int takeAtomicPointers(ast::NodeId specifiers) {
  auto& pending = atomicPointers();
  if (pending.empty()) return 0;
  auto found = pending.find(ast::getNode(specifiers, 1));
  if (found == pending.end()) return 0;
  int count = found->second;
  pending.erase(found);
  return count;
}

ast::NodeId complexWord() {
  ast::NodeId node = src::createNodeHere(ast::C_typedef_specifier);
  ast::setText(node, 1, kComplexWord);
  return node;
}

// Works on the child words, whereas finishComplex reads the type from slot 1, so the one runs
// before normalising and the other after. Repeated words are all removed.
bool takeComplexWord(ast::NodeId specifiers) {
  bool found = false;
  ast::NodeId child = ast::down(specifiers);
  while (child != 0) {
    // Read before the child is deleted, as its links go with it.
    ast::NodeId next = ast::right(child);
    if (isComplexWord(child)) {
      detachChild(specifiers, child);
      ast::deleteNode(child);
      found = true;
    }
    child = next;
  }
  return found;
}

// Replaces the type in slot 1 by a typedef specifier that has a name but no node in slot 2;
// layoutAt recognises complex types by that. `float _Complex` becomes `_Complex float`.
void finishComplex(ast::NodeId specifiers) {
  ast::NodeId type = ast::getNode(specifiers, 1);
  std::string name = kComplexWord;
  switch (ast::kind(type)) {
    case ast::C_float_specifier: name += " float"; break;
    case ast::C_longdouble_specifier: name += " long double"; break;
    case ast::C_char_specifier: name += " char"; break;
    case ast::C_short_specifier: name += " short"; break;
    case ast::C_int_specifier: name += " int"; break;
    case ast::C_long_specifier: name += " long"; break;
    case ast::C_longlong_specifier: name += " long long"; break;
    default: name += " double"; break;  // `_Complex` alone is double's
  }
  ast::NodeId complex = src::createNodeHere(ast::C_typedef_specifier);
  ast::setText(complex, 1, name.c_str());
  if (type != 0) {
    copyPosition(complex, type);
    // Only a basic type's node is deleted; a tag may still refer to a structure or enumeration
    // node.
    if (isBasicSpecifier(ast::kind(type))) ast::deleteNode(type);
  }
  ast::setNode(specifiers, 1, complex);
}

// The layout is computed before the type name is deleted. `_Alignof(double)` yields the constant
// 4, and an incomplete structure leaves the initial 1 in place.
ast::NodeId alignofType(ast::NodeId typeName) {
  long long size = 0;
  int alignment = 1;
  checks::typeLayout(typeName, size, alignment);
  deleteTypeName(typeName);
  const std::string text = std::to_string(alignment);
  // The string is local to this call, so the constant is given the text keepTokenText returns.
  return postfix(constant(parser::keepTokenText(text.c_str())));
}

void staticAssertion(ast::NodeId expression, ast::NodeId text) {
  int line = ast::line(expression);
  // An expression without a usable line is reported at the scanner's current line.
  if (line <= 0) line = scan::currentLine();
  int value = 0;
  int evaluated = checks::evaluateConstantWithSizes(expression, value);
  // A nonzero result means the evaluation failed, so value is looked at only in the other branch.
  if (evaluated != 0) {
    raiseAtLine(kStaticAssertionNotConstant, line, "");
  } else if (value == 0) {
    const char* message = text != 0 ? ast::getText(text, 1) : nullptr;
    raiseAtLine(kStaticAssertionFailed, line, message ? message : "");
  }
  // Deleted last, since the message text is still read from the string node above.
  deleteExpression(expression);
  if (text != 0) deleteExpression(text);
}

// `int a[static 4]` keeps its 4, while in `int a[const n]` with a variable n the expression is
// deleted and 0 returned.
ast::NodeId qualifiedDimension(ast::NodeId size) {
  int value = 0;
  if (checks::evaluateConstant(size, value) == 0) return size;
  deleteExpression(size);
  return 0;
}

}  // namespace trees

namespace checks {
namespace {

// Limit on nested member and typedef steps, so that a type chain leading back to itself ends as
// unknown.
constexpr int kMaxDepth = 256;

// On this target the 8-byte and 12-byte types are aligned to 4, not to their size.
bool basicLayout(int kind, long long& size, int& alignment) {
  switch (kind) {
    case ast::C_void_specifier:
    case ast::C_char_specifier:
    case ast::C_bool_specifier: size = 1; alignment = 1; return true;
    case ast::C_short_specifier: size = 2; alignment = 2; return true;
    case ast::C_longlong_specifier:
    case ast::C_double_specifier: size = 8; alignment = 4; return true;
    case ast::C_longdouble_specifier: size = 12; alignment = 4; return true;
    default: size = 4; alignment = 4; return true;  // int, long, float, enumerations
  }
}

// A first child of any other kind is not a nested declarator and gives 0.
ast::NodeId innerOf(ast::NodeId declarator) {
  ast::NodeId inner = ast::down(declarator);
  int k = ast::kind(inner);
  return (k == ast::C_declarator || k == ast::C_func_declarator || k == ast::C_abstract_declarator ||
          k == ast::C_abstract_func_declarator)
             ? inner
             : 0;
}

// An empty chain gives 1, so a scalar counts as one element; `[2][3]` gives 6. A dimension without
// an integer clears known, which is never set here, so the caller must start it as true.
long long dimensionProduct(ast::NodeId first, bool& known) {
  long long product = 1;
  for (ast::NodeId a = first; a != 0; a = ast::right(a)) {
    if (ast::kind(a) != ast::C_array) continue;
    if (ast::valueKind(a, 1) != ast::kValueInteger) {
      known = false;
      return 0;
    }
    product *= ast::getInteger(a, 1);
  }
  return product;
}

// Declared ahead because structureLayout and layoutAt call each other: members may be structures,
// and a structure's size needs its members.
bool layoutAt(ast::NodeId declarator, long long& size, int& alignment, int depth);

// Lays members out in order, padding before each one and at the end. For `{char c; double d; char
// e;}` c ends at 1, d starts at 4 and ends at 12, e ends at 13, and the total is rounded up to 16
// with alignment 4.
bool structureLayout(ast::NodeId specifier, long long& size, int& alignment, int depth) {
  ast::NodeId keyword = ast::down(specifier);
  ast::NodeId members = ast::right(keyword);
  // A reference has no members of its own; slot 2 of its keyword leads to the node that may define
  // them.
  if (members == 0) {
    ast::NodeId definition = ast::getNode(keyword, 2);
    if (ast::kind(definition) == ast::C_struct_or_union_specifier) members = ast::right(ast::down(definition));
  }
  if (members == 0) return false;
  const bool isUnion = ast::kind(keyword) == ast::C_union_specifier;
  long long offset = 0;
  size = 0;
  alignment = 1;
  for (ast::NodeId m = members; m != 0; m = ast::right(m)) {
    if (ast::kind(m) != ast::C_struct_declaration) continue;
    for (ast::NodeId d = ast::down(m); d != 0; d = ast::right(d)) {
      long long memberSize = 0;
      int memberAlignment = 1;
      if (!layoutAt(d, memberSize, memberAlignment, depth + 1)) return false;
      alignment = std::max(alignment, memberAlignment);
      if (isUnion) {
        size = std::max(size, memberSize);
      } else {
        // Rounds the offset up to the member's alignment, then adds its size: offset 1 with
        // alignment 4 becomes 4 before the size is added.
        offset = (offset + memberAlignment - 1) / memberAlignment * memberAlignment + memberSize;
      }
    }
  }
  if (!isUnion) size = offset;
  // The size becomes a multiple of the alignment, so array elements stay aligned. A union of `char
  // a[5]` and `int i` grows from 5 to 8.
  size = (size + alignment - 1) / alignment * alignment;
  return true;
}

bool layoutAt(ast::NodeId declarator, long long& size, int& alignment, int depth) {
  if (declarator == 0 || depth > kMaxDepth) return false;
  const int k = ast::kind(declarator);
  if (k == ast::C_func_declarator || k == ast::C_abstract_func_declarator) {
    // A function has no size; only a pointer count above 0 in slot 2 makes this a 4-byte pointer.
    if (ast::valueKind(declarator, 2) == ast::kValueInteger && ast::getInteger(declarator, 2) > 0) {
      size = alignment = 4;
      return true;
    }
    return false;
  }
  // The dimensions written closest to the name apply to what the outer
  // declarator makes of it: only the plain forms are laid out.
  if (innerOf(declarator) != 0) {
    TypeDescription t = describeDeclarator(declarator);
    if (t.pointers > 0 && t.arrays == 0) {
      size = alignment = 4;
      return true;
    }
    return false;
  }
  bool known = true;
  // Dimensions are in slot 3 of an abstract declarator and in slot 4 of a named one.
  long long count = dimensionProduct(ast::getNode(declarator, k == ast::C_abstract_declarator ? 3 : 4), known);
  if (!known) return false;
  // Pointers are settled before the type is looked at, so `struct s *next` inside struct s neither
  // needs a complete s nor recurses. `char *p[3]` gives 4 * 3 = 12.
  if (ast::valueKind(declarator, 2) == ast::kValueInteger && ast::getInteger(declarator, 2) > 0) {
    size = 4 * count;
    alignment = 4;
    return true;
  }
  ast::NodeId specifiers = ast::getNode(declarator, 1);
  ast::NodeId type = ast::getNode(specifiers, 1);
  if (ast::kind(type) == ast::C_typedef_specifier) {
    const char* name = ast::getText(type, 1);
    if (ast::valueKind(type, 2) != ast::kValueNode) {
      if (!name || std::strncmp(name, "_Complex", 8) != 0) return false;
      // Two parts of the real type named after the word.
      long long part = std::strstr(name, "float") ? 4 : std::strstr(name, "long double") ? 12 : 8;
      // `_Complex float z[2]` gives 2 * 4 * 2 = 16, and a single `_Complex long double` gives 2 *
      // 12 = 24.
      size = 2 * part * count;
      alignment = 4;
      return true;
    }
    // The typedef's own declarator gives the element size, dimensions included: with `typedef int
    // row[3];`, `row m[2]` gives 12, then 12 * 2 = 24.
    if (!layoutAt(ast::getNode(type, 2), size, alignment, depth + 1)) return false;
    size *= count;
    return true;
  }
  if (ast::kind(type) == ast::C_struct_or_union_specifier) {
    // The depth is passed on unchanged because structureLayout adds one for each member it enters.
    if (!structureLayout(type, size, alignment, depth)) return false;
    size *= count;
    return true;
  }
  // A declaration without a type node is laid out as int.
  basicLayout(type != 0 ? ast::kind(type) : ast::C_int_specifier, size, alignment);
  size *= count;
  return true;
}

}  // namespace

// The size covers the whole array and the alignment is its element's: `int a[3]` gives 12 and 4.
bool typeLayout(ast::NodeId declarator, long long& size, int& alignment) {
  return layoutAt(declarator, size, alignment, 0);
}

}  // namespace checks
