// The expression checks the parser runs while it reduces a construct:
// increment operands, sizeof of a structure type, member access and calls.
#include <cstring>
#include <vector>

#include "common/messages.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/declaration_trees.h"
#include "frontend/scanner/file_tree.h"
#include "frontend/scanner/scanner.h"

namespace checks {

namespace {

const char* fileName() { return src::currentFileName(); }
const char* orEmpty(const char* text) { return text ? text : ""; }

int lineOf(ast::NodeId node) {
  int line = ast::line(node);
  return line >= 0 ? line : scan::currentLine();
}

bool isMemberAccess(ast::NodeId n) {
  int k = ast::kind(n);
  return k == ast::C_dot || k == ast::C_arrow;
}

// Whether a structure keyword node leads to a definition with members:
// its own body, the definition in slot 2, or a tag completed since.
bool structureDefined(ast::NodeId keyword) {
  if (ast::right(keyword)) return true;  // a definition with a body
  ast::NodeId known = ast::getNode(keyword, 2);
  if (known && ast::right(ast::down(known))) return true;
  const char* tag = ast::getText(keyword, 1);
  if (!tag) return false;
  names::TypeNameEntry* entry = names::findTag(tag);
  return entry && !entry->incomplete && entry->declarationNode &&
         ast::right(ast::down(entry->declarationNode));
}

// The keyword node (struct, union or enum) of a declarator's structure
// type, looking through typedef names; 0 when there is none.
ast::NodeId structureKeyword(ast::NodeId declarator) {
  std::uint32_t guard = ast::nodeCount() + 1;
  ast::NodeId type = typeNodeOf(declarator);
  while (ast::kind(type) == ast::C_typedef_specifier && guard-- > 0) {
    type = typeNodeOf(ast::getNode(type, 2));
  }
  if (ast::kind(type) == ast::C_struct_or_union_specifier) return ast::down(type);
  if (ast::kind(type) == ast::C_enum_specifier) return type;
  return 0;
}

// Whether a declarator, or the typedef it names, is a pointer to function.
bool isFunctionPointer(ast::NodeId declarator) {
  std::uint32_t guard = ast::nodeCount() + 1;
  while (declarator && guard-- > 0) {
    for (ast::NodeId d = declarator; d; d = ast::down(d)) {
      int k = ast::kind(d);
      if (k != ast::C_declarator && k != ast::C_func_declarator) break;
      if (integerSlot(d, 8) == 1) return true;
    }
    ast::NodeId type = typeNodeOf(declarator);
    if (ast::kind(type) != ast::C_typedef_specifier) return false;
    declarator = ast::getNode(type, 2);
  }
  return false;
}

// Instantiates one declarator: its right neighbours (the other declarators
// of its declaration) keep the instances they have.
void instantiateOne(ast::NodeId declarator) {
  ast::NodeId definition = trees::findStructureDefinition(ast::getNode(declarator, 1));
  if (!definition) return;
  ast::NodeId next = ast::right(declarator);
  ast::setRight(declarator, 0);
  trees::instantiateStructure(declarator, definition);
  ast::setRight(declarator, next);
}

// The members of a structure reached through a cast are searched in the
// structure's definition: such an object is no variable and has no
// instance. The type named by `declarator` (the cast's type name, or a
// member found that way) gives the definition, through typedef names too.
// Message 27 when the type is no structure, 117 when its structure has no
// members known; 0 then.
ast::NodeId definitionOfType(ast::NodeId declarator, int line) {
  ast::NodeId definition = trees::findStructureDefinition(ast::getNode(declarator, 1));
  if (ast::kind(definition) == ast::C_struct_or_union_specifier && ast::right(ast::down(definition))) {
    return definition;
  }
  ast::NodeId keyword = structureKeyword(declarator);
  if (!keyword || ast::kind(keyword) == ast::C_enum_specifier) {
    if (const char* name = ast::getText(declarator, 3)) msg::raiseMessage(27, fileName(), line, name);
    return 0;
  }
  msg::raiseMessage(117, fileName(), line, orEmpty(ast::getText(keyword, 1)));
  return 0;
}

ast::NodeId findMember(ast::NodeId instance, const char* name) {
  for (ast::NodeId m = ast::right(ast::down(instance)); m; m = ast::right(m)) {
    for (ast::NodeId d = ast::down(m); d; d = ast::right(d)) {
      int k = ast::kind(d);
      const char* member = nullptr;
      if (k == ast::C_declarator || k == ast::C_func_declarator) {
        member = ast::getText(d, 3);
      } else if (k == ast::C_identifier) {
        member = ast::getText(d, 1);
      }
      if (member && std::strcmp(member, name) == 0) return d;
    }
  }
  return 0;
}

// The anonymous member of a structure instance (or definition) that holds
// the member `name`, directly or in an anonymous member of its own; 0 when
// none does. The search goes as deep as anonymous members nest.
ast::NodeId anonymousHolder(ast::NodeId instance, const char* name) {
  for (ast::NodeId m = ast::right(ast::down(instance)); m; m = ast::right(m)) {
    for (ast::NodeId d = ast::down(m); d; d = ast::right(d)) {
      if (!isAnonymousMember(d)) continue;
      ast::NodeId inner = ast::getNode(d, 6);
      if (!inner) inner = trees::findStructureDefinition(ast::getNode(d, 1));
      if (!inner) continue;
      if (findMember(inner, name) || anonymousHolder(inner, name)) return d;
    }
  }
  return 0;
}

// The type of a call argument, as far as the parse tree tells it: kind 0
// when it is not known.
TypeDescription argumentType(ast::NodeId expression) {
  TypeDescription type;
  type.kind = 0;
  int stars = 0;
  int amps = 0;
  ast::NodeId n = expression;
  while (n) {
    int k = ast::kind(n);
    if (k == ast::C_unary_and_operator) {
      ++amps;
    } else if (k == ast::C_unary_mul_operator) {
      ++stars;
    } else {
      break;
    }
    n = ast::getNode(n, 1);
  }
  if (ast::kind(n) == ast::C_cast_expression) {
    type = describeDeclarator(ast::down(n));
    type.pointers += type.arrays + amps - stars;
    type.arrays = 0;
    return type;
  }
  if (ast::kind(n) != ast::C_postfix_expression) return type;
  int subscripts = 0;
  ast::NodeId operand = ast::getNode(n, 1);
  for (ast::NodeId c = ast::down(n); c; c = ast::right(c)) {
    if (ast::kind(c) == ast::C_array) {
      ++subscripts;
    } else if (isMemberAccess(c)) {
      operand = ast::getNode(c, 1);
      subscripts = 0;
    }
  }
  switch (ast::kind(operand)) {
    case ast::C_declarator:
      type = describeDeclarator(operand);
      type.pointers += type.arrays + amps - stars - subscripts;
      type.arrays = 0;
      break;
    case ast::C_string:
      type.kind = ast::C_char_specifier;
      type.pointers = 1 + amps - stars - subscripts;
      break;
    case ast::C_enumerator:
      type.kind = ast::C_int_specifier;
      break;
    case ast::C_identifier:
      if (integerSlot(operand, 2) == ast::C_func_declarator) {
        if (const FunctionRecord* record = functionRecord(ast::getText(operand, 1))) {
          type = record->returnType;
        }
      }
      break;
    default:
      break;
  }
  return type;
}

bool argumentsMatch(const std::vector<TypeDescription>& arguments, const FunctionRecord& record) {
  for (std::size_t i = 0; i < arguments.size() && i < record.parameters.size(); ++i) {
    const TypeDescription& a = arguments[i];
    const TypeDescription& p = record.parameters[i];
    if (a.kind == 0) continue;  // unknown type
    if (a.pointers != p.pointers + p.arrays) return false;
    if (a.structure && p.structure && !structuresMatch(a.structure, p.structure)) return false;
  }
  return true;
}

void compareCall(const std::vector<TypeDescription>& arguments, const FunctionRecord* record,
                 const char* name, int line) {
  if (!record || record->openParameters || record->oldStyle) return;
  if (record->recordKind == 2 && record->parameters.empty()) return;
  if (arguments.size() != record->parameters.size()) {
    // The clock functions may be called without their arguments.
    if (arguments.empty() &&
        (std::strcmp(name, "zbl_clock") == 0 || std::strcmp(name, "__syn_clock") == 0)) {
      return;
    }
    msg::raiseMessage(113, fileName(), line, name, record->fileName.c_str(), record->line);
    return;
  }
  // Argument types that differ are not reported.
  (void)argumentsMatch(arguments, *record);
}

}  // namespace

void checkIncrementOperand(ast::NodeId operand, int operatorKind) {
  ast::NodeId n = operand;
  std::uint32_t guard = ast::nodeCount() + 1;
  while (guard-- > 0) {
    int k = ast::kind(n);
    if (k != ast::C_postfix_expression && k != ast::C_unary_and_operator &&
        k != ast::C_unary_mul_operator) {
      break;
    }
    n = ast::getNode(n, 1);
  }
  int k = ast::kind(n);
  if (k == ast::C_declarator) return;
  int line = lineOf(operand);
  if (k >= ast::C_inc2_operator && k <= ast::C_dec_operator) {
    msg::raiseMessage(106, fileName(), line);
  } else {
    bool decrement = operatorKind == ast::C_dec_operator || operatorKind == ast::C_dec2_operator;
    msg::raiseMessage(105, fileName(), line, decrement ? "--" : "++");
  }
}

void checkSizeofType(ast::NodeId typeName) {
  int k = ast::kind(typeName);
  if (k != ast::C_declarator && k != ast::C_func_declarator && k != ast::C_abstract_declarator &&
      k != ast::C_abstract_func_declarator) {
    return;
  }
  ast::NodeId type = typeNodeOf(typeName);
  if (ast::kind(type) != ast::C_struct_or_union_specifier) return;
  // The size of a pointer does not need the structure's members.
  if (describeDeclarator(typeName).pointers > 0) return;
  ast::NodeId keyword = ast::down(type);
  if (!keyword || structureDefined(keyword)) return;
  msg::raiseMessage(117, fileName(), lineOf(keyword), orEmpty(ast::getText(keyword, 1)));
}

bool isAnonymousMember(ast::NodeId declarator) {
  if (ast::kind(declarator) != ast::C_declarator) return false;
  const char* name = ast::getText(declarator, 3);
  const std::size_t prefix = std::strlen(kAnonymousMemberPrefix);
  if (!name || std::strncmp(name, kAnonymousMemberPrefix, prefix) != 0 || name[prefix] == '\0') return false;
  for (const char* c = name + prefix; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
  }
  return true;
}

namespace {

// The operand of `a + b` that the sum points with: `i + t` points where t
// does, as `t + i` does.
ast::NodeId pointerOperand(ast::NodeId sum) {
  ast::NodeId left = ast::getNode(sum, 1);
  ast::NodeId primary = ast::kind(left) == ast::C_postfix_expression && !ast::down(left) ? ast::getNode(left, 1) : 0;
  bool integer = ast::kind(primary) == ast::C_constant || ast::kind(primary) == ast::C_enumerator;
  if (ast::kind(primary) == ast::C_declarator) {
    const TypeDescription type = describeDeclarator(primary);
    integer = type.pointers == 0 && type.arrays == 0;
  }
  return integer && ast::getNode(sum, 2) ? ast::getNode(sum, 2) : left;
}

}  // namespace

ast::NodeId resolveMember(ast::NodeId operand, names::SymbolEntry* member) {
  // Down the operand to its base; the outermost postfix node that already
  // has member accesses tells which member the next access starts from.
  ast::NodeId base = 0;
  ast::NodeId lastAccess = 0;
  std::uint32_t guard = ast::nodeCount() + 1;
  for (ast::NodeId n = operand; n && guard-- > 0;
       n = ast::kind(n) == ast::C_add_operator ? pointerOperand(n) : ast::getNode(n, 1)) {
    int k = ast::kind(n);
    if (k == ast::C_funccall_statement) return 0;
    if (k == ast::C_declarator || k == ast::C_identifier || k == ast::C_cast_expression) {
      base = n;
      break;
    }
    if (k == ast::C_postfix_expression && !lastAccess) {
      for (ast::NodeId c = ast::down(n); c; c = ast::right(c)) {
        if (isMemberAccess(c)) lastAccess = c;
      }
    }
  }
  const char* memberName = member ? member->name.c_str() : "";
  const int line = member ? member->line : scan::currentLine();

  ast::NodeId current = lastAccess ? ast::getNode(lastAccess, 1) : base;
  if (ast::kind(current) == ast::C_declarator) {
    while (ast::kind(ast::up(current)) == ast::C_declarator) current = ast::up(current);
  }
  ast::NodeId instance = 0;
  if (ast::kind(base) == ast::C_cast_expression) {
    // '((struct node *)p)->key': the C_dot or C_arrow refers to the member
    // declarator of the structure's definition, and so does every further
    // access of the chain ('->next->key'). No instance is made for it.
    ast::NodeId type = lastAccess ? current : ast::down(base);
    int k = ast::kind(type);
    if (k == ast::C_declarator || k == ast::C_abstract_declarator) instance = definitionOfType(type, line);
  } else if (ast::kind(current) == ast::C_declarator) {
    instance = ast::getNode(current, 6);
    if (!instance) {
      int typeKind = ast::kind(typeNodeOf(current));
      if (typeKind != ast::C_struct_or_union_specifier && typeKind != ast::C_typedef_specifier) {
        msg::raiseMessage(27, fileName(), line, orEmpty(ast::getText(current, 3)));
      } else {
        instantiateOne(current);
        instance = ast::getNode(current, 6);
        if (!instance) {
          msg::raiseMessage(117, fileName(), line,
                            orEmpty(ast::getText(structureKeyword(current), 1)));
        }
      }
    }
  }
  if (instance) {
    if (ast::NodeId found = findMember(instance, memberName)) return found;
    if (ast::NodeId holder = anonymousHolder(instance, memberName)) return holder;
  }
  msg::raiseMessage(28, fileName(), line, memberName);
  ast::NodeId identifier = src::createNodeHere(ast::C_identifier);
  ast::setText(identifier, 1, memberName);
  ast::setUserPointer(identifier, member);
  return identifier;
}

void checkCall(ast::NodeId call, ast::NodeId callee, ast::NodeId arguments) {
  ast::NodeId target = callee;
  std::uint32_t guard = ast::nodeCount() + 1;
  while (ast::kind(target) == ast::C_postfix_expression && guard-- > 0) {
    target = ast::getNode(target, 1);
  }
  const int k = ast::kind(target);
  if (k == ast::C_unary_mul_operator) return;
  if (k == ast::C_declarator) {
    if (ast::getNode(target, 6) || isFunctionPointer(target)) return;
    msg::raiseMessage(116, fileName(), lineOf(call));
    return;
  }
  names::SymbolEntry* entry =
      (k == ast::C_identifier || k == ast::C_func_declarator || k == ast::C_enumerator)
          ? symbolOf(target)
          : nullptr;
  if (!entry) {
    msg::raiseMessage(116, fileName(), lineOf(call));
    return;
  }
  switch (entry->kind()) {
    case names::kUndeclared:
      // A call declares the function implicitly.
      names::setKind(entry, names::kFunction);
      if (k == ast::C_identifier) ast::setInteger(target, 2, ast::C_func_declarator);
      break;
    case names::kOldStyleParameter:
    case names::kVariable:
    case names::kLabel:
    case names::kEnumerationConstant:
      msg::raiseMessage(116, fileName(), lineOf(call));
      return;
    default:
      break;
  }

  const char* name = entry->name.c_str();
  const FunctionRecord* prototype = firstPrototype(name);
  const FunctionRecord* definition = firstDefinition(name);
  if (!prototype && !definition) return;
  std::vector<TypeDescription> argumentTypes;
  ast::NodeId first =
      ast::kind(arguments) == ast::C_argument_expression_list ? ast::down(arguments) : arguments;
  for (ast::NodeId a = first; a; a = ast::right(a)) {
    if (ast::kind(a) == ast::C_assignment_expression) argumentTypes.push_back(argumentType(ast::down(a)));
  }
  const int line = lineOf(callee ? callee : call);
  compareCall(argumentTypes, prototype, name, line);
  compareCall(argumentTypes, definition, name, line);
}

}  // namespace checks
