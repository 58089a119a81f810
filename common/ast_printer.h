// Readable text form of the AST held in the node store, for tests, debugging
// and the astdump tool.
//
// One node per line, indented two blanks per level below the printed node:
//
//   C_declarator #12 line=3 3="x" 4=#13:C_array 5=#15:C_initializer
//
// The kind name, then (when asked for) the id and the source line, then the
// cross reference `link` when set, then every slot that holds a value as
// `n=<value>`: a character as 'c' followed by its code, an integer in decimal,
// a real as its stored text, a text in double quotes (with \" \\ \n \t and
// \xHH escapes), a node as its kind name, preceded by "#id:" when ids are
// shown and followed by the node's name in parentheses when it is a named
// declarator, identifier, enumerator, tag, typedef name or constant.
//
// The children of a node (its down node, then that node's right chain) follow
// it one level deeper. Node-valued slots are shown, not followed, since the
// AST is a graph: a declared object is referred to from every use. With
// `expandSlots`, a slot whose node hangs nowhere in the tree (no parent's
// down link and no left neighbour's right link names it: expression operands,
// the declaration specifiers of declarators,
// structure instances) is printed once below its owner, prefixed "n: ", its
// right chain (a comma expression) included; a node already printed is never
// printed again. Slots that refer back to a node owned elsewhere (slot 2 of a
// tag keyword, of a typedef name and of a member access, slot 4 of an
// enumerator) are only named.
//
// The walk uses an explicit stack, so neither long chains nor deep nesting
// use the call stack; a node met twice (a damaged file) is shown as a
// reference line "= <node>" and not descended into again.
#pragma once

#include <string>

#include "common/node_store.h"

namespace ast {

struct PrintOptions {
  bool ids = false;           // show "#id" after the kind name and in node-valued slots
  bool lines = false;         // show "line=N"
  bool columns = false;       // show "col=N"
  bool expandSlots = false;   // print detached slot nodes below their owner
  bool withRightChain = false;  // also print the right neighbours of `from` (and theirs)
};

// The node `from` and everything below it; empty text for id 0 or an id that
// names no live node.
std::string printTree(NodeId from, const PrintOptions& options = {});

// The whole store from its root; empty text when there is no root.
std::string printStore(const PrintOptions& options = {});

// The text a node-valued slot or link shows for node `id`.
std::string nodeReference(NodeId id, const PrintOptions& options = {});

}  // namespace ast
