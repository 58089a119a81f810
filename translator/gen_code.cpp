// Hooks that connect the declaration translator with the statement and
// expression translators.
#include "translator/gen_code.h"

namespace translator {

namespace {

cdfg::NodeId operatorHook(TranslationContext& ctx, ast::NodeId expression) {
  return genOperator(ctx, expression, 0, 0, 0);
}

}  // namespace

void installCodeTranslators(TranslationContext& ctx) {
  ctx.genStatementChain = genStatement;
  ctx.genOperator = operatorHook;
  ctx.genDirectiveList = genDirectiveList;
  ctx.genComment = genComment;
  ctx.lateBinding = bindLate;
}

}  // namespace translator
