// A chain of sibling nodes being built by a list production: its first node
// (the list's value) and the node appended last, so that appending never
// walks the part of the chain that is already built.
#pragma once

#include "common/node_store.h"

namespace trees {

struct Chain {
  ast::NodeId first;
  ast::NodeId last;
};

// A chain of one element (none when node is 0).
inline Chain chainOf(ast::NodeId node) { return Chain{node, node}; }

// Links `node` (with the right neighbours it already has) to the right of
// the chain's end. The walk starts at the node appended last and only
// passes nodes that were linked behind it since (comments, the end node of
// a block, the operand of a cast), so building a list stays linear.
inline Chain chainAppend(Chain chain, ast::NodeId node) {
  if (node == 0) return chain;
  if (chain.first == 0) return chainOf(node);
  ast::NodeId end = chain.last;
  for (ast::NodeId next = ast::right(end); next != 0 && next != node; next = ast::right(next)) end = next;
  ast::appendRight(end, node);
  return Chain{chain.first, node};
}

}  // namespace trees
