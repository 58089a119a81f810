// The declaration checks, the parse-time expression checks and constant
// evaluation over trees built by hand in the shapes the parser makes.
#include <climits>
#include <cstring>

#include "checks_fixture.h"

namespace checks_test {
namespace {

using ast::NodeId;

// Builds declaration and expression trees the way the grammar does.
class Builder {
 public:
  // The file is the one SetUp opened, so messages about these nodes read "t.c" with the line given
  // here.
  NodeId node(int kind, int line = 1) {
    NodeId n = ast::createNode(kind);
    ast::setLine(n, line);
    ast::setFile(n, "t.c");
    return n;
  }
  // The entry the scanner and P80 hand to a declarator: renewed when the
  // name is already declared.
  names::SymbolEntry* entryFor(const char* name, int line) {
    names::SymbolEntry* e = names::findSymbol(name);
    if (!e) e = names::newSymbol(name);
    // A name whose entry already has a kind gets a second entry, so a check can set the new
    // declaration against the earlier one.
    if (e->kind() != names::kUndeclared) e = names::newSymbol(name);
    e->line = line;
    return e;
  }
  // Slot 1 takes the type and slot 3 the storage class. With typeKind 0 the type slot stays empty
  // for the caller to fill, as the sizeof tests do. A typedef is not passed here: its tests put a
  // node in slot 4.
  NodeId specifiers(int typeKind, int storage = 0) {
    NodeId s = node(ast::C_declaration_specifiers);
    if (typeKind) ast::setNode(s, 1, node(typeKind));
    if (storage) ast::setInteger(s, 3, storage);
    return s;
  }
  // Node and entry point at each other, since the checks start from either side. The entry's kind
  // is left alone: declareObjects sets it, so a declarator that was only built does not count as a
  // declared variable. Members and old-style parameters pass 0 for specs.
  NodeId declarator(const char* name, NodeId specs, int line = 1, int pointers = 0) {
    NodeId d = node(ast::C_declarator, line);
    if (specs) ast::setNode(d, 1, specs);
    if (pointers) ast::setInteger(d, 2, pointers);
    ast::setText(d, 3, name);
    names::SymbolEntry* e = entryFor(name, line);
    ast::setUserPointer(d, e);
    names::setDeclarationNode(e, d);
    return d;
  }
  // A function declarator as P84 leaves it: the entry is a function.
  NodeId functionDeclarator(const char* name, NodeId specs, NodeId firstParameter, int line = 1) {
    names::SymbolEntry* e = entryFor(name, line);
    // Runs before the entry is tied to the new node, and may print. Building a function over an
    // existing variable is thus enough to draw message 40.
    checks::redeclarationTest(e);
    NodeId d = node(ast::C_func_declarator, line);
    if (specs) ast::setNode(d, 1, specs);
    ast::setText(d, 3, name);
    // Slot 4 takes the head of a parameter chain, or an identifier list for an old-style function.
    // Left empty, it stands for "f()", which is not the same as "f(void)".
    if (firstParameter) ast::setNode(d, 4, firstParameter);
    ast::setUserPointer(d, e);
    names::setDeclarationNode(e, d);
    return d;
  }
  // The declarator hangs below the node as a child rather than in a numbered slot.
  NodeId parameter(NodeId declaratorOrAbstract) {
    NodeId p = node(ast::C_parameter_declaration);
    ast::appendDown(p, declaratorOrAbstract);
    return p;
  }
  // Stands for a type without a name: pointers 1 with void is "void *", which the parameter check
  // must tell from a plain "void".
  NodeId abstractDeclarator(int typeKind, int pointers = 0) {
    NodeId a = node(ast::C_abstract_declarator);
    ast::setNode(a, 1, specifiers(typeKind));
    if (pointers) ast::setInteger(a, 2, pointers);
    return a;
  }
  // Nodes are appended through the head, so the order of the list is the order of the siblings. An
  // empty list gives 0, the value for no node.
  NodeId chain(std::initializer_list<NodeId> nodes) {
    NodeId first = 0;
    for (NodeId n : nodes) {
      if (!first) first = n;
      else ast::appendRight(first, n);
    }
    return first;
  }
  // Returns the postfix node around the constant, not the constant itself, because operands in
  // these trees sit in slot 1 of such a wrapper.
  NodeId constant(const char* text) {
    NodeId c = node(ast::C_constant);
    ast::setText(c, 1, text);
    NodeId p = node(ast::C_postfix_expression);
    ast::setNode(p, 1, c);
    return p;
  }
  // Operand 0 gives a wrapper with an empty slot, which evaluation takes as 0 and not as a
  // failure.
  NodeId postfix(NodeId operand) {
    NodeId p = node(ast::C_postfix_expression);
    if (operand) ast::setNode(p, 1, operand);
    return p;
  }
  // Either side may be 0, to build the operator with a missing operand that evaluation must
  // refuse.
  NodeId binary(int kind, NodeId l, NodeId r) {
    NodeId n = node(kind);
    if (l) ast::setNode(n, 1, l);
    if (r) ast::setNode(n, 2, r);
    return n;
  }
  NodeId unary(int kind, NodeId operand) {
    NodeId n = node(kind);
    if (operand) ast::setNode(n, 1, operand);
    return n;
  }
  // The size expression is a child and is not evaluated here, so a redeclaration check on such
  // arrays has only the expressions to compare.
  NodeId dimension(NodeId expression) {
    NodeId a = node(ast::C_array);
    if (expression) ast::appendDown(a, expression);
    return a;
  }
  // Slot 2 holds the written value, if there is one. The number itself belongs in slot 3 and is
  // left unset, so a fresh enumerator counts as not yet numbered.
  NodeId enumerator(const char* name, NodeId value = 0, int line = 1) {
    NodeId e = node(ast::C_enumerator, line);
    ast::setText(e, 1, name);
    if (value) ast::setNode(e, 2, value);
    names::SymbolEntry* entry = names::findSymbol(name);
    if (!entry) entry = names::newSymbol(name);
    ast::setUserPointer(e, entry);
    names::setDeclarationNode(entry, e);
    return e;
  }
  // 'struct tag { members }' as P44 builds it, with its tag entry.
  NodeId structDefinition(const char* tag, NodeId members, int line = 1) {
    NodeId s = node(ast::C_struct_or_union_specifier, line);
    NodeId keyword = node(ast::C_struct_specifier, line);
    ast::appendDown(s, keyword);
    if (members) ast::appendRight(keyword, members);
    names::SymbolEntry* e = nullptr;
    if (tag) {
      e = entryFor(tag, line);
      names::setKind(e, names::kTagName);
      ast::setText(keyword, 1, tag);
    }
    // This call also tests for a redefinition, so message 47 appears while the tree is built. The
    // tests about tags need no further call.
    names::TypeNameEntry* entry = checks::newTag(names::kStructTag, e, s);
    ast::setUserPointer(s, entry);
    return s;
  }
  // 'struct tag' without a body, as P45 builds it.
  NodeId structReference(const char* tag, int line = 1) {
    NodeId s = node(ast::C_struct_or_union_specifier, line);
    NodeId keyword = node(ast::C_struct_specifier, line);
    ast::appendDown(s, keyword);
    names::SymbolEntry* e = entryFor(tag, line);
    names::setKind(e, names::kTagName);
    ast::setUserPointer(keyword, e);
    names::TypeNameEntry* entry = names::findTag(tag);
    if (!entry) {
      entry = checks::newTag(names::kStructTag, e, s);
      // Marks the tag as named but without a body. A body given later is then its first definition
      // and no repeat.
      entry->incomplete = 1;
    }
    ast::setUserPointer(s, entry);
    ast::setText(keyword, 1, tag);
    ast::setNode(keyword, 2, entry->declarationNode);
    return s;
  }
  NodeId specifiersOf(NodeId typeNode) {
    NodeId s = node(ast::C_declaration_specifiers);
    ast::setNode(s, 1, typeNode);
    return s;
  }
  // No specifiers are attached to the member node: duplicate members are found by the names of the
  // declarators below it.
  NodeId member(NodeId declarators) {
    NodeId m = node(ast::C_struct_declaration);
    ast::appendDown(m, declarators);
    return m;
  }
};

// These tests skip the scanner and the parser: Builder makes the tree and the test hands it to one
// check. The scope level, which the parser would keep, is set by hand where a test needs a
// function body. SetUp resets the registers, so a level set in one test does not reach the next.
class DeclarationChecks : public ChecksFixture {
 protected:
  Builder b;
  // Takes the specifiers and the head of the declarator chain, the two halves of one declaration.
  void declare(NodeId specs, NodeId chain) { checks::declareObjects(specs, chain); }
};

// ---- repeated declarations ------------------------------------------------

TEST_F(DeclarationChecks, RepeatedFileLevelDeclarationSharesTheFirstNode) {
  NodeId first = b.declarator("a", b.specifiers(ast::C_int_specifier), 1);
  declare(ast::getNode(first, 1), first);
  NodeId second = b.declarator("a", b.specifiers(ast::C_int_specifier), 2);
  declare(ast::getNode(second, 1), second);
  EXPECT_TRUE(ids().empty()) << output();
  auto* e = static_cast<names::SymbolEntry*>(ast::userPointer(second));
  // The second declarator got an entry of its own from the builder. The check must turn that entry
  // to the first node and give it the kind of a variable.
  EXPECT_EQ(e->declarationNode(), first);
  EXPECT_EQ(e->kind(), names::kVariable);
}

TEST_F(DeclarationChecks, IncompatibleRedeclarationsGiveMessage40) {
  struct Case {
    const char* what;
    int firstType, secondType, firstPointers, secondPointers;
  } cases[] = {
      {"int a; long a;", ast::C_int_specifier, ast::C_long_specifier, 0, 0},
      {"int a; int *a;", ast::C_int_specifier, ast::C_int_specifier, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the "a" of the first case would clash with the first declaration of the second
    // case and add a message.
    names::clearSymbolTable();
    NodeId first = b.declarator("a", b.specifiers(c.firstType), 1, c.firstPointers);
    declare(ast::getNode(first, 1), first);
    NodeId second = b.declarator("a", b.specifiers(c.secondType), 2, c.secondPointers);
    declare(ast::getNode(second, 1), second);
  }
  EXPECT_EQ(ids(), (std::vector<int>{40, 40}));
  // The message carries the line of the later declaration, 2, not the line of the one it clashes
  // with.
  EXPECT_NE(output().find("t.c:line 2:a is already defined as a variable."), std::string::npos);
}

// Each call builds new nodes, so "2" can match "2" only by content. The third declaration differs
// in nothing but its size text, which is enough for message 40.
TEST_F(DeclarationChecks, DimensionsAreComparedByTheirExpressions) {
  auto declareArray = [&](const char* size, int line) {
    NodeId d = b.declarator("v", b.specifiers(ast::C_int_specifier), line);
    ast::setNode(d, 4, b.dimension(b.constant(size)));
    declare(ast::getNode(d, 1), d);
  };
  declareArray("2", 1);
  declareArray("2", 2);
  EXPECT_TRUE(ids().empty());
  declareArray("3", 3);
  EXPECT_EQ(ids(), std::vector<int>{40});
}

TEST_F(DeclarationChecks, RepeatedDeclarationInsideAFunctionGivesMessage40) {
  // Level 1 stands for a function body. The same pair of declarations is accepted at level 0.
  parser::registers().scopeLevel = 1;
  NodeId first = b.declarator("a", b.specifiers(ast::C_int_specifier), 1);
  declare(ast::getNode(first, 1), first);
  NodeId second = b.declarator("a", b.specifiers(ast::C_int_specifier), 2);
  declare(ast::getNode(second, 1), second);
  EXPECT_EQ(ids(), std::vector<int>{40});
}

// The plain declaration stands between two extern ones, so extern is tried both as the earlier and
// as the later side of a repeat.
TEST_F(DeclarationChecks, ExternDeclarationsNeverClash) {
  NodeId first = b.declarator("a", b.specifiers(ast::C_int_specifier, ast::C_class_extern_specifier));
  declare(ast::getNode(first, 1), first);
  NodeId second = b.declarator("a", b.specifiers(ast::C_int_specifier), 2);
  declare(ast::getNode(second, 1), second);
  NodeId third = b.declarator("a", b.specifiers(ast::C_int_specifier, ast::C_class_extern_specifier), 3);
  declare(ast::getNode(third, 1), third);
  EXPECT_TRUE(ids().empty()) << output();
}

TEST_F(DeclarationChecks, OtherKindsOfEarlierNames) {
  // A function, a parameter and an enumeration constant of the same level.
  NodeId f = b.functionDeclarator("f", b.specifiers(ast::C_int_specifier), 0, 1);
  declare(ast::getNode(f, 1), f);
  NodeId v = b.declarator("f", b.specifiers(ast::C_int_specifier), 2);
  declare(ast::getNode(v, 1), v);

  // The parameter is made by hand. Its flag is what turns the clash into 41 instead of 40, and its
  // kind has to be set so that the builder gives the local a new entry.
  parser::registers().scopeLevel = 1;
  NodeId p = b.declarator("p", b.specifiers(ast::C_int_specifier), 3);
  static_cast<names::SymbolEntry*>(ast::userPointer(p))->parameterFlag = 1;
  names::setKind(static_cast<names::SymbolEntry*>(ast::userPointer(p)), names::kVariable);
  NodeId local = b.declarator("p", b.specifiers(ast::C_int_specifier), 4);
  declare(ast::getNode(local, 1), local);

  NodeId list = b.enumerator("E", 0, 5);
  // Must run before the variable is built: it makes E an enumeration constant, and the clash is
  // then reported as 48.
  checks::declareEnumerators(0, list);
  NodeId e = b.declarator("E", b.specifiers(ast::C_int_specifier), 6);
  declare(ast::getNode(e, 1), e);
  EXPECT_EQ(ids(), (std::vector<int>{43, 41, 48}));
}

TEST_F(DeclarationChecks, TypedefNameUsedAsVariableGivesMessage44) {
  NodeId specs = b.specifiers(ast::C_int_specifier);
  ast::setNode(specs, 4, b.node(ast::C_class_typedef_specifier));
  NodeId t = b.declarator("T", specs);
  checks::declareTypeNames(specs, t);
  // A typedef does not change the symbol entry: the name is kept in the table of type names and is
  // looked up there.
  EXPECT_EQ(static_cast<names::SymbolEntry*>(ast::userPointer(t))->kind(), names::kUndeclared);
  ASSERT_NE(names::findTypeName("T"), nullptr);
  NodeId v = b.declarator("T", b.specifiers(ast::C_int_specifier), 2);
  declare(ast::getNode(v, 1), v);
  // A second typedef of the name: message 47.
  NodeId again = b.declarator("T", specs, 3);
  checks::declareTypeNames(specs, again);
  // Three messages from two calls. The variable gives 44 against the typedef. The second typedef
  // then gives 47 against the first and 40 against the variable, which was entered despite its own
  // message.
  EXPECT_EQ(ids(), (std::vector<int>{44, 47, 40}));
}

TEST_F(DeclarationChecks, TypedefBringsStructureReferencesUpToDate) {
  // 'struct s *p;' before the definition, then 'typedef struct s S;'.
  NodeId reference = b.structReference("s");
  NodeId keyword = ast::down(reference);
  // No body is known yet, so the reference points at itself.
  EXPECT_EQ(ast::getNode(keyword, 2), reference);
  NodeId member = b.member(b.declarator("x", b.specifiers(ast::C_int_specifier)));
  NodeId definition = b.structDefinition("s", member, 2);
  NodeId specs = b.specifiersOf(reference);
  ast::setNode(specs, 4, b.node(ast::C_class_typedef_specifier));
  checks::declareTypeNames(specs, b.declarator("S", specs, 3));
  // The typedef has moved the old reference on to the definition. Otherwise members looked up
  // through S would start from a node without a body.
  EXPECT_EQ(ast::getNode(keyword, 2), definition);
  EXPECT_TRUE(ids().empty()) << output();
}

// ---- tags -----------------------------------------------------------------

TEST_F(DeclarationChecks, StructureRedefinitionGivesMessage47) {
  // No check is called openly here: building the second definition makes the tag entry, and that
  // reports the repeat.
  b.structDefinition("s", b.member(b.declarator("a", b.specifiers(ast::C_int_specifier))), 1);
  b.structDefinition("s", b.member(b.declarator("b", b.specifiers(ast::C_int_specifier))), 2);
  EXPECT_EQ(ids(), std::vector<int>{47});
  EXPECT_NE(output().find("line 2:The tag s such as type or structure is already defined."),
            std::string::npos);
  // A definition after a mere reference, or in an inner block, is fine.
  b.structReference("r");
  b.structDefinition("r", b.member(b.declarator("a", b.specifiers(ast::C_int_specifier))), 3);
  // An inner block may define "s" again. The list below still holds the single 47 from the start
  // of the test.
  parser::registers().scopeLevel = 1;
  b.structDefinition("s", b.member(b.declarator("c", b.specifiers(ast::C_int_specifier))), 4);
  EXPECT_EQ(ids(), std::vector<int>{47});
}

TEST_F(DeclarationChecks, MathHeaderMayRedefineStructures) {
  // The name is passed with its quotes, the way it stands in a line marker.
  ASSERT_EQ(src::switchFile("\"/usr/include/math.h\""), 0);
  b.structDefinition("exception", b.member(b.declarator("a", b.specifiers(ast::C_int_specifier))));
  b.structDefinition("exception", b.member(b.declarator("a", b.specifiers(ast::C_int_specifier))));
  EXPECT_TRUE(ids().empty()) << output();
  // This name ends in the same letters as math.h, yet gets no exemption, so comparing the tail of
  // the file name alone would be too wide.
  ASSERT_EQ(src::switchFile("\"mymath.h\""), 0);
  b.structDefinition("exception", b.member(b.declarator("a", b.specifiers(ast::C_int_specifier))));
  EXPECT_EQ(ids(), std::vector<int>{47});
}

// ---- enumerators and members -----------------------------------------------

TEST_F(DeclarationChecks, DuplicateEnumeratorGivesMessage49Once) {
  NodeId list = b.chain({b.enumerator("A", 0, 1), b.enumerator("A", 0, 1)});
  // Two different entries, as the scanner makes them for undeclared names.
  ASSERT_NE(ast::userPointer(list), ast::userPointer(ast::right(list)));
  checks::declareEnumerators(0, list);
  // One pair gives one message, though each of the two could be compared with the other. The first
  // A still becomes a constant.
  EXPECT_EQ(ids(), std::vector<int>{49});
  EXPECT_EQ(static_cast<names::SymbolEntry*>(ast::userPointer(list))->kind(),
            names::kEnumerationConstant);
}

TEST_F(DeclarationChecks, EnumeratorClashesAndOddKinds) {
  NodeId v = b.declarator("V", b.specifiers(ast::C_int_specifier));
  declare(ast::getNode(v, 1), v);
  names::SymbolEntry* label = names::newSymbol("L");
  names::setKind(label, names::kLabel);
  NodeId odd = b.node(ast::C_enumerator, 2);
  ast::setText(odd, 1, "L");
  ast::setUserPointer(odd, label);
  // The note about an entry of an unexpected kind goes to standard output and not through the
  // message table, so ids() does not see it. The capture spans just this one call.
  testing::internal::CaptureStdout();
  checks::declareEnumerators(0, b.chain({b.enumerator("V", 0, 2), odd}));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "enum_member_Symbol:4\n");
  EXPECT_EQ(ids(), std::vector<int>{40});
  // The odd entry keeps its kind. Turning it into a constant would lose the label.
  EXPECT_EQ(label->kind(), names::kLabel);
}

TEST_F(DeclarationChecks, ForwardEnumeratorNamesBindToTheirNodes) {
  // enum { B = A + 1, A };  -- A written before its enumerator.
  names::SymbolEntry* a = names::newSymbol("A");
  NodeId idA = b.node(ast::C_identifier);
  ast::setText(idA, 1, "A");
  ast::setUserPointer(idA, a);
  NodeId use = b.postfix(idA);
  NodeId value = b.binary(ast::C_add_operator, use, b.constant("1"));
  NodeId enB = b.enumerator("B", value);
  NodeId enA = b.enumerator("A");
  checks::declareEnumerators(0, b.chain({enB, enA}));
  // The identifier in the operand slot has been replaced by the enumerator node, so evaluation can
  // reach its number although A was written before it was declared.
  EXPECT_EQ(ast::getNode(use, 1), enA);
  int result = 0;
  ASSERT_EQ(checks::evaluateConstant(value, result), 0);
  EXPECT_EQ(result, 0);  // A not numbered yet: -1 + 1
}

TEST_F(DeclarationChecks, DuplicateMembersGiveMessage49) {
  NodeId ok = b.chain({b.member(b.chain({b.declarator("a", 0, 1), b.declarator("b", 0, 1)})),
                       b.member(b.declarator("c", 0, 2))});
  EXPECT_EQ(checks::checkMembers(ok), 0);
  NodeId bad = b.chain({b.member(b.chain({b.declarator("a", 0, 3), b.declarator("b", 0, 3)})),
                        b.member(b.declarator("a", 0, 4))});
  // Fails with -1 and a single message. The reported line is 3, where the first "a" stands, and
  // not 4, where it is repeated.
  EXPECT_EQ(checks::checkMembers(bad), -1);
  EXPECT_EQ(ids(), std::vector<int>{49});
  EXPECT_NE(output().find("line 3:duplicate member 'a'."), std::string::npos);
}

TEST_F(DeclarationChecks, LabelsAndFunctionRedeclarations) {
  names::SymbolEntry* l = names::newSymbol("out");
  // An entry that is not yet a label gives 0. Once it is one, the same call gives 1 and prints
  // message 42.
  EXPECT_EQ(checks::labelRedefinitionTest(l), 0);
  names::setKind(l, names::kLabel);
  EXPECT_EQ(checks::labelRedefinitionTest(l), 1);
  NodeId v = b.declarator("x", b.specifiers(ast::C_int_specifier));
  declare(ast::getNode(v, 1), v);
  // The function builder runs the redeclaration test itself, and that is the source of message 40.
  b.functionDeclarator("x", b.specifiers(ast::C_int_specifier), 0, 3);
  EXPECT_EQ(ids(), (std::vector<int>{42, 40}));
}

// ---- parameters and prototypes ---------------------------------------------

class FunctionChecks : public DeclarationChecks {
 protected:
  NodeId intParameter(const char* name) {
    return b.parameter(b.declarator(name, b.specifiers(ast::C_int_specifier)));
  }
  NodeId unnamed(int typeKind) { return b.parameter(b.abstractDeclarator(typeKind)); }
  // Goes through the same call as a variable, at whatever scope level is set. definition() puts
  // the level back to 0, so prototypes after it count as file level.
  void prototype(NodeId d) { declare(ast::getNode(d, 1), d); }
  // Does what the parser does at the head of a function body: the names are checked first and then
  // the function against earlier declarations. The level is 1 meanwhile, so the parameters are
  // entered in the scope of the body.
  void definition(NodeId d) {
    parser::registers().scopeLevel = 1;
    checks::checkParameterNames(d, 1);
    checks::checkFunctionDeclaration(d, 1);
    // Back to file level for the next declaration. A test that goes on inside the body has to set
    // level 1 again.
    parser::registers().scopeLevel = 0;
  }
  NodeId function(const char* name, int returnType, NodeId parameters, int line = 1) {
    return b.functionDeclarator(name, b.specifiers(returnType), parameters, line);
  }
};

TEST_F(FunctionChecks, ParameterNames) {
  definition(function("f", ast::C_int_specifier, b.chain({intParameter("a"), intParameter("a")})));
  EXPECT_EQ(ids(), std::vector<int>{110});
  EXPECT_NE(output().find("function 'f', parameter redeclaration of 'a'."), std::string::npos);
  definition(function("g", ast::C_int_specifier, unnamed(ast::C_int_specifier)));
  definition(function("h", ast::C_int_specifier, unnamed(ast::C_void_specifier)));
  // 'void *' without a name is a parameter like any other.
  definition(function("k", ast::C_int_specifier, b.parameter(b.abstractDeclarator(ast::C_void_specifier, 1))));
  // The lone "void" of h stands for no parameters and adds nothing. The two 115s come from g and
  // from k, whose "void *" is a real parameter left without a name.
  EXPECT_EQ(ids(), (std::vector<int>{110, 115, 115}));
}

TEST_F(FunctionChecks, ParametersJoinTheFunctionScope) {
  NodeId a = b.declarator("a", b.specifiers(ast::C_int_specifier));
  definition(function("f", ast::C_int_specifier, b.parameter(a)));
  // The builder sets none of these three values on a parameter: they come from the checks of the
  // definition. The flag is what makes the later local give 41.
  auto* e = static_cast<names::SymbolEntry*>(ast::userPointer(a));
  EXPECT_EQ(e->scopeLevel, 1);
  EXPECT_EQ(e->parameterFlag, 1);
  EXPECT_EQ(e->kind(), names::kVariable);
  // A local of the same name in the body's level: message 41.
  parser::registers().scopeLevel = 1;
  NodeId local = b.declarator("a", b.specifiers(ast::C_int_specifier), 2);
  declare(ast::getNode(local, 1), local);
  EXPECT_EQ(ids(), std::vector<int>{41});
}

TEST_F(FunctionChecks, PrototypesAgainstDefinitions) {
  prototype(function("f", ast::C_int_specifier, intParameter("x"), 1));
  definition(function("f", ast::C_int_specifier, b.chain({intParameter("a"), intParameter("b")}), 2));
  EXPECT_EQ(ids(), std::vector<int>{113});
  EXPECT_NE(output().find("line 2:Unmatched number of parameter of function 'f'.(t.c:1)"),
            std::string::npos);

  prototype(function("g", ast::C_int_specifier, 0, 3));  // int g();
  definition(function("g", ast::C_int_specifier, intParameter("a"), 4));
  // The parameters agree, so the return type alone, char against int, gives 112.
  prototype(function("h", ast::C_char_specifier, unnamed(ast::C_void_specifier), 5));
  definition(function("h", ast::C_int_specifier, unnamed(ast::C_void_specifier), 6));
  EXPECT_EQ(ids(), (std::vector<int>{113, 112}));

  // A later prototype is compared with the first one (two prototypes are
  // of the same kind, so 'int g();' does not excuse the count), else with
  // the definition.
  prototype(function("g", ast::C_int_specifier, b.chain({intParameter("p"), intParameter("q")}), 7));
  definition(function("k", ast::C_int_specifier, intParameter("a"), 8));
  prototype(function("k", ast::C_int_specifier, b.chain({intParameter("p"), intParameter("q")}), 9));
  EXPECT_EQ(ids(), (std::vector<int>{113, 112, 113, 113}));
  EXPECT_NE(output().find("line 9:Unmatched number of parameter of function 'k'.(t.c:8)"),
            std::string::npos);

  // The records are kept apart from the symbol table and have their own clearing call. After it a
  // known function has no record.
  checks::clearFunctionDeclarations();
  EXPECT_EQ(checks::functionRecord("f"), nullptr);
}

TEST_F(FunctionChecks, FunctionReturningAnArrayThroughATypedef) {
  NodeId specs = b.specifiers(ast::C_int_specifier);
  ast::setNode(specs, 4, b.node(ast::C_class_typedef_specifier));
  NodeId a = b.declarator("A", specs);
  ast::setNode(a, 4, b.dimension(b.constant("3")));
  checks::declareTypeNames(specs, a);
  // The function itself has no dimension. The array is found by following slot 2 of the typedef
  // node to the declarator of A and its slot 4.
  NodeId typedefUse = b.node(ast::C_typedef_specifier);
  ast::setText(typedefUse, 1, "A");
  ast::setNode(typedefUse, 2, a);
  NodeId f = b.functionDeclarator("f", b.specifiersOf(typedefUse), 0, 2);
  prototype(f);
  EXPECT_EQ(ids(), std::vector<int>{111});
}

TEST_F(FunctionChecks, OldStyleParameterDeclarations) {
  names::SymbolEntry* ea = names::newSymbol("a");
  NodeId ia = b.node(ast::C_identifier);
  ast::setText(ia, 1, "a");
  ast::setUserPointer(ia, ea);
  NodeId list = b.node(ast::C_identifier_list);
  ast::appendDown(list, ia);
  NodeId f = b.functionDeclarator("f", b.specifiers(ast::C_int_specifier), list);
  // Must come first: it marks the listed name "a" as an old-style parameter, the state in which
  // the parser would reach the declarations after the list.
  definition(f);
  EXPECT_EQ(ea->kind(), names::kOldStyleParameter);
  NodeId declaration = b.node(ast::C_declaration);
  NodeId declarators = b.node(ast::C_declarator_list);
  ast::appendDown(declaration, declarators);
  ast::appendDown(declarators, b.chain({b.declarator("a", 0, 2), b.declarator("z", 0, 2)}));
  // The list holds "a" alone, so "z" is the one reported. Types play no part, as both declarators
  // were built without specifiers.
  checks::checkOldStyleParameters(f, list, declaration);
  EXPECT_EQ(ids(), std::vector<int>{76});
  EXPECT_NE(output().find("In function(f), there is a problem in the argument (z) declaration."),
            std::string::npos);
}

// ---- parse-time expression checks -------------------------------------------

TEST_F(DeclarationChecks, IncrementOperands) {
  NodeId x = b.declarator("x", b.specifiers(ast::C_int_specifier));
  checks::checkIncrementOperand(b.postfix(x), ast::C_inc2_operator);
  // A dereferenced operand can be changed, so ++*x is accepted just like x++.
  checks::checkIncrementOperand(b.unary(ast::C_unary_mul_operator, b.postfix(x)), ast::C_inc_operator);
  EXPECT_TRUE(ids().empty());
  checks::checkIncrementOperand(b.constant("5"), ast::C_inc2_operator);
  checks::checkIncrementOperand(b.constant("5"), ast::C_dec_operator);
  // (x++)++: the inner increment yields a value and not a variable. It has its own number, 106,
  // apart from the 105 for constants.
  NodeId inner = b.unary(ast::C_inc2_operator, b.postfix(x));
  checks::checkIncrementOperand(b.postfix(inner), ast::C_inc2_operator);
  EXPECT_EQ(ids(), (std::vector<int>{105, 105, 106}));
  std::string text = output();
  EXPECT_NE(text.find("++ operation of data other than a variable"), std::string::npos);
  // Prefix and postfix share one message. The operator kind passed in chooses between "++" and
  // "--" in its text.
  EXPECT_NE(text.find("-- operation of data other than a variable"), std::string::npos);
}

TEST_F(DeclarationChecks, SizeofOfAnUndefinedStructure) {
  // 'struct u' never defined; 'struct s' defined later; pointers are fine.
  NodeId undefinedType = b.abstractDeclarator(0);
  // The type slot was left empty by the builder and is filled with a reference to a tag without a
  // body. Its line, 4, is the one that the message shows.
  ast::setNode(ast::getNode(undefinedType, 1), 1, b.structReference("u", 4));
  checks::checkSizeofType(undefinedType);
  EXPECT_EQ(ids(), std::vector<int>{117});
  EXPECT_NE(output().find("line 4:invalid use of undefined type 'struct u'."), std::string::npos);

  NodeId pointerType = b.abstractDeclarator(0, 1);
  ast::setNode(ast::getNode(pointerType, 1), 1, b.structReference("u"));
  checks::checkSizeofType(pointerType);
  // The reference is built before the body of "s" and still points at itself when sizeof is
  // checked. The check must therefore ask the tag for its present state and not trust the stored
  // node.
  NodeId laterType = b.abstractDeclarator(0);
  ast::setNode(ast::getNode(laterType, 1), 1, b.structReference("s"));
  b.structDefinition("s", b.member(b.declarator("a", b.specifiers(ast::C_int_specifier))));
  checks::checkSizeofType(laterType);
  EXPECT_EQ(ids(), std::vector<int>{117});
}

TEST_F(DeclarationChecks, CallsOfThingsThatAreNotFunctions) {
  NodeId call = b.node(ast::C_funccall_statement, 3);
  NodeId v = b.declarator("v", b.specifiers(ast::C_int_specifier));
  checks::checkCall(call, b.postfix(v), 0);
  checks::checkCall(call, b.constant("1"), 0);
  // A missing callee is reported like a variable or a constant, not passed over.
  checks::checkCall(call, 0, 0);
  EXPECT_EQ(ids(), (std::vector<int>{116, 116, 116}));

  // A function pointer, also through a typedef, is called without a message.
  NodeId fp = b.declarator("fp", b.specifiers(ast::C_int_specifier));
  // Slot 8 marks a pointer to a function. It counts on the declarator itself and also on the
  // typedef that the declarator's type leads to.
  ast::setInteger(fp, 8, 1);
  checks::checkCall(call, b.postfix(fp), 0);
  NodeId specs = b.specifiers(ast::C_int_specifier);
  NodeId ft = b.declarator("F", specs);
  ast::setInteger(ft, 8, 1);
  NodeId use = b.node(ast::C_typedef_specifier);
  ast::setNode(use, 2, ft);
  checks::checkCall(call, b.postfix(b.declarator("g", b.specifiersOf(use))), 0);
  EXPECT_EQ(ids().size(), 3u);

  // An undeclared name becomes a function.
  names::SymbolEntry* e = names::newSymbol("undeclared");
  NodeId id = b.node(ast::C_identifier);
  ast::setText(id, 1, "undeclared");
  ast::setUserPointer(id, e);
  checks::checkCall(call, b.postfix(id), 0);
  // The first call declares the name: its entry becomes a function and slot 2 of the identifier
  // records the kind. Later calls then see an ordinary function.
  EXPECT_EQ(e->kind(), names::kFunction);
  EXPECT_EQ(ast::getInteger(id, 2), ast::C_func_declarator);
  EXPECT_EQ(ids().size(), 3u);
}

TEST_F(FunctionChecks, CallArgumentCounts) {
  prototype(function("f", ast::C_int_specifier, b.chain({intParameter("a"), intParameter("b")}), 1));
  prototype(function("zbl_clock", ast::C_int_specifier, intParameter("c"), 1));
  prototype(function("v", ast::C_int_specifier, unnamed(ast::C_void_specifier), 1));
  auto callOf = [&](const char* name, int arguments) {
    NodeId id = b.node(ast::C_identifier, 5);
    ast::setText(id, 1, name);
    ast::setInteger(id, 2, ast::C_func_declarator);
    ast::setUserPointer(id, names::findSymbol(name));
    NodeId list = b.node(ast::C_argument_expression_list);
    NodeId first = 0;
    for (int i = 0; i < arguments; ++i) {
      NodeId a = b.node(ast::C_assignment_expression);
      ast::appendDown(a, b.constant("1"));
      if (first) ast::appendRight(first, a);
      else first = a;
    }
    if (first) ast::appendDown(list, first);
    NodeId callee = b.postfix(id);
    ast::setLine(callee, 5);
    // A call without arguments passes 0 and not an empty list, as a zero count has no list node.
    checks::checkCall(b.node(ast::C_funccall_statement, 5), callee, arguments ? list : 0);
  };
  callOf("f", 2);
  callOf("zbl_clock", 0);
  // Three arguments to a function declared with "(void)" give no message, so that form does not
  // fix a count of zero for calls.
  callOf("v", 3);
  EXPECT_TRUE(ids().empty()) << output();
  callOf("f", 1);
  // The leniency for zbl_clock ends at leaving the argument out: two arguments against one
  // parameter give 113.
  callOf("zbl_clock", 2);
  EXPECT_EQ(ids(), (std::vector<int>{113, 113}));
  EXPECT_NE(output().find("line 5:Unmatched number of parameter of function 'f'.(t.c:1)"),
            std::string::npos);
}

// ---- constant evaluation ----------------------------------------------------

class ConstantEvaluation : public DeclarationChecks {};

// Text is read up to the first character that does not fit: "08" is octal and stops at the 8,
// giving 0, and "1.5" gives 1. Suffixes are ignored. Large values keep their low 32 bits, so
// 4294967296, which is 2 to the power 32, becomes 0 and 0xFFFFFFFF becomes -1. Unreadable text
// counts as 0 and not as a failure.
TEST_F(ConstantEvaluation, ConstantTexts) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"0x1F", 31}, {"0X1f", 31}, {"0x", 0}, {"017", 15}, {"0", 0}, {"08", 0}, {"10L", 10},
      {"10uL", 10}, {"1.5", 1}, {"0.5", 0}, {"97", 97}, {"-5", -5}, {"0xFFFFFFFF", -1},
      {"4294967296", 0}, {"2147483648", INT_MIN}, {"x", 0}, {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Preset to a value that no case expects, so a 0 in the table proves that the result was
    // written.
    int result = 12345;
    ASSERT_EQ(checks::evaluateConstant(b.constant(c.text), result), 0);
    EXPECT_EQ(result, c.value);
  }
  int result = 0;
  NodeId noText = b.postfix(b.node(ast::C_constant));
  ASSERT_EQ(checks::evaluateConstant(noText, result), 0);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(checks::evaluateConstant(b.postfix(0), result), 0);
  EXPECT_EQ(result, 0);
  // No node at all is a failure, unlike the empty wrapper above, which is worth 0.
  EXPECT_EQ(checks::evaluateConstant(0, result), -1);
}

