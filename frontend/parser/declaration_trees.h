// Builders of the declaration trees that other parts of the front end use
// besides the grammar: specifiers, structure definitions and instances.
#pragma once

#include "common/node_store.h"

namespace trees {

// Turns the children of a C_declaration_specifiers node into its slots 1
// to 7 and removes the children; -1 when the type specifiers conflict
// (messages 90, 91), else 0.
int normaliseSpecifiers(ast::NodeId specifiers);
// Slot 1 of every declarator of the chain (C_declarator, C_func_declarator,
// C_abstract_declarator, C_abstract_func_declarator) := the specifiers.
void attachSpecifiers(ast::NodeId specifiers, ast::NodeId declaratorChain);
// A copy of `source` with everything below it and its right neighbours;
// node-valued slots of the copies still refer to the original nodes.
ast::NodeId copyTree(ast::NodeId source);
// The structure or union definition the specifiers name, or 0.
ast::NodeId findStructureDefinition(ast::NodeId specifiers);
// Gives every C_declarator of the chain its own copy of the definition
// (slot 6), and the structure members of the copy their own copies in turn.
void instantiateStructure(ast::NodeId declaratorChain, ast::NodeId definition);
// The structure parameters of a function's declarator get their instances.
void instantiateParameterStructures(ast::NodeId declarator);

}  // namespace trees
