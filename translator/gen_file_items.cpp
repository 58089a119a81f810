// The top of the translation: root, source files and included files, and the
// resolution of what could only be resolved once everything was translated.
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "translator/gen_internal.h"

namespace translator {

namespace {

// Changes both kinds of slash to the one given, so "a/b\c" becomes "a/b/c" or "a\b\c". The text is
// taken by value and the caller's string stays as it was.
std::string withSeparators(std::string text, char separator) {
  std::replace(text.begin(), text.end(), '/', separator);
  std::replace(text.begin(), text.end(), '\\', separator);
  return text;
}

// Tries each prefix as written, then with all slashes forward, then all backward. The name itself
// is not normalised, so a name that mixes both kinds matches only a prefix written with the same
// mix. The test is on characters, not path parts: prefix "inc" also accepts "include/x.h".
bool underIncludePrefix(const TranslationContext& ctx, std::string_view name) {
  for (const std::string& prefix : ctx.includePrefixes) {
    for (const std::string& p : {prefix, withSeparators(prefix, '/'), withSeparators(prefix, '\\')})
      if (name.substr(0, p.size()) == p) return true;
  }
  return false;
}

// Records the part after the last '/', or after the last '\' when there is no '/': "sys/types.h"
// gives "types.h". A name with no separator is not recorded, and a name already in the list is not
// added again.
void addUserInclude(TranslationContext& ctx, std::string_view name) {
  std::size_t cut = name.rfind('/');
  if (cut == std::string_view::npos) cut = name.rfind('\\');
  if (cut == std::string_view::npos) return;
  std::string base(name.substr(cut + 1));
  if (std::find(ctx.userIncludes.begin(), ctx.userIncludes.end(), base) == ctx.userIncludes.end())
    ctx.userIncludes.push_back(std::move(base));
}

// The CFG_STRUCT a CFG_STRUCT_DEF or CFG_STRUCT node stands for, or 0.
cdfg::NodeId structureOf(const cdfg::Graph& g, cdfg::NodeId n) {
  if (g.kind(n) == cdfg::CFG_STRUCT_DEF) n = g.get_node(n, cdfg::CfgStructDef_STRUCT);
  return g.kind(n) == cdfg::CFG_STRUCT ? n : 0;
}

// Points the members of self-referring structures at their structures.
class SelfReferences {
 public:
  explicit SelfReferences(TranslationContext& ctx) : g_(ctx.graph) {
    // emplace keeps the first specifier recorded for a member; a later entry for the same member
    // is ignored.
    for (const StructMemberEntry& e : ctx.structMembers) specifierOf_.emplace(e.member, e.specifier);
  }

  void visitChain(cdfg::NodeId first) {
    for (cdfg::NodeId n = first; n != 0; n = g_.next_id(n)) {
      if (g_.kind(n) != cdfg::CFG_STRUCT_DEF) continue;
      // A definition's structure may be followed by further CFG_STRUCT nodes through next_id; the
      // walk ends at the first node of another kind.
      for (cdfg::NodeId s = structureOf(g_, n); s != 0 && g_.kind(s) == cdfg::CFG_STRUCT; s = g_.next_id(s))
        visit(s);
    }
  }

  void visitFile(cdfg::NodeId fileInfo) {
    cdfg::NodeId first = g_.get_node(fileInfo, cdfg::CfgFileinfo_ELEMENT);
    visitChain(first);
    for (cdfg::NodeId n = first; n != 0; n = g_.next_id(n))
      if (g_.kind(n) == cdfg::CFG_FUNCTION) visitChain(g_.get_node(n, cdfg::CfgFunc_STARTCFG));
  }

 private:
  // Recursion follows structure types nested in members, so its depth is the
  // nesting depth of the types; each structure is walked once.
  void visit(cdfg::NodeId s) {
    // Marked before the members are walked, so a structure reached again by another route is not
    // processed twice.
    if (!done_.insert(s).second) return;
    stack_.push_back(s);
    for (cdfg::NodeId m = g_.get_node(s, cdfg::CfgStruct_MEMBER); m != 0; m = g_.next_id(m)) {
      // 10 is the structure or union value type; other members cannot refer to a structure by tag
      // here.
      if (g_.kind(m) != cdfg::CFG_DECLARE || g_.get_int(m, cdfg::CfgDecl_VALTYPE) != 10) continue;
      cdfg::NodeId org = g_.get_node(m, cdfg::CfgDecl_STRUCTORGNODE);
      if (org != 0) {
        cdfg::NodeId inner = structureOf(g_, org);
        // The member is already bound, so only its structure needs walking. The outer one stays on
        // the stack meanwhile: in struct A { struct B { struct A *up; } b; }, visiting B finds A
        // there and binds `up` to it. A structure already on the stack is not entered again.
        if (inner != 0 && std::find(stack_.begin(), stack_.end(), inner) == stack_.end()) visit(inner);
        continue;
      }
      auto it = specifierOf_.find(m);
      if (it == specifierOf_.end()) continue;
      ast::NodeId child = ast::down(it->second);
      if (ast::kind(child) != C_struct_specifier) continue;
      const char* tag = ast::getText(child, 1);
      if (tag == nullptr) continue;
      // Searched from the innermost structure outwards, so the nearest enclosing one with that tag
      // wins. A member whose tag matches none is left unbound here.
      for (auto on = stack_.rbegin(); on != stack_.rend(); ++on) {
        std::optional<std::string_view> name = g_.get_string(*on, cdfg::CfgStruct_TAGNAME);
        if (name && *name == tag) {
          g_.set_node(m, cdfg::CfgDecl_STRUCTORGNODE, *on);
          break;
        }
      }
    }
    stack_.pop_back();
  }

