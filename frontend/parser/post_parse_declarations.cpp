// Declarations in the post-parse check pass: enumerator values, structures
// that contain themselves, structure instances, array dimensions and the
// expressions of initialisers.
#include <cstdint>
#include <string>
#include <vector>

#include "common/messages.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/declaration_trees.h"
#include "frontend/parser/designated_initialisers.h"
#include "frontend/parser/name_tables.h"
#include "frontend/parser/post_parse_internal.h"

namespace checks::pass {

namespace {

bool isDeclaratorKind(int k) { return k == ast::C_declarator || k == ast::C_func_declarator; }

// The enumeration specifiers a specifiers node names (several for the
// 'enum tag a, b' form, chained by right links).
void numberEnumerationsOf(ast::NodeId specifiers) {
  for (ast::NodeId t = ast::getNode(specifiers, 1); ast::kind(t) == ast::C_enum_specifier; t = ast::right(t)) {
    numberEnumerators(t);
  }
}

// A dimension is evaluated again now that every enumerator before it has
// its value: while parsing, an enumerator counted as -1, so 'N + 1' may
// have been stored as 0.
void evaluateDimension(ast::NodeId array) {
  int value = 0;
  if (ast::down(array) && evaluateConstant(array, value) == 0) ast::setInteger(array, 1, value);
}

// The member declarations of a structure or union written with a body,
// walked with the tags of the structures that enclose them: a member whose
// type is an enclosing structure itself (not a pointer to it) can never be
// complete (message 72). Enumerations declared among the members are
// numbered on the way.
class StructureWalk {
 public:
  void walk(ast::NodeId type) {
    ast::NodeId keyword = ast::down(type);
    const char* tag = ast::getText(keyword, 1);
    tags_.push_back(tag ? tag : "");
    for (ast::NodeId member = ast::right(keyword); member; member = ast::right(member)) {
      if (ast::kind(member) == ast::C_declaration_specifiers) {
        // A member declaration without declarators: a nested structure.
        memberType(ast::getNode(member, 1), 0);
        continue;
      }
      if (ast::kind(member) != ast::C_struct_declaration) continue;
      ast::NodeId previousSpecifiers = 0;
      for (ast::NodeId d = ast::down(member); d; d = ast::right(d)) {
        if (!isDeclaratorKind(ast::kind(d))) continue;
        memberDimensions(d);
        ast::NodeId specifiers = ast::getNode(d, 1);
        if (specifiers == previousSpecifiers) {
          // The declarators of one member declaration share the type.
          checkSelfContained(ast::getNode(specifiers, 1), d);
          continue;
        }
        previousSpecifiers = specifiers;
        numberEnumerationsOf(specifiers);
        memberType(ast::getNode(specifiers, 1), d);
      }
    }
    tags_.pop_back();
  }

 private:
  bool enclosing(const char* tag) const {
    if (!tag || !*tag) return false;
    for (const std::string& t : tags_) {
      if (t == tag) return true;
    }
    return false;
  }

  // Message 72 when `declarator` holds a structure that encloses it.
  // Answers whether the type is such an enclosing structure.
  bool checkSelfContained(ast::NodeId type, ast::NodeId declarator) {
    if (ast::kind(type) != ast::C_struct_or_union_specifier || !declarator) return false;
    const char* tag = ast::getText(ast::down(type), 1);
    if (!enclosing(tag)) return false;
    if (ast::kind(declarator) == ast::C_declarator && describeDeclarator(declarator).pointers == 0) {
      msg::raiseMessage(72, fileOf(declarator), ast::line(declarator), orEmpty(ast::getText(declarator, 3)));
    }
    return true;
  }

  void memberType(ast::NodeId type, ast::NodeId declarator) {
    if (ast::kind(type) != ast::C_struct_or_union_specifier) return;
    if (checkSelfContained(type, declarator)) return;
    // A nested definition with a body is walked in turn.
    if (ast::right(ast::down(type))) walk(type);
  }

  // Member arrays share their dimension nodes with every instance.
  static void memberDimensions(ast::NodeId declarator) {
    for (ast::NodeId d = declarator; isDeclaratorKind(ast::kind(d)); d = ast::down(d)) {
      if (ast::kind(d) != ast::C_declarator) continue;
      for (ast::NodeId a = ast::getNode(d, 4); a; a = ast::right(a)) {
        if (ast::kind(a) == ast::C_array) evaluateDimension(a);
      }
    }
  }

