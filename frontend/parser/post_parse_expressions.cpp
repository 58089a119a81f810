// Expression analysis of the post-parse check pass: every operand is
// checked against the declared type of what it names ('*', '&' and
// subscripts applied), undeclared names and calls in constant places are
// reported, and the value type of the expression is worked out for the
// initialiser and return checks.
#include <cstring>

#include "common/messages.h"
#include "frontend/parser/checks.h"
#include "frontend/parser/declaration_trees.h"
#include "frontend/parser/post_parse_internal.h"

namespace checks::pass {

namespace {

bool isBinary(int k) { return k >= ast::C_add_operator && k <= ast::C_logical_or_operator; }
bool isAssignment(int k) {
  return k >= ast::C_assignment_mod_operator && k <= ast::C_assignment_asign_operator;
}
bool isIncrement(int k) { return k >= ast::C_inc2_operator && k <= ast::C_dec_operator; }
bool isValueUnary(int k) { return k >= ast::C_unary_add_operator && k <= ast::C_unary_not_operator; }
bool isComparison(int k) {
  return (k >= ast::C_lt_operator && k <= ast::C_ne_operator) || k == ast::C_logical_and_operator ||
         k == ast::C_logical_or_operator || k == ast::C_unary_not_operator;
}
bool isMemberAccess(int k) { return k == ast::C_dot || k == ast::C_arrow; }

ExprType intType() {
  ExprType t;
  t.kind = ast::C_int_specifier;
  return t;
}

// Names the compiler declares in every function body.
bool isPredefinedName(const char* name) {
  return name && (std::strcmp(name, "__func__") == 0 || std::strcmp(name, "__FUNCTION__") == 0 ||
                  std::strcmp(name, "__PRETTY_FUNCTION__") == 0);
}

// '*' and '&' written in front of an operand and not yet applied. They are
// met outermost first and apply innermost first: an '&' gives the '*'
// written outside it a level to take ('*&x' for an int x), while a '*'
// inside an '&' needs a level of its own ('&*x' does not). `depth` is how
// many levels the operand must have for every '*' to find one.
struct Pending {
  int stars = 0;
  int amps = 0;
  int depth = 0;

  void star() {
    ++stars;
    ++depth;
  }
  void amp() {
    ++amps;
    if (depth > 0) --depth;
  }
};

class Analyser {
 public:
  explicit Analyser(const Context& context) : context_(context) {}

  // A chain of elements; the type is the last element's. The '*' and '&'
  // in front of a sequence (`*(b++, p)`) apply to its last element.
  ExprType chain(ast::NodeId first, Pending pending = {}) {
    const ast::NodeId pendingAt = pending.stars == 0 && pending.amps == 0 ? first : lastElementStart(first);
    ExprType last;
    ast::NodeId n = first;
    while (n) {
      ast::NodeId next = 0;
      last = element(n, next, n == pendingAt ? pending : Pending{});
      n = next;
    }
    return last;
  }

 private:
  // Where the last element of a chain starts: a cast and its operand are
  // one element, a '*' or '&' without an operand slot takes the rest.
  static ast::NodeId lastElementStart(ast::NodeId first) {
    ast::NodeId start = first;
    ast::NodeId e = first;
    for (std::uint32_t guard = ast::nodeCount() + 1; e != 0 && guard > 0; --guard) {
      const int k = ast::kind(e);
      if (k == ast::C_cast_expression && ast::right(e) != 0) {
        e = ast::right(e);
        continue;
      }
      if ((k == ast::C_unary_mul_operator || k == ast::C_unary_and_operator) && ast::getNode(e, 1) == 0) break;
      if (ast::right(e) == 0) break;
      start = e = ast::right(e);
    }
    return start;
  }

  // One element starting at `n`; `next` is where the chain goes on.
  ExprType element(ast::NodeId n, ast::NodeId& next, Pending pending) {
    next = ast::right(n);
    const int k = ast::kind(n);
    if (k == ast::C_cast_expression) return cast(n, next, pending);
    if (k == ast::C_postfix_expression) return postfix(n, pending);
    if (k == ast::C_conditional_expression) return apply(conditional(n), pending, n);
    if (k == ast::C_funccall_statement) return apply(call(n), pending, n);
    if (k == ast::C_argument_expression_list || k == ast::C_comment || k == ast::C_directive) return ExprType{};
    if (k == ast::C_unary_and_operator || k == ast::C_unary_mul_operator) {
      return addressOrIndirection(n, next, pending);
    }
    if (k == ast::C_sizeof_operator) {
      sizeofOperand(ast::down(n));
      ExprType t;
      t.kind = ast::C_unsigned_specifier;
      return apply(t, pending, n);
    }
    if (isBinary(k)) {
      ExprType l = chain(ast::getNode(n, 1));
      ExprType r = chain(ast::getNode(n, 2));
      ExprType t = binaryResult(k, l, r);
      if (!t.known()) t.constant = l.constant && r.constant;
      return apply(t, pending, n);
    }
    if (isAssignment(k)) {
      ExprType l = chain(ast::getNode(n, 1));
      chain(ast::getNode(n, 2));
      return apply(l, pending, n);
    }
    if (isIncrement(k) || isValueUnary(k)) {
      ExprType t = chain(ast::getNode(n, 1));
      if (isComparison(k)) t = intType();
      return apply(t, pending, n);
    }
    printInternal("Error10002:ansRuleOperation NODE NG:%s\n", orEmpty(ast::kindName(n)));
    return ExprType{};
  }

