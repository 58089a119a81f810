// The file walk of the post-parse check pass and the function checks: the
// header's return type and parameter structures, the body, and the linking
// of every goto to its label.
#include "frontend/parser/post_parse_pass.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "common/messages.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/designated_initialisers.h"
#include "frontend/parser/name_tables.h"
#include "frontend/parser/post_parse_internal.h"
#include "frontend/scanner/file_tree.h"

namespace checks {
namespace pass {

namespace {

FunctionState state;

}  // namespace

FunctionState& functionState() { return state; }

const char* fileOf(ast::NodeId node) {
  const char* name = ast::file(node);
  return name ? name : src::currentFileName();
}

const char* orEmpty(const char* text) { return text ? text : ""; }

void printInternal(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  std::vfprintf(msg::output(), format, values);
  va_end(values);
}

namespace {

// The return type and the structure of the function's header.
void checkHeader(ast::NodeId declarator) {
  state.returnType = TypeDescription{};
  ast::NodeId specifiers = ast::getNode(declarator, 1);
  const char* name = ast::getText(declarator, 3);
  if (specifiers && name) {
    if (const FunctionRecord* record = functionRecord(name)) state.returnType = record->returnType;
  }
  ast::NodeId type = ast::getNode(specifiers, 1);
  if (ast::kind(type) == ast::C_struct_or_union_specifier) {
    ast::NodeId keyword = ast::down(type);
    int k = ast::kind(keyword);
    // A definition written in the header needs no lookup.
    if ((k == ast::C_struct_specifier || k == ast::C_union_specifier || k == ast::C_enum_specifier) &&
        !ast::right(keyword)) {
      const char* tag = ast::getText(keyword, 1);
      names::TypeNameEntry* entry = tag ? names::findTag(tag) : nullptr;
      if (entry && entry->declarationNode) {
        ast::setNode(keyword, 2, entry->declarationNode);
      } else if (state.returnType.pointers == 0) {
        msg::raiseMessage(117, fileOf(declarator), ast::line(declarator), orEmpty(tag));
      }
    }
  }
  // Structure parameters get their instances.
  if (ast::kind(declarator) != ast::C_func_declarator) return;
  for (ast::NodeId p = ast::getNode(declarator, 4); p; p = ast::right(p)) {
    if (ast::kind(p) != ast::C_parameter_declaration) continue;
    ast::NodeId d = ast::down(p);
    if (ast::kind(d) == ast::C_declarator) structureInstanceCheck(d, true);
  }
}

// Every goto is linked to the first label of its name in the function.
void linkGotos() {
  std::unordered_map<std::string_view, ast::NodeId> labels;
  labels.reserve(state.labels.size());
  for (ast::NodeId label : state.labels) {
    const char* name = ast::getText(ast::down(label), 1);
    if (name) labels.emplace(name, label);
  }
  for (ast::NodeId jump : state.gotos) {
    const char* name = ast::getText(ast::down(jump), 1);
    auto found = name ? labels.find(name) : labels.end();
    if (found != labels.end()) {
      ast::setLink(jump, found->second);
    } else {
      msg::raiseMessage(71, fileOf(jump), ast::line(jump), orEmpty(name));
    }
  }
  state.labels.clear();
  state.gotos.clear();
}

void checkFunction(ast::NodeId definition) {
  state.labels.clear();
  state.gotos.clear();
  state.returnType = TypeDescription{};
  for (ast::NodeId c = ast::down(definition); c; c = ast::right(c)) {
    switch (ast::kind(c)) {
      case ast::C_func_declarator:
      case ast::C_declarator:
        checkHeader(c);
        break;
      case ast::C_declaration:
        checkDeclaration(c, kInFunction);
        break;
      case ast::C_parameter_declaration:
        // The declarations of an old-style parameter list.
        for (ast::NodeId d = ast::down(c); d; d = ast::right(d)) {
          if (ast::kind(d) == ast::C_declaration) checkDeclaration(d, kInFunction);
        }
        break;
      case ast::C_statement_list:
        checkStatements(ast::down(c), kInFunction);
        break;
      default:
        break;
    }
  }
  linkGotos();
}

}  // namespace
}  // namespace pass

void postParsePass(ast::NodeId fileNode) {
  if (!fileNode) return;
  // The files entered through line markers hang below the source's node;
  // the stack holds where the walk resumes in each enclosing file.
  std::vector<ast::NodeId> resume;
  ast::NodeId n = ast::down(fileNode);
  while (true) {
    if (!n) {
      if (resume.empty()) break;
      n = resume.back();
      resume.pop_back();
      continue;
    }
    ast::NodeId next = ast::right(n);
    switch (ast::kind(n)) {
      case ast::C_declaration:
        pass::checkDeclaration(n, pass::kFileLevel);
        break;
      case ast::C_function_definition:
        pass::checkFunction(n);
        break;
      case ast::C_file:
        resume.push_back(next);
        next = ast::down(n);
        break;
      case ast::C_directive:
      case ast::C_comment:
        break;
      default:
        pass::printInternal("Error10003:Illegal Node:%s\n", pass::orEmpty(ast::kindName(n)));
        break;
    }
    n = next;
  }
  trees::forgetDesignations();
}

}  // namespace checks
