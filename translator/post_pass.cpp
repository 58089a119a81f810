// PLACEHOLDER: being written.
#include "translator/post_pass.h"

namespace translator {

void postPass(cdfg::Graph&) {}
int writeUserIncludeFile(const std::vector<std::string>&, const std::string&) { return 0; }

}  // namespace translator