  // '*' and '&' in front of a postfix operand are counted and checked
  // against the operand's declaration; in front of anything else they
  // apply to that expression's type.
  ExprType addressOrIndirection(ast::NodeId n, ast::NodeId& next, Pending pending) {
    const bool star = ast::kind(n) == ast::C_unary_mul_operator;
    if (star) {
      pending.star();
    } else {
      pending.amp();
    }
    ast::NodeId operand = ast::getNode(n, 1);
    if (!operand) {
      // The operand stands to the right: a context of its own.
      Analyser inner(context_);
      ExprType t = inner.chain(next);
      next = 0;
      return t;
    }
    int k = ast::kind(operand);
    if (k == ast::C_postfix_expression || k == ast::C_unary_and_operator || k == ast::C_unary_mul_operator ||
        k == ast::C_cast_expression) {
      return chain(operand, pending);
    }
    ExprType t = chain(operand);
    return apply(t, pending, n);
  }

  // A cast applies its type to the element that follows it.
  ExprType cast(ast::NodeId n, ast::NodeId& next, Pending pending) {
    ast::NodeId typeName = ast::down(n);
    // A pointer to an array type ('(blk *)raw') is a valid cast.
    if (isArrayType(typeName)) msg::raiseMessage(65, fileOf(n), ast::line(n));
    ExprType t = typeOfDeclarator(typeName);
    ast::NodeId operand = next;
    if (operand) {
      ast::NodeId after = 0;
      element(operand, after, Pending{});
      next = after;
    }
    return apply(t, pending, n);
  }

  ExprType conditional(ast::NodeId n) {
    ExprType selected;
    ExprType otherwise;
    for (ast::NodeId part = ast::down(n); part; part = ast::right(part)) {
      switch (ast::kind(part)) {
        case ast::C_conditional_cond:
          chain(ast::down(part));
          break;
        case ast::C_conditional_selection:
          selected = chain(ast::down(part));
          break;
        case ast::C_conditional_else:
          otherwise = chain(ast::down(part));
          break;
        default:
          break;
      }
    }
    return selected.known() ? selected : otherwise;
  }

  ExprType call(ast::NodeId n) {
    if (context_.mode != kInFunction) {
      if (context_.role == kInitialiser) msg::raiseMessage(62, fileOf(n), ast::line(n));
      if (context_.role == kDimension) msg::raiseMessage(61, fileOf(n), ast::line(n));
    }
    ast::NodeId callee = ast::down(n);
    ast::NodeId target = callee;
    while (ast::kind(target) == ast::C_postfix_expression && !ast::down(target)) target = ast::getNode(target, 1);
    const char* name = ast::kind(target) == ast::C_identifier ? ast::getText(target, 1) : nullptr;
    if (name && std::strcmp(name, "__getreent") == 0) return ExprType{};

    ExprType result;
    if (name && integerSlot(target, 2) == ast::C_func_declarator) {
      // A named function: the value has its return type.
      result = intType();
      if (const FunctionRecord* record = functionRecord(name)) {
        result.kind = record->returnType.kind;
        result.structure = record->returnType.structure;
        result.pointers = record->returnType.pointers + record->returnType.arrays;
        result.function = record->returnType.kind == ast::C_func_declarator;
      }
    } else if (callee) {
      chain(callee);  // a call through a pointer: the value's type is not followed
    }
    Context arguments = context_;
    arguments.role = kPlain;
    arguments.returnMode = false;
    for (ast::NodeId c = callee ? ast::right(callee) : 0; c; c = ast::right(c)) {
      if (ast::kind(c) != ast::C_argument_expression_list) continue;
      for (ast::NodeId a = ast::down(c); a; a = ast::right(a)) {
        if (ast::kind(a) != ast::C_assignment_expression) continue;
        Analyser argument(arguments);
        argument.chain(ast::down(a));
      }
    }
    return result;
  }

  void sizeofOperand(ast::NodeId operand) {
    if (!operand) return;
    int k = ast::kind(operand);
    if (k == ast::C_abstract_declarator || k == ast::C_abstract_func_declarator || k == ast::C_declarator ||
        k == ast::C_func_declarator) {
      return;  // a type name
    }
    Context plain = context_;
    plain.role = kPlain;
    plain.returnMode = false;
    Analyser inner(plain);
    inner.chain(operand);
  }

