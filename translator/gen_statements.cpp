// PLACEHOLDER: being written (statements and control flow).
#include "translator/gen_code.h"

namespace translator {

cdfg::NodeId genStatement(TranslationContext&, ast::NodeId) { return 0; }
cdfg::NodeId genOperationList(TranslationContext&, ast::NodeId) { return 0; }
cdfg::NodeId genDirectiveList(TranslationContext&, ast::NodeId) { return 0; }
cdfg::NodeId genComment(TranslationContext&, ast::NodeId) { return 0; }
int mappedDirectiveType(int code) { return code; }
void bindLate(TranslationContext&) {}

}  // namespace translator
