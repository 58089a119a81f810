// Builders of the declaration trees, one per declaration production of the
// grammar: specifiers, declarations, declarators with pointers, dimensions
// and parameter lists, type names, structures, enumerations, initializers.
// Each returns the production's value (a node id, 0 for none).
#pragma once

#include <vector>

#include "common/node_store.h"
#include "frontend/parser/name_tables.h"
#include "frontend/parser/tree_chain.h"

namespace trees {

// ---- top level ----
// An external declaration or function definition goes to the current file.
ast::NodeId externalDeclaration(ast::NodeId item);

// ---- declaration specifiers ----
ast::NodeId startSpecifiers(ast::NodeId specifier);
ast::NodeId prependSpecifier(ast::NodeId specifier, ast::NodeId specifiers);
ast::NodeId storageClass(int kind);
ast::NodeId qualifier(int kind);
ast::NodeId typeNameSpecifier(names::TypeNameEntry* entry);

// ---- declarations ----
ast::NodeId declarationWithoutDeclarators(ast::NodeId specifiers);
ast::NodeId declaration(ast::NodeId specifiers, ast::NodeId declarators);
ast::NodeId initialisedDeclarator(ast::NodeId declarator, ast::NodeId initializer);
ast::NodeId barePointer(ast::NodeId pointer);

// ---- declarators ----
ast::NodeId declarator(ast::NodeId pointer, ast::NodeId direct);
ast::NodeId identifierDirectDeclarator(names::SymbolEntry* entry);
ast::NodeId parenthesisedDirectDeclarator(ast::NodeId inner);
ast::NodeId arrayDimension(ast::NodeId direct, ast::NodeId dimension);

enum ParameterForm { kPrototypeParameters, kNoParameters, kIdentifierList };
ast::NodeId parameterList(ast::NodeId direct, ast::NodeId parameters, ParameterForm form);

ast::NodeId pointer(ast::NodeId inner);
// The number of C_pointer nodes of a down-link chain; the nodes are deleted.
int countPointers(ast::NodeId pointer);

// ---- parameters ----
Chain ellipsis(Chain parameters);
void parameterSeparator();
ast::NodeId namedParameter(ast::NodeId specifiers, ast::NodeId declarator);
ast::NodeId unnamedParameter(ast::NodeId specifiers);
ast::NodeId abstractParameter(ast::NodeId specifiers, ast::NodeId abstractDeclarator);
ast::NodeId oldStyleIdentifier(names::SymbolEntry* entry);

// ---- type names and abstract declarators ----
ast::NodeId typeName(ast::NodeId specifiers, ast::NodeId abstractDeclarator);
ast::NodeId abstractPointer(ast::NodeId pointer);
ast::NodeId abstractDirect(ast::NodeId direct);
ast::NodeId abstractPointerDirect(ast::NodeId pointer, ast::NodeId direct);
ast::NodeId abstractArray(ast::NodeId left, ast::NodeId dimension);
ast::NodeId abstractFunction(ast::NodeId left, ast::NodeId parameters);

// ---- structures, unions, enumerations ----
ast::NodeId structKeyword(int kind);
ast::NodeId structDefinition(ast::NodeId keyword, names::SymbolEntry* tag, ast::NodeId members);
ast::NodeId structReference(ast::NodeId keyword, names::SymbolEntry* tag);
ast::NodeId memberDeclaration(ast::NodeId specifiers, ast::NodeId declarators);
// A member declaration without declarators. An untagged structure or union
// defined there is an anonymous member (C11): it is given the member name
// `__anon<n>` (n counting the anonymous members of the enclosing structure
// from 1), a name no member written in C can take without clashing, and
// its members are reached through it (`s.b` is `s.__anon1.b`).
ast::NodeId memberDeclarationWithoutDeclarators(ast::NodeId specifiers);
// After the '{' of a structure or union definition.
void memberListStart();
ast::NodeId bitField(ast::NodeId declarator, ast::NodeId width);
ast::NodeId enumDefinition(names::SymbolEntry* tag, ast::NodeId enumerators);
// 'enum tag a, b;': each variable is an enumerator of its own enumeration
// specifier (chained by right links; the first is returned).
ast::NodeId enumVariables(names::SymbolEntry* tag, const std::vector<names::SymbolEntry*>& variables);
// 'enum tag' as a type: an int specifier that stands for the enumeration's
// integer type (see takeEnumReference).
ast::NodeId enumReference(names::SymbolEntry* tag);
// True when `intSpecifier` was made by enumReference; `isUnsigned` then
// tells whether the enumeration's type is unsigned int. Forgets the node.
bool takeEnumReference(ast::NodeId intSpecifier, bool& isUnsigned);
// After a file: forgets the enumeration references not normalised, the
// signedness found for each enumeration and the count of anonymous members.
void forgetEnumReferences();
// A declaration of plain variables of 'enum tag' ("enum tag a, b;", any
// storage class or qualifier) keeps the enumeration-variable form; the
// declaration node, or 0 when the declaration is not of that form.
ast::NodeId enumVariableDeclaration(ast::NodeId specifiers, ast::NodeId declarators);
ast::NodeId enumerator(names::SymbolEntry* entry, ast::NodeId value);

// ---- initializers ----
ast::NodeId initializer(ast::NodeId expression);
ast::NodeId initializerList(ast::NodeId first);
// `{}`: the tree of `{0}`.
ast::NodeId emptyInitializerList();

// A symbol entry for a name being declared: the token's entry, or a new
// entry of the same name when the token's entry is already declared.
names::SymbolEntry* declaredEntry(names::SymbolEntry* entry);

}  // namespace trees
