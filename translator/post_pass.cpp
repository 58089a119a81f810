// The pass over the finished graph and the user-include file.
//
// Every source file is translated with its headers in place, so a global
// variable that a header defines exists once per including file.  The pass
// keeps the first of them, makes the others extern and points every variable
// reference at the kept one; member references are resolved against the
// accessed variable's own structure instance.
//
// The walk over statements, declarations and expressions uses an explicit
// work stack: nothing recurses, whatever the nesting or the chain lengths.
// What the pass changes for one port depends only on that port and on the
// table, so the order in which ports are reached does not matter.
#include "translator/post_pass.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace translator {

namespace {

using cdfg::Graph;
using cdfg::NodeId;

// One header variable: the declaration kept and the ones made extern.
struct HeaderVariable {
  NodeId representative = 0;
  std::vector<NodeId> duplicates;
};

bool endsInDotH(std::string_view name) {
  std::size_t dot = name.rfind('.');
  return dot != std::string_view::npos && name.substr(dot) == ".h";
}

bool isPort(std::int32_t kind) {
  return (kind >= cdfg::DFG_INPUT_PORT && kind <= cdfg::DFG_INPUT_STRING) ||
         (kind >= cdfg::DFG_OUTPUT_PORT && kind <= cdfg::DFG_OUTPUT_CONCAT);
}

class PostPass {
 public:
  explicit PostPass(Graph& g) : g_(g), stepLimit_(g.node_count() + 1) {}

  void run() {
    NodeId root = g_.find_root();
    if (root == 0) return;
    collect(root);
    for (HeaderVariable& v : variables_)
      for (NodeId d : v.duplicates) g_.set_int(d, cdfg::CfgDecl_CLASS, 3);
    redirect(root);
    for (HeaderVariable& v : variables_)
      for (NodeId d : v.duplicates) g_.set_scratch(d, nullptr);
  }

 private:
  enum class Work { kStatements, kOperations, kDeclarations, kExpression, kMemberList };
  struct Item {
    Work work;
    NodeId node;
  };

  // The chain of `first` along NextId, bounded so that a damaged chain that
  // loops ends the walk.
  template <typename F>
  void forChain(NodeId first, F&& f) {
    std::size_t steps = stepLimit_;
    for (NodeId n = first; n != 0 && steps-- > 0; n = g_.next_id(n)) f(n);
  }

  void push(Work w, NodeId n) {
    if (n != 0) stack_.push_back({w, n});
  }

  // ---- collect -------------------------------------------------------------

  void collect(NodeId root) {
    std::unordered_map<std::string, std::size_t> byName;
    forChain(g_.get_node(root, cdfg::CfgRoot_ELEMENT), [&](NodeId info) {
      if (g_.kind(info) != cdfg::CFG_FILEINFO) return;
      forChain(g_.get_node(info, cdfg::CfgFileinfo_ELEMENT), [&](NodeId item) {
        if (g_.kind(item) != cdfg::CFG_DECLARE_DEF) return;
        forChain(g_.get_node(item, cdfg::CfgDeclDef_DECL), [&](NodeId d) {
          if (g_.kind(d) != cdfg::CFG_DECLARE) return;
          std::int32_t storage = g_.get_int(d, cdfg::CfgDecl_CLASS);
          if (storage == 4 || storage == 3) return;
          std::optional<std::string_view> file = g_.file_name(d);
          if (!file || !endsInDotH(*file)) return;
          std::string name(g_.get_string(d, cdfg::CfgDecl_NAME).value_or(""));
          auto [it, added] = byName.emplace(std::move(name), variables_.size());
          if (added) {
            variables_.push_back({d, {}});
            return;
          }
          HeaderVariable& v = variables_[it->second];
          v.duplicates.push_back(d);
          // The scratch pointer holds the record's position plus one.
          g_.set_scratch(d, reinterpret_cast<void*>(it->second + 1));
        });
      });
    });
  }

  NodeId representativeOf(NodeId d) const {
    void* mark = g_.scratch(d);
    if (mark == nullptr) return 0;
    return variables_[reinterpret_cast<std::size_t>(mark) - 1].representative;
  }

  // ---- redirect ------------------------------------------------------------

  void redirect(NodeId root) {
    forChain(g_.get_node(root, cdfg::CfgRoot_ELEMENT), [&](NodeId info) {
      if (g_.kind(info) != cdfg::CFG_FILEINFO) return;
      forChain(g_.get_node(info, cdfg::CfgFileinfo_ELEMENT), [&](NodeId item) {
        std::int32_t k = g_.kind(item);
        if (k == cdfg::CFG_FUNCTION) {
          push(Work::kStatements, g_.get_node(item, cdfg::CfgFunc_STARTCFG));
          push(Work::kDeclarations, g_.get_node(item, cdfg::CfgFunc_DECLARE));
        } else if (k == cdfg::CFG_DECLARE_DEF) {
          push(Work::kDeclarations, g_.get_node(item, cdfg::CfgDeclDef_DECL));
        }
        drain();
      });
    });
  }

