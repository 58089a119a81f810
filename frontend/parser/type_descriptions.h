// Type descriptions computed from declarators: the type kind, the structure
// node, and the '*' and dimension counts summed along a declarator, its
// inner declarators and, through typedef names, the typedef's own
// declarator and specifiers. Shared by the parse-time checks and the
// post-parse check pass; also small readers of the declaration slots.
#pragma once

#include <cstddef>
#include <vector>

#include "common/node_store.h"
#include "frontend/parser/name_tables.h"

namespace checks {

struct TypeDescription {
  int kind = ast::C_int_specifier;  // specifier kind, 93 structure, 25 function, 0 unknown
  ast::NodeId structure = 0;        // the C_struct_or_union_specifier for kind 93
  int pointers = 0;
  int arrays = 0;
};

// A declarator (C_declarator, C_func_declarator, C_abstract_declarator or
// C_abstract_func_declarator): counts of the declarator and its inner
// declarators, kind from its specifiers. A missing node gives kind 83.
TypeDescription describeDeclarator(ast::NodeId declarator);
// The type named by a C_declaration_specifiers node alone (following
// typedef names); no declarator counts of the declaration itself.
TypeDescription describeSpecifiers(ast::NodeId specifiers);
// Whether the type a declarator names is an array: the derivation written
// closest to the name (in the innermost parenthesised declarator) decides,
// and a declarator that adds neither '*' nor dimensions has its typedef
// name's type. A pointer to an array is not an array type.
bool isArrayType(ast::NodeId declarator);
// The dimensions of an object declared by a declarator without
// parenthesised inner declarators, outermost first: its own, then, while no
// '*' stands between, those of the typedef names its type goes through
// ('typedef short pair[2]; pair ps[3];' gives [3][2]). `own` is the number
// written on the declarator itself; the others belong to the typedefs.
std::vector<ast::NodeId> objectDimensions(ast::NodeId declarator, std::size_t& own);
// With no pointer, every arithmetic specifier kind (80 to 91 but 86)
// counts as int.
int effectiveKind(const TypeDescription& type);
// Two structure, union or enumeration types match when they are the same
// node, their keyword nodes refer to the same definition, or both keyword
// nodes carry the same tag name.
bool structuresMatch(ast::NodeId a, ast::NodeId b);

// ---- slot readers ----
// Integer slot n, or 0 when it is unset or holds something else.
int integerSlot(ast::NodeId node, int n);
// The symbol entry a node's user pointer refers to, for the node kinds that
// carry one (declarators, identifiers, enumerators, tag keyword nodes).
names::SymbolEntry* symbolOf(ast::NodeId node);
// The declared or written name: slot 3 of a declarator, slot 1 of an
// identifier, constant, string or enumerator; nullptr otherwise.
const char* nameOf(ast::NodeId node);
// The type specifier node (slot 1 of the specifiers in slot 1), or 0.
ast::NodeId typeNodeOf(ast::NodeId declarator);
// Number of C_array nodes in the right-link chain starting at `first`.
int chainLength(ast::NodeId first);

}  // namespace checks