// Results wrap to 32 bits: 65536 * 65536 is 2 to the power 32 and gives 0. Division cuts toward
// zero, so -7 / 2 is -3 with remainder -1. INT_MIN / -1 has no int result and must give INT_MIN
// with remainder 0 without a trap. Shift counts are taken modulo 32: 256 >> 36 is 256 >> 4, which
// is 16. A right shift keeps the sign.
TEST_F(ConstantEvaluation, Operators) {
  struct Case {
    int kind;
    const char* left;
    const char* right;
    int value;
  } cases[] = {
      {ast::C_add_operator, "2", "3", 5},
      {ast::C_add_operator, "2147483647", "1", INT_MIN},
      {ast::C_sub_operator, "-2147483648", "1", INT_MAX},
      {ast::C_mul_operator, "65536", "65536", 0},
      {ast::C_mul_operator, "-3", "7", -21},
      {ast::C_div_operator, "-7", "2", -3},
      {ast::C_mod_operator, "-7", "2", -1},
      {ast::C_div_operator, "-2147483648", "-1", INT_MIN},
      {ast::C_mod_operator, "-2147483648", "-1", 0},
      {ast::C_lshift_operator, "1", "33", 2},
      {ast::C_lshift_operator, "1", "31", INT_MIN},
      {ast::C_lshift_operator, "-1", "4", -16},
      {ast::C_rshift_operator, "-16", "2", -4},
      {ast::C_rshift_operator, "256", "36", 16},
      {ast::C_lt_operator, "1", "2", 1},
      {ast::C_le_operator, "2", "2", 1},
      {ast::C_gt_operator, "1", "2", 0},
      {ast::C_ge_operator, "1", "2", 0},
      {ast::C_equ_operator, "3", "3", 1},
      {ast::C_ne_operator, "3", "3", 0},
      {ast::C_and_operator, "12", "10", 8},
      {ast::C_xor_operator, "12", "10", 6},
      {ast::C_or_operator, "12", "10", 14},
      {ast::C_logical_and_operator, "2", "0", 0},
      {ast::C_logical_and_operator, "2", "3", 1},
      {ast::C_logical_or_operator, "0", "0", 0},
      {ast::C_logical_or_operator, "0", "7", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ast::kindNameOfKind(c.kind)) + " " + c.left + " " + c.right);
    int result = 12345;
    ASSERT_EQ(checks::evaluateConstant(b.binary(c.kind, b.constant(c.left), b.constant(c.right)), result), 0);
    EXPECT_EQ(result, c.value);
  }
  int result = 0;
  // A zero divisor is refused for / and % alike, and so is a missing operand. Here -1 is the
  // return code and not a value.
  EXPECT_EQ(checks::evaluateConstant(b.binary(ast::C_div_operator, b.constant("1"), b.constant("0")), result), -1);
  EXPECT_EQ(checks::evaluateConstant(b.binary(ast::C_mod_operator, b.constant("1"), b.constant("0")), result), -1);
  EXPECT_EQ(checks::evaluateConstant(b.binary(ast::C_add_operator, b.constant("1"), 0), result), -1);
}

