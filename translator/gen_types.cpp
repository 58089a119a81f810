// Type records from declaration specifiers, type resolution and array
// dimensions.
#include <cstdio>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "translator/gen_declarations.h"
#include "translator/gen_internal.h"

namespace translator {

namespace {

// Applies one specifier to the record: its kind, and its node when the slot
// holds one.
void applySpecifier(int kind, ast::NodeId n, TypeRecord& r) {
  switch (kind) {
    case C_class_typedef_specifier: r.classNode = n; break;
    case C_enum_specifier: r.classNode = n; break;
    case C_typedef_specifier: r.typeNode = n; break;
    case C_struct_or_union_specifier:
      r.typeNode = n;
      r.valueType = 10;
      break;
    case C_void_specifier: r.valueType = 1; break;
    case C_char_specifier: r.valueType = 2; break;
    case C_short_specifier: r.valueType = 3; break;
    case C_int_specifier: r.valueType = 4; break;
    case C_long_specifier: r.valueType = 5; break;
    case C_longlong_specifier: r.valueType = 6; break;
    case C_bool_specifier: r.valueType = 7; break;
    case C_float_specifier: r.valueType = 8; break;
    case C_double_specifier: r.valueType = 9; break;
    case C_longdouble_specifier: r.valueType = 11; break;
    case C_signed_specifier: r.signedness = 1; break;
    case C_unsigned_specifier: r.signedness = 2; break;
    case C_const_qualifier: r.qualifier = 1; break;
    case C_volatile_qualifier: r.qualifier = 2; break;
    case C_inline_qualifier: r.qualifier = 3; break;
    case C_class_auto_specifier: r.storageClass = 1; break;
    case C_class_register_specifier: r.storageClass = 2; break;
    case C_class_extern_specifier: r.storageClass = 3; break;
    case C_class_static_specifier: r.storageClass = 4; break;
    default: break;
  }
}

// Applies the slots of one C_declaration_specifiers layer, in the order that
// decides which specifier wins.  The slots hold the specifier's node, or
// (signedness, storage class and qualifiers) its kind as an integer.
void applyLayer(ast::NodeId s, TypeRecord& record) {
  static constexpr int kOrder[] = {4, 3, 5, 6, 7, 2, 1};
  for (int slot : kOrder) {
    int vk = ast::valueKind(s, slot);
    if (vk == ast::kValueNode) {
      ast::NodeId n = ast::getNode(s, slot);
      if (n != 0) applySpecifier(ast::kind(n), n, record);
    } else if (vk == ast::kValueInteger) {
      int k = ast::getInteger(s, slot);
      // A bare kind cannot stand for a typedef name, structure or enumeration.
      if (k != C_typedef_specifier && k != C_struct_or_union_specifier && k != C_enum_specifier &&
          k != C_class_typedef_specifier)
        applySpecifier(k, 0, record);
    }
  }
}

// One step behind a typedef name: the pointers of its typedef declarator, the
// fields its specifiers set (-1 where they set none) and the typedef name
// those specifiers lead to next (0: the chain ends).
struct TypedefStep {
  TypedefTail own;
  ast::NodeId next = 0;
};

// Follows the typedef chain from `name` (a C_typedef_specifier) as the type
// record's walk does and answers what it adds, remembering the answer for
// every typedef name on the way.  False when the chain comes back to a name
// it passed (damaged input): the caller then walks it step by step.
bool typedefTail(TranslationContext& ctx, ast::NodeId name, TypedefTail& tail) {
  std::vector<std::pair<ast::NodeId, TypedefStep>> steps;
  std::unordered_set<ast::NodeId> passed;
  TypedefTail known;  // what lies beyond the last step
  ast::NodeId at = name;
  for (;;) {
    auto memo = ctx.typedefTails.find(at);
    if (memo != ctx.typedefTails.end()) {
      known = memo->second;
      break;
    }
    if (!passed.insert(at).second) return false;
    TypedefStep step;
    ast::NodeId d = ast::getNode(at, 2);
    if (d == 0) {
      steps.push_back({at, step});
      break;
    }
    int own = ast::getInteger(d, 2);
    if (own > 0) step.own.pointers = own;
    ast::NodeId s = ast::getNode(d, 1);
    if (s != 0 && ast::kind(s) == C_declaration_specifiers) {
      TypeRecord layer;
      layer.typeNode = at;
      layer.signedness = layer.qualifier = layer.storageClass = layer.valueType = -1;
      applyLayer(s, layer);
      step.own.signedness = layer.signedness;
      step.own.qualifier = layer.qualifier;
      step.own.storageClass = layer.storageClass;
      step.own.valueType = layer.valueType;
      if (ast::kind(layer.typeNode) == C_typedef_specifier && layer.typeNode != at) step.next = layer.typeNode;
    }
    steps.push_back({at, step});
    if (step.next == 0) break;
    at = step.next;
  }
  // Innermost first: a step's own fields give way to those behind it.
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    TypedefTail combined = it->second.own;
    if (known.signedness >= 0) combined.signedness = known.signedness;
    if (known.qualifier >= 0) combined.qualifier = known.qualifier;
    if (known.storageClass >= 0) combined.storageClass = known.storageClass;
    if (known.valueType >= 0) combined.valueType = known.valueType;
    combined.pointers = it->second.own.pointers + known.pointers;
    ctx.typedefTails[it->first] = combined;
    known = combined;
  }
  tail = known;
  return true;
}

}  // namespace

