// Statements and control flow: function bodies into CFG chains.
//
// A statement chain is built in one pass over the sibling chain of the AST.
// The pieces that each statement gives are appended to one ChainBuilder; a
// compound statement appends its begin node and then its own statements to
// the same builder, so a body is walked once however deep its blocks nest.
// Recursion follows nesting only (a block, an if branch, a loop body); the
// statements of one level are walked in a loop.
#include <optional>

#include "cdfg/chain_builder.h"
#include "translator/comma_operands.h"
#include "translator/gen_code.h"
#include "translator/gen_internal.h"

namespace translator {

namespace {

bool isOperatorKind(int k) {
  return (k >= C_add_operator && k <= C_unary_mul_operator) ||
         (k >= C_assignment_mod_operator && k <= C_assignment_asign_operator);
}

bool isAssignmentKind(int k) { return k >= C_assignment_mod_operator && k <= C_assignment_asign_operator; }

// Where the pieces of a statement walk go.  `wrapAt` is the statement (or
// statement list) whose result, when it starts with a bare operation list
// (an expression statement that is not an assignment, call or operator),
// becomes a CFG_STATE_DATAPATH at that statement's position.
struct Sink {
  cdfg::ChainBuilder& out;
  ast::NodeId wrapAt = 0;
  bool produced = false;
};

cdfg::NodeId makeDatapath(TranslationContext& ctx, ast::NodeId at, cdfg::NodeId operations) {
  cdfg::NodeId datapath = createAt(ctx, cdfg::CFG_STATE_DATAPATH, at);
  ctx.graph.set_node(datapath, cdfg::CfgDatapath_OPELIST, operations);
  if (operations != 0 && ctx.graph.kind(operations) == cdfg::DFG_MANAGE_OPERATION)
    ctx.graph.set_prev_id(operations, datapath);
  return datapath;
}

void put(TranslationContext& ctx, Sink& sink, cdfg::NodeId piece) {
  if (piece == 0) return;
  if (!sink.produced && sink.wrapAt != 0 && ctx.graph.kind(piece) == cdfg::DFG_MANAGE_OPERATION)
    piece = makeDatapath(ctx, sink.wrapAt, piece);
  sink.produced = true;
  sink.out.append(piece);
}

// The directives hung on a statement (its node attribute 1), 0 for none.
cdfg::NodeId directivesOf(TranslationContext& ctx, ast::NodeId node) {
  ast::NodeId first = ast::getNode(node, 1);
  return first != 0 ? genDirectiveList(ctx, first) : 0;
}

// One INFO_DIRECTIVE for a C_directive node.
cdfg::NodeId makeInfoDirective(TranslationContext& ctx, ast::NodeId directive) {
  cdfg::NodeId info = createAt(ctx, cdfg::INFO_DIRECTIVE, directive);
  ctx.graph.set_int(info, cdfg::DfgDirective_TYPE, mappedDirectiveType(ast::getInteger(directive, 1)));
  ctx.graph.set_string(info, cdfg::DfgDirective_STR, ast::getText(directive, 2));
  return info;
}

void walk(TranslationContext& ctx, ast::NodeId first, Sink& sink, bool single);

// genStatement of a chain into a chain of its own (a branch, a loop body).
cdfg::NodeId statementChain(TranslationContext& ctx, ast::NodeId first) {
  cdfg::ChainBuilder chain(ctx.graph);
  Sink sink{chain};
  walk(ctx, first, sink, false);
  return chain.head();
}

// The declarations of a block: declaration specifiers and declarator lists
// are declarations of their own, comments stay, anything else is searched
// through its children.
void genBlockDeclarations(TranslationContext& ctx, ast::NodeId declaration, cdfg::ChainBuilder& out) {
  for (ast::NodeId c = ast::down(declaration); c != 0; c = ast::right(c)) {
    switch (ast::kind(c)) {
      case C_declaration_specifiers:
      case C_declarator_list:
        out.append(genDeclaration(ctx, c, true));
        break;
      case C_comment:
        out.append(genComment(ctx, c));
        break;
      default:
        genBlockDeclarations(ctx, c, out);
        break;
    }
  }
}

// IF ... ENDIF; the else parts are the if statement's following siblings.
cdfg::NodeId genIf(TranslationContext& ctx, ast::NodeId node) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId stateIf = createAt(ctx, cdfg::CFG_STATE_IF, node);
  cdfg::NodeId endIf = createAt(ctx, cdfg::CFG_STATE_ENDIF, node);
  g.link(stateIf, endIf);
  if (ast::getNode(node, 1) != 0) g.set_chain_head(stateIf, cdfg::CfgStateIf_DIRECTIVE, directivesOf(ctx, node));