  void drain() {
    while (!stack_.empty()) {
      Item item = stack_.back();
      stack_.pop_back();
      switch (item.work) {
        case Work::kStatements: forChain(item.node, [&](NodeId n) { statement(n); }); break;
        case Work::kOperations:
          forChain(item.node, [&](NodeId n) {
            if (g_.kind(n) == cdfg::DFG_MANAGE_OPERATION)
              push(Work::kExpression, g_.get_node(n, cdfg::DfgOpeman_OPE));
          });
          break;
        case Work::kDeclarations: forChain(item.node, [&](NodeId n) { declaration(n); }); break;
        case Work::kExpression: expression(item.node); break;
        case Work::kMemberList:
          forChain(item.node, [&](NodeId n) {
            std::int32_t k = g_.kind(n);
            if (k == cdfg::CFG_MEMBER_LIST)
              push(Work::kMemberList, g_.get_node(n, cdfg::CfgMemberList_MEMBER));
            else if (k == cdfg::CFG_MEMBER)
              push(Work::kExpression, g_.get_node(n, cdfg::CfgMember_SIGNAL));
          });
          break;
      }
    }
  }

  void statement(NodeId n) {
    switch (g_.kind(n)) {
      case cdfg::CFG_STATE_DATAPATH: push(Work::kOperations, g_.get_node(n, cdfg::CfgDatapath_OPELIST)); break;
      case cdfg::CFG_STATE_IF:
        push(Work::kOperations, g_.get_node(n, cdfg::CfgStateIf_CONDOPE));
        forChain(g_.get_node(n, cdfg::CfgStateIf_STATOPE), [&](NodeId branch) {
          if (g_.kind(branch) == cdfg::CFG_IF_THEN)
            push(Work::kStatements, g_.get_node(branch, cdfg::CfgIfThen_CFG));
          else if (g_.kind(branch) == cdfg::CFG_IF_ELSE)
            push(Work::kStatements, g_.get_node(branch, cdfg::CfgIfElse_CFG));
        });
        break;
      case cdfg::CFG_STATE_CASE:
      case cdfg::CFG_STATE_CASEX:
      case cdfg::CFG_STATE_CASEZ:
        push(Work::kOperations, g_.get_node(n, cdfg::CfgStateCase_CONDOPE));
        // Items, and the statements that stand before the first label.
        forChain(g_.get_node(n, cdfg::CfgStateCase_STATOPE), [&](NodeId item) {
          if (g_.kind(item) == cdfg::CFG_CASE_ITEM)
            push(Work::kStatements, g_.get_node(item, cdfg::CfgCaseItem_CFG));
          else if (g_.kind(item) == cdfg::CFG_COMMENT)
            push(Work::kStatements, g_.get_node(item, 3));  // a comment standing in for an item
          else
            statement(item);
        });
        break;
      case cdfg::CFG_LOOP_BEGIN:
        forChain(g_.get_node(n, cdfg::CfgLoopBegin_CFG), [&](NodeId part) {
          switch (g_.kind(part)) {
            case cdfg::CFG_LOOP_INIT: push(Work::kOperations, g_.get_node(part, cdfg::CfgLoopInit_OPELIST)); break;
            case cdfg::CFG_LOOP_COND: push(Work::kOperations, g_.get_node(part, cdfg::CfgLoopCond_CONDOPE)); break;
            case cdfg::CFG_LOOP_STEP: push(Work::kOperations, g_.get_node(part, cdfg::CfgLoopStep_OPELIST)); break;
            case cdfg::CFG_LOOP_STAT: push(Work::kStatements, g_.get_node(part, cdfg::CfgLoopStat_CFG)); break;
            default: break;
          }
        });
        break;
      case cdfg::CFG_RETURN: push(Work::kOperations, g_.get_node(n, cdfg::CfgReturn_EXP)); break;
      case cdfg::CFG_DECLARE_DEF: push(Work::kDeclarations, g_.get_node(n, cdfg::CfgDeclDef_DECL)); break;
      default: break;
    }
  }

  void declaration(NodeId n) {
    std::int32_t k = g_.kind(n);
    if (k == cdfg::CFG_DECLARE_DEF) {
      push(Work::kDeclarations, g_.get_node(n, cdfg::CfgDeclDef_DECL));
      return;
    }
    if (k != cdfg::CFG_DECLARE) return;
    dimensions(g_.get_node(n, cdfg::CfgDecl_DIMNODE));
    NodeId init = g_.get_node(n, cdfg::CfgDecl_INIT);
    if (init == 0) return;
    if (g_.kind(init) == cdfg::CFG_MEMBER_LIST)
      push(Work::kMemberList, g_.get_node(init, cdfg::CfgMemberList_MEMBER));
    else
      push(Work::kExpression, init);
  }

