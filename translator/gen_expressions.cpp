// PLACEHOLDER: being written (expressions, operators and calls).
#include "translator/gen_code.h"

namespace translator {

cdfg::NodeId genOperator(TranslationContext&, ast::NodeId, int, int, int) { return 0; }
cdfg::NodeId genPostfixExp(TranslationContext&, ast::NodeId, int, int, int) { return 0; }
cdfg::NodeId genPostfixExpIdentifier(TranslationContext&, ast::NodeId, ast::NodeId, int, int, int) { return 0; }
cdfg::NodeId genArgumentList(TranslationContext&, ast::NodeId) { return 0; }
void bindCall(TranslationContext&, ast::NodeId) {}

}  // namespace translator