  // STATOPE holds the first branch; the others follow it (THEN, ELSE).
  cdfg::ChainBuilder branches(g);
  for (ast::NodeId c = ast::down(node); c != 0; c = ast::right(c)) {
    if (ast::kind(c) == C_if_cond_statement) {
      g.set_chain_head(stateIf, cdfg::CfgStateIf_CONDOPE, genOperationList(ctx, ast::down(c)));
    } else if (ast::kind(c) == C_if_selection_statement) {
      cdfg::NodeId then = createAt(ctx, cdfg::CFG_IF_THEN, c);
      g.set_chain_head(then, cdfg::CfgIfThen_CFG, statementChain(ctx, ast::down(c)));
      if (branches.empty()) g.set_chain_head(stateIf, cdfg::CfgStateIf_STATOPE, then);
      branches.append(then);
    }
  }
  for (ast::NodeId e = ast::right(node); e != 0; e = ast::right(e)) {
    if (ast::kind(e) != C_if_else_statement) continue;
    cdfg::NodeId otherwise = createAt(ctx, cdfg::CFG_IF_ELSE, e);
    g.set_chain_head(otherwise, cdfg::CfgIfElse_CFG, statementChain(ctx, ast::down(e)));
    if (branches.empty()) g.set_chain_head(stateIf, cdfg::CfgStateIf_STATOPE, otherwise);
    branches.append(otherwise);
  }
  return stateIf;
}

// The statements of one statement list of a switch body, cut into case
// items at the case and default labels, appended to `items`.
void genCaseList(TranslationContext& ctx, ast::NodeId list, cdfg::ChainBuilder& items) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId current = 0;  // the open item (or a comment standing in for one)
  std::optional<cdfg::ChainBuilder> accumulated(std::in_place, g);

  auto flushLeading = [&]() {
    // Statements met before any item lead the item chain.
    if (!accumulated->empty()) items.append(accumulated->head());
    accumulated.emplace(g);
  };
  auto close = [&]() {
    g.set_chain_head(current, cdfg::CfgCaseItem_CFG, accumulated->head());
    accumulated.emplace(g);
  };

  for (ast::NodeId s = ast::down(list); s != 0; s = ast::right(s)) {
    int k = ast::kind(s);
    ast::NodeId label = k == C_statement ? ast::down(s) : 0;
    int labelKind = label != 0 ? ast::kind(label) : 0;
    if (labelKind == C_case_statement || labelKind == C_default_statement) {
      if (current != 0)
        close();
      else
        flushLeading();
      cdfg::NodeId item = createAt(ctx, cdfg::CFG_CASE_ITEM, label);
      cdfg::NodeId value = 0;
      if (labelKind == C_case_statement) {
        ast::NodeId constant = ast::down(label);
        if (constant != 0 && ast::kind(constant) == C_case_constant_expression && ast::down(constant) != 0)
          value = genOperator(ctx, ast::down(constant), 0, 0, 0);
      }
      setExpression(ctx, item, cdfg::CfgCaseItem_EXP, value);
      items.append(item);
      current = item;
    } else if (k == C_comment) {
      cdfg::NodeId comment = genComment(ctx, s);
      if (current != 0) {
        accumulated->append(comment);
      } else {
        flushLeading();
        items.append(comment);
        current = comment;
      }
    } else {
      // A statement, or a block, declaration or directive standing between
      // the labels: one node of the list, translated on its own.
      Sink sink{*accumulated};
      walk(ctx, s, sink, true);
    }
  }
  if (current != 0)
    close();
  else
    flushLeading();
}