  void dimensions(NodeId first) {
    forChain(first, [&](NodeId dim) {
      if (g_.kind(dim) == cdfg::DFG_DIMENSION) push(Work::kExpression, g_.get_node(dim, cdfg::DfgDim_NODE));
    });
  }

  // An expression chain from `first`, following NextId.
  void expression(NodeId first) {
    forChain(first, [&](NodeId n) {
      std::int32_t k = g_.kind(n);
      if (k == cdfg::DFG_EDGE_BLOCKING || k == cdfg::DFG_EDGE_NONBLOCKING) {
        // The assignment's target stands before the edge in the same chain.
        std::size_t steps = stepLimit_;
        NodeId start = n;
        for (NodeId p = g_.prev_id(start); p != 0 && g_.next_id(p) == start && steps-- > 0; p = g_.prev_id(p))
          start = p;
        for (NodeId t = start; t != 0 && t != n; t = g_.next_id(t)) single(t);
        return;
      }
      single(n);
    });
  }

  // One expression node, without following NextId.
  void single(NodeId n) {
    std::int32_t k = g_.kind(n);
    if (k == cdfg::DFG_OPERATION) {
      push(Work::kExpression, g_.get_node(n, cdfg::DfgOpe_LEFT));
      push(Work::kExpression, g_.get_node(n, cdfg::DfgOpe_RIGHT));
      push(Work::kExpression, g_.get_node(n, cdfg::DfgOpe_COND));
    } else if (k == cdfg::DFG_FUNC_CALL) {
      forChain(g_.get_node(n, cdfg::DfgFuncCall_ARGLIST), [&](NodeId argument) {
        if (g_.kind(argument) == cdfg::DFG_PORT_INFO)
          push(Work::kExpression, g_.get_node(argument, cdfg::DfgPortInfo_SIGNAL));
      });
    } else if (isPort(k)) {
      port(n);
    }
  }

  void port(NodeId p) {
    dimensions(g_.get_node(p, cdfg::DfgPort_DIMNODE));
    NodeId d = g_.get_node(p, cdfg::DfgPort_DECL);
    if (d == 0) return;
    NodeId r = d;
    if (NodeId representative = representativeOf(d); representative != 0) {
      g_.set_node(p, cdfg::DfgPort_DECL, representative);
      r = representative;
    }
    if (g_.get_int(d, cdfg::CfgDecl_VALTYPE) != 10) return;
    // Member by member down r's own structure instance: the member whose
    // path (r.a.b...) equals the port's path is, level by level, the member
    // of that name in the instance reached so far.
    NodeId instance = g_.get_node(r, cdfg::CfgDecl_STRUCTNODE);
    // The member ports hang one from the other through DfgPort_STRSON.
    std::size_t steps = stepLimit_;
    for (NodeId m = g_.get_node(p, cdfg::DfgPort_STRSON); m != 0 && steps-- > 0;
         m = g_.get_node(m, cdfg::DfgPort_STRSON)) {
      NodeId found = instance != 0 ? memberNamed(instance, g_.get_string(m, cdfg::DfgPort_NAME).value_or("")) : 0;
      if (found == 0) break;  // a longer path cannot match either
      if (found != g_.get_node(m, cdfg::DfgPort_DECL)) g_.set_node(m, cdfg::DfgPort_DECL, found);
      instance = g_.get_int(found, cdfg::CfgDecl_VALTYPE) == 10 ? g_.get_node(found, cdfg::CfgDecl_STRUCTNODE) : 0;
    }
  }

  // The first CFG_DECLARE named `name` among the members of a structure
  // instance; each instance's members are indexed once.
  NodeId memberNamed(NodeId instance, std::string_view name) {
    auto inserted = members_.try_emplace(instance);
    std::unordered_map<std::string, NodeId>& byName = inserted.first->second;
    if (inserted.second) {
      forChain(g_.get_node(instance, cdfg::CfgStruct_MEMBER), [&](NodeId m) {
        if (g_.kind(m) != cdfg::CFG_DECLARE) return;
        byName.try_emplace(std::string(g_.get_string(m, cdfg::CfgDecl_NAME).value_or("")), m);
      });
    }
    auto found = byName.find(std::string(name));
    return found == byName.end() ? 0 : found->second;
  }

  Graph& g_;
  std::size_t stepLimit_;
  std::vector<HeaderVariable> variables_;
  std::vector<Item> stack_;
  std::unordered_map<NodeId, std::unordered_map<std::string, NodeId>> members_;
};

}  // namespace

void postPass(cdfg::Graph& graph) { PostPass(graph).run(); }

int writeUserIncludeFile(const std::vector<std::string>& names, const std::string& path) {
  if (names.empty()) return 0;
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return -1;
  bool ok = true;
  for (const std::string& name : names) ok = std::fprintf(out, "%s\n", name.c_str()) >= 0 && ok;
  ok = std::fclose(out) == 0 && ok;
  return ok ? 0 : -1;
}

}  // namespace translator