  std::vector<std::string> tags_;
};

// The enumerations and structure bodies a declaration's specifiers hold.
void checkSpecifiers(ast::NodeId specifiers) {
  numberEnumerationsOf(specifiers);
  ast::NodeId type = ast::getNode(specifiers, 1);
  if (ast::kind(type) == ast::C_struct_or_union_specifier && ast::right(ast::down(type))) {
    StructureWalk walk;
    walk.walk(type);
  }
}

// The dimensions of a declarator and of its inner declarators.
void checkDimensions(ast::NodeId declarator, int mode) {
  Context context;
  context.mode = mode;
  context.role = kDimension;
  for (ast::NodeId d = declarator; isDeclaratorKind(ast::kind(d)); d = ast::down(d)) {
    if (ast::kind(d) != ast::C_declarator) continue;
    for (ast::NodeId a = ast::getNode(d, 4); a; a = ast::right(a)) {
      if (ast::kind(a) != ast::C_array) continue;
      if (!ast::down(a)) continue;
      evaluateDimension(a);
      analyseChain(ast::down(a), context);
    }
  }
}

// Analyses every expression of an initialiser, remembering each element's
// type and the element count of each nesting level.
class InitialiserWalk {
 public:
  // `dimensions`: how many the declared object has.
  InitialiserWalk(const Context& context, bool charArray, int dimensions)
      : context_(context), charArray_(charArray), dimensions_(dimensions) {}

  void walk(ast::NodeId node, int depth) {
    if (ast::kind(node) == ast::C_initializer_list) {
      // A string literal initialising the innermost dimension of a char
      // array may stand in braces of its own ('char cs[] = {"ABC"};').
      if (charArray_ && depth + 1 == dimensions_) {
        if (ast::NodeId only = soleString(node)) {
          walk(only, depth);
          return;
        }
      }
      int count = 0;
      for (ast::NodeId c = ast::down(node); c; c = ast::right(c)) {
        int k = ast::kind(c);
        if (k == ast::C_initializer_list || k == ast::C_initializer) ++count;
      }
      countAt(depth, count);
      for (ast::NodeId c = ast::down(node); c; c = ast::right(c)) walk(c, depth + 1);
      return;
    }
    if (ast::kind(node) != ast::C_initializer) return;
    InitialiserElement element;
    element.initializer = node;
    element.depth = depth;
    ast::NodeId expression = ast::down(node);
    if (expression) element.type = analyseChain(expression, context_);
    if (charArray_) {
      if (const char* text = stringLiteral(expression)) {
        element.stringLength = decodedLength(text) + 1;
        countAt(depth, element.stringLength);
      }
    }
    elements.push_back(element);
  }

  std::vector<InitialiserElement> elements;
  std::vector<int> counts;
  int levels = 0;

 private:
  void countAt(int depth, int count) {
    if (static_cast<int>(counts.size()) <= depth) counts.resize(static_cast<std::size_t>(depth) + 1, 0);
    if (count > counts[static_cast<std::size_t>(depth)]) counts[static_cast<std::size_t>(depth)] = count;
    if (depth + 1 > levels) levels = depth + 1;
  }

  // The one element of braces when it is a string literal, else 0.
  static ast::NodeId soleString(ast::NodeId list) {
    ast::NodeId only = 0;
    for (ast::NodeId c = ast::down(list); c; c = ast::right(c)) {
      int k = ast::kind(c);
      if (k != ast::C_initializer && k != ast::C_initializer_list) continue;
      if (only) return 0;
      only = c;
    }
    return ast::kind(only) == ast::C_initializer && stringLiteral(ast::down(only)) ? only : 0;
  }

  // The text of a string literal written alone as the element.
  static const char* stringLiteral(ast::NodeId expression) {
    if (ast::kind(expression) != ast::C_postfix_expression || ast::right(expression) || ast::down(expression)) {
      return nullptr;
    }
    ast::NodeId operand = ast::getNode(expression, 1);
    if (ast::kind(operand) != ast::C_string) return nullptr;
    const char* text = ast::getText(operand, 1);
    return text ? text : "";
  }