  cdfg::Graph& g_;
  std::unordered_map<cdfg::NodeId, ast::NodeId> specifierOf_;
  std::unordered_set<cdfg::NodeId> done_;
  std::vector<cdfg::NodeId> stack_;  // innermost last
};

}  // namespace

cdfg::NodeId genFileItems(TranslationContext& ctx, ast::NodeId first) {
  cdfg::ChainBuilder chain(ctx.graph);
  for (ast::NodeId n = first; n != 0; n = ast::right(n)) {
    switch (ast::kind(n)) {
      case C_file: {
        const char* text = ast::getText(n, 1);
        if (text == nullptr) break;
        std::string_view name(text);
        // Headers under an include prefix add only their base name to userIncludes; their contents
        // are not translated.
        if (underIncludePrefix(ctx, name)) {
          addUserInclude(ctx, name);
          break;
        }
        std::string_view rest = name;
        // Drops a drive such as "C:" so that "C:/x.h" is seen as absolute like "/x.h". Absolute
        // files are skipped with everything in them, while "x.h" and "C:x.h" go on.
        if (rest.size() >= 2 && rest[1] == ':') rest.remove_prefix(2);
        if (!rest.empty() && (rest[0] == '/' || rest[0] == '\\')) break;
        // The items of an included file are spliced into the includer's chain at the point of
        // inclusion, with no file node of their own.
        chain.append(genFileItems(ctx, ast::down(n)));
        break;
      }
      case C_function_definition: chain.append(genFunctionDefinition(ctx, n)); break;
      case C_declaration: chain.append(genDeclaration(ctx, ast::down(n), true)); break;
      case C_comment:
        if (ctx.genComment) chain.append(ctx.genComment(ctx, n));
        break;
      default: printDebug("CHECK NODE :%s\n", ast::kindName(n)); break;
    }
  }
  return chain.head();
}

cdfg::NodeId translate(TranslationContext& ctx, ast::NodeId astRoot) {
  cdfg::Graph& g = ctx.graph;
  // Must be the first node created, since callers are promised id 1 for the root.
  cdfg::NodeId root = g.create_node(cdfg::CFG_ROOT);
  if (root == 0) return 0;
  g.set_int(root, cdfg::CfgRoot_LANG, 1);

  cdfg::ChainBuilder files(g);
  for (ast::NodeId file = ast::down(astRoot); file != 0; file = ast::right(file)) {
    cdfg::NodeId items = genFileItems(ctx, ast::down(file));
    cdfg::NodeId info = createAt(ctx, cdfg::CFG_FILEINFO, file);
    if (info == 0) continue;
    g.set_chain_head(info, cdfg::CfgFileinfo_ELEMENT, items);
    g.set_string(info, cdfg::CfgFileinfo_NAME, ast::getText(file, 1));
    files.append(info);
  }
  std::int32_t language = ast::getInteger(astRoot, 2);
  // Languages 1 to 3 are stored as 2 to 4; any other value gives 1.
  g.set_int(root, cdfg::CfgRoot_LANG, language >= 1 && language <= 3 ? language + 1 : 1);
  g.set_chain_head(root, cdfg::CfgRoot_ELEMENT, files.head());

  // Runs before the call, block and goto lists are cleared.
  if (ctx.lateBinding) ctx.lateBinding(ctx);
  ctx.callList.clear();
  ctx.blockBeginList.clear();
  ctx.blockEndList.clear();
  ctx.gotoList.clear();

  {
    // Needs structMembers, so the list is cleared only after this pass.
    SelfReferences self(ctx);
    for (cdfg::NodeId f = files.head(); f != 0; f = g.next_id(f)) self.visitFile(f);
  }
  ctx.structMembers.clear();

  // Struct tag table: file-level definitions in file order, the last
  // definition of a tag winning.
  std::unordered_map<std::string, cdfg::NodeId> tags;
  for (cdfg::NodeId f = files.head(); f != 0; f = g.next_id(f)) {
    for (cdfg::NodeId n = g.get_node(f, cdfg::CfgFileinfo_ELEMENT); n != 0; n = g.next_id(n)) {
      if (g.kind(n) != cdfg::CFG_STRUCT_DEF) continue;
      cdfg::NodeId s = structureOf(g, n);
      std::optional<std::string_view> tag = s ? g.get_string(s, cdfg::CfgStruct_TAGNAME) : std::nullopt;
      if (tag) tags[std::string(*tag)] = s;
    }
  }

  bindRepeatedDeclarators(ctx);
  // Walked backwards, so when two fixups name the same node and attribute, the one recorded first
  // is written last.
  for (auto it = ctx.fixups.rbegin(); it != ctx.fixups.rend(); ++it) {
    cdfg::NodeId value = translationOf(it->astNode);
    // A specifier with no translation of its own, such as a use of `struct S` by tag alone, falls
    // back to the file-level definition of that tag. Unions get no such fallback, and a fixup that
    // finds nothing leaves the attribute untouched.
    if (value == 0 && ast::kind(it->astNode) == C_struct_or_union_specifier) {
      ast::NodeId child = ast::down(it->astNode);
      const char* tag = ast::kind(child) == C_struct_specifier ? ast::getText(child, 1) : nullptr;
      if (tag != nullptr) {
        auto found = tags.find(tag);
        if (found != tags.end()) value = found->second;
      }
    }
    if (value != 0) g.set_node(it->node, it->attribute, value);
  }
  ctx.fixups.clear();
  return root;
}

}  // namespace translator