// CASE ... ENDCASE with the item chain of a braced body.
cdfg::NodeId genSwitch(TranslationContext& ctx, ast::NodeId node) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId stateCase = createAt(ctx, cdfg::CFG_STATE_CASE, node);
  cdfg::NodeId endCase = createAt(ctx, cdfg::CFG_STATE_ENDCASE, node);
  g.link(stateCase, endCase);
  g.set_chain_head(stateCase, cdfg::CfgStateCase_DIRECTIVE, directivesOf(ctx, node));
  for (ast::NodeId c = ast::down(node); c != 0; c = ast::right(c)) {
    if (ast::kind(c) == C_switch_cond_statement) {
      g.set_chain_head(stateCase, cdfg::CfgStateCase_CONDOPE, genOperationList(ctx, ast::down(c)));
    } else if (ast::kind(c) == C_block_begin_statement) {
      cdfg::ChainBuilder items(g);
      for (ast::NodeId b = ast::down(c); b != 0; b = ast::right(b)) {
        if (ast::kind(b) == C_statement_list)
          genCaseList(ctx, b, items);
        else if (ast::kind(b) == C_comment)
          items.append(genComment(ctx, b));
      }
      g.set_chain_head(stateCase, cdfg::CfgStateCase_STATOPE, items.head());
    }
  }
  return stateCase;
}

// LOOP_BEGIN ... LOOP_END with one part node per child of the loop.
cdfg::NodeId genLoop(TranslationContext& ctx, ast::NodeId node, int loopType) {
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId begin = createAt(ctx, cdfg::CFG_LOOP_BEGIN, node);
  cdfg::NodeId end = createAt(ctx, cdfg::CFG_LOOP_END, node);
  g.link(begin, end);
  g.set_node(begin, cdfg::CfgLoopBegin_CFG, 0);
  g.set_int(begin, cdfg::CfgLoopBegin_LOOPKIND, 0);
  g.set_int(begin, cdfg::CfgLoopBegin_LOOPTYPE, loopType);
  g.set_chain_head(begin, cdfg::CfgLoopBegin_DIRECTIVE, directivesOf(ctx, node));

  cdfg::ChainBuilder parts(g);
  for (ast::NodeId c = ast::down(node); c != 0; c = ast::right(c)) {
    std::int32_t partKind = 0;
    switch (ast::kind(c)) {
      case C_loop_init_statement: partKind = cdfg::CFG_LOOP_INIT; break;
      case C_loop_cond_statement: partKind = cdfg::CFG_LOOP_COND; break;
      case C_loop_step_statement: partKind = cdfg::CFG_LOOP_STEP; break;
      case C_loop_selection_statement: partKind = cdfg::CFG_LOOP_STAT; break;
      default: continue;
    }
    cdfg::NodeId part = createAt(ctx, partKind, c);
    // Attribute 2 of every part: CfgLoopInit_OPELIST, CfgLoopCond_CONDOPE,
    // CfgLoopStep_OPELIST or CfgLoopStat_CFG.
    cdfg::NodeId content = partKind == cdfg::CFG_LOOP_STAT ? statementChain(ctx, ast::down(c))
                                                           : genOperationList(ctx, ast::down(c));
    g.set_chain_head(part, 2, content);
    parts.append(part);
  }
  if (!parts.empty()) g.set_chain_head(begin, cdfg::CfgLoopBegin_CFG, parts.head());
  return begin;
}

// A time region or translate_off/translate_on directive between statements:
// a CFG_STATE_BEGIN or CFG_STATE_END bound to its partner at the end.
cdfg::NodeId genRegionDirective(TranslationContext& ctx, ast::NodeId directive) {
  int code = ast::getInteger(directive, 1);
  bool opens = code == 41 || code == 45;
  bool closes = code == 42 || code == 46;
  if (!opens && !closes) return 0;
  cdfg::Graph& g = ctx.graph;
  cdfg::NodeId node = createAt(ctx, opens ? cdfg::CFG_STATE_BEGIN : cdfg::CFG_STATE_END, directive);
  if (opens) g.set_int(node, cdfg::CfgStateBegin_TYPE, 1);
  // Attribute 4: CfgStateBegin_DIRECTIVE, unnamed on CFG_STATE_END.
  g.set_chain_head(node, 4, makeInfoDirective(ctx, directive));
  setTranslation(directive, node);
  (opens ? ctx.blockBeginList : ctx.blockEndList).push_back(directive);
  return node;
}