  static ExprType binaryResult(int k, const ExprType& l, const ExprType& r) {
    if (isComparison(k)) return intType();
    if (k == ast::C_add_operator) {
      if (l.known() && l.pointers > 0) return l;
      if (r.known() && r.pointers > 0) return r;
    } else if (k == ast::C_sub_operator) {
      if (l.known() && r.known() && l.pointers > 0 && r.pointers > 0) return intType();
      if (l.known() && l.pointers > 0) return l;
    }
    if (l.known()) return l;
    return r;
  }

  // '*' and '&' applied to the value of an expression.
  ExprType apply(ExprType t, const Pending& pending, ast::NodeId at) {
    if (pending.stars == 0 && pending.amps == 0) return t;
    if (!t.known()) return ExprType{};
    if (t.pointers < pending.depth) {
      msg::raiseMessage(64, fileOf(at), ast::line(at), "*");
      return ExprType{};
    }
    t.pointers += pending.amps - pending.stars;
    return t;
  }

  // The index expressions of a postfix node's subscripts.
  void subscripts(ast::NodeId postfixNode) {
    Context plain = context_;
    plain.returnMode = false;
    for (ast::NodeId c = ast::down(postfixNode); c; c = ast::right(c)) {
      if (ast::kind(c) != ast::C_array || !ast::down(c)) continue;
      Analyser index(plain);
      index.chain(ast::down(c));
    }
  }

  ExprType postfix(ast::NodeId p, Pending pending) {
    subscripts(p);
    ast::NodeId operand = ast::getNode(p, 1);
    int count = 0;
    bool members = false;
    for (ast::NodeId c = ast::down(p); c; c = ast::right(c)) {
      int k = ast::kind(c);
      if (k == ast::C_array) {
        ++count;
      } else if (isMemberAccess(k)) {
        members = true;
      } else if (k != ast::C_comment && k != ast::C_directive) {
        printInternal("struct NOT NODE : %s\n", orEmpty(ast::kindName(c)));
      }
    }
    if (members) return memberChain(p, operand, pending);
    int k = ast::kind(operand);
    if (k == ast::C_funccall_statement || k == ast::C_conditional_expression || k == ast::C_cast_expression ||
        k == ast::C_postfix_expression || (k >= ast::C_add_operator && k <= ast::C_assignment_asign_operator)) {
      if (count == 0) return chain(operand, pending);
      ExprType t = chain(operand);
      if (t.known()) t.pointers = t.pointers >= count ? t.pointers - count : 0;
      return apply(t, pending, p);
    }
    return operandCheck(p, operand, count, pending);
  }

  // Whether the member accesses of postfix node `p` start from a cast
  // ('((struct node *)p)->key'): their members are then those of the
  // structure's definition, not of an instance.
  static bool throughCast(ast::NodeId p) {
    std::uint32_t guard = ast::nodeCount() + 1;
    for (ast::NodeId n = ast::getNode(p, 1); n && guard-- > 0; n = ast::getNode(n, 1)) {
      int k = ast::kind(n);
      if (k == ast::C_cast_expression) return true;
      if (k == ast::C_declarator || k == ast::C_identifier || k == ast::C_funccall_statement) return false;
    }
    return false;
  }

  // 'a.b[i]->c': each member's subscripts are checked against the member's
  // declaration; the last member is the operand.
  ExprType memberChain(ast::NodeId p, ast::NodeId base, Pending pending) {
    ast::NodeId current = base;
    int count = 0;
    bool first = true;
    for (ast::NodeId c = ast::down(p); c; c = ast::right(c)) {
      int k = ast::kind(c);
      if (k == ast::C_array) {
        ++count;
        continue;
      }
      if (!isMemberAccess(k)) continue;
      // The step before this member access is complete.
      if (first) {
        int b = ast::kind(current);
        if (b == ast::C_declarator) {
          operandCheck(p, current, count, Pending{});
        } else if (b != ast::C_identifier && current) {
          chain(current);
        } else if (b == ast::C_identifier) {
          operandCheck(p, current, count, Pending{});
        }
        first = false;
      } else {
        stepCheck(current, count);
      }
      current = ast::getNode(c, 1);
      count = 0;
    }
    if (ast::kind(current) == ast::C_identifier) return ExprType{};  // unknown member, reported already
    return operandCheck(p, current, count, pending, !throughCast(p));
  }

  // Subscripts applied to a member that is followed by a further access.
  void stepCheck(ast::NodeId member, int count) {
    if (ast::kind(member) != ast::C_declarator || count == 0) return;
    TypeDescription t = describeDeclarator(member);
    if (count > t.pointers + t.arrays) {
      msg::raiseMessage(63, fileOf(member), ast::line(member), orEmpty(ast::getText(member, 3)));
    }
  }

