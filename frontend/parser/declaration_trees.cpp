// Reshaping of declaration trees: specifier normalisation, attaching the
// specifiers to declarators, and structure instances (each object of a
// structure, union or enumeration type gets its own copy of the type's
// definition, so that every member of every variable is its own node).
#include "frontend/parser/declaration_trees.h"

#include <vector>

#include "frontend/parser/c11_words.h"
#include "frontend/parser/declarator_trees.h"
#include "frontend/parser/name_tables.h"
#include "frontend/parser/parser_internal.h"

namespace trees {
namespace {

// Structures being instantiated, outermost first: a member of a structure
// type already on the stack is left without an instance (this ends the
// recursion of a structure that points to itself).
std::vector<ast::NodeId> instantiationStack;

bool onInstantiationStack(ast::NodeId definition) {
  for (ast::NodeId node : instantiationStack) {
    if (node == definition) return true;
  }
  return false;
}

const char* qualifierSpelling(int kind) {
  switch (kind) {
    case ast::C_const_qualifier: return "const";
    case ast::C_volatile_qualifier: return "volatile";
    case ast::C_inline_qualifier: return "inline";
    case ast::C_class_auto_specifier: return "auto";
    case ast::C_class_extern_specifier: return "extern";
    case ast::C_class_register_specifier: return "register";
    case ast::C_class_static_specifier: return "static";
    case ast::C_signed_specifier: return "signed";
    case ast::C_unsigned_specifier: return "unsigned";
    default: return "";
  }
}

// The type specifier takes slot 1 (a later one replaces an earlier one).
void takeTypeSpecifier(ast::NodeId specifiers, ast::NodeId child, int line, int& result) {
  if (ast::valueKind(specifiers, 1) == ast::kValueNode) {
    raiseAtLine(91, line, "");
    result = -1;
  }
  unlinkSiblings(child);
  ast::setNode(specifiers, 1, child);
}

// The member declarators of an instance: every C_declarator found below
// the copy (below any other node, not below a declarator), in tree order.
std::vector<ast::NodeId> memberDeclarators(ast::NodeId copy) {
  std::vector<ast::NodeId> found;
  std::vector<ast::NodeId> pending{copy};
  while (!pending.empty()) {
    ast::NodeId at = pending.back();
    pending.pop_back();
    if (at == 0) continue;
    // Children before right neighbours: the right neighbour waits below.
    pending.push_back(ast::right(at));
    if (ast::kind(at) == ast::C_declarator) {
      found.push_back(at);
    } else {
      pending.push_back(ast::down(at));
    }
  }
  return found;
}

// Direct search: the definition the type specifier of `specifiers` names.
ast::NodeId directDefinition(ast::NodeId specifiers) {
  ast::NodeId type = ast::getNode(specifiers, 1);
  int kind = ast::kind(type);
  if (kind == ast::C_enum_specifier) return type;
  if (kind != ast::C_struct_or_union_specifier) return 0;
  ast::NodeId keyword = ast::down(type);
  ast::NodeId defining = ast::getNode(keyword, 2);
  if (ast::kind(defining) == ast::C_struct_or_union_specifier) {
    // A reference made while its tag was still incomplete (the tag's
    // declaration node is the reference itself): the definition the tag
    // has now, if any, becomes the keyword's definition.
    ast::NodeId definingKeyword = ast::down(defining);
    if (ast::getNode(definingKeyword, 2) == defining) {
      if (const char* tagName = ast::getText(keyword, 1)) {
        if (names::TypeNameEntry* tag = names::findTag(tagName)) ast::setNode(keyword, 2, tag->declarationNode);
      }
      // The definition known now is the result: a copy of the bare reference
      // would be an instance without members, so that 'p->next->x' (a
      // pointer member to its own structure) or a forward-declared
      // structure's members could never be found.
      if (ast::kind(ast::getNode(keyword, 2)) == ast::C_struct_or_union_specifier) return ast::getNode(keyword, 2);
    }
    return defining;
  }
  // A body: member declarations, maybe after a declaration of no member
  // (`struct O { struct I { int x; }; int y; }`).
  const int first = ast::kind(ast::right(keyword));
  if (ast::valueKind(keyword, 2) != ast::kValueNode &&
      (first == ast::C_struct_declaration || first == ast::C_declaration_specifiers)) {
    return type;
  }
  return 0;
}

// C lets the words of a basic type come in any order ("long unsigned int",
// "int long", "double long"). A combination of several words that names one
// type is reduced here to the one node the canonical order keeps (the short
// or the first long, changed to long long or long double as needed), so that
// every order gives the same slots; that node takes slot 1 at once, before
// the walk below meets any other child. Anything else (a single word, or words
// that conflict) is left to the walk below, which reports the conflicts.
void combineTypeWords(ast::NodeId specifiers) {
  ast::NodeId shortNode = 0, firstLong = 0;
  int shorts = 0, ints = 0, longs = 0, doubles = 0, others = 0;
  std::vector<ast::NodeId> words;
  for (ast::NodeId child = ast::down(specifiers); child != 0; child = ast::right(child)) {
    switch (ast::kind(child)) {
      case ast::C_short_specifier: ++shorts; shortNode = child; break;
      case ast::C_int_specifier: ++ints; break;
      case ast::C_long_specifier:
        if (longs++ == 0) firstLong = child;
        break;
      case ast::C_double_specifier: ++doubles; break;
      case ast::C_void_specifier:
      case ast::C_char_specifier:
      case ast::C_bool_specifier:
      case ast::C_float_specifier:
      case ast::C_typedef_specifier:
      case ast::C_struct_or_union_specifier:
      case ast::C_enum_specifier:
      case ast::C_longlong_specifier:
      case ast::C_longdouble_specifier: ++others; break;
      default: continue;
    }
    words.push_back(child);
  }
  if (words.size() < 2 || others != 0 || ints > 1) return;
  ast::NodeId kept = 0;
  int kind = 0;
  if (shorts == 1 && ints == 1 && longs == 0 && doubles == 0) {
    kept = shortNode;
    kind = ast::C_short_specifier;
  } else if (shorts == 0 && doubles == 0 && (longs == 1 || longs == 2)) {
    kept = firstLong;
    kind = longs == 2 ? ast::C_longlong_specifier : ast::C_long_specifier;
  } else if (shorts == 0 && ints == 0 && longs == 1 && doubles == 1) {
    kept = firstLong;
    kind = ast::C_longdouble_specifier;
  } else {
    return;
  }
  for (ast::NodeId word : words) {
    detachChild(specifiers, word);
    if (word != kept) ast::deleteNode(word);
  }
  ast::setKind(kept, kind);
  ast::setNode(specifiers, 1, kept);
}

}  // namespace

// Copies `source` with everything below it and its right neighbours (each
// with everything below it). The copies keep the kind, position and slots;
// node-valued slots still refer to the original nodes. Nodes are copied in
// depth-first order, a node's children before its right neighbours.
ast::NodeId copyTree(ast::NodeId source) {
  struct Step {
    ast::NodeId source;
    ast::NodeId attachTo;  // 0 for the copy of `source` itself
    bool asChild;
  };
  ast::NodeId top = 0;
  std::vector<Step> steps{{source, 0, false}};
  while (!steps.empty()) {
    Step step = steps.back();
    steps.pop_back();
    ast::NodeId copy = ast::copyNode(step.source);
    if (copy == 0) continue;
    if (step.attachTo == 0) {
      top = copy;
    } else if (step.asChild) {
      makeFirstChild(step.attachTo, copy);
    } else {
      ast::setRight(step.attachTo, copy);
      ast::setLeft(copy, step.attachTo);
    }
    if (ast::NodeId next = ast::right(step.source)) steps.push_back({next, copy, false});
    if (ast::NodeId child = ast::down(step.source)) steps.push_back({child, copy, true});
  }
  return top;
}

int normaliseSpecifierWords(ast::NodeId specifiers);

int normaliseSpecifiers(ast::NodeId specifiers) {
  if (specifiers == 0) return 0;
  // `_Complex` names a type of its own with the words beside it.
  if (takeComplexWord(specifiers)) {
    int result = normaliseSpecifierWords(specifiers);
    finishComplex(specifiers);
    return result;
  }
  return normaliseSpecifierWords(specifiers);
}

int normaliseSpecifierWords(ast::NodeId specifiers) {
  combineTypeWords(specifiers);
  int result = 0;
  int line = ast::line(specifiers);
  ast::NodeId child = ast::down(specifiers);
  while (child != 0) {
    ast::NodeId next = ast::right(child);
    int kind = ast::kind(child);
    switch (kind) {
      case ast::C_const_qualifier:
      case ast::C_volatile_qualifier:
      case ast::C_inline_qualifier: {
        int slot = 5 + (kind - ast::C_const_qualifier);
        if (ast::getInteger(specifiers, slot) == kind) raiseAtLine(88, line, qualifierSpelling(kind));
        ast::setInteger(specifiers, slot, kind);
        ast::deleteNode(child);
        break;
      }
      case ast::C_class_auto_specifier:
      case ast::C_class_extern_specifier:
      case ast::C_class_register_specifier:
      case ast::C_class_static_specifier:
        if (ast::getInteger(specifiers, 3) == kind) raiseAtLine(88, line, qualifierSpelling(kind));
        ast::setInteger(specifiers, 3, kind);
        ast::deleteNode(child);
        break;
      case ast::C_class_typedef_specifier:
        if (ast::valueKind(specifiers, 4) == ast::kValueNode) raiseAtLine(88, line, "typedef");
        unlinkSiblings(child);
        ast::setNode(specifiers, 4, child);
        break;
      case ast::C_int_specifier:
        if (bool isUnsigned = false; takeEnumReference(child, isUnsigned) && isUnsigned &&
                                     ast::valueKind(specifiers, 2) <= ast::kValueNone) {
          ast::setInteger(specifiers, 2, ast::C_unsigned_specifier);
        }
        if (ast::valueKind(specifiers, 1) != ast::kValueNode) {
          unlinkSiblings(child);
          ast::setNode(specifiers, 1, child);
        } else {
          int type = ast::kind(ast::getNode(specifiers, 1));
          if (type != ast::C_longlong_specifier && type != ast::C_short_specifier && type != ast::C_int_specifier &&
              type != ast::C_void_specifier) {
            raiseAtLine(91, line, "");
            result = -1;
          }
          ast::deleteNode(child);
        }
        break;
      case ast::C_long_specifier: {
        int neighbour = ast::kind(next);
        if (neighbour == ast::C_int_specifier || neighbour == ast::C_long_specifier ||
            neighbour == ast::C_double_specifier) {
          ast::NodeId after = ast::right(next);
          ast::deleteNode(next);
          next = after;
          if (neighbour == ast::C_long_specifier) ast::setKind(child, ast::C_longlong_specifier);
          if (neighbour == ast::C_double_specifier) ast::setKind(child, ast::C_longdouble_specifier);
        }
        takeTypeSpecifier(specifiers, child, line, result);
        break;
      }
      case ast::C_void_specifier:
      case ast::C_char_specifier:
      case ast::C_short_specifier:
      case ast::C_bool_specifier:
      case ast::C_float_specifier:
      case ast::C_double_specifier:
      case ast::C_typedef_specifier:
        takeTypeSpecifier(specifiers, child, line, result);
        break;
      case ast::C_signed_specifier:
      case ast::C_unsigned_specifier: {
        int previous = ast::getInteger(specifiers, 2);
        if (previous == kind) {
          raiseAtLine(88, line, qualifierSpelling(kind));
        } else if (previous == ast::C_signed_specifier || previous == ast::C_unsigned_specifier) {
          raiseAtLine(90, line, "");
          result = -1;
        }
        ast::setInteger(specifiers, 2, kind);
        ast::deleteNode(child);
        break;
      }
      case ast::C_struct_or_union_specifier:
        unlinkSiblings(child);
        ast::setNode(specifiers, 1, child);
        break;
      case ast::C_enum_specifier:
        unlinkSiblings(child);
        if (ast::valueKind(specifiers, 1) == ast::kValueNode) {
          ast::appendRight(ast::getNode(specifiers, 1), child);
        } else {
          ast::setNode(specifiers, 1, child);
        }
        break;
      case ast::C_longlong_specifier:
      case ast::C_longdouble_specifier:
        break;
      default:
        ast::deleteNode(child);
        break;
    }
    child = next;
  }
  ast::setDown(specifiers, 0);
  return result;
}

void attachSpecifiers(ast::NodeId specifiers, ast::NodeId declaratorChain) {
  const int atomicPointers = takeAtomicPointers(specifiers);
  for (ast::NodeId at = declaratorChain; at != 0; at = ast::right(at)) {
    int kind = ast::kind(at);
    if (kind == ast::C_declarator || kind == ast::C_func_declarator || kind == ast::C_abstract_declarator ||
        kind == ast::C_abstract_func_declarator) {
      ast::setNode(at, 1, specifiers);
      if (atomicPointers > 0) {
        int own = ast::valueKind(at, 2) == ast::kValueInteger ? ast::getInteger(at, 2) : 0;
        ast::setInteger(at, 2, own + atomicPointers);
      }
    }
  }
}

ast::NodeId findStructureDefinition(ast::NodeId specifiers) {
  // Through typedefs first. A typedef may name another typedef
  // ("typedef Point *PointPtr;"), so the chain is followed to the type it
  // ends in; the bound keeps a damaged tree from looping.
  ast::NodeId type = ast::getNode(specifiers, 1);
  for (int depth = 0; depth < 256 && ast::kind(type) == ast::C_typedef_specifier; ++depth) {
    ast::NodeId typedefDeclarator = ast::getNode(type, 2);
    if (ast::kind(typedefDeclarator) != ast::C_declarator) break;
    ast::NodeId typedefSpecifiers = ast::getNode(typedefDeclarator, 1);
    if (ast::NodeId found = directDefinition(typedefSpecifiers)) return found;
    type = ast::getNode(typedefSpecifiers, 1);
  }
  return directDefinition(specifiers);
}

void instantiateStructure(ast::NodeId declaratorChain, ast::NodeId definition) {
  if (definition == 0) return;
  instantiationStack.push_back(definition);
  for (ast::NodeId declarator = declaratorChain; declarator != 0; declarator = ast::right(declarator)) {
    if (ast::kind(declarator) != ast::C_declarator) continue;
    ast::NodeId copy = copyTree(definition);
    ast::setNode(declarator, 6, copy);
    for (ast::NodeId member : memberDeclarators(copy)) {
      ast::NodeId memberSpecifiers = ast::getNode(member, 1);
      if (memberSpecifiers == 0) continue;
      ast::NodeId inner = findStructureDefinition(memberSpecifiers);
      if (inner != 0 && !onInstantiationStack(inner)) instantiateStructure(member, inner);
    }
  }
  instantiationStack.pop_back();
  if (instantiationStack.empty()) instantiationStack.shrink_to_fit();
}

void instantiateParameterStructures(ast::NodeId declarator) {
  for (ast::NodeId parameter = ast::getNode(declarator, 4); parameter != 0; parameter = ast::right(parameter)) {
    if (ast::kind(parameter) != ast::C_parameter_declaration) continue;
    ast::NodeId child = ast::down(parameter);
    if (ast::kind(child) != ast::C_declarator) continue;
    ast::NodeId specifiers = ast::getNode(child, 1);
    if (specifiers == 0) continue;
    if (ast::NodeId definition = findStructureDefinition(specifiers)) instantiateStructure(child, definition);
  }
}

}  // namespace trees
