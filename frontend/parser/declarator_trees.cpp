// Declarations, declaration specifiers, declarators, parameter lists and
// abstract declarators of type names.
#include "frontend/parser/declarator_trees.h"

#include "frontend/directives/attachment.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/declaration_trees.h"
#include "frontend/parser/function_typedefs.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/parser/statement_trees.h"
#include "frontend/scanner/file_tree.h"

namespace trees {
namespace {

// The declared entry of a declarator's building block (its identifier or
// inner declarator) moves over to the new declarator node.
void takeOver(ast::NodeId target, ast::NodeId from, const char* name) {
  // A null name leaves slot 3 unset, while the position and the symbol entry still move over.
  if (name) ast::setText(target, 3, name);
  ast::setLine(target, ast::line(from));
  ast::setColumn(target, ast::column(from));
  if (const char* file = ast::file(from)) ast::setFile(target, file);
  void* entry = ast::userPointer(from);
  ast::setUserPointer(target, entry);
  // The symbol now points at the new node. Both callers of this step then delete the building
  // block or hang it below the target, so the entry must not keep naming it as the declaration.
  names::setDeclarationNode(static_cast<names::SymbolEntry*>(entry), target);
}

// Deletes the direct declarator and the nodes to its right up to its
// parameter list, which is returned (0 when the chain ends first).
ast::NodeId dropUpToParameters(ast::NodeId direct) {
  ast::NodeId at = direct;
  while (at != 0) {
    int kind = ast::kind(at);
    if (kind == ast::C_identifier_list || kind == ast::C_parameter_declaration) {
      // The left neighbour has just been deleted, or was never there, so the parameter list starts
      // a chain of its own. Nodes to its right stay linked, because they are the further
      // parameters.
      ast::setLeft(at, 0);
      return at;
    }
    ast::NodeId next = ast::right(at);
    ast::deleteNode(at);
    at = next;
  }
  return 0;
}

// The kind of the direct declarator decides the shape. 'int (*p)(int)' keeps C_direct_declarator,
// so the node stays a C_declarator and its parameters go to slot 9. 'int f(int)' was changed to
// C_direct_func_declarator by parameterList, so the node becomes a C_func_declarator with its
// parameters in slot 4. Both shapes put the pointer count in slot 2 and the name in slot 3, and
// both use up the pointer chain and the direct declarator.
void buildDeclarator(ast::NodeId node, ast::NodeId pointerChain, ast::NodeId direct) {
  if (direct != 0 && ast::kind(direct) == ast::C_direct_declarator) {
    if (int count = countPointers(pointerChain)) ast::setInteger(node, 2, count);
    ast::NodeId child = ast::down(direct);
    while (child != 0) {
      ast::NodeId next = ast::right(child);
      int kind = ast::kind(child);
      if (kind == ast::C_identifier) {
        takeOver(node, child, ast::getText(child, 1));
        ast::deleteNode(child);
      } else if (kind == ast::C_declarator) {
        takeOver(node, child, ast::getText(child, 3));
        // parameterList sets this mark on the inner declarator when parameters follow the
        // parentheses. It is copied outwards, so for '(*p)(int)' both the inner node and the new
        // one carry it.
        if (ast::valueKind(child, 8) == ast::kValueInteger) ast::setInteger(node, 8, ast::getInteger(child, 8));
        ast::setLeft(child, 0);
        makeFirstChild(node, child);
        // In '(*p)[3]' the dimension is the inner declarator's right neighbour and is about to go
        // into slot 4. Without the cut it would also be reachable as a second child of the node.
        ast::setRight(child, 0);
      } else if (kind == ast::C_array) {
        ast::setLeft(child, 0);
        if (ast::NodeId dimensions = ast::getNode(node, 4)) {
          ast::appendRight(dimensions, child);
        } else {
          ast::setNode(node, 4, child);
        }
        // For 'a[2][3]' slot 4 gets the node of [2], and [3] is reached as its right neighbour.
        // Walking on would handle [3] a second time.
        break;  // the further dimensions stay chained to this one
      } else {
        ast::deleteNode(child);
      }
      child = next;
    }
    // What is worth keeping has moved to the new node, so the direct declarator gives up its
    // children before it is deleted in the next step.
    ast::setDown(direct, 0);
    if (ast::NodeId parameters = dropUpToParameters(direct)) ast::setNode(node, 9, parameters);
    return;
  }

  // From here on the node describes a function. Its first child is an inner declarator if there is
  // one, and other children are dropped.
  ast::setKind(node, ast::C_func_declarator);
  if (int count = countPointers(pointerChain)) ast::setInteger(node, 2, count);
  if (direct == 0) return;
  ast::NodeId kept = 0;  // the inner declarator made the first child
  ast::NodeId child = ast::down(direct);
  while (child != 0) {
    ast::NodeId next = ast::right(child);
    int kind = ast::kind(child);
    if (kind == ast::C_identifier) {
      takeOver(node, child, ast::getText(child, 1));
      ast::deleteNode(child);
    } else if (kind == ast::C_declarator && kept == 0) {
      takeOver(node, child, ast::getText(child, 3));
      ast::setLeft(child, 0);
      makeFirstChild(node, child);
      kept = child;
    } else {
      // Nothing may stay linked to a deleted node.
      if (kept != 0 && ast::right(kept) == child) ast::setRight(kept, next);
      // While no inner declarator has been kept, kept is 0 and the next child simply loses its
      // left neighbour.
      if (next != 0 && ast::left(next) == child) ast::setLeft(next, kept);
      ast::deleteNode(child);
    }
    child = next;
  }
  ast::setDown(direct, 0);
  if (ast::NodeId parameters = dropUpToParameters(direct)) ast::setNode(node, 4, parameters);
}

// Slot 2 is written only when there are pointers, so a call with an empty chain leaves an earlier
// count alone. An array goes into slot 3 with its further dimensions chained to the right, and any
// other direct part becomes the first child.
void buildAbstractDeclarator(ast::NodeId node, ast::NodeId pointerChain, ast::NodeId direct) {
  if (int count = countPointers(pointerChain)) ast::setInteger(node, 2, count);
  if (direct == 0) return;
  if (ast::kind(direct) == ast::C_array) {
    ast::setNode(node, 3, direct);
  } else {
    makeFirstChild(node, direct);
  }
}

// The basic specifier kind of a type-name entry's code, or 0 for a typedef
// name (and any code that is no basic type).
int basicSpecifierKind(int code) {
  // The signed and unsigned words count as basic specifiers too, although normaliseSpecifiers
  // later files them in slot 2 and not with the type in slot 1.
  switch (code) {
    case names::kVoidType: return ast::C_void_specifier;
    case names::kCharType: return ast::C_char_specifier;
    case names::kShortType: return ast::C_short_specifier;
    case names::kIntType: return ast::C_int_specifier;
    case names::kLongType: return ast::C_long_specifier;
    case names::kLongLongType: return ast::C_longlong_specifier;
    case names::kBoolType: return ast::C_bool_specifier;
    case names::kFloatType: return ast::C_float_specifier;
    case names::kDoubleType: return ast::C_double_specifier;
    case names::kSignedType: return ast::C_signed_specifier;
    case names::kUnsignedType: return ast::C_unsigned_specifier;
    default: return 0;
  }
}

}  // namespace

names::SymbolEntry* declaredEntry(names::SymbolEntry* entry) {
  // In 'int x; { int x; }' the second x finds an entry that already has a kind. It gets a fresh
  // one of the same name, so that filling in the new declaration does not overwrite the old. An
  // undeclared entry is used as it is, and the old entry also serves when no new one can be made.
  if (entry != nullptr && entry->kind() != names::kUndeclared) {
    if (names::SymbolEntry* fresh = names::newSymbol(entry->name.c_str())) return fresh;
  }
  return entry;
}

ast::NodeId externalDeclaration(ast::NodeId item) {
  // A statement expression outside a function body is a value.
  completeStatement(0);
  src::appendToCurrentFile(item);
  return item;
}

// ---- declaration specifiers ----

ast::NodeId startSpecifiers(ast::NodeId specifier) {
  // The word that starts the node ends up last, because prependSpecifier puts each further word in
  // front. Words must therefore be added from last to first for the children to follow the source
  // order.
  ast::NodeId specifiers = src::createNodeHere(ast::C_declaration_specifiers);
  makeFirstChild(specifiers, specifier);
  return specifiers;
}

ast::NodeId prependSpecifier(ast::NodeId specifier, ast::NodeId specifiers) {
  if (specifier == 0 || specifiers == 0) return specifiers;
  // This has to be read before makeFirstChild puts the new word in its place. Adding const to the
  // children 'unsigned, int' then gives 'const, unsigned, int'.
  ast::NodeId previous = ast::down(specifiers);
  makeFirstChild(specifiers, specifier);
  if (previous != 0) {
    // `_Atomic(unsigned long)` stands for a chain of words.
    ast::NodeId last = specifier;
    while (ast::right(last) != 0) last = ast::right(last);
    // The old first child is now reached through its left neighbour and no longer hangs directly
    // from the specifiers node.
    ast::setUp(previous, 0);
    ast::setRight(last, previous);
    ast::setLeft(previous, last);
  }
  return specifiers;
}

ast::NodeId storageClass(int kind) { return src::createNodeHere(kind); }

ast::NodeId qualifier(int kind) { return src::createNodeHere(kind); }

ast::NodeId typeNameSpecifier(names::TypeNameEntry* entry) {
  // A null entry is treated as a typedef name and yields a C_typedef_specifier with no name and no
  // declaration.
  int code = entry ? entry->code : names::kTypedefName;
  if (int kind = basicSpecifierKind(code)) return src::createNodeHere(kind);
  ast::NodeId node = src::createNodeHere(ast::C_typedef_specifier);
  if (entry != nullptr) {
    ast::setText(node, 1, entry->typeName.c_str());
    // findStructureDefinition follows this slot from a typedef name to its declarator, and from
    // there to the specifiers behind it.
    ast::setNode(node, 2, entry->declarationNode);
    ast::setUserPointer(node, entry);
  }
  return node;
}

// ---- declarations ----

ast::NodeId declarationWithoutDeclarators(ast::NodeId specifiers) {
  // With no declarator to carry them in slot 1, as in 'struct S { int x; };', the specifiers
  // themselves become the child of the declaration. A conflict among them raises its message but
  // does not stop the tree from being built.
  normaliseSpecifiers(specifiers);
  ast::NodeId node = src::createNodeHere(ast::C_declaration);
  makeFirstChild(node, specifiers);
  return node;
}

ast::NodeId declaration(ast::NodeId specifiers, ast::NodeId declarators) {
  // This call needs the specifiers with their children still in place, so it comes before
  // normaliseSpecifiers, which empties them into slots. A nonzero result is already the complete
  // declaration.
  if (ast::NodeId enumVariables = enumVariableDeclaration(specifiers, declarators)) return enumVariables;
  normaliseSpecifiers(specifiers);
  attachSpecifiers(specifiers, declarators);
  // The chain may come back changed, so every later step must use the returned one. The specifiers
  // are attached before this call.
  declarators = lowerFunctionTypedefs(specifiers, declarators, false);
  // Slot 4 holds the typedef word. A typedef declares type names only: it gets no structure
  // instances and does not become the target of directives.
  if (ast::valueKind(specifiers, 4) == ast::kValueNode) {
    checks::declareTypeNames(specifiers, declarators);
  } else {
    checks::declareObjects(specifiers, declarators);
    if (ast::NodeId definition = findStructureDefinition(specifiers)) instantiateStructure(declarators, definition);
    directives::resolvePendingDeclarations(declarators);
    directives::targets().declaration = declarators;
  }
  // The declarators hang below a list node. The specifiers are not among the children here and are
  // reached through slot 1 of each declarator.
  ast::NodeId list = src::createNodeHere(ast::C_declarator_list);
  makeFirstChild(list, declarators);
  ast::NodeId node = src::createNodeHere(ast::C_declaration);
  makeFirstChild(node, list);
  return node;
}

ast::NodeId initialisedDeclarator(ast::NodeId declarator, ast::NodeId initializer) {
  // Only a C_declarator can hold an initializer, in slot 5. For 'int f(void) = 3;' message 59 is
  // raised with the function's name, and the initializer is not attached.
  if (ast::kind(declarator) == ast::C_declarator) {
    ast::setNode(declarator, 5, initializer);
  } else {
    const char* name = nullptr;
    if (ast::kind(declarator) == ast::C_func_declarator) name = ast::getText(declarator, 3);
    raiseAtLine(59, ast::line(declarator), name ? name : "");
  }
  return declarator;
}

ast::NodeId barePointer(ast::NodeId pointerChain) {
  ast::NodeId node = src::createNodeHere(ast::C_abstract_declarator);
  buildDeclarator(node, pointerChain, 0);
  return node;
}

// ---- declarators ----

ast::NodeId declarator(ast::NodeId pointerChain, ast::NodeId direct) {
  ast::NodeId node = src::createNodeHere(ast::C_declarator);
  buildDeclarator(node, pointerChain, direct);
  return node;
}

ast::NodeId identifierDirectDeclarator(names::SymbolEntry* token) {
  names::SymbolEntry* entry = declaredEntry(token);
  // A new name begins, so the declaration before it stops being the target of directives until
  // declaration or namedParameter sets the new one.
  directives::targets().declaration = 0;
  ast::NodeId direct = src::createNodeHere(ast::C_direct_declarator);
  ast::NodeId identifier = src::createNodeHere(ast::C_identifier);
  ast::setUserPointer(direct, entry);
  ast::setUserPointer(identifier, entry);
  if (entry != nullptr) {
    entry->identifierNode = identifier;
    ast::setText(identifier, 1, entry->name.c_str());
  }
  makeFirstChild(direct, identifier);
  return direct;
}

namespace {

// A name alone in parentheses ("int (twice)(int v)", "int (x);") declares
// what the bare name declares: the parentheses leave no trace in the tree.
bool isParenthesisedName(ast::NodeId inner) {
  if (ast::kind(inner) != ast::C_declarator || ast::down(inner) != 0) return false;
  for (int slot = 1; slot <= ast::attributeCount(inner); ++slot) {
    // A filled slot means the parentheses hold more than a name: '(*x)' has a pointer count in
    // slot 2 and '(x[3])' a dimension in slot 4. Slot 1 is still empty at this stage, since
    // specifiers are attached only once the declarator is complete.
    if (slot != 3 && ast::valueKind(inner, slot) > ast::kValueNone) return false;
  }
  return ast::getText(inner, 3) != nullptr;
}

}  // namespace

ast::NodeId parenthesisedDirectDeclarator(ast::NodeId inner) {
  // The identifier must be the first child again, because parameterList tells a function from a
  // pointer to one by it. 'int (twice)(int v)' thus becomes a function, while 'int (*twice)(int
  // v)' goes on below with its inner declarator.
  if (isParenthesisedName(inner)) {
    auto* entry = static_cast<names::SymbolEntry*>(ast::userPointer(inner));
    ast::NodeId direct = src::createNodeHere(ast::C_direct_declarator);
    ast::NodeId identifier = src::createNodeHere(ast::C_identifier);
    for (ast::NodeId node : {direct, identifier}) {
      ast::setUserPointer(node, entry);
      // The nodes are created at the current place in the source, so they take over the position
      // where the name itself stood.
      copyPosition(node, inner);
    }
    if (entry != nullptr) entry->identifierNode = identifier;
    ast::setText(identifier, 1, ast::getText(inner, 3));
    makeFirstChild(direct, identifier);
    ast::deleteNode(inner);
    return direct;
  }
  ast::NodeId direct = src::createNodeHere(ast::C_direct_declarator);
  ast::setUserPointer(direct, ast::userPointer(inner));
  makeFirstChild(direct, inner);
  return direct;
}

ast::NodeId arrayDimension(ast::NodeId direct, ast::NodeId dimension) {
  ast::NodeId array = src::createNodeHere(ast::C_array);
  if (dimension != 0) {
    int value = 0;
    // A result of 0 means the dimension could be evaluated: 'a[2 * 3]' stores 6 in slot 1.
    // Otherwise slot 1 stays unset, which also holds for 'a[]'. The expression is kept as the
    // child in both cases.
    if (checks::evaluateConstant(dimension, value) == 0) ast::setInteger(array, 1, value);
    makeFirstChild(array, dimension);
  }
  addChild(direct, array);
  return direct;
}

ast::NodeId parameterList(ast::NodeId direct, ast::NodeId parameters, ParameterForm form) {
  ast::NodeId first = ast::down(direct);
  // A name directly before the parameters makes a function. An inner declarator, as in
  // '(*p)(int)', leaves the kind alone and gets the mark in slot 8 that buildDeclarator copies.
  if (ast::kind(first) == ast::C_identifier) {
    checks::redeclarationTest(static_cast<names::SymbolEntry*>(ast::userPointer(first)));
    ast::setKind(direct, ast::C_direct_func_declarator);
  } else if (first != 0) {
    ast::setInteger(first, 8, 1);
  }
  if (form == kPrototypeParameters) {
    // Parameters go beside the direct declarator, not below it, which is where dropUpToParameters
    // looks for them. Empty parentheses add nothing, so 'int f()' is known as a function by its
    // kind alone.
    if (parameters != 0) ast::appendRight(direct, parameters);
  } else if (form == kIdentifierList) {
    // Bare identifiers need this wrapper, because dropUpToParameters stops at a list or a
    // parameter declaration and would delete plain identifiers on its way.
    ast::NodeId list = src::createNodeHere(ast::C_identifier_list);
    makeFirstChild(list, parameters);
    ast::appendRight(direct, list);
  }
  return direct;
}

ast::NodeId pointer(ast::NodeId inner) {
  ast::NodeId node = src::createNodeHere(ast::C_pointer);
  makeFirstChild(node, inner);
  return node;
}

// Counting consumes the chain: '**p' gives 2 and both pointer nodes are deleted, so a chain can be
// counted only once. The link down is read before its node goes.
int countPointers(ast::NodeId pointerChain) {
  int count = 0;
  ast::NodeId at = pointerChain;
  while (at != 0 && ast::kind(at) == ast::C_pointer) {
    ast::NodeId next = ast::down(at);
    ast::deleteNode(at);
    ++count;
    at = next;
  }
  return count;
}

// ---- parameters ----

Chain ellipsis(Chain parameters) {
  // The dots are a plain identifier without a symbol entry. Walks that look for
  // C_parameter_declaration, such as instantiateParameterStructures, pass over it.
  ast::NodeId node = src::createNodeHere(ast::C_identifier);
  ast::setText(node, 1, "...");
  return chainAppend(parameters, node);
}

void parameterSeparator() { directives::targets().declaration = 0; }

ast::NodeId namedParameter(ast::NodeId specifiers, ast::NodeId declaratorNode) {
  normaliseSpecifiers(specifiers);
  attachSpecifiers(specifiers, declaratorNode);
  // The last argument is true for parameters and false for declarations and type names. The
  // returned node replaces the one passed in.
  declaratorNode = lowerFunctionTypedefs(specifiers, declaratorNode, true);
  directives::resolvePendingDeclarations(declaratorNode);
  directives::targets().declaration = declaratorNode;
  ast::NodeId node = src::createNodeHere(ast::C_parameter_declaration);
  // instantiateParameterStructures relies on this shape: the declarator is the first child and
  // holds the specifiers in slot 1. No structure instance is made here.
  makeFirstChild(node, declaratorNode);
  return node;
}

ast::NodeId unnamedParameter(ast::NodeId specifiers) {
  // Even a bare 'int' in 'int f(int)' needs a declarator node, since slot 1 of a declarator is
  // where the specifiers are kept.
  ast::NodeId abstract = src::createNodeHere(ast::C_abstract_declarator);
  normaliseSpecifiers(specifiers);
  attachSpecifiers(specifiers, abstract);
  abstract = lowerAbstractFunctionTypedef(specifiers, abstract, true);
  ast::NodeId node = src::createNodeHere(ast::C_parameter_declaration);
  makeFirstChild(node, abstract);
  return node;
}

ast::NodeId abstractParameter(ast::NodeId specifiers, ast::NodeId abstractDeclarator) {
  normaliseSpecifiers(specifiers);
  attachSpecifiers(specifiers, abstractDeclarator);
  abstractDeclarator = lowerAbstractFunctionTypedef(specifiers, abstractDeclarator, true);
  ast::NodeId node = src::createNodeHere(ast::C_parameter_declaration);
  makeFirstChild(node, abstractDeclarator);
  return node;
}

ast::NodeId oldStyleIdentifier(names::SymbolEntry* token) {
  // The entry is chosen by the same rule as for an ordinary declared name, so a parameter 'a' in
  // 'f(a, b)' does not take over the entry of an 'a' declared earlier.
  names::SymbolEntry* entry = declaredEntry(token);
  ast::NodeId node = src::createNodeHere(ast::C_identifier);
  ast::setUserPointer(node, entry);
  if (entry != nullptr) {
    entry->identifierNode = node;
    ast::setText(node, 1, entry->name.c_str());
  }
  return node;
}

// ---- type names and abstract declarators ----

ast::NodeId typeName(ast::NodeId specifiers, ast::NodeId abstractDeclarator) {
  normaliseSpecifiers(specifiers);
  // A plain type name, as in 'sizeof(int)', gets an empty abstract declarator to hold its
  // specifiers. The declarator itself is the result, with no declaration node around it.
  if (abstractDeclarator == 0) {
    abstractDeclarator = src::createNodeHere(ast::C_abstract_declarator);
  }
  attachSpecifiers(specifiers, abstractDeclarator);
  return lowerAbstractFunctionTypedef(specifiers, abstractDeclarator, false);
}

ast::NodeId abstractPointer(ast::NodeId pointerChain) {
  ast::NodeId node = src::createNodeHere(ast::C_abstract_declarator);
  buildAbstractDeclarator(node, pointerChain, 0);
  return node;
}

ast::NodeId abstractDirect(ast::NodeId direct) {
  // A function declarator is already a complete node, so it is not wrapped in another.
  if (ast::kind(direct) == ast::C_abstract_func_declarator) return direct;
  ast::NodeId node = src::createNodeHere(ast::C_abstract_declarator);
  buildAbstractDeclarator(node, 0, direct);
  return node;
}

ast::NodeId abstractPointerDirect(ast::NodeId pointerChain, ast::NodeId direct) {
  if (ast::kind(direct) == ast::C_abstract_func_declarator) {
    // The pointers belong to what the function returns and go straight into its slot 2. For 'int
    // *(*)(int)' the function node gets 1 here, while the inner '(*)' below it has its own count
    // of 1.
    buildAbstractDeclarator(direct, pointerChain, 0);
    return direct;
  }
  ast::NodeId node = src::createNodeHere(ast::C_abstract_declarator);
  buildAbstractDeclarator(node, pointerChain, direct);
  return node;
}

ast::NodeId abstractArray(ast::NodeId left, ast::NodeId dimension) {
  ast::NodeId array = src::createNodeHere(ast::C_array);
  if (dimension != 0) {
    int value = 0;
    if (checks::evaluateConstant(dimension, value) == 0) ast::setInteger(array, 1, value);
    makeFirstChild(array, dimension);
  }
  // A first dimension stands alone for now, and buildAbstractDeclarator later puts it into slot 3.
  if (left == 0) return array;
  if (ast::kind(left) == ast::C_abstract_func_declarator) {
    if (ast::NodeId dimensions = ast::getNode(left, 3)) {
      ast::appendRight(dimensions, array);
    } else {
      ast::setNode(left, 3, array);
    }
  } else {
    // For '[2][3]' the second dimension joins the first. For '(*)[3]' the array becomes the right
    // neighbour of the inner declarator and stays beside it when buildAbstractDeclarator makes
    // that the first child.
    ast::appendRight(left, array);
  }
  return left;
}

ast::NodeId abstractFunction(ast::NodeId left, ast::NodeId parameters) {
  ast::NodeId node = src::createNodeHere(ast::C_abstract_func_declarator);
  if (parameters != 0) ast::setNode(node, 4, parameters);
  if (left == 0) return node;
  if (ast::kind(left) == ast::C_abstract_func_declarator) {
    // Successive functions form a chain to the right, and attachSpecifiers walks that chain, so
    // each of them receives the specifiers.
    ast::appendRight(left, node);
    return left;
  }
  // What stands before the parameters moves inside the function node: an array into slot 3, the
  // inner declarator of '(*)(int)' as the first child.
  buildAbstractDeclarator(node, 0, left);
  return node;
}

}  // namespace trees