  // Characters the literal's text stands for: an escape sequence is one.
  static int decodedLength(const char* text) {
    int length = 0;
    for (const char* p = text; *p; ++length) {
      if (*p != '\\' || !p[1]) {
        ++p;
        continue;
      }
      ++p;  // the backslash
      if (*p >= '0' && *p <= '7') {
        for (int i = 0; i < 3 && *p >= '0' && *p <= '7'; ++i) ++p;
      } else if (*p == 'x') {
        ++p;
        while ((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f') || (*p >= 'A' && *p <= 'F')) ++p;
      } else {
        ++p;
      }
    }
    return length;
  }

  Context context_;
  bool charArray_;
  int dimensions_;
};

// Instances are copies made while parsing, before any enumerator had its
// value: the enumerations copied into them are numbered as well.
void numberInstance(ast::NodeId instance) {
  std::vector<ast::NodeId> pending{instance};
  std::uint32_t budget = ast::nodeCount() + 1;  // instances are trees; this only guards
  while (!pending.empty() && budget-- > 0) {
    ast::NodeId n = pending.back();
    pending.pop_back();
    if (ast::kind(n) == ast::C_enum_specifier) numberEnumerators(n);
    if (ast::kind(n) == ast::C_declarator) {
      if (ast::NodeId inner = ast::getNode(n, 6)) pending.push_back(inner);
    }
    for (ast::NodeId c = ast::down(n); c; c = ast::right(c)) pending.push_back(c);
  }
}

void checkDeclarator(ast::NodeId declarator, int mode) {
  ast::NodeId specifiers = ast::getNode(declarator, 1);
  bool isTypedef = ast::getNode(specifiers, 4) != 0;
  int storage = ast::getInteger(specifiers, 3);
  // An object declared 'extern' may have a structure type that is
  // completed elsewhere.
  if (!isTypedef) structureInstanceCheck(declarator, storage != ast::C_class_extern_specifier);
  if (ast::NodeId instance = ast::getNode(declarator, 6)) numberInstance(instance);

  if (storage == ast::C_class_extern_specifier) mode = kExtern;
  if (storage == ast::C_class_static_specifier) mode = kStatic;

  checkDimensions(declarator, mode);

  if (!ast::getNode(declarator, 5)) return;
  lowerDesignators(declarator);
  ast::NodeId initializer = ast::getNode(declarator, 5);
  if (mode == kExtern) {
    msg::raiseMessage(60, fileOf(declarator), ast::line(declarator), orEmpty(ast::getText(declarator, 3)));
  }
  if (mode != kExtern && !isTypedef) fillElidedBraces(declarator);
  Context context;
  context.mode = mode;
  context.role = kInitialiser;
  TypeDescription type = describeDeclarator(declarator);
  std::size_t own = 0;
  const int dimensions = static_cast<int>(objectDimensions(declarator, own).size());
  InitialiserWalk walk(context, type.kind == ast::C_char_specifier && type.pointers == 0 && type.arrays > 0,
                       dimensions);
  walk.walk(initializer, 0);
  if (mode == kExtern || isTypedef) return;
  checkInitialiser(declarator, initializer, walk.elements, walk.counts, walk.levels);
}

}  // namespace

void structureInstanceCheck(ast::NodeId declarator, bool report) {
  ast::NodeId specifiers = ast::getNode(declarator, 1);
  ast::NodeId type = ast::getNode(specifiers, 1);
  if (ast::kind(type) != ast::C_struct_or_union_specifier || ast::getNode(specifiers, 4)) return;
  // An instance made while the structure had no body yet holds no members
  // and is made again once the definition is known.
  ast::NodeId instance = ast::getNode(declarator, 6);
  if (instance && ast::right(ast::down(instance))) return;
  ast::NodeId keyword = ast::down(type);
  const char* tag = ast::getText(keyword, 1);
  names::TypeNameEntry* entry = tag ? names::findTag(tag) : nullptr;
  if (entry && entry->declarationNode) {
    ast::setNode(keyword, 2, entry->declarationNode);
    // Only a definition with members gives an instance.
    ast::NodeId definition = entry->declarationNode;
    if (!entry->incomplete && ast::right(ast::down(definition))) {
      ast::NodeId next = ast::right(declarator);
      ast::setRight(declarator, 0);
      trees::instantiateStructure(declarator, definition);
      ast::setRight(declarator, next);
    }
  }
  instance = ast::getNode(declarator, 6);
  if ((instance && ast::right(ast::down(instance))) || !report) return;
  // A pointer to a structure that is never defined is a valid object.
  if (describeDeclarator(declarator).pointers > 0) return;
  msg::raiseMessage(117, fileOf(declarator), ast::line(declarator), orEmpty(tag));
}

void checkDeclaration(ast::NodeId declaration, int mode) {
  ast::NodeId child = ast::down(declaration);
  if (ast::kind(child) == ast::C_declaration_specifiers) {
    checkSpecifiers(child);
    return;
  }
  if (ast::kind(child) != ast::C_declarator_list) return;
  ast::NodeId checkedSpecifiers = 0;
  for (ast::NodeId d = ast::down(child); d; d = ast::right(d)) {
    int k = ast::kind(d);
    if (!isDeclaratorKind(k)) continue;
    ast::NodeId specifiers = ast::getNode(d, 1);
    if (specifiers && specifiers != checkedSpecifiers) {
      checkSpecifiers(specifiers);
      checkedSpecifiers = specifiers;
    }
    if (k == ast::C_declarator) checkDeclarator(d, mode);
  }
}

}  // namespace checks::pass
