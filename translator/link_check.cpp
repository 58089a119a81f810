// The cross-file link check.
//
// Cost. Every walk runs over an explicit stack of chain heads: a node's right
// neighbour is pushed before the walks below it, so the nodes are met in the
// same order as a recursive walk would meet them, without recursion. Each
// walk stamps the nodes it meets and never enters a node twice, so a walk is
// linear in the size of the tree even when a damaged file makes links loop.
// Names are found through per-list indexes, the merges of one step are done
// by one rewriting walk, and the search for the directive that closes a
// region remembers what it found along the way.
#include "translator/link_check.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/messages.h"
#include "common/node_kinds.h"
#include "translator/gen_declarations.h"

namespace translator {
namespace {

using ast::NodeId;

constexpr int kRedefinition = 131;
constexpr int kUndefinedSymbol = 132;

constexpr int kStorageExtern = 76;
constexpr int kStorageStatic = 78;

// Directive codes of the region directives.
constexpr int kTimeBegin = 41;
constexpr int kTimeEnd = 42;
constexpr int kTranslateOff = 45;
constexpr int kTranslateOn = 46;

// ---- name lists ---------------------------------------------------------------

struct Row {
  NodeId file;       // the C_fileinfo whose items were being walked
  NodeId node;       // the declarator, or the call node of the called-name list
  const char* name;  // a text of the pool; stays valid while the check runs
  bool resolved;
};

// Rows in the order they were appended, with an index from a name to the
// first row of that name. Resolved rows are only ever marked in the two
// lists that are walked row by row (called names and variable uses), never
// in the lists that are searched by name.
class NameList {
 public:
  void append(NodeId file, NodeId node, const char* name) {
    first_.try_emplace(std::string_view(name), rows_.size());
    rows_.push_back(Row{file, node, name, false});
  }
  const Row* find(const char* name) const {
    auto it = first_.find(std::string_view(name));
    return it == first_.end() ? nullptr : &rows_[it->second];
  }
  std::vector<Row>& rows() { return rows_; }
  std::size_t size() const { return rows_.size(); }
  // The row found for `name` stands for another node from now on.
  void replace(const char* name, NodeId file, NodeId node) {
    auto it = first_.find(std::string_view(name));
    if (it == first_.end()) return;
    rows_[it->second].file = file;
    rows_[it->second].node = node;
  }
  // Costs what the list held, not what it once grew to: the per-file
  // lists are emptied after every file.
  void clear() {
    if (rows_.empty()) return;
    rows_.clear();
    first_ = std::unordered_map<std::string_view, std::size_t>();
  }

 private:
  std::vector<Row> rows_;
  std::unordered_map<std::string_view, std::size_t> first_;
};

// ---- node helpers -------------------------------------------------------------

// The declared or referenced name in slot `n`, or nullptr when there is none.
const char* nameIn(NodeId node, int n) {
  const char* name = ast::getText(node, n);
  return name && name[0] != '\0' ? name : nullptr;
}

// The declaration specifiers node of a declarator, or 0.
NodeId specifiersOf(NodeId declarator) {
  NodeId s = ast::getNode(declarator, 1);
  return ast::kind(s) == ast::C_declaration_specifiers ? s : 0;
}

int storageClassOf(NodeId specifiers) { return ast::getInteger(specifiers, 3); }

// Operators whose operands are slots 1 and 2 (unary ones among them only use
// slot 1 and leave slot 2 empty).
bool twoOperandKind(int k) {
  return (k >= ast::C_add_operator && k <= ast::C_unary_not_operator) ||
         (k >= ast::C_assignment_mod_operator && k <= ast::C_assignment_asign_operator);
}
bool addressOrIndirection(int k) { return k == ast::C_unary_and_operator || k == ast::C_unary_mul_operator; }

// What the first slot of a postfix expression refers to without holding an
// expression of its own.
bool referenceLeaf(int k) {
  return k == ast::C_identifier || k == ast::C_constant || k == ast::C_string || k == ast::C_declarator ||
         k == ast::C_func_declarator || k == ast::C_enumerator;
}

bool closingDirective(NodeId n) {
  if (ast::kind(n) != ast::C_directive) return false;
  int code = ast::getInteger(n, 1);
  return code == kTimeEnd || code == kTranslateOn;
}

void printIllegalNode(const char* format, NodeId n) {
  const char* name = ast::kindName(n);
  std::fprintf(msg::output(), format, name ? name : "(unknown kind)");
}

const char* fileNameOf(NodeId n) {
  const char* name = ast::file(n);
  return name ? name : "";
}

// ---- the check ----------------------------------------------------------------

enum class Mode : std::uint8_t {
  kCollect,      // top-level items of a file
  kFileDecl,     // file-scope declaration walk
  kLocalDecl,    // declaration walk inside functions
  kUse,          // use walk
  kCallChild,    // the children of a call node
  kRewrite,      // rewriting references
  kRewriteDecl,  // the declarators of a declaration while rewriting
};

struct Entry {
  NodeId node;
  Mode mode;
  bool chain;    // go on with the node's right neighbours
  NodeId owner;  // the call node, for kCallChild
};

class LinkCheck {
 public:
  explicit LinkCheck(NodeId root) : root_(root), stamp_(std::size_t{ast::nodeCount()} + 1, 0) {}

