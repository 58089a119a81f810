// Designated initialisers ('[4] = 9', '.h = 2', '.p.x = 1', '[1][2] = 3').
// While a file is parsed each designated element keeps its designators
// beside it; once the file is parsed and its types are complete, the
// initialiser is rebuilt against the declared type into the positional
// list that says the same in C89, and the designators leave no trace.
#pragma once

#include "common/node_store.h"
#include "frontend/parser/tree_chain.h"

namespace trees {

// `[index]`, or the range `[index ... last]` (refused when resolved).
ast::NodeId indexDesignator(ast::NodeId index, ast::NodeId last);
// `.name`
ast::NodeId memberDesignator(const char* name);
// Keeps the designators in front of `element` (an initializer or an
// initializer list) and answers the element.
ast::NodeId designatedInitializer(Chain designators, ast::NodeId element);
// Drops what a file's parse kept (a file that failed to parse).
void forgetDesignations();

}  // namespace trees

namespace checks::pass {

// When the declarator's initialiser list holds designated elements, at any
// depth: rebuilds it into the fully braced positional list, every element
// at its place, a later element for the same place replacing the earlier
// one, and the places before the last one set filled with zeros ('0', or
// '{0}' for an aggregate). Messages 28, 73, 119, 121, 127, 128 and 129 for
// what cannot be resolved (the list is then left as it is).
void lowerDesignators(ast::NodeId declarator);

}  // namespace checks::pass
