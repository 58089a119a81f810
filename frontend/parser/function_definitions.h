// The steps of a function definition: the header (after the declarator or
// the old-style declaration list), the start of the body and its end.
#pragma once

#include "common/node_store.h"

namespace trees {

// After the declarator of a definition (specifiers may be 0).
void functionHeader(ast::NodeId specifiers, ast::NodeId declarator);
// After the declarator of an old-style definition, before its declarations.
void oldStyleHeaderStart(ast::NodeId declarator);
// After the declaration list of an old-style definition.
void oldStyleHeader(ast::NodeId specifiers, ast::NodeId declarator, ast::NodeId declarations);
// After the '{' of the body.
void functionBodyStart();
// At the '}' of the body: the C_function_definition node.
ast::NodeId functionEnd(ast::NodeId statementList);
// The name of the function whose body is being parsed; nullptr outside a
// body.
const char* definedFunctionName();

}  // namespace trees