  int run() {
    const std::uint32_t collection = newWalk();
    // No chain is longer than the store, so a damaged root chain that loops
    // ends here too.
    std::uint32_t steps = 0;
    for (NodeId f = ast::down(root_); f != 0 && steps < ast::nodeCount(); f = ast::right(f), ++steps) {
      const int k = ast::kind(f);
      if (k == ast::C_comment) continue;
      if (k != ast::C_fileinfo) {
        printIllegalNode("Error11001:Illegal Node:%s\n", f);
        continue;
      }
      currentFile_ = f;
      const std::size_t calledStart = called_.size();
      const std::size_t useStart = variableUses_.size();
      generation_ = collection;
      push(ast::down(f), Mode::kCollect, true);
      drain();
      resolveFile(f, calledStart, useStart);
      staticFunctions_.clear();
      staticPrototypes_.clear();
      staticVariables_.clear();
    }
    resolveGlobally();
    return failed_ ? -1 : 0;
  }

 private:
  // ---- walking ----

  std::uint32_t newWalk() {
    generation_ = ++lastGeneration_;
    return generation_;
  }

  // True the first time a walk of generation `g` meets `n`.
  bool enter(NodeId n, std::uint32_t g) {
    if (n == 0 || n >= stamp_.size() || stamp_[n] == g) return false;
    stamp_[n] = g;
    return true;
  }

  void push(NodeId n, Mode mode, bool chain, NodeId owner = 0) {
    if (n != 0) stack_.push_back(Entry{n, mode, chain, owner});
  }

  void drain() {
    while (!stack_.empty()) {
      const Entry e = stack_.back();
      stack_.pop_back();
      if (!enter(e.node, generation_)) continue;
      if (e.chain) push(ast::right(e.node), e.mode, true, e.owner);
      switch (e.mode) {
        case Mode::kCollect: collect(e.node); break;
        case Mode::kFileDecl: fileDeclaration(e.node); break;
        case Mode::kLocalDecl: localDeclaration(e.node); break;
        case Mode::kUse: use(e.node); break;
        case Mode::kCallChild: callChild(e.owner, e.node); break;
        case Mode::kRewrite: rewrite(e.node); break;
        case Mode::kRewriteDecl: rewriteDeclaration(e.node); break;
      }
    }
  }

  // Pushes the walks below a node so that they run in the order given:
  // the last one pushed runs first.
  void pushSlots(NodeId n, Mode mode, int first, int second) {
    push(ast::getNode(n, second), mode, true);
    push(ast::getNode(n, first), mode, true);
  }

  // ---- collection ----

  void collect(NodeId n) {
    switch (ast::kind(n)) {
      case ast::C_file:
        push(ast::down(n), Mode::kCollect, true);
        break;
      case ast::C_function_definition: {
        NodeId d = ast::down(n);
        if (d == 0) break;
        definitionRule(d);
        push(ast::right(d), Mode::kUse, true);
        break;
      }
      case ast::C_declaration:
        push(ast::down(n), Mode::kFileDecl, true);
        break;
      case ast::C_comment:
        break;
      default:
        printIllegalNode("Error:11003:Illegal Node:%s\n", n);
        break;
    }
  }

  void definitionRule(NodeId d) {
    const char* name = nameIn(d, 3);
    if (!name) return;
    const NodeId specifiers = specifiersOf(d);
    const bool isStatic = specifiers != 0 && storageClassOf(specifiers) == kStorageStatic;
    bool redefinition;
    if (isStatic) {
      const Row* global = globalFunctions_.find(name);
      redefinition = staticFunctions_.find(name) != nullptr || (global && global->file == currentFile_);
    } else {
      redefinition = staticPrototypes_.find(name) != nullptr || staticFunctions_.find(name) != nullptr ||
                     globalFunctions_.find(name) != nullptr;
    }
    if (redefinition) {
      msg::raiseMessage(kRedefinition, fileNameOf(d), ast::line(d), name);
      failed_ = true;
    } else {
      (isStatic ? staticFunctions_ : globalFunctions_).append(currentFile_, d, name);
    }
  }

