// Builders of the statement trees: statement lists and blocks, labels,
// if, switch, while, do and for statements, jumps.
#pragma once

#include "common/node_store.h"
#include "frontend/parser/name_tables.h"
#include "frontend/parser/tree_chain.h"

namespace trees {

ast::NodeId statement(ast::NodeId construct);
ast::NodeId selectionStatement(ast::NodeId construct);
ast::NodeId statementList(ast::NodeId first);
void statementSeparator();

void blockBegin();
void blockClose();
ast::NodeId block(ast::NodeId statementList);

ast::NodeId label(names::SymbolEntry* entry);
ast::NodeId caseLabel(ast::NodeId expression);
ast::NodeId defaultLabel();

// A label written in front of the body of a control statement, as the
// statement it makes in a statement list.
ast::NodeId bodyLabel(ast::NodeId label);
// The body made of labels (the chain of bodyLabel statements) and the
// statement they label: the block that the same body in braces makes.
ast::NodeId labelledBody(Chain labels, ast::NodeId statement);

void ifStart();
ast::NodeId ifHead(ast::NodeId condition);
ast::NodeId elsePart(ast::NodeId statement);
ast::NodeId ifStatement(ast::NodeId ifNode, ast::NodeId thenStatement, ast::NodeId elseNode);

void switchStart();
void switchCondition();
ast::NodeId switchStatement(ast::NodeId expression, ast::NodeId body);

void whileStart();
void whileCondition();
ast::NodeId whileStatement(ast::NodeId expression, ast::NodeId body);
void doStart();
ast::NodeId doStatement(ast::NodeId body, ast::NodeId expression);
void forStart();
void forInit();
void forCondition();
void forStep();
ast::NodeId forStatement(ast::NodeId init, ast::NodeId condition, ast::NodeId step, ast::NodeId body);
// `for (int i = 0, n = 4; i < n; i++) body` is given the tree of
// `{ int i, n; for (i = 0, n = 4; i < n; i++) body }`.
void forDeclarationStart();
ast::NodeId forWithDeclaration(ast::NodeId declaration, ast::NodeId condition, ast::NodeId step, ast::NodeId body);

// Statement expressions `({ ... })` (statement_expressions.cpp). Where the
// value is not used they become the block of their statements; the
// expression statement holding them may become several statements.
void statementExpressionBegin();
ast::NodeId statementExpression(ast::NodeId statementList);
// An expression statement: its statement expressions lowered.
ast::NodeId expressionStatement(ast::NodeId firstExpression);
// The body of a control statement: a lowered run of statements becomes one
// block.
ast::NodeId bodyStatement(ast::NodeId body);
// A statement of a list is complete: a statement expression of it not
// lowered had its value used (message 124).
ast::NodeId completeStatement(ast::NodeId statementNode);
void forgetStatementExpressions();

ast::NodeId gotoStatement(names::SymbolEntry* entry);
ast::NodeId jump(int kind);
ast::NodeId returnStatement(ast::NodeId expression);

}  // namespace trees
