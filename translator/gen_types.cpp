// Type records from declaration specifiers, type resolution and array
// dimensions.
#include <cstdio>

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

}  // namespace

void fillTypeRecord(ast::NodeId specifiers, TypeRecord& record) {
  // Typedef chains are followed iteratively; a chain that comes back to a
  // typedef again (damaged input) stops after as many steps as there are
  // nodes.
  std::uint32_t steps = ast::nodeCount();
  ast::NodeId s = specifiers;
  bool outermost = true;
  ast::NodeId keptClass = 0, keptType = 0;
  ast::NodeId doneTypedef = 0;
  while (s != 0 && ast::kind(s) == C_declaration_specifiers && steps-- > 0) {
    static constexpr int kOrder[] = {4, 3, 5, 6, 7, 2, 1};
    // The slots hold the specifier's node, or (signedness, storage class and
    // qualifiers) its kind as an integer.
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
    if (outermost) {
      keptClass = record.classNode;
      keptType = record.typeNode;
      outermost = false;
    }
    if (ast::kind(record.typeNode) != C_typedef_specifier || record.typeNode == doneTypedef) break;
    doneTypedef = record.typeNode;
    ast::NodeId d = ast::getNode(record.typeNode, 2);
    if (d == 0) break;
    int own = ast::getInteger(d, 2);
    if (own > 0) record.pointerCount += own;
    s = ast::getNode(d, 1);
  }
  record.classNode = keptClass;
  record.typeNode = keptType;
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