TEST_F(ConstantEvaluation, UnaryOperatorsAndWrappers) {
  struct Case {
    int kind;
    const char* operand;
    int value;
  } cases[] = {
      {ast::C_unary_add_operator, "5", 5},
      {ast::C_unary_sub_operator, "5", -5},
      {ast::C_unary_sub_operator, "-2147483648", INT_MIN},
      {ast::C_unary_comp_operator, "0", -1},
      {ast::C_unary_not_operator, "0", 1},
      {ast::C_unary_not_operator, "9", 0},
  };
  for (const Case& c : cases) {
    int result = 0;
    ASSERT_EQ(checks::evaluateConstant(b.unary(c.kind, b.constant(c.operand)), result), 0);
    EXPECT_EQ(result, c.value);
  }
  int result = 0;
  EXPECT_EQ(checks::evaluateConstant(b.unary(ast::C_unary_sub_operator, 0), result), -1);
  // '-(5)': a parenthesised expression stands in a postfix node's slot 1.
  NodeId parenthesised = b.postfix(b.binary(ast::C_mul_operator, b.constant("2"), b.constant("3")));
  ASSERT_EQ(checks::evaluateConstant(b.unary(ast::C_unary_sub_operator, parenthesised), result), 0);
  // The wrapper is looked through: 2 * 3 is worked out first and then negated.
  EXPECT_EQ(result, -6);
  // Case labels and dimensions are worth their first child.
  NodeId label = b.node(ast::C_case_constant_expression);
  ast::appendDown(label, b.constant("7"));
  ASSERT_EQ(checks::evaluateConstant(label, result), 0);
  EXPECT_EQ(result, 7);
  // An array without a size, as in "int a[]", has no child to take a value from and therefore
  // fails.
  EXPECT_EQ(checks::evaluateConstant(b.node(ast::C_array), result), -1);
  // Enumerators: their value, or -1 before they are numbered.
  NodeId numbered = b.enumerator("N");
  // Slot 3 holds the number of an enumerator, so the sum is 41 + 1.
  ast::setInteger(numbered, 3, 41);
  ASSERT_EQ(checks::evaluateConstant(b.binary(ast::C_add_operator, b.postfix(numbered), b.constant("1")), result), 0);
  EXPECT_EQ(result, 42);
  // The call succeeds and the value is -1. A caller has to look at the return code to tell this
  // from a failure, which also uses -1.
  ASSERT_EQ(checks::evaluateConstant(b.postfix(b.enumerator("M")), result), 0);
  EXPECT_EQ(result, -1);
}