void fillTypeRecord(TranslationContext& ctx, ast::NodeId specifiers, TypeRecord& record) {
  if (specifiers == 0 || ast::kind(specifiers) != C_declaration_specifiers) {
    record.classNode = 0;
    record.typeNode = 0;
    return;
  }
  applyLayer(specifiers, record);
  const ast::NodeId keptClass = record.classNode, keptType = record.typeNode;
  if (ast::kind(record.typeNode) == C_typedef_specifier) {
    TypedefTail tail;
    if (typedefTail(ctx, record.typeNode, tail)) {
      if (tail.signedness >= 0) record.signedness = tail.signedness;
      if (tail.qualifier >= 0) record.qualifier = tail.qualifier;
      if (tail.storageClass >= 0) record.storageClass = tail.storageClass;
      if (tail.valueType >= 0) record.valueType = tail.valueType;
      record.pointerCount += tail.pointers;
    } else {
      // A chain that comes back to a typedef again (damaged input) is
      // followed step by step, at most as many layers as there are nodes
      // (the first one included).
      std::uint32_t steps = ast::nodeCount() - 1;
      ast::NodeId doneTypedef = 0;
      for (;;) {
        if (ast::kind(record.typeNode) != C_typedef_specifier || record.typeNode == doneTypedef) break;
        doneTypedef = record.typeNode;
        ast::NodeId d = ast::getNode(record.typeNode, 2);
        if (d == 0) break;
        int own = ast::getInteger(d, 2);
        if (own > 0) record.pointerCount += own;
        ast::NodeId s = ast::getNode(d, 1);
        if (s == 0 || ast::kind(s) != C_declaration_specifiers || steps == 0) break;
        --steps;
        applyLayer(s, record);
      }
    }
  }
  record.classNode = keptClass;
  record.typeNode = keptType;
}

bool isComplexType(ast::NodeId specifiers) {
  // torvin names a complex type "_Complex <real type>": a typedef name that
  // no declaration defines and no user can write.
  std::uint32_t steps = ast::nodeCount();
  ast::NodeId t = ast::getNode(specifiers, 1);
  while (ast::kind(t) == C_typedef_specifier && steps-- > 0) {
    ast::NodeId d = ast::getNode(t, 2);
    if (d == 0) {
      const char* name = ast::getText(t, 1);
      return name != nullptr && std::string_view(name).rfind("_Complex", 0) == 0;
    }
    t = ast::getNode(ast::getNode(d, 1), 1);
  }
  return false;
}

// The structure specifier that a typedef name leads to through the
// specifiers of its typedef declarators, or 0.
ast::NodeId structureBehindTypedef(ast::NodeId typedefName) {
  std::uint32_t steps = ast::nodeCount();
  ast::NodeId t = typedefName;
  while (t != 0 && ast::kind(t) == C_typedef_specifier && steps-- > 0) {
    ast::NodeId d = ast::getNode(t, 2);
    ast::NodeId specifiers = ast::getNode(d, 1);
    t = ast::getNode(specifiers, 1);
  }
  return ast::kind(t) == C_struct_or_union_specifier ? t : 0;
}

