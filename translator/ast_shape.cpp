#include "translator/ast_shape.h"

#include <cstdint>
#include <vector>

#include "common/node_kinds.h"
#include "common/node_store.h"

namespace translator {

bool wellFormedTree() {
  if (!ast::storeInitialised()) return false;
  const ast::NodeId root = ast::root();
  if (root == 0 || !ast::nodeExists(root) || ast::nodeIsFree(root) || ast::kind(root) != ast::C_root)
    return false;
  if (ast::right(root) != 0) return false;

  // Every live node, also those only reached through node-valued slots, must
  // belong to a tree of down and right links: each node is the down or right
  // node of at most one other, links lead to live nodes of known kinds, and
  // no ring of links stands apart from a tree.  Then every walk along those
  // links ends.
  const std::uint32_t count = ast::nodeCount();
  std::vector<std::uint8_t> linkedTo(std::size_t{count} + 1, 0);
  auto live = [](ast::NodeId n) { return ast::nodeExists(n) && !ast::nodeIsFree(n); };
  for (ast::NodeId n = 1; n <= count; ++n) {
    if (!live(n)) continue;
    if (!ast::isNodeKind(ast::kind(n))) return false;
    for (ast::NodeId to : {ast::down(n), ast::right(n)}) {
      if (to == 0) continue;
      if (to > count || !live(to) || linkedTo[to] != 0 || to == root) return false;
      linkedTo[to] = 1;
    }
  }
  // Walk every tree from its top (a live node nothing links to); what is
  // left unvisited lies on a ring.
  std::vector<std::uint8_t> seen(std::size_t{count} + 1, 0);
  std::vector<ast::NodeId> pending;
  for (ast::NodeId top = 1; top <= count; ++top) {
    if (!live(top) || linkedTo[top] != 0) continue;
    pending.push_back(top);
    while (!pending.empty()) {
      ast::NodeId n = pending.back();
      pending.pop_back();
      for (; n != 0; n = ast::right(n)) {
        if (seen[n]) return false;
        seen[n] = 1;
        if (ast::down(n) != 0) pending.push_back(ast::down(n));
      }
    }
  }
  for (ast::NodeId n = 1; n <= count; ++n)
    if (live(n) && !seen[n]) return false;
  return true;
}

}  // namespace translator
