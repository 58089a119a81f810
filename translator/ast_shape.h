// A check of the tree read from an AST file before anything walks it.
#pragma once

namespace translator {

// True when the store holds trees the translator can walk: the root is a
// live C_root node, every live node has a known kind, and the down and right
// links of all live nodes (also of subtrees held only in node-valued slots)
// form trees: each node linked to at most once, never the root, no rings.
// A file that passes the reader's record checks can still fail here when its
// links were damaged.
bool wellFormedTree();

}  // namespace translator
