// Declarations whose type is a typedef name for a function type are
// rewritten into the tree of the same declaration written out.
#pragma once

#include "common/node_store.h"

namespace trees {

// The declarators of the chain (specifiers already attached) whose type is
// a function typedef become the written-out declarators; answers the new
// first declarator of the chain. A parameter of function type becomes a
// pointer to the function.
ast::NodeId lowerFunctionTypedefs(ast::NodeId specifiers, ast::NodeId declarators, bool parameter);
// The same for the abstract declarator of a type name or an unnamed
// parameter; answers the node that replaces it (or the node itself).
ast::NodeId lowerAbstractFunctionTypedef(ast::NodeId specifiers, ast::NodeId abstract, bool parameter);

}  // namespace trees