  void fileDeclaration(NodeId n) {
    switch (ast::kind(n)) {
      case ast::C_declarator: {
        const char* name = nameIn(n, 3);
        const NodeId specifiers = specifiersOf(n);
        if (name && specifiers) {
          const int storage = storageClassOf(specifiers);
          if (storage == kStorageExtern)
            variableUses_.append(currentFile_, n, name);
          else if (storage == kStorageStatic)
            staticVariables_.append(currentFile_, n, name);
          else if (const Row* existing = globalVariables_.find(name))
            repeatedGlobal(*existing, n, name);
          else
            globalVariables_.append(currentFile_, n, name);
        }
        pushSlots(n, Mode::kUse, 4, 5);
        break;
      }
      case ast::C_func_declarator: {
        const char* name = nameIn(n, 3);
        const NodeId specifiers = specifiersOf(n);
        if (name && specifiers) {
          if (storageClassOf(specifiers) == kStorageStatic)
            staticPrototypes_.append(currentFile_, n, name);
          else
            globalPrototypes_.append(currentFile_, n, name);
        }
        break;
      }
      default:
        push(ast::down(n), Mode::kFileDecl, true);
        break;
    }
  }

  // A file-level variable declared again in a later file (`int x;` in one,
  // `int x = 5;` in another) is one variable: the declarator that defines
  // it (with the initialiser, or completing an array written without a
  // size) is the variable every use is bound to; the other one is merged
  // onto it like an extern declaration.
  void repeatedGlobal(const Row& existing, NodeId n, const char* name) {
    const NodeId earlier = definingDeclarator(existing.node);
    if (defines(n, earlier)) {
      const NodeId earlierFile = existing.file;
      const NodeId earlierNode = existing.node;
      globalVariables_.replace(name, currentFile_, n);
      variableUses_.append(earlierFile, earlierNode, name);
    } else {
      variableUses_.append(currentFile_, n, name);
    }
  }

  static bool sizelessArray(NodeId d) {
    const NodeId first = ast::getNode(d, 4);
    return first != 0 && ast::down(first) == 0 && ast::getNode(d, 5) == 0;
  }

  // Whether declarator `d` defines what `earlier` only declares.
  static bool defines(NodeId d, NodeId earlier) {
    const bool initialised = ast::getNode(d, 5) != 0;
    const bool earlierInitialised = ast::getNode(earlier, 5) != 0;
    return (initialised && !earlierInitialised) || (sizelessArray(earlier) && !sizelessArray(d));
  }

  void localDeclaration(NodeId n) {
    if (ast::kind(n) != ast::C_declarator) {
      push(ast::down(n), Mode::kLocalDecl, true);
      return;
    }
    const char* name = nameIn(n, 3);
    const NodeId specifiers = specifiersOf(n);
    if (name && specifiers && storageClassOf(specifiers) == kStorageExtern)
      variableUses_.append(currentFile_, n, name);
    pushSlots(n, Mode::kUse, 4, 5);
  }

  void use(NodeId n) {
    const int k = ast::kind(n);
    switch (k) {
      case ast::C_block_begin_statement: {
        NodeId end = ast::right(n);
        if (ast::kind(end) == ast::C_block_end_statement) {
          ast::setLink(n, end);
          ast::setLink(end, n);
        }
        push(ast::down(n), Mode::kUse, true);
        return;
      }
      case ast::C_declaration:
        push(ast::down(n), Mode::kLocalDecl, true);
        return;
      case ast::C_funccall_statement:
        push(ast::down(n), Mode::kCallChild, true, n);
        return;
      case ast::C_postfix_expression:
        useInPostfix(n);
        return;
      case ast::C_sizeof_operator:
        push(ast::down(n), Mode::kUse, true);
        return;
      case ast::C_directive:
        pairRegion(n);
        return;
      default:
        break;
    }
    if (twoOperandKind(k)) {
      pushSlots(n, Mode::kUse, 1, 2);
    } else if (addressOrIndirection(k)) {
      push(ast::getNode(n, 1), Mode::kUse, true);
    } else {
      push(ast::down(n), Mode::kUse, true);
    }
  }

