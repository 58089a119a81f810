// Where in the sources the front end is, and the top of the AST: one
// C_fileinfo node per source file under the root, a C_file node for every
// file a line marker enters for the first time, the stamping of every new
// node with the current file, line and column, and the appending of
// top-level items to the current file's node.
#pragma once

#include "common/node_store.h"

namespace src {

// Called for every node made through createNodeHere, after it is stamped;
// id is 0 when the store could not make the node. The directive attachment
// installs it.
using NodeCreationHook = void (*)(int kind, ast::NodeId id);
void setNodeCreationHook(NodeCreationHook hook);

int startSourceFile(const char* sourceName, int modelType);
// A line marker's file name, quotes included (they are removed here).
int switchFile(const char* quotedName);
const char* currentFileName();  // "" when no file row exists
ast::NodeId currentSourceNode();
ast::NodeId createNodeHere(int kind);
// Appends a top-level item to the node of the current file; 0, or -1 when
// there is no current file or the node cannot be linked.
int appendToCurrentFile(ast::NodeId node);

void releaseFileTable();
void releaseFrontEnd();  // the file table and the node store

// 1 when every line of the current source file ends in carriage return and
// line feed (set by the line-ending check before the file is scanned).
void setLineEndingFlag(int flag);
int lineEndingFlag();

}  // namespace src
