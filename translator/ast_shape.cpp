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

  const std::uint32_t count = ast::nodeCount();
  std::vector<bool> seen(std::size_t{count} + 1, false);
  // Heads of chains still to walk; each chain is followed by a loop, each
  // first child pushed, so nothing recurses.
  std::vector<ast::NodeId> pending{root};
  while (!pending.empty()) {
    ast::NodeId n = pending.back();
    pending.pop_back();
    for (; n != 0; n = ast::right(n)) {
      if (!ast::nodeExists(n) || ast::nodeIsFree(n) || !ast::isNodeKind(ast::kind(n))) return false;
      if (seen[n]) return false;
      seen[n] = true;
      if (ast::down(n) != 0) pending.push_back(ast::down(n));
    }
  }
  return true;
}

}  // namespace translator