// Translates one node into the sink; true when the walk over its siblings
// stops after it (the construct was the whole statement).
bool translateOne(TranslationContext& ctx, ast::NodeId node, Sink& sink) {
  cdfg::Graph& g = ctx.graph;
  int k = ast::kind(node);
  switch (k) {
    case C_declaration_list:
    case C_declaration: {
      cdfg::ChainBuilder declarations(g);
      genBlockDeclarations(ctx, node, declarations);
      put(ctx, sink, declarations.head());
      return false;
    }
    case C_block_begin_statement: {
      cdfg::NodeId begin = createAt(ctx, cdfg::CFG_STATE_BEGIN, node);
      g.set_int(begin, cdfg::CfgStateBegin_TYPE, 1);
      g.set_chain_head(begin, cdfg::CfgStateBegin_DIRECTIVE, directivesOf(ctx, node));
      setTranslation(node, begin);
      ctx.blockBeginList.push_back(node);
      put(ctx, sink, begin);
      // The block's statements follow the begin node in the same chain.
      Sink inner{sink.out};
      walk(ctx, ast::down(node), inner, false);
      return false;
    }
    case C_block_end_statement: {
      cdfg::NodeId end = createAt(ctx, cdfg::CFG_STATE_END, node);
      g.set_chain_head(end, 4, directivesOf(ctx, node));
      setTranslation(node, end);
      ctx.blockEndList.push_back(node);
      put(ctx, sink, end);
      return false;
    }
    case C_labeled_statement: {
      cdfg::NodeId label = createAt(ctx, cdfg::CFG_STATE_LABEL, node);
      ast::NodeId name = ast::down(node);
      if (name != 0 && ast::kind(name) == C_identifier)
        g.set_string(label, cdfg::CfgStateLabel_NAME, ast::getText(name, 1));
      setTranslation(node, label);
      put(ctx, sink, label);
      return false;
    }
    case C_goto_statement: {
      cdfg::NodeId jump = createAt(ctx, cdfg::CFG_GOTO, node);
      ast::NodeId name = ast::down(node);
      if (name != 0 && ast::kind(name) == C_identifier)
        g.set_string(jump, cdfg::CfgGoto_LABEL, ast::getText(name, 1));
      setTranslation(node, jump);
      ctx.gotoList.push_back(node);
      put(ctx, sink, jump);
      return false;
    }
    case C_contine_statement:
      put(ctx, sink, createAt(ctx, cdfg::CFG_CONTINUE, node));
      return false;
    case C_break_statement:
      put(ctx, sink, createAt(ctx, cdfg::CFG_BREAK, node));
      return false;
    case C_return_statement: {
      cdfg::NodeId ret = createAt(ctx, cdfg::CFG_RETURN, node);
      ast::NodeId value = ast::down(node);
      g.set_chain_head(ret, cdfg::CfgReturn_EXP, value != 0 ? genOperationList(ctx, value) : 0);
      put(ctx, sink, ret);
      return false;
    }
    case C_if_statement:
      put(ctx, sink, genIf(ctx, node));
      return true;
    case C_switch_statement:
      put(ctx, sink, genSwitch(ctx, node));
      return true;
    case C_while_statement:
      put(ctx, sink, genLoop(ctx, node, 3));
      return true;
    case C_dowhile_statement:
      put(ctx, sink, genLoop(ctx, node, 4));
      return true;
    case C_for_statement:
      put(ctx, sink, genLoop(ctx, node, 5));
      return true;
    case C_postfix_expression: {
      ast::NodeId primary = ast::getNode(node, 1);
      if (primary != 0 && isAssignmentKind(ast::kind(primary))) {
        // A parenthesised assignment: translated as the assignment itself,
        // followed by the elements after it (`(a = 5), b = 6;`).
        cdfg::NodeId datapath = createAt(ctx, cdfg::CFG_STATE_DATAPATH, primary);
        cdfg::ChainBuilder list(g);
        list.append(genOperationList(ctx, primary));
        if (ast::right(node) != 0) list.append(genOperationList(ctx, ast::right(node)));
        g.set_chain_head(datapath, cdfg::CfgDatapath_OPELIST, list.head());
        put(ctx, sink, datapath);
      } else {
        put(ctx, sink, genOperationList(ctx, node));
      }
      return true;
    }
    case C_cast_expression:
    case C_conditional_expression:
    case C_sizeof_operator:
      put(ctx, sink, genOperationList(ctx, node));
      return true;
    case C_case_statement:
    case C_default_statement:
      // A label of the switch that does not stand in the switch's own
      // statement list (one inside an inner block or statement): the item
      // chain has no place for a jump into the middle of a statement.
      raiseAtAst(kCaseLabelInInnerStatement, node);
      return false;
    case C_directive:
      put(ctx, sink, genRegionDirective(ctx, node));
      return false;
    case C_comment:
      put(ctx, sink, genComment(ctx, node));
      return false;
    case C_statement_list:
    case C_statement: {
      Sink inner{sink.out, node};
      walk(ctx, ast::down(node), inner, false);
      if (inner.produced) sink.produced = true;
      return false;
    }
    default:
      break;
  }
  if (k == C_funccall_statement || isOperatorKind(k)) {
    cdfg::NodeId datapath = createAt(ctx, cdfg::CFG_STATE_DATAPATH, node);
    g.set_chain_head(datapath, cdfg::CfgDatapath_OPELIST, genOperationList(ctx, node));
    put(ctx, sink, datapath);
    return true;
  }
  printDebug("Statememt NODE : %s\n", ast::kindName(node));
  walk(ctx, ast::down(node), sink, false);
  return false;
}