  // The expression in the first slot (unless it merely names a declared
  // object, a function, a constant or a string), then the subscripts and
  // member accesses below the node.
  void useInPostfix(NodeId n) {
    push(ast::down(n), Mode::kUse, true);
    NodeId operand = ast::getNode(n, 1);
    if (operand != 0 && !referenceLeaf(ast::kind(operand))) push(operand, Mode::kUse, true);
  }

  void callChild(NodeId call, NodeId n) {
    switch (ast::kind(n)) {
      case ast::C_argument_expression_list:
        push(ast::down(n), Mode::kUse, true);
        break;
      case ast::C_postfix_expression: {
        NodeId callee = ast::getNode(n, 1);
        if (ast::kind(callee) == ast::C_identifier) {
          if (const char* name = nameIn(callee, 1)) called_.append(currentFile_, call, name);
        }
        // Calls inside a computed callee ('table[pick(i)](x)') are calls too.
        useInPostfix(n);
        break;
      }
      case ast::C_array:
        // A subscript of the call's result (`get()[i]`).
        push(ast::down(n), Mode::kUse, true);
        break;
      default:
        printIllegalNode("Error:11002:Illegal Node:%s\n", n);
        break;
    }
  }

  // A "time begin" or "translate_off" directive is paired with the first
  // closing directive ("time end" or "translate_on") to its right.
  void pairRegion(NodeId directive) {
    const int code = ast::getInteger(directive, 1);
    if (code != kTimeBegin && code != kTranslateOff) return;
    NodeId start = ast::right(directive);
    if (ast::kind(start) == ast::C_statement_list) start = ast::down(start);
    NodeId partner = closingFrom(start);
    if (partner != 0) {
      ast::setLink(directive, partner);
      ast::setLink(partner, directive);
    }
  }

  // The first closing directive on the right chain from `start` (itself
  // included), or 0. Every node passed on the way remembers the answer, so
  // many openers in one long chain cost one walk of the chain.
  NodeId closingFrom(NodeId start) {
    static constexpr NodeId kUnknown = 0xFFFFFFFFu;
    static constexpr NodeId kOnPath = 0xFFFFFFFEu;
    if (closing_.empty()) closing_.assign(stamp_.size(), kUnknown);
    path_.clear();
    NodeId result = 0;
    for (NodeId n = start; n != 0 && n < closing_.size(); n = ast::right(n)) {
      if (closing_[n] != kUnknown) {
        result = closing_[n] == kOnPath ? 0 : closing_[n];  // a loop ends the search
        break;
      }
      if (closingDirective(n)) {
        result = n;
        closing_[n] = n;
        break;
      }
      closing_[n] = kOnPath;
      path_.push_back(n);
    }
    for (NodeId n : path_) closing_[n] = result;
    return result;
  }

  // ---- rewriting references ----

  // Rewrites, below the chain that starts at `start`, every postfix
  // expression whose first slot refers to a declarator that redirect_ maps,
  // and marks the candidates (see resolveGlobally) that are referred to.
  void rewriteFrom(NodeId start) {
    newWalk();
    push(start, Mode::kRewrite, true);
    drain();
  }

  void rewrite(NodeId n) {
    const int k = ast::kind(n);
    if (k == ast::C_declaration) {
      push(ast::down(n), Mode::kRewriteDecl, true);
    } else if (k == ast::C_postfix_expression) {
      push(ast::down(n), Mode::kRewrite, true);
      NodeId operand = ast::getNode(n, 1);
      if (operand == 0 || operand >= redirect_.size()) return;
      if (redirect_[operand] != 0) {
        ast::setNode(n, 1, redirect_[operand]);
      } else {
        if (state_[operand] == kCandidate) state_[operand] = kReferenced;
        if (!referenceLeaf(ast::kind(operand))) push(operand, Mode::kRewrite, true);
      }
    } else if (twoOperandKind(k)) {
      pushSlots(n, Mode::kRewrite, 1, 2);
    } else if (addressOrIndirection(k)) {
      push(ast::getNode(n, 1), Mode::kRewrite, true);
    } else {
      push(ast::down(n), Mode::kRewrite, true);
    }
  }

  // Inside a declaration: the dimensions and initialisers of its declarators.
  void rewriteDeclaration(NodeId n) {
    if (ast::kind(n) == ast::C_declarator)
      pushSlots(n, Mode::kRewrite, 4, 5);
    else
      push(ast::down(n), Mode::kRewriteDecl, true);
  }