  // The operand of postfix node `p` with the counts applied to it.
  // `instantiate` false leaves a structure member of a definition (reached
  // through a cast) without an instance of its own.
  ExprType operandCheck(ast::NodeId p, ast::NodeId x, int count, const Pending& pending, bool instantiate = true) {
    const char* file = fileOf(p);
    const int line = ast::line(p);
    ExprType result;
    switch (ast::kind(x)) {
      case ast::C_declarator: {
        TypeDescription t = describeDeclarator(x);
        // A structure object declared before its structure was complete
        // gets its members now; pointers (a member pointing back at its own
        // structure among them) are left as they are.
        if (t.pointers == 0 && instantiate) structureInstanceCheck(x, false);
        const int total = t.pointers + t.arrays;
        // A '*' applied to a function gives the function again: `(**fp)(4)`
        // is the call `fp(4)`.
        const bool function = isFunctionPointer(x);
        if (function && count == 0 && pending.amps == 0 && pending.depth > total) {
          result.kind = t.kind;
          result.structure = t.structure;
          result.function = true;
          return result;
        }
        // Subscripts apply first, then the '*' and '&' from the inside out.
        if (count > total || pending.depth > total - count) {
          if (pending.stars > 0) {
            msg::raiseMessage(64, file, line, "*");
          } else {
            msg::raiseMessage(63, file, line, orEmpty(ast::getText(x, 3)));
          }
          return result;
        }
        result.kind = t.kind;
        result.structure = t.structure;
        result.pointers = total - pending.stars - count + pending.amps;
        result.function = function;
        return result;
      }
      case ast::C_identifier: {
        const char* name = ast::getText(x, 1);
        if (integerSlot(x, 2) == ast::C_func_declarator) {
          result.function = true;  // a function designator
          return result;
        }
        if (isPredefinedName(name)) {
          result.kind = ast::C_char_specifier;
          result.pointers = 1 + pending.amps - pending.stars - count;
          if (result.pointers < 0) result = ExprType{};
          return result;
        }
        msg::raiseMessage(45, file, line, orEmpty(name));
        return result;
      }
      case ast::C_constant:
      case ast::C_enumerator: {
        const char* text = ast::getText(x, 1);
        if (count > 0) msg::raiseMessage(63, file, line, orEmpty(text));
        if (pending.stars > 0) msg::raiseMessage(64, file, line, "*");
        if (pending.amps > 0) msg::raiseMessage(64, file, line, "&");
        if (ast::kind(x) == ast::C_enumerator) {
          result.kind = ast::C_int_specifier;
        } else if (count == 0 && pending.stars == 0 && pending.amps == 0) {
          result.constant = true;
        }
        return result;
      }
      case ast::C_string: {
        if (count > 1) {
          msg::raiseMessage(63, file, line, orEmpty(ast::getText(x, 1)));
          return result;
        }
        if (pending.stars > 1 || (pending.stars == 1 && count == 1)) {
          msg::raiseMessage(64, file, line, "*");
          return result;
        }
        result.kind = ast::C_char_specifier;
        result.pointers = 1 - pending.stars - count + pending.amps;
        return result;
      }
      default:
        if (ast::kind(x) >= ast::C_array) {
          printInternal("Error10004 : NOT NODE %s, %d\n", orEmpty(ast::kindName(p)), line);
        }
        return result;
    }
  }

  Context context_;
};

}  // namespace

ExprType analyseChain(ast::NodeId first, const Context& context) {
  Analyser analyser(context);
  return analyser.chain(first);
}

bool isFunctionPointer(ast::NodeId declarator) {
  std::uint32_t guard = ast::nodeCount() + 1;
  while (declarator && guard-- > 0) {
    for (ast::NodeId d = declarator; d; d = ast::down(d)) {
      int k = ast::kind(d);
      if (k == ast::C_abstract_func_declarator) return true;
      if (k != ast::C_declarator && k != ast::C_func_declarator && k != ast::C_abstract_declarator) break;
      if (k != ast::C_abstract_declarator && integerSlot(d, 8) == 1) return true;
    }
    ast::NodeId type = typeNodeOf(declarator);
    if (ast::kind(type) != ast::C_typedef_specifier) return false;
    declarator = ast::getNode(type, 2);
  }
  return false;
}

ExprType typeOfDeclarator(ast::NodeId declarator) {
  TypeDescription t = describeDeclarator(declarator);
  ExprType result;
  result.kind = t.kind;
  result.structure = t.structure;
  result.pointers = t.pointers + t.arrays;
  result.function = t.kind == ast::C_func_declarator || isFunctionPointer(declarator);
  return result;
}

}  // namespace checks::pass
