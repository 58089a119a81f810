// Structures, typedefs and enumerations.
#include <cstdio>
#include <string>

#include "common/messages.h"
#include "translator/gen_internal.h"

namespace translator {

// The format must hold exactly one %s. A null text prints as an empty string, and the flush makes
// the message appear at once, even if the process stops soon after.
void printDebug(const char* format, const char* text) {
  std::printf(format, text ? text : "");
  std::fflush(stdout);
}

void raiseAtAst(int number, ast::NodeId node) {
  const char* file = ast::file(node);
  msg::raiseMessage(number, file ? file : "", ast::line(node));
}

void printDebugId(const char* format, unsigned id) {
  std::printf(format, id);
  std::fflush(stdout);
}

// Follows the references from the specifier to the one that refers no further, then reuses that
// one's translation or builds it. `created` is set only when a new CFG_STRUCT_DEF was made, and
// the caller must then place that node in a chain. On reuse only `structure` is set, and a
// circular reference leaves the result as constructed.
StructDefinition findOrCreateStructDef(TranslationContext& ctx, ast::NodeId specifier) {
  StructDefinition result;
  ast::NodeId s = specifier;
  // A chain of references longer than the tree has nodes runs in a circle.
  std::uint32_t steps = ast::nodeCount();
  for (;;) {
    ast::NodeId on = ast::getNode(ast::down(s), 2);
    if (on == 0) break;
    // The two comparisons catch a circle through the current node or the starting one. The step
    // count catches the rest: with A to B, B to C and C back to B, the walk never meets A again
    // and ends only when `steps` runs out.
    if (on == s || on == specifier || steps-- == 0) return result;  // refers back to itself
    s = on;
  }
  ast::NodeId child = ast::down(s);
  cdfg::NodeId existing = translationOf(child);
  // genStruct records its node on both the child and the owning specifier, so either one may
  // already carry the translation.
  if (existing == 0) existing = translationOf(s);
  if (existing != 0) {
    setTranslation(specifier, existing);
    result.structure = existing;
    return result;
  }
  cdfg::NodeId def = createAt(ctx, cdfg::CFG_STRUCT_DEF, s);
  if (def == 0) return result;
  cdfg::NodeId st = genStruct(ctx, child, s);
  ctx.graph.set_chain_head(def, cdfg::CfgStructDef_STRUCT, st);
  setTranslation(s, st);
  if (specifier != s) setTranslation(specifier, st);
  result.structure = st;
  result.created = def;
  return result;
}

// `u` is the struct or union node and its right siblings are the members; `owner` is the specifier
// around it. Any other kind of `u` is reported and gives 0.
cdfg::NodeId genStruct(TranslationContext& ctx, ast::NodeId u, ast::NodeId owner) {
  int k = ast::kind(u);
  if (k != C_struct_specifier && k != C_union_specifier) {
    std::printf("genStruct NOT NODE:%s, %x\n", ast::kindName(u) ? ast::kindName(u) : "", u);
    std::fflush(stdout);
    return 0;
  }
  cdfg::NodeId st = createAt(ctx, cdfg::CFG_STRUCT, u);
  if (st == 0) return 0;
  if (const char* tag = ast::getText(u, 1)) ctx.graph.set_string(st, cdfg::CfgStruct_TAGNAME, tag);
  if (k == C_union_specifier) ctx.graph.set_int(st, cdfg::CfgStruct_UNION, 1);
  // Both translations are recorded before the members are walked. A member that refers back to
  // this structure then finds the existing node in findOrCreateStructDef instead of starting a
  // second translation without end.
  setTranslation(u, st);
  setTranslation(owner, st);

  cdfg::ChainBuilder members(ctx.graph);
  for (ast::NodeId m = ast::right(u); m != 0; m = ast::right(m)) {
    int mk = ast::kind(m);
    if (mk == C_declaration_specifiers) {
      ast::NodeId inner = ast::getNode(m, 1);
      if (ast::kind(inner) == C_struct_or_union_specifier) {
        StructDefinition def = findOrCreateStructDef(ctx, inner);
        // A nested structure joins the member chain only where it is first defined; a later use
        // has `created` at 0 and adds nothing.
        if (def.created) members.append(def.created);
      }
    } else if (mk == C_struct_declaration) {
      for (ast::NodeId d = ast::down(m); d != 0; d = ast::right(d)) {
        if (ast::kind(d) != C_declarator) continue;
        cdfg::NodeId decl = genDeclarator(ctx, d, 257);
        if (decl == 0) continue;
        if (ast::NodeId width = ast::getNode(d, 10); width != 0) {
          cdfg::NodeId w = ctx.genOperator ? ctx.genOperator(ctx, width) : 0;
          setExpression(ctx, decl, cdfg::CfgDecl_BITEXP, w);
        }
        members.append(decl);
      }
    } else {
      printDebug("genStructMember_2 : %s\n", ast::kindName(m));
    }
  }
  ctx.graph.set_chain_head(st, cdfg::CfgStruct_MEMBER, members.head());
  return st;
}

namespace {

// One CFG_TYPEDEF per C_declarator among d and its following siblings, held
// by a new CFG_TYPEDEF_DEF.
cdfg::NodeId typedefDefinition(TranslationContext& ctx, ast::NodeId d, const TypeRecord& r, cdfg::NodeId structure,
                               bool structureForm) {
  cdfg::NodeId def = createAt(ctx, cdfg::CFG_TYPEDEF_DEF, d);
  if (def == 0) return 0;
  cdfg::ChainBuilder chain(ctx.graph);
  for (ast::NodeId x = d; x != 0; x = ast::right(x)) {
    if (ast::kind(x) != C_declarator) continue;
    cdfg::NodeId t = createAt(ctx, cdfg::CFG_TYPEDEF, x);
    // Typedefs already chained are kept when a node cannot be made.
    if (t == 0) break;
    int own = ast::getInteger(x, 2);
    if (own < 0) own = 0;
    ctx.graph.set_string(t, cdfg::CfgTDef_NAME, ast::getText(x, 3));
    // In the structure form the value type is fixed at 10, and only the declarator's own pointer
    // count is stored.
    if (structureForm) {
      ctx.graph.set_int(t, cdfg::CfgTDef_POINTERCNT, own);
      ctx.graph.set_int(t, cdfg::CfgTDef_VALTYPE, 10);
      if (structure != 0) ctx.graph.set_node(t, cdfg::CfgTDef_STRUCTNODE, structure);
    } else {
      ctx.graph.set_int(t, cdfg::CfgTDef_SIGNED, r.signedness);
      // Pointer levels add up: a declarator with 1 level over a type record with 2 gives 3.
      ctx.graph.set_int(t, cdfg::CfgTDef_POINTERCNT, own + r.pointerCount);
      ctx.graph.set_int(t, cdfg::CfgTDef_CLASS, r.storageClass);
      ctx.graph.set_int(t, cdfg::CfgTDef_VALTYPE, r.valueType);
    }
    setTranslation(x, t);
    chain.append(t);
  }
  ctx.graph.set_chain_head(def, cdfg::CfgTypedefDef_TDEF, chain.head());
  return def;
}

}  // namespace

// Chooses the structure form when the type is a struct or union, directly or behind a typedef, and
// the plain form otherwise. The result is the head of a chain, which may be one node or two.
cdfg::NodeId genTypedef(TranslationContext& ctx, ast::NodeId d, const TypeRecord& r) {
  ast::NodeId structSpec = 0;
  if (ast::kind(r.typeNode) == C_struct_or_union_specifier)
    structSpec = r.typeNode;
  else if (ast::kind(r.typeNode) == C_typedef_specifier && r.valueType == 10)
    structSpec = structureBehindTypedef(r.typeNode);
  if (structSpec == 0) return typedefDefinition(ctx, d, r, 0, false);

  StructDefinition def = findOrCreateStructDef(ctx, structSpec);
  if (def.structure != 0) setTranslation(structSpec, def.structure);
  cdfg::NodeId tdef = typedefDefinition(ctx, d, r, def.structure, true);
  if (def.created == 0) return tdef;
  // A newly made structure definition goes ahead of the typedef that uses it, so the caller
  // receives the structure definition as the head.
  if (tdef != 0) ctx.graph.link(def.created, tdef);
  return def.created;
}

cdfg::NodeId genEnumerator(TranslationContext& ctx, ast::NodeId e) {
  cdfg::NodeId decl = createAt(ctx, cdfg::CFG_DECLARE, e);
  if (decl == 0) return 0;
  setTranslation(e, decl);
  ctx.graph.set_int(decl, cdfg::CfgDecl_KIND, 258);
  ctx.graph.set_string(decl, cdfg::CfgDecl_NAME, ast::getText(e, 1));
  // An enumerator with no written value gets no CfgDecl_INIT; its implied number is not worked out
  // here.
  if (ast::NodeId value = ast::getNode(e, 2); value != 0)
    setExpression(ctx, decl, cdfg::CfgDecl_INIT, ctx.genOperator ? ctx.genOperator(ctx, value) : 0);
  return decl;
}

// The tag and name come from `e` itself, while the enumerators come from the first
// C_enumerator_list among its children. Without such a list the result is 0.
cdfg::NodeId genEnumeratorList(TranslationContext& ctx, ast::NodeId e) {
  ast::NodeId list = ast::down(e);
  while (list != 0 && ast::kind(list) != C_enumerator_list) {
    printDebugId("genEnumeratorList NOT NOE :%d\n", list);
    list = ast::right(list);
  }
  if (list == 0) return 0;
  cdfg::NodeId en = createAt(ctx, cdfg::CFG_ENUM, list);
  if (en == 0) return 0;
  if (const char* tag = ast::getText(e, 1)) ctx.graph.set_string(en, cdfg::CfgEnum_TAG, tag);
  if (const char* name = ast::getText(e, 2)) ctx.graph.set_string(en, cdfg::CfgEnum_NAME, name);
  cdfg::ChainBuilder chain(ctx.graph);
  for (ast::NodeId c = ast::down(list); c != 0; c = ast::right(c)) {
    // An enumerator whose attribute 4 is set is reported and left out, just like a node of another
    // kind.
    if (ast::kind(c) == C_enumerator && ast::getNode(c, 4) == 0)
      chain.append(genEnumerator(ctx, c));
    else
      printDebug("genEnumerator NOT NODE:%s\n", ast::kindName(c));
  }
  ctx.graph.set_chain_head(en, cdfg::CfgEnum_PARAMETER, chain.head());
  return en;
}

}  // namespace translator
