/*
 * Links AST nodes to their CDFG counterparts and creates positioned graph nodes. createAt does not
 * record the link; that takes a separate setTranslation call.
 */
#include "translator/translation_context.h"

namespace translator {

cdfg::NodeId translationOf(ast::NodeId node) {
  if (node == 0) return 0;
  // The pointer is the id itself as a number, never an address to dereference.
  return static_cast<cdfg::NodeId>(reinterpret_cast<std::uintptr_t>(ast::userPointer(node)));
}

void setTranslation(ast::NodeId node, cdfg::NodeId id) {
  if (node == 0) return;
  ast::setUserPointer(node, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
}

// The translator records file and line; the column of a CDFG node stays 0.
cdfg::NodeId createAt(TranslationContext& ctx, std::int32_t kind, ast::NodeId at) {
  cdfg::NodeId id = ctx.graph.create_node(kind);
  if (id == 0) return 0;
  // The override wins even over a valid `at`; with neither, no position is set.
  if (ctx.overrideActive) {
    ctx.graph.set_position(id, ctx.overrideFile, ctx.overrideLine, 0);
  } else if (at != 0) {
    ctx.graph.set_position(id, ast::file(at), ast::line(at), 0);
  }
  return id;
}

}  // namespace translator