cdfg::NodeId resolveStructure(ast::NodeId specifier) {
  std::uint32_t steps = ast::nodeCount();
  ast::NodeId s = specifier;
  while (s != 0 && steps-- > 0) {
    cdfg::NodeId t = translationOf(s);
    if (t != 0) return t;
    ast::NodeId child = ast::down(s);
    ast::NodeId on = ast::getNode(child, 2);
    if (on == 0 || on == s) return 0;
    s = on;
  }
  return 0;
}

ResolvedTypedef resolveTypedef(TranslationContext& ctx, ast::NodeId typedefName, const TypeRecord& record) {
  ResolvedTypedef result;
  ast::NodeId d = ast::getNode(typedefName, 2);
  if (d == 0) return result;
  cdfg::NodeId t = translationOf(d);
  if (t == 0) {
    // A typedef from a file that was left out (a system header): translated
    // here, outside every chain, so that the references have a target.
    genTypedef(ctx, d, record);
    ast::NodeId s = structureBehindTypedef(typedefName);
    t = s ? resolveStructure(s) : 0;
  }
  if (t != 0 && ctx.graph.kind(t) == cdfg::CFG_TYPEDEF && ctx.graph.get_int(t, cdfg::CfgTDef_VALTYPE) == 10)
    t = ctx.graph.get_node(t, cdfg::CfgTDef_STRUCTNODE);
  result.typedefLink = translationOf(d);
  if (t != 0 && ctx.graph.kind(t) == cdfg::CFG_STRUCT) result.structure = t;
  return result;
}

void setTypeReferences(TranslationContext& ctx, cdfg::NodeId node, const TypeRecord& r, cdfg::AttrId linkAttr,
                       cdfg::AttrId typedefStructAttr, cdfg::AttrId structAttr, bool structFixup) {
  if (ast::kind(r.typeNode) == C_typedef_specifier) {
    ResolvedTypedef rt = resolveTypedef(ctx, r.typeNode, r);
    if (rt.typedefLink != 0) ctx.graph.set_node(node, linkAttr, rt.typedefLink);
    if (rt.structure != 0) {
      ctx.graph.set_node(node, typedefStructAttr, rt.structure);
    } else if (ast::NodeId s = structureBehindTypedef(r.typeNode); s != 0) {
      ctx.fixups.push_back({node, typedefStructAttr, s});
    }
  } else if (ast::kind(r.typeNode) == C_struct_or_union_specifier) {
    cdfg::NodeId s = resolveStructure(r.typeNode);
    if (s != 0)
      ctx.graph.set_node(node, structAttr, s);
    else if (structFixup)
      ctx.fixups.push_back({node, structAttr, r.typeNode});
  }
}

void setExpression(TranslationContext& ctx, cdfg::NodeId owner, cdfg::AttrId attr, cdfg::NodeId value) {
  ctx.graph.set_node(owner, attr, value);
  if (value != 0 && ctx.graph.kind(value) != cdfg::DFG_EDGE_BLOCKING) ctx.graph.set_prev_id(value, owner);
}

DimensionChain genDimensions(TranslationContext& ctx, ast::NodeId first) {
  DimensionChain dims;
  cdfg::ChainBuilder chain(ctx.graph);
  for (ast::NodeId a = first; a != 0; a = ast::right(a)) {
    cdfg::NodeId dim = createAt(ctx, cdfg::DFG_DIMENSION, a);
    if (dim == 0) break;
    cdfg::NodeId index = ctx.genOperator ? ctx.genOperator(ctx, ast::down(a)) : 0;
    setExpression(ctx, dim, cdfg::DfgDim_NODE, index);
    // The dimension's constant: the last node of the index chain when it is
    // an integer constant.
    std::int32_t count = 0;
    if (index != 0) {
      cdfg::NodeId last = ctx.graph.chain_last(index);
      if (last != 0 && ctx.graph.kind(last) == cdfg::DFG_INPUT_CONST)
        count = ctx.graph.get_int(last, cdfg::DfgInputCnst_INTVALUE);
    }
    ctx.graph.set_int(dim, cdfg::DfgDim_CNT, count);
    chain.append(dim);
    ++dims.count;
  }
  dims.head = chain.head();
  dims.tail = chain.tail();
  return dims;
}

}  // namespace translator