void walk(TranslationContext& ctx, ast::NodeId first, Sink& sink, bool single) {
  for (ast::NodeId n = first; n != 0; n = ast::right(n)) {
    if (translateOne(ctx, n, sink) || single) break;
  }
}

// JumpId of the node made for `node` = the translation of its link.
void bindJump(TranslationContext& ctx, ast::NodeId node) {
  cdfg::NodeId from = translationOf(node);
  ast::NodeId target = ast::link(node);
  if (from == 0 || target == 0) return;
  cdfg::NodeId to = translationOf(target);
  if (to != 0) ctx.graph.set_jump_id(from, to);
}

}  // namespace

cdfg::NodeId genStatement(TranslationContext& ctx, ast::NodeId first) { return statementChain(ctx, first); }

cdfg::NodeId genOperationList(TranslationContext& ctx, ast::NodeId first) {
  cdfg::ChainBuilder list(ctx.graph);
  // Each element of a comma-separated sequence is translated once, alone
  // (an element that takes its next sibling, a cast's operand, takes it).
  for (ast::NodeId e = first; e != 0; e = ast::right(e)) {
    hoistCommaOperands(ctx, e, list);
    ast::NodeId last = e;
    cdfg::NodeId result = genOperatorElement(ctx, e, &last);
    cdfg::NodeId manage = createAt(ctx, cdfg::DFG_MANAGE_OPERATION, e);
    ctx.graph.set_node(manage, cdfg::DfgOpeman_OPE, result);
    list.append(manage);
    if (last != 0) e = last;
  }
  return list.head();
}

cdfg::NodeId genDirectiveList(TranslationContext& ctx, ast::NodeId first) {
  cdfg::ChainBuilder list(ctx.graph);
  for (ast::NodeId d = first; d != 0; d = ast::right(d)) {
    if (ast::kind(d) == C_directive) list.append(makeInfoDirective(ctx, d));
  }
  return list.head();
}

cdfg::NodeId genComment(TranslationContext& ctx, ast::NodeId comment) {
  cdfg::NodeId node = createAt(ctx, cdfg::CFG_COMMENT, comment);
  // Attribute 1: the comment node's integer, attribute 2: its text.
  ctx.graph.set_int(node, 1, ast::slot(comment, 1) != nullptr ? ast::getInteger(comment, 1) : 0);
  if (const char* text = ast::getText(comment, 2)) ctx.graph.set_string(node, 2, text);
  return node;
}

int mappedDirectiveType(int code) {
  if (code >= 1 && code <= 8) return code;
  if (code >= 9 && code <= 37) return code + 1;
  if (code == 38 || code == 39) return 40;
  if (code >= 40 && code <= 46) return code + 1;
  if (code == 47) return 53;
  if (code == 49) return 55;
  return 54;  // DIRE_Extension
}

void bindLate(TranslationContext& ctx) {
  for (ast::NodeId call : ctx.callList) bindCall(ctx, call);
  for (ast::NodeId node : ctx.blockBeginList) bindJump(ctx, node);
  for (ast::NodeId node : ctx.blockEndList) bindJump(ctx, node);
  for (ast::NodeId node : ctx.gotoList) bindJump(ctx, node);
}

}  // namespace translator
