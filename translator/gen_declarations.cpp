// Declarations, declarators, parameters, initialisers and function headers.
#include <string>
#include <string_view>
#include <unordered_map>

#include "translator/gen_internal.h"

namespace translator {

namespace {

bool isDeclarator(ast::NodeId n) {
  int k = ast::kind(n);
  return k == C_declarator || k == C_func_declarator;
}

// The pointer count is a separate argument, not r.pointerCount, because a parenthesised declarator
// keeps only the '*' written inside its parentheses, while the other callers pass the record's
// count plus the declarator's own. KIND, STATE and NAME are left to the caller.
void setRecordFields(TranslationContext& ctx, cdfg::NodeId decl, const TypeRecord& r, int pointers) {
  ctx.graph.set_int(decl, cdfg::CfgDecl_SIGNED, r.signedness);
  ctx.graph.set_int(decl, cdfg::CfgDecl_POINTERCNT, pointers);
  ctx.graph.set_int(decl, cdfg::CfgDecl_QUALITI, r.qualifier);
  ctx.graph.set_int(decl, cdfg::CfgDecl_CLASS, r.storageClass);
  ctx.graph.set_int(decl, cdfg::CfgDecl_VALTYPE, r.valueType);
}

// A negative count is taken as none, so adding the result to a type record's pointer count can
// never lower it.
int ownPointers(ast::NodeId n) {
  int p = ast::getInteger(n, 2);
  return p > 0 ? p : 0;
}

// Whether every declarator of a declaration's child repeats the declaration
// of a variable defined by another declarator.
bool onlyRepeatedDeclarators(ast::NodeId c) {
  // `c` is either a declarator list or one declarator standing alone. For the latter the loop
  // stops after one round, since its right siblings do not belong to the declaration. An empty
  // list answers false, as there is no repeat to skip, and so does a single function declarator
  // among the rest.
  ast::NodeId first = ast::kind(c) == C_declarator_list ? ast::down(c) : c;
  if (first == 0) return false;
  for (ast::NodeId d = first; d != 0; d = ast::right(d)) {
    if (ast::kind(d) != C_declarator || definingDeclarator(d) == d) return false;
    if (ast::kind(c) != C_declarator_list) break;
  }
  return true;
}

// A parameter known by its name only (an identifier list, or the ellipsis).
cdfg::NodeId genListedParameter(TranslationContext& ctx, ast::NodeId identifier) {
  // Only kind and name are filled in, as no type is known here. The kind is 256, the same value
  // genDeclarator is given for parameters with a type, so both sorts can stand in one argument
  // chain.
  cdfg::NodeId decl = createAt(ctx, cdfg::CFG_DECLARE, identifier);
  if (decl == 0) return 0;
  ctx.graph.set_int(decl, cdfg::CfgDecl_KIND, 256);
  ctx.graph.set_string(decl, cdfg::CfgDecl_NAME, ast::getText(identifier, 1));
  setTranslation(identifier, decl);
  return decl;
}

// The parameters of an old-style definition: in the order of its identifier
// list, each with the type its declaration gives it, as the parameters of a
// prototype are.
cdfg::NodeId genOldStyleParameters(TranslationContext& ctx, ast::NodeId firstIdentifier,
                                   ast::NodeId firstDeclaration) {
  // The keys view the names held by the AST and do not copy them, so the map may not outlive the
  // loaded store. It is filled and dropped within this call.
  std::unordered_map<std::string_view, ast::NodeId> declared;
  for (ast::NodeId n = firstDeclaration; n != 0; n = ast::right(n)) {
    if (ast::kind(n) != C_declaration || ast::kind(ast::down(n)) != C_declarator_list) continue;
    for (ast::NodeId d = ast::down(ast::down(n)); d != 0; d = ast::right(d)) {
      const char* name = ast::getText(d, 3);
      // try_emplace keeps the first declarator when a name is declared twice. The null test comes
      // first because a string_view must not be built from a null pointer.
      if (ast::kind(d) == C_declarator && name != nullptr) declared.try_emplace(name, d);
    }
  }
  cdfg::ChainBuilder chain(ctx.graph);
  // The identifier list sets the order, not the declarations. For `f(a, b) int b; char a;` the
  // chain is a, then b. With only `int b;` declared, a becomes a parameter with a name and no
  // type.
  for (ast::NodeId i = firstIdentifier; i != 0; i = ast::right(i)) {
    const char* name = ast::getText(i, 1);
    auto found = name != nullptr ? declared.find(name) : declared.end();
    if (found != declared.end())
      chain.append(genDeclarator(ctx, found->second, 256));
    else
      chain.append(genListedParameter(ctx, i));
  }
  return chain.head();
}

// A prototype under the prototype-conversion flag.
cdfg::NodeId genPrototype(TranslationContext& ctx, ast::NodeId f) {
  // Without the flag the prototype gets no node and no translation, and bindCall then falls back
  // on the callee's declared type when it fills in a call.
  if (!ctx.prototypeConversionFlag) return 0;
  return genFunctionHeader(ctx, cdfg::CFG_PROTO_FUNC, f, true);
}

}  // namespace

// Follows the links to the last declarator that can be reached: with a linked to b and b to c,
// both a and b answer c. A declarator with no onward link answers itself, and callers compare the
// result with their argument to tell a definition from a repeat.
ast::NodeId definingDeclarator(ast::NodeId d) {
  // A repeated declaration links to the declarator that defines the
  // variable, which may in turn have been superseded by a later definition;
  // the bound keeps a damaged file from looping.
  for (int hops = 0; hops < 16; ++hops) {
    ast::NodeId next = ast::link(d);
    if (next == 0 || next == d || ast::kind(next) != C_declarator) break;
    d = next;
  }
  return d;
}

// Must run once the definitions are translated, because a definition may stand after its repeats
// and has no node to bind to before that. Clearing both containers also drops parked directives,
// so nothing carries over to a later round.
void bindRepeatedDeclarators(TranslationContext& ctx) {
  for (ast::NodeId d : ctx.repeatedDeclarators) setTranslation(d, translationOf(definingDeclarator(d)));
  ctx.repeatedDeclarators.clear();
  ctx.inheritedDirectives.clear();
}

// Shared by definitions and prototypes. It fills the name, return type and parameters; body and
// directives are added by genFunctionDefinition. A zero answer means no node could be made, and
// then no translation is recorded for the declarator either.
cdfg::NodeId genFunctionHeader(TranslationContext& ctx, std::int32_t kind, ast::NodeId f, bool structFixup) {
  cdfg::NodeId fn = createAt(ctx, kind, f);
  if (fn == 0) return 0;
  TypeRecord r;
  fillTypeRecord(ctx, ast::getNode(f, 1), r);
  // A complex return type is raised here for definitions only. For a prototype it is raised when a
  // call is bound to it, so a complex function that is declared but never called stays silent.
  if (kind == cdfg::CFG_FUNCTION && isComplexType(ast::getNode(f, 1))) raiseAtAst(kComplexObject, f);
  ctx.graph.set_string(fn, cdfg::CfgFunc_NAME, ast::getText(f, 3));
  ctx.graph.set_int(fn, cdfg::CfgFunc_CLASS, r.storageClass);
  ctx.graph.set_int(fn, cdfg::CfgFunc_QUALITI, r.qualifier);
  ctx.graph.set_int(fn, cdfg::CfgFunc_SIGNED, r.signedness);
  ctx.graph.set_int(fn, cdfg::CfgFunc_RETTYPE, r.valueType);
  // Both sources of '*' count: a record with one pointer and a declarator with one '*' of its own
  // give 2. bindCall adds the same two parts for a callee without translation, so the two ways
  // must stay in step.
  ctx.graph.set_int(fn, cdfg::CfgFunc_POINTERCNT, r.pointerCount + ownPointers(f));
  setTranslation(f, fn);  // a CFG_PROTO_FUNC too: calls bound to a prototype jump there
  setTypeReferences(ctx, fn, r, cdfg::CfgFunc_TYPEDEFLINK, cdfg::CfgFunc_RETDECL, cdfg::CfgFunc_RETDECL, structFixup);
  // While the depth is above zero genDeclarator does not raise kComplexObject, which also covers
  // the parameter lists of function pointers among the parameters. The increment and decrement
  // enclose just this one call; a return placed between them would silence the message for later
  // declarations.
  if (kind == cdfg::CFG_PROTO_FUNC) ++ctx.prototypeDepth;
  ctx.graph.set_chain_head(fn, cdfg::CfgFunc_ARGLIST, genParameterList(ctx, ast::getNode(f, 4)));
  if (kind == cdfg::CFG_PROTO_FUNC) --ctx.prototypeDepth;
  return fn;
}

cdfg::NodeId genFunctionDefinition(TranslationContext& ctx, ast::NodeId definition) {
  ast::NodeId f = ast::down(definition);
  if (f == 0) return 0;
  cdfg::NodeId fn = genFunctionHeader(ctx, cdfg::CFG_FUNCTION, f, false);
  if (fn == 0) return 0;
  ast::NodeId body = ast::right(f);
  // An old-style definition has its parameter declarations between the declarator and the body.
  // The header has already made an argument list from the bare identifiers; the one built here,
  // with the declared types, takes its place. The body is then the next sibling.
  if (ast::kind(body) == C_parameter_declaration) {
    ast::NodeId identifiers = ast::getNode(f, 4);
    cdfg::NodeId arguments = ast::kind(identifiers) == C_identifier_list
                                 ? genOldStyleParameters(ctx, ast::down(identifiers), ast::down(body))
                                 : genDeclaratorList(ctx, ast::down(body));
    ctx.graph.set_chain_head(fn, cdfg::CfgFunc_ARGLIST, arguments);
    body = ast::right(body);
  }
  if (ast::NodeId directives = ast::getNode(f, 5); directives != 0 && ctx.genDirectiveList)
    ctx.graph.set_chain_head(fn, cdfg::CfgFunc_DIRECTIVE, ctx.genDirectiveList(ctx, directives));

  cdfg::NodeId first = (body != 0 && ctx.genStatementChain) ? ctx.genStatementChain(ctx, body) : 0;

  // Hoist the leading declarations (and the comments between them).
  cdfg::Graph& g = ctx.graph;
  // Marks the last declaration of the leading run. For declaration, comment, declaration, comment,
  // statement it ends on the second declaration, so the first three nodes move and the body starts
  // at the second comment. Comments with no declaration after them stay in the body.
  cdfg::NodeId lastTaken = 0;
  for (cdfg::NodeId n = first; n != 0; n = g.next_id(n)) {
    int k = g.kind(n);
    if (k == cdfg::CFG_DECLARE_DEF)
      lastTaken = n;
    else if (k != cdfg::CFG_COMMENT)
      break;
  }
  cdfg::NodeId start = first;
  if (lastTaken != 0) {
    cdfg::ChainBuilder declarations(g);
    // Read before the loop, which deletes or unlinks lastTaken and with it the way to the rest of
    // the body. It is 0 when the body holds nothing after its declarations.
    start = g.next_id(lastTaken);
    cdfg::NodeId n = first;
    for (;;) {
      // The successor and the end test are taken before the node is deleted or cut loose, as
      // neither can be relied on afterwards.
      cdfg::NodeId next = g.next_id(n);
      bool last = n == lastTaken;
      if (g.kind(n) == cdfg::CFG_DECLARE_DEF) {
        // The wrapper is dissolved and its declarations join the function's list directly. They
        // are fetched before the deletion. A wrapper can be empty, for instance around a prototype
        // translated without the conversion flag, and then just disappears.
        cdfg::NodeId decl = g.get_node(n, cdfg::CfgDeclDef_DECL);
        g.delete_node(n);
        if (decl != 0) declarations.append(decl);
      } else {
        // A comment moves as it is. Its next link still leads on into the body, so both links are
        // cleared before it joins the other chain.
        g.set_next_id(n, 0);
        g.set_prev_id(n, 0);
        declarations.append(n);
      }
      if (last) break;
      n = next;
    }
    g.set_chain_head(fn, cdfg::CfgFunc_DECLARE, declarations.head());
  }
  g.set_chain_head(fn, cdfg::CfgFunc_STARTCFG, start);
  return fn;
}

// Walks the siblings from `firstNode` and goes down into any node that is neither a parameter nor
// an identifier, so it accepts a list node as well as its first element. An identifier list
// therefore yields parameters with names only.
cdfg::NodeId genParameterList(TranslationContext& ctx, ast::NodeId firstNode) {
  cdfg::ChainBuilder chain(ctx.graph);
  for (ast::NodeId n = firstNode; n != 0; n = ast::right(n)) {
    int k = ast::kind(n);
    if (k == C_parameter_declaration) {
      ast::NodeId c = ast::down(n);
      int ck = ast::kind(c);
      if (isDeclarator(c)) {
        chain.append(genDeclarator(ctx, c, 256));
      } else if (ck == C_abstract_declarator || ck == C_abstract_func_declarator) {
        // A parameter without a name is built here and not by genDeclarator, because its node is
        // laid out differently: the dimensions are in slot 3, where a named declarator has them in
        // slot 4. No translation is recorded, as no name can refer to it.
        cdfg::NodeId decl = createAt(ctx, cdfg::CFG_DECLARE, c);
        if (decl == 0) continue;
        TypeRecord r;
        fillTypeRecord(ctx, ast::getNode(c, 1), r);
        ctx.graph.set_string(decl, cdfg::CfgDecl_NAME, "");
        ctx.graph.set_int(decl, cdfg::CfgDecl_STATE, 0);
        setRecordFields(ctx, decl, r, r.pointerCount + ownPointers(c));
        if (ck == C_abstract_func_declarator) ctx.graph.set_int(decl, cdfg::CfgDecl_KIND, 128);
        setTypeReferences(ctx, decl, r, cdfg::CfgDecl_TYPEDEFLINK, cdfg::CfgDecl_STRUCTNODE,
                          cdfg::CfgDecl_STRUCTORGNODE, true);
        DimensionChain dims = genDimensions(ctx, ast::getNode(c, 3));
        if (dims.count > 0) {
          ctx.graph.set_int(decl, cdfg::CfgDecl_DIMCNT, dims.count);
          ctx.graph.set_chain_head(decl, cdfg::CfgDecl_DIMNODE, dims.head);
        }
        chain.append(decl);
      } else {
        printDebug("CHECK3 NODE:%s\n", ast::kindName(c));
      }
    } else if (k == C_identifier) {
      chain.append(genListedParameter(ctx, n));
    } else {
      chain.append(genParameterList(ctx, ast::down(n)));
    }
  }
  return chain.head();
}

// Makes the CFG_DECLARE for one declarator, calling itself for the part inside parentheses. `kind`
// is 256 for parameters and 257 for other declarations. The answer is 0 for a repeated declaration
// as well as for a failed creation, so callers must not take 0 for an error.
cdfg::NodeId genDeclarator(TranslationContext& ctx, ast::NodeId d, int kind) {
  cdfg::Graph& g = ctx.graph;
  if (ast::NodeId def = ast::kind(d) == C_declarator ? definingDeclarator(d) : d; def != d) {
    // One variable for all its file-level declarations: the one that
    // defines it is translated where it stands, the others bind to it. The
    // definition takes their directives when it has none of its own.
    ctx.repeatedDeclarators.push_back(d);
    // The repeat may come before or after its definition. Before it, the directives are parked
    // until the definition is translated, and with several repeats the first one's are kept. After
    // it, they are attached at once, unless the definition already has some.
    ast::NodeId directives = ast::getNode(d, 7);
    if (directives != 0 && ast::getNode(def, 7) == 0) {
      cdfg::NodeId done = translationOf(def);
      if (done == 0) {
        ctx.inheritedDirectives.try_emplace(def, directives);
      } else if (g.get_node(done, cdfg::CfgDecl_DIRECTIVE) == 0 && ctx.genDirectiveList) {
        g.set_chain_head(done, cdfg::CfgDecl_DIRECTIVE, ctx.genDirectiveList(ctx, directives));
      }
    }
    return 0;
  }
  TypeRecord r;
  fillTypeRecord(ctx, ast::getNode(d, 1), r);
  int p = r.pointerCount + ownPointers(d);
  if (ctx.prototypeDepth == 0 && isComplexType(ast::getNode(d, 1))) raiseAtAst(kComplexObject, d);

  cdfg::NodeId decl = 0;
  // A parenthesised declarator (`int (*pa)[3]`, `int (*fp[4])(int)`): the
  // DFG_SPEC is the type outside the parentheses (its pointers and its
  // dimensions), the declaration keeps the pointers and dimensions written
  // inside them, so `int (*pa)[3]` stays apart from `int *pa[3]`.
  cdfg::NodeId outerType = 0;
  int declPointers = p;
  if (ast::NodeId inner = ast::down(d); inner != 0 && isDeclarator(inner)) {
    // A second level (`int (*(*x)[3])[4]`) would need a type outside the
    // outer type.
    if (ast::NodeId deeper = ast::down(inner); deeper != 0 && isDeclarator(deeper))
      raiseAtAst(kNestedParenthesisedDeclarator, d);
    outerType = createAt(ctx, cdfg::DFG_SPEC, d);
    g.set_int(outerType, cdfg::DfgSpec_POINTERCNT, p);
    // The inner call makes the declaration and names it; the code below then writes the type of
    // the whole declarator over it. For `int (*pa)[3]` the DFG_SPEC gets 0 pointers and the
    // dimension 3, and the declaration gets 1 pointer.
    decl = genDeclarator(ctx, inner, kind);
    if (decl == 0) return 0;
    g.set_node(decl, cdfg::CfgDecl_SPEC, outerType);
    declPointers = ownPointers(inner);
    // The inner call has recorded the inner declarator, so both now lead to the same declaration.
    setTranslation(d, decl);
  } else {
    decl = createAt(ctx, cdfg::CFG_DECLARE, d);
    if (decl == 0) return 0;
    setTranslation(d, decl);
    g.set_string(decl, cdfg::CfgDecl_NAME, ast::getText(d, 3));
  }

  g.set_int(decl, cdfg::CfgDecl_KIND, kind);
  g.set_int(decl, cdfg::CfgDecl_STATE, 0);
  setRecordFields(ctx, decl, r, declPointers);

  // Type references.
  if (ast::kind(r.typeNode) == C_typedef_specifier) {
    setTypeReferences(ctx, decl, r, cdfg::CfgDecl_TYPEDEFLINK, cdfg::CfgDecl_STRUCTORGNODE,
                      cdfg::CfgDecl_STRUCTORGNODE, true);
  } else if (ast::kind(r.typeNode) == C_struct_or_union_specifier) {
    // A structure that already exists is only referenced, while one made by this lookup is hung on
    // the declaration. If there is neither yet, the declaration and its type node are noted in
    // both lists, to be completed later.
    cdfg::NodeId s = resolveStructure(r.typeNode);
    if (s != 0) {
      g.set_node(decl, cdfg::CfgDecl_STRUCTORGNODE, s);
    } else {
      StructDefinition def = findOrCreateStructDef(ctx, r.typeNode);
      if (def.created != 0) {
        g.set_chain_head(decl, cdfg::CfgDecl_STRUCTORGNODE, def.created);
      } else if (def.structure != 0) {
        g.set_node(decl, cdfg::CfgDecl_STRUCTORGNODE, def.structure);
      } else {
        ctx.structMembers.push_back({decl, r.typeNode});
        ctx.fixups.push_back({decl, cdfg::CfgDecl_STRUCTORGNODE, r.typeNode});
      }
    }
  }

  // The declarator's own structure or enumeration body.
  if (ast::NodeId body = ast::getNode(d, 6); body != 0 && ast::down(body) != 0) {
    if (ast::kind(ast::down(body)) == C_enumerator_list) {
      if (cdfg::NodeId org = g.get_node(decl, cdfg::CfgDecl_STRUCTORGNODE); org != 0) {
        // The copy brings along the links of the original, which are cleared so that it does not
        // lead into a foreign chain. Its first attribute is then emptied according to the kind of
        // value it holds.
        cdfg::NodeId copy = g.copy_node(org);
        if (copy != 0) {
          g.set_prev_id(copy, 0);
          g.set_next_id(copy, 0);
          g.set_jump_id(copy, 0);
          cdfg::Value first = g.attribute(copy, 1);
          if (first.kind == cdfg::ATTR_STRING)
            g.set_string(copy, 1, std::nullopt);
          else if (first.kind != 0)
            g.set_attribute(copy, 1, cdfg::Value{first.kind, 0, 0.0, {}});
          g.set_chain_head(decl, cdfg::CfgDecl_STRUCTNODE, copy);
          g.set_int(decl, cdfg::CfgDecl_VALTYPE, 10);
        }
      }
    } else {
      // The earlier override is put back and not simply switched off, so one that was active when
      // this declarator was reached continues to apply.
      bool saved = ctx.overrideActive;
      const char* savedFile = ctx.overrideFile;
      int savedLine = ctx.overrideLine;
      ctx.overrideActive = true;
      ctx.overrideFile = ast::file(d);
      ctx.overrideLine = ast::line(d);
      cdfg::NodeId instance = genStruct(ctx, ast::down(body), body);
      ctx.overrideActive = saved;
      ctx.overrideFile = savedFile;
      ctx.overrideLine = savedLine;
      g.set_chain_head(decl, cdfg::CfgDecl_STRUCTNODE, instance);
    }
  }

  if (ast::getInteger(d, 8) == 1) {
    // Replaces the kind given by the caller: a parameter that is a function pointer ends with 128,
    // not 256.
    g.set_int(decl, cdfg::CfgDecl_KIND, 128);
    if (ast::NodeId params = ast::getNode(d, 9); params != 0)
      g.set_chain_head(decl, cdfg::CfgDecl_ARGLIST, genParameterList(ctx, params));
  }

  // Dimensions: the declarator's own, with those of a typedef put in front;
  // outside parentheses they belong to the outer type.
  cdfg::NodeId dimOwner = outerType != 0 ? outerType : decl;
  cdfg::AttrId dimCount = outerType != 0 ? cdfg::DfgSpec_DIMCNT : cdfg::CfgDecl_DIMCNT;
  cdfg::AttrId dimNode = outerType != 0 ? cdfg::DfgSpec_DIMNODE : cdfg::CfgDecl_DIMNODE;
  DimensionChain dims = genDimensions(ctx, ast::getNode(d, 4));
  if (dims.count > 0 && g.get_int(dimOwner, dimCount) <= 0) {
    g.set_int(dimOwner, dimCount, dims.count);
    g.set_chain_head(dimOwner, dimNode, dims.head);
  }
  if (ast::kind(r.typeNode) == C_typedef_specifier) {
    ast::NodeId td = ast::getNode(r.typeNode, 2);
    DimensionChain own = genDimensions(ctx, ast::getNode(td, 4));
    if (own.count > 0) {
      // The present head is fetched before the attribute is overwritten, or the declarator's own
      // dimensions would be lost. The link starts from the tail because a typedef can bring
      // several: with `typedef int M[2][3]`, `M a[4]` counts 1 + 2 = 3.
      cdfg::NodeId existing = g.get_node(dimOwner, dimNode);
      g.set_int(dimOwner, dimCount, g.get_int(dimOwner, dimCount) + own.count);
      g.set_chain_head(dimOwner, dimNode, own.head);
      if (existing != 0) g.link(own.tail, existing);
    }
  }

  ast::NodeId init = ast::getNode(d, 5);
  setExpression(ctx, decl, cdfg::CfgDecl_INIT, init ? genInitializer(ctx, init) : 0);
  ast::NodeId directives = ast::getNode(d, 7);
  if (directives == 0 && !ctx.inheritedDirectives.empty()) {
    if (auto found = ctx.inheritedDirectives.find(d); found != ctx.inheritedDirectives.end())
      directives = found->second;
  }
  g.set_chain_head(decl, cdfg::CfgDecl_DIRECTIVE,
                   directives && ctx.genDirectiveList ? ctx.genDirectiveList(ctx, directives) : 0);
  return decl;
}

// A single initialiser answers its bare expression, while a braced list answers a CFG_MEMBER_LIST.
// `{1, {2, 3}}` gives a list holding a member for 1 and a second list, which holds the members for
// 2 and 3.
cdfg::NodeId genInitializer(TranslationContext& ctx, ast::NodeId init) {
  int k = ast::kind(init);
  if (k == C_initializer) return ctx.genOperator ? ctx.genOperator(ctx, ast::down(init)) : 0;
  if (k != C_initializer_list) return ctx.genOperator ? ctx.genOperator(ctx, init) : 0;
  cdfg::NodeId list = createAt(ctx, cdfg::CFG_MEMBER_LIST, init);
  if (list == 0) return 0;
  cdfg::ChainBuilder chain(ctx.graph);
  for (ast::NodeId c = ast::down(init); c != 0; c = ast::right(c)) {
    int ck = ast::kind(c);
    if (ck == C_initializer_list) {
      chain.append(genInitializer(ctx, c));
    } else if (ck == C_initializer) {
      cdfg::NodeId member = createAt(ctx, cdfg::CFG_MEMBER, c);
      if (member == 0) continue;
      setExpression(ctx, member, cdfg::CfgMember_SIGNAL, ctx.genOperator ? ctx.genOperator(ctx, ast::down(c)) : 0);
      chain.append(member);
    } else {
      chain.append(ctx.genOperator ? ctx.genOperator(ctx, c) : 0);
    }
  }
  ctx.graph.set_chain_head(list, cdfg::CfgMemberList_MEMBER, chain.head());
  return list;
}

// Flattens nested nodes into one chain of declarations. A function declarator makes a prototype
// only as an element of a declarator list; met outside one it is passed over, as are the
// specifiers.
cdfg::NodeId genDeclaratorList(TranslationContext& ctx, ast::NodeId firstNode) {
  cdfg::ChainBuilder chain(ctx.graph);
  for (ast::NodeId n = firstNode; n != 0; n = ast::right(n)) {
    int k = ast::kind(n);
    if (k == C_declarator_list) {
      for (ast::NodeId c = ast::down(n); c != 0; c = ast::right(c)) {
        int ck = ast::kind(c);
        if (ck == C_declarator)
          chain.append(genDeclarator(ctx, c, 257));
        else if (ck == C_func_declarator)
          chain.append(genPrototype(ctx, c));
        else
          printDebug("genDeclaratorList NOT NODE:%s\n", ast::kindName(c));
      }
    } else if (k == C_declarator) {
      chain.append(genDeclarator(ctx, n, 257));
    } else if (k == C_declaration_specifiers || k == C_func_declarator) {
      // nothing
    } else {
      chain.append(genDeclaratorList(ctx, ast::down(n)));
    }
  }
  return chain.head();
}

// Sorts a declaration by its specifiers and answers the head of what it made, which may be a
// chain. `wrap` is consulted only on the general path at the end; the structure path makes its
// wrapper regardless.
cdfg::NodeId genDeclaration(TranslationContext& ctx, ast::NodeId c, bool wrap) {
  cdfg::Graph& g = ctx.graph;
  if (ast::kind(c) == C_declaration_specifiers) {
    ast::NodeId typeNode = ast::getNode(c, 1);
    if (ast::kind(typeNode) == C_enum_specifier) {
      cdfg::ChainBuilder chain(g);
      for (ast::NodeId e = typeNode; e != 0; e = ast::right(e)) {
        cdfg::NodeId en = genEnumeratorList(ctx, e);
        setTranslation(e, en);
        chain.append(en);
      }
      return chain.head();
    }
    TypeRecord r;
    fillTypeRecord(ctx, c, r);
    // `created` is 0 when the structure was there before, so naming it again does not put it into
    // the chain twice.
    if (ast::kind(r.typeNode) == C_struct_or_union_specifier) return findOrCreateStructDef(ctx, r.typeNode).created;
    return 0;
  }

  ast::NodeId d = ast::kind(c) == C_declarator_list ? ast::down(c) : c;
  if (isDeclarator(d) && ast::getNode(d, 1) != 0) {
    ast::NodeId specifiers = ast::getNode(d, 1);
    TypeRecord r;
    fillTypeRecord(ctx, specifiers, r);
    // The storage class node takes precedence, so `typedef struct S { int a; } T;` is handled as a
    // typedef and not as a structure declaration.
    ast::NodeId which = r.classNode ? r.classNode : r.typeNode;
    int wk = ast::kind(which);
    if (wk == C_class_typedef_specifier) {
      cdfg::NodeId result = genTypedef(ctx, d, r);
      if (result != 0) {
        cdfg::NodeId st = g.get_node(result, 1);
        // Attribute 1 need not hold a node, hence the test of its value kind before the structure
        // is touched. A structure without a tag is named after the typedef: `typedef struct { int
        // a; } P;` gets `_Tag_P_`.
        if (r.typeNode != 0 && g.value_kind(result, 1) == cdfg::ATTR_NODE && g.kind(st) == cdfg::CFG_STRUCT) {
          std::optional<std::string_view> tag = g.get_string(st, cdfg::CfgStruct_TAGNAME);
          if (!tag || tag->empty()) {
            const char* name = ast::getText(d, 3);
            std::string named = std::string("_Tag_") + (name ? name : "") + "_";
            g.set_string(st, cdfg::CfgStruct_TAGNAME, named);
          }
        }
        return result;
      }
    } else if (wk == C_struct_or_union_specifier) {
      StructDefinition def = findOrCreateStructDef(ctx, r.typeNode);
      if (onlyRepeatedDeclarators(c)) {
        // The results are not needed, but the calls are: they enter each repeat for later binding
        // and pass its directives on to the definition.
        for (ast::NodeId x = d; x != 0; x = ast::right(x)) {
          genDeclarator(ctx, x, 257);
          if (ast::kind(c) != C_declarator_list) break;
        }
        return def.created;
      }
      cdfg::NodeId wrapper = createAt(ctx, cdfg::CFG_DECLARE_DEF, d);
      if (wrapper == 0) return def.created;
      cdfg::ChainBuilder chain(g);
      ast::NodeId firstDeclarator = ast::kind(c) == C_declarator_list ? ast::down(c) : c;
      for (ast::NodeId x = firstDeclarator; x != 0; x = ast::right(x)) {
        if (ast::kind(x) == C_declarator) {
          cdfg::NodeId decl = genDeclarator(ctx, x, 257);
          if (decl == 0) continue;
          g.set_int(decl, cdfg::CfgDecl_VALTYPE, 10);
          if (def.structure != 0) g.set_node(decl, cdfg::CfgDecl_STRUCTORGNODE, def.structure);
          chain.append(decl);
        } else if (ast::kind(x) == C_func_declarator) {
          chain.append(genPrototype(ctx, x));
        }
        if (ast::kind(c) != C_declarator_list) break;
      }
      g.set_chain_head(wrapper, cdfg::CfgDeclDef_DECL, chain.head());
      if (def.created == 0) return wrapper;
      // The new structure goes in front of the wrapper, so that its definition precedes the
      // declarations using it, and it becomes the head that is returned.
      g.link(def.created, wrapper);
      return def.created;
    } else if (wk == C_enum_specifier) {
      cdfg::NodeId en = genEnumeratorList(ctx, which);
      if (en != 0) {
        g.set_string(en, cdfg::CfgEnum_NAME, ast::getText(d, 3));
        bool isTypedef = ast::kind(ast::getNode(specifiers, 4)) == C_class_typedef_specifier;
        if (isTypedef) g.set_int(en, cdfg::CfgEnum_TYPEDEF, 1);
        setTranslation(d, en);
      }
      return en;
    }
  }

  cdfg::NodeId list = genDeclaratorList(ctx, c);
  // Keeps a declaration made up of repeats from leaving an empty wrapper. A list that is empty for
  // another reason still gets one when `wrap` is set.
  if (list == 0 && onlyRepeatedDeclarators(c)) return 0;
  if (!wrap) return list;
  cdfg::NodeId wrapper = createAt(ctx, cdfg::CFG_DECLARE_DEF, c);
  if (wrapper == 0) return list;
  g.set_chain_head(wrapper, cdfg::CfgDeclDef_DECL, list);
  return wrapper;
}

}  // namespace translator