TEST_F(ConstantEvaluation, NonConstantKinds) {
  NodeId x = b.declarator("x", b.specifiers(ast::C_int_specifier));
  NodeId id = b.node(ast::C_identifier);
  ast::setText(id, 1, "y");
  NodeId str = b.node(ast::C_string);
  NodeId fd = b.node(ast::C_func_declarator);
  // A plain identifier and a variable fail even though their names are known, and so do operators
  // with a side effect or an address. In the last case 0 && x would be decided by its left side in
  // C, but x is evaluated as well and makes the whole fail.
  std::vector<NodeId> nonConstant = {
      b.postfix(x), b.postfix(id), b.postfix(str), b.postfix(fd),
      b.node(ast::C_cast_expression), b.node(ast::C_funccall_statement),
      b.unary(ast::C_inc_operator, b.constant("1")), b.unary(ast::C_dec2_operator, b.constant("1")),
      b.unary(ast::C_unary_and_operator, b.constant("1")),
      b.unary(ast::C_unary_mul_operator, b.constant("1")),
      b.unary(ast::C_sizeof_operator, b.constant("1")),
      b.binary(ast::C_assignment_asign_operator, b.constant("1"), b.constant("1")),
      b.binary(ast::C_assignment_add_operator, b.constant("1"), b.constant("1")),
      // Both operands are always evaluated.
      b.binary(ast::C_logical_and_operator, b.constant("0"), b.postfix(x)),
  };
  for (NodeId n : nonConstant) {
    SCOPED_TRACE(ast::kindName(n));
    int result = 777;
    EXPECT_EQ(checks::evaluateConstant(n, result), -1);
    // On failure the result keeps its old value, so a caller may preset a default.
    EXPECT_EQ(result, 777);
  }
}

TEST_F(ConstantEvaluation, LongChainsDoNotDeepenTheStack) {
  NodeId sum = b.constant("1");
  // Each step puts the sum so far on the left, giving a tree 200000 operators deep on that side.
  // Evaluation by plain recursion would need a stack frame for each level, so the left side has to
  // be walked in a loop.
  for (int i = 0; i < 200000; ++i) sum = b.binary(ast::C_add_operator, sum, b.constant("1"));
  int result = 0;
  ASSERT_EQ(checks::evaluateConstant(sum, result), 0);
  EXPECT_EQ(result, 200001);
}

}  // namespace
}  // namespace checks_test
