// A check of the tree read from an AST file before anything walks it.
#pragma once

namespace translator {

// True when the store holds a tree the translator can walk: the root is a
// live C_root node, and following down and right links from it reaches only
// live nodes of known kinds, each of them once (no loops, no node shared by
// two parents). A file that passes the reader's record checks can still
// fail here when its links were damaged.
bool wellFormedTree();

}  // namespace translator