  void prepareRewriting() {
    if (redirect_.empty()) {
      redirect_.assign(stamp_.size(), 0);
      state_.assign(stamp_.size(), kPlain);
    }
  }

  // ---- resolution ----

  void resolveFile(NodeId file, std::size_t calledStart, std::size_t useStart) {
    std::vector<Row>& calls = called_.rows();
    for (std::size_t i = calledStart; i < calls.size(); ++i) {
      Row& row = calls[i];
      if (row.resolved) continue;
      if (const Row* definition = staticFunctions_.find(row.name)) {
        ast::setLink(row.node, definition->node);
        row.resolved = true;
      }
    }

    std::vector<Row>& uses = variableUses_.rows();
    bool anyMerge = false;
    for (std::size_t i = useStart; i < uses.size(); ++i) {
      Row& row = uses[i];
      if (row.resolved) continue;
      if (const Row* variable = staticVariables_.find(row.name)) {
        prepareRewriting();
        redirect_[row.node] = variable->node;
        row.resolved = true;
        anyMerge = true;
      }
    }
    if (anyMerge) {
      rewriteFrom(ast::down(file));
      for (std::size_t i = useStart; i < uses.size(); ++i) redirect_[uses[i].node] = 0;
    }

    for (std::size_t i = calledStart; i < calls.size(); ++i) {
      Row& row = calls[i];
      if (row.resolved) continue;
      if (const Row* prototype = staticPrototypes_.find(row.name)) ast::setLink(row.node, prototype->node);
    }
    for (std::size_t i = calledStart; i < calls.size(); ++i) {
      Row& row = calls[i];
      if (row.resolved) continue;
      if (const Row* prototype = globalPrototypes_.find(row.name)) ast::setLink(row.node, prototype->node);
    }
  }

  void resolveGlobally() {
    for (Row& row : called_.rows()) {
      if (row.resolved) continue;
      if (const Row* definition = globalFunctions_.find(row.name)) {
        ast::setLink(row.node, definition->node);
        row.resolved = true;
      }
    }

    // Uses with a global definition are merged onto it; the others are
    // candidates for message 132 when anything refers to them. One walk over
    // the whole tree does both: a merge never creates or removes a reference
    // to a candidate, since merged and candidate declarators are distinct and
    // merge targets are definitions, never uses.
    std::vector<Row>& uses = variableUses_.rows();
    std::vector<std::size_t> candidates;
    bool anyWork = false;
    for (std::size_t i = 0; i < uses.size(); ++i) {
      Row& row = uses[i];
      if (row.resolved) continue;
      if (std::strcmp(row.name, "stderr") == 0 || std::strcmp(row.name, "stdout") == 0 ||
          std::strcmp(row.name, "stdin") == 0)
        continue;
      prepareRewriting();
      anyWork = true;
      if (const Row* variable = globalVariables_.find(row.name)) {
        redirect_[row.node] = variable->node;
        row.resolved = true;
      } else {
        state_[row.node] = kCandidate;
        candidates.push_back(i);
      }
    }
    if (!anyWork) return;
    rewriteFrom(ast::down(root_));
    for (std::size_t i : candidates) {
      const Row& row = uses[i];
      if (state_[row.node] != kReferenced) continue;
      msg::raiseMessage(kUndefinedSymbol, fileNameOf(row.node), ast::line(row.node), row.name);
      failed_ = true;
    }
  }

  enum : std::uint8_t { kPlain = 0, kCandidate = 1, kReferenced = 2 };

  NodeId root_;
  NodeId currentFile_ = 0;
  bool failed_ = false;

  std::vector<std::uint32_t> stamp_;
  std::uint32_t generation_ = 0;
  std::uint32_t lastGeneration_ = 0;
  std::vector<Entry> stack_;

  std::vector<NodeId> closing_;  // closingFrom's answers by node
  std::vector<NodeId> path_;
  std::vector<NodeId> redirect_;   // merged declarator -> its definition
  std::vector<std::uint8_t> state_;  // candidates for message 132

  NameList called_;
  NameList globalFunctions_;
  NameList globalPrototypes_;
  NameList globalVariables_;
  NameList variableUses_;
  NameList staticFunctions_;
  NameList staticPrototypes_;
  NameList staticVariables_;
};

}  // namespace

int linkCheck(ast::NodeId root) {
  LinkCheck check(root);
  return check.run();
}

}  // namespace translator
