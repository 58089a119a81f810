// Builders of the expression trees: primaries with identifier resolution,
// postfix, unary, cast, binary, conditional and assignment operators.
#pragma once

#include "common/node_store.h"
#include "frontend/parser/name_tables.h"

namespace trees {

ast::NodeId identifierReference(names::SymbolEntry* token);
ast::NodeId constant(const char* text);
ast::NodeId stringPiece(const char* text);
ast::NodeId joinStrings(ast::NodeId first);

ast::NodeId postfix(ast::NodeId primary);
ast::NodeId subscript(ast::NodeId left, ast::NodeId index);
ast::NodeId memberAccess(ast::NodeId left, names::SymbolEntry* member, int kind);
void callStart();
ast::NodeId call(ast::NodeId callee, ast::NodeId firstArgument);
ast::NodeId argument(ast::NodeId expression);
ast::NodeId postfixIncrement(ast::NodeId operand, int kind);

void prefixStart(int kind);
ast::NodeId prefixIncrement(ast::NodeId operand, int kind);
ast::NodeId unaryOperator(int kind);
ast::NodeId unary(ast::NodeId operatorNode, ast::NodeId operand);
ast::NodeId sizeofExpression(ast::NodeId operand);
ast::NodeId sizeofType(ast::NodeId typeName);
// `va_arg(ap, T)`: a variable argument list has no place in the graph;
// refused (message 133), the stand-in 0 keeps the parse going.
ast::NodeId variableArgument(ast::NodeId list, ast::NodeId typeName);
ast::NodeId cast(ast::NodeId typeName, ast::NodeId operand);

void binaryStart(int kind);
ast::NodeId binary(ast::NodeId left, ast::NodeId right);
ast::NodeId conditional(ast::NodeId condition, ast::NodeId thenValue, ast::NodeId elseValue);
ast::NodeId assignmentOperator(int kind);
ast::NodeId assignment(ast::NodeId operatorNode, ast::NodeId left, ast::NodeId right);
ast::NodeId castAssignment(ast::NodeId typeName, ast::NodeId operand, ast::NodeId operatorNode, ast::NodeId right);

}  // namespace trees
