// Initialisers against the declared type: element types, the nesting of
// braces against the dimensions, dimensions written '[]' taken from the
// number of elements.
#include <vector>

#include "common/messages.h"
#include "frontend/parser/post_parse_internal.h"

namespace checks::pass {

namespace {

bool isVoidPointer(const ExprType& t) { return t.isVoid() && t.pointers > 0; }

bool hasValue(ast::NodeId array) {
  return ast::valueKind(array, 1) == ast::kValueInteger && ast::getInteger(array, 1) != -1;
}

// One element of an array's initialiser against the element type.
void checkElement(const TypeDescription& declared, const InitialiserElement& element) {
  const ExprType& t = element.type;
  if (!t.known()) return;
  ExprType target;
  target.kind = declared.kind;
  target.structure = declared.structure;
  target.pointers = declared.pointers;
  if (isVoidPointer(t) || (isVoidPointer(target) && t.pointers > 0)) return;
  const char* file = fileOf(element.initializer);
  const int line = ast::line(element.initializer);
  TypeDescription elementType{t.kind, t.structure, t.pointers, 0};
  if (effectiveKind(elementType) != effectiveKind(declared) && declared.pointers > 0) {
    msg::raiseMessage(74, file, line);
  }
  if (t.pointers != declared.pointers && t.pointers != declared.pointers + declared.arrays) {
    msg::raiseMessage(73, file, line);
  }
}

void checkScalar(ast::NodeId declarator, const TypeDescription& declared, ast::NodeId initializer,
                 const std::vector<InitialiserElement>& elements) {
  const char* file = fileOf(declarator);
  if (ast::kind(initializer) != ast::C_initializer || !ast::down(initializer) || elements.size() != 1) {
    msg::raiseMessage(73, file, ast::line(declarator));
    return;
  }
  const ExprType& t = elements.front().type;
  if (!t.known()) return;
  const int line = ast::line(declarator);
  // Any object pointer converts to and from a pointer to void, whatever
  // its depth ('int **pp = (void *)0;').
  if (isVoidPointer(t) && declared.pointers > 0) return;
  if (declared.kind == ast::C_void_specifier && declared.pointers > 0 && t.pointers > 0) return;
  TypeDescription valueType{t.kind, t.structure, t.pointers, 0};
  int valueKind = effectiveKind(valueType);
  if (valueKind != ast::C_void_specifier && valueKind != effectiveKind(declared)) {
    if (declared.pointers == 0) {
      if (t.pointers > 0) msg::raiseMessage(73, file, line);
    } else {
      msg::raiseMessage(74, file, line);
      if (t.pointers != declared.pointers) msg::raiseMessage(73, file, line);
    }
    return;
  }
  if (t.pointers != declared.pointers) msg::raiseMessage(73, file, line);
}

}  // namespace

void checkInitialiser(ast::NodeId declarator, ast::NodeId initializer,
                      const std::vector<InitialiserElement>& elements,
                      const std::vector<int>& levelCounts, int levels) {
  // Declarators in parentheses (pointers to arrays, arrays of function
  // pointers) are beyond this model.
  for (ast::NodeId d = ast::down(declarator); d; d = ast::right(d)) {
    if (ast::kind(d) == ast::C_declarator || ast::kind(d) == ast::C_func_declarator) return;
  }
  const TypeDescription declared = describeDeclarator(declarator);
  std::size_t own = 0;
  const std::vector<ast::NodeId> dimensions = objectDimensions(declarator, own);
  const char* file = fileOf(declarator);
  const int line = ast::line(declarator);

  if (declared.kind == ast::C_struct_or_union_specifier) {
    // Members are not checked; an array of structures written '[]' still
    // gets the number of its elements.
    if (own > 0 && !hasValue(dimensions.front()) && !ast::down(dimensions.front()) &&
        ast::kind(initializer) == ast::C_initializer_list && !levelCounts.empty()) {
      ast::setInteger(dimensions.front(), 1, levelCounts.front());
    }
    return;
  }
  if (isFunctionPointer(declarator)) return;

  if (dimensions.empty()) {
    // Dimensions of a typedef behind a '*' ('blk *b;') make a pointer to
    // an array, whose value counts them as pointer levels.
    TypeDescription scalar = declared;
    scalar.pointers += scalar.arrays;
    scalar.arrays = 0;
    checkScalar(declarator, scalar, initializer, elements);
    return;
  }

  for (const InitialiserElement& element : elements) {
    if (element.stringLength >= 0) continue;
    checkElement(declared, element);
  }
  for (std::size_t i = 0; i < dimensions.size(); ++i) {
    ast::NodeId array = dimensions[i];
    int count = i < levelCounts.size() ? levelCounts[i] : 0;
    if (hasValue(array)) {
      if (ast::getInteger(array, 1) < count) msg::raiseMessage(75, file, line);
      continue;
    }
    if (i > 0) {
      msg::raiseMessage(61, file, line);
      return;
    }
    if (i >= own) {
      // A typedef's '[]' is shared by every object of that type: it cannot
      // take this object's number of elements.
      msg::raiseMessage(73, file, line);
      return;
    }
    // A dimension written '[]' takes the number of elements.
    if (!ast::down(array)) ast::setInteger(array, 1, count);
  }
  if (levels != static_cast<int>(dimensions.size())) msg::raiseMessage(73, file, line);
}

}  // namespace checks::pass
