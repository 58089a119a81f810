// A typedef name for a function type ("typedef int op_t(int);") used in a
// declaration: the declarators are rewritten into the tree of the same
// declaration written out, so that "op_t *fp" is "int (*fp)(int)" and
// "op_t fn" is "int fn(int)" for every later reader of the tree. A
// parameter of function type is a pointer to that function, as in C.
#include "frontend/parser/function_typedefs.h"

#include "frontend/parser/declaration_trees.h"
#include "frontend/parser/name_tables.h"
#include "frontend/parser/parser_internal.h"

namespace trees {
namespace {

// "function '%s' is initialized like a variable.", "'%s' declared as array
// of functions."
constexpr int kFunctionInitialised = 59;
constexpr int kArrayOfFunctions = 118;

// The C_func_declarator of the function type the specifiers' typedef name
// stands for, or 0. An alias of such a name ("typedef op_t op2_t;") was
// itself written out as a function declarator, so one step suffices.
ast::NodeId functionTypeOf(ast::NodeId specifiers) {
  ast::NodeId type = ast::getNode(specifiers, 1);
  if (ast::kind(type) != ast::C_typedef_specifier) return 0;
  ast::NodeId declarator = ast::getNode(type, 2);
  return ast::kind(declarator) == ast::C_func_declarator ? declarator : 0;
}

bool hasSlot(ast::NodeId node, int slot) { return ast::valueKind(node, slot) > ast::kValueNone; }

// The specifiers of the written-out declaration: the return type of the
// function type (its type, signedness and qualifiers) with the storage
// class, typedef and qualifiers of the declaration.
ast::NodeId mergedSpecifiers(ast::NodeId declaration, ast::NodeId function) {
  ast::NodeId returned = ast::getNode(function, 1);
  ast::NodeId merged = ast::createNode(ast::C_declaration_specifiers);
  copyPosition(merged, declaration);
  if (ast::NodeId type = ast::getNode(returned, 1)) ast::setNode(merged, 1, type);
  if (hasSlot(returned, 2)) ast::setInteger(merged, 2, ast::getInteger(returned, 2));
  if (hasSlot(declaration, 3)) ast::setInteger(merged, 3, ast::getInteger(declaration, 3));
  if (hasSlot(declaration, 4)) ast::setNode(merged, 4, ast::getNode(declaration, 4));
  for (int slot : {5, 6, 7}) {
    if (hasSlot(declaration, slot)) {
      ast::setInteger(merged, slot, ast::getInteger(declaration, slot));
    } else if (slot != 7 && hasSlot(returned, slot)) {
      ast::setInteger(merged, slot, ast::getInteger(returned, slot));
    }
  }
  return merged;
}

// The parameter list of the function type, copied for one declarator.
// Each parameter's declarator gets its own copy of its specifiers, as the
// written-out list would have.
ast::NodeId copiedParameters(ast::NodeId function) {
  ast::NodeId parameters = ast::getNode(function, 4);
  if (parameters == 0) return 0;
  ast::NodeId copy = copyTree(parameters);
  for (ast::NodeId parameter = copy; parameter != 0; parameter = ast::right(parameter)) {
    for (ast::NodeId d = ast::down(parameter); d != 0; d = ast::right(d)) {
      ast::NodeId specifiers = ast::getNode(d, 1);
      if (ast::kind(specifiers) != ast::C_declaration_specifiers) continue;
      ast::NodeId own = ast::copyNode(specifiers);
      if (own != 0) ast::setNode(d, 1, own);
    }
  }
  return copy;
}

void setPointers(ast::NodeId node, int slot, int count) {
  if (count > 0) ast::setInteger(node, slot, count);
}

// Puts `replacement` where `old` stands in its right chain.
void replaceInChain(ast::NodeId old, ast::NodeId replacement) {
  ast::NodeId before = ast::left(old);
  ast::NodeId after = ast::right(old);
  ast::setLeft(replacement, before);
  ast::setRight(replacement, after);
  if (before != 0) ast::setRight(before, replacement);
  if (after != 0) ast::setLeft(after, replacement);
}

// One named declarator; the written-out declarator that replaces it, or the
// declarator itself when it is left as it is.
ast::NodeId lowerDeclarator(ast::NodeId d, ast::NodeId merged, ast::NodeId function, bool parameter) {
  int pointers = ast::getInteger(d, 2);
  if (pointers < 0) pointers = 0;
  if (parameter && pointers == 0) pointers = 1;
  const char* name = ast::getText(d, 3);
  auto* entry = static_cast<names::SymbolEntry*>(ast::userPointer(d));
  int returnPointers = ast::getInteger(function, 2);
  ast::NodeId written = 0;
  if (pointers == 0) {
    // "op_t fn;" declares the function "int fn(int);". A function cannot
    // be initialised ("int fn(int) = 3;") nor have dimensions.
    if (hasSlot(d, 5)) {
      raiseAtLine(kFunctionInitialised, ast::line(d), name ? name : "");
      return d;
    }
    if (hasSlot(d, 4)) {
      raiseAtLine(kArrayOfFunctions, ast::line(d), name ? name : "");
      return d;
    }
    written = ast::createNode(ast::C_func_declarator);
    copyPosition(written, d);
    ast::setNode(written, 1, merged);
    setPointers(written, 2, returnPointers);
    if (name) ast::setText(written, 3, name);
    if (ast::NodeId parameters = copiedParameters(function)) ast::setNode(written, 4, parameters);
    names::setKind(entry, names::kFunction);
  } else {
    // "op_t *fp" is "int (*fp)(int)": the name with its pointers and
    // dimensions inside the parentheses, the parameter list outside.
    ast::NodeId inner = ast::createNode(ast::C_declarator);
    copyPosition(inner, d);
    setPointers(inner, 2, pointers);
    if (name) ast::setText(inner, 3, name);
    if (ast::NodeId dimensions = ast::getNode(d, 4)) ast::setNode(inner, 4, dimensions);
    ast::setInteger(inner, 8, 1);
    ast::setUserPointer(inner, entry);
    written = ast::createNode(ast::C_declarator);
    copyPosition(written, d);
    ast::setNode(written, 1, merged);
    setPointers(written, 2, returnPointers);
    if (name) ast::setText(written, 3, name);
    if (ast::NodeId initializer = ast::getNode(d, 5)) ast::setNode(written, 5, initializer);
    if (ast::NodeId directive = ast::getNode(d, 7)) ast::setNode(written, 7, directive);
    ast::setInteger(written, 8, 1);
    if (ast::NodeId parameters = copiedParameters(function)) ast::setNode(written, 9, parameters);
    makeFirstChild(written, inner);
  }
  ast::setUserPointer(written, entry);
  names::setDeclarationNode(entry, written);
  replaceInChain(d, written);
  ast::deleteNode(d);
  return written;
}

}  // namespace

ast::NodeId lowerFunctionTypedefs(ast::NodeId specifiers, ast::NodeId declarators, bool parameter) {
  ast::NodeId function = functionTypeOf(specifiers);
  if (function == 0) return declarators;
  ast::NodeId merged = 0;
  ast::NodeId first = declarators;
  for (ast::NodeId d = declarators; d != 0;) {
    ast::NodeId next = ast::right(d);
    if (ast::kind(d) == ast::C_declarator && !hasSlot(d, 8) && ast::down(d) == 0) {
      if (merged == 0) merged = mergedSpecifiers(specifiers, function);
      ast::NodeId written = lowerDeclarator(d, merged, function, parameter);
      if (d == first) first = written;
    }
    d = next;
  }
  return first;
}

ast::NodeId lowerAbstractFunctionTypedef(ast::NodeId specifiers, ast::NodeId abstract, bool parameter) {
  ast::NodeId function = functionTypeOf(specifiers);
  if (function == 0 || ast::kind(abstract) != ast::C_abstract_declarator || ast::down(abstract) != 0) {
    return abstract;
  }
  int pointers = ast::getInteger(abstract, 2);
  if (pointers < 0) pointers = 0;
  if (parameter && pointers == 0) pointers = 1;
  if (pointers == 0) return abstract;
  // "(op_t *)" is "(int (*)(int))".
  ast::NodeId inner = ast::createNode(ast::C_abstract_declarator);
  copyPosition(inner, abstract);
  setPointers(inner, 2, pointers);
  if (ast::NodeId dimensions = ast::getNode(abstract, 3)) ast::setNode(inner, 3, dimensions);
  ast::NodeId written = ast::createNode(ast::C_abstract_func_declarator);
  copyPosition(written, abstract);
  ast::setNode(written, 1, mergedSpecifiers(specifiers, function));
  setPointers(written, 2, ast::getInteger(function, 2));
  if (ast::NodeId parameters = copiedParameters(function)) ast::setNode(written, 4, parameters);
  makeFirstChild(written, inner);
  replaceInChain(abstract, written);
  ast::deleteNode(abstract);
  return written;
}

}  // namespace trees
