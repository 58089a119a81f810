/*
 * Builds small syntax trees by hand and checks where the source layer puts nodes that the grammar
 * does not place: comments, directives and whatever trails the branch of an if. The tests set the
 * parser's last-node and open-function registers or let node creation set them, run the collection
 * or placement call, and compare an indented dump of the tree with the expected text. Placement
 * reads the registers at the moment of the call, so they have to be set first. Comment tests go
 * through start, characters and end; the if tests build a finished tree and then move its trailing
 * nodes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tree_fixture.h"

namespace {

using fttest::named;
using fttest::tree;

// Opens the source file a.c before the test body runs, so there is a current file node to hang
// things below. Tests that pass no last node rely on it, because such a comment goes to that file
// node.
class Comments : public fttest::TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    ASSERT_EQ(src::startSourceFile("a.c", 0), 0);
    file_ = src::currentSourceNode();
  }

  // Feeds one whole comment through the collection, as the scanner does.
  static void comment(int style, const std::string& text) {
    src::startComment(style);
    for (char c : text) src::commentCharacter(c);
    src::endComment();
  }

  // Sets the parser's registers and ends a line comment with the text.
  static void commentAfter(ast::NodeId last, int openFunction, const std::string& text) {
    // Both registers are written for every comment because ending one clears openFunction. Two
    // calls with the same last node therefore start from the same state.
    parser::registers().lastNode = last;
    parser::registers().openFunction = openFunction;
    comment(src::kLineComment, text);
  }

  ast::NodeId file_ = 0;
};

// ---- placing a comment node, by the node in the last-node register ---------

struct PlacementCase {
  // Also serves as the suffix of the generated test name, so it must be unique in the table and
  // made of letters, digits or underscores.
  const char* name;
  // Builds the nodes below the file node and answers the last node.
  std::function<ast::NodeId(ast::NodeId file)> build;
  // 1 while the parser is inside a function's body, 0 otherwise. In the table it decides the place
  // when the last node is a function definition; other rows set it to 1 to show that it is cleared
  // there too.
  int openFunction;
  const char* expectedTree;
  // False requires that the register still names the node that build returned, even if that is 0
  // or a released id. True is used for the row whose last node is itself a comment.
  bool lastNodeBecomesComment;
};

// GoogleTest finds this by overload and prints the case name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class CommentPlacement : public Comments, public ::testing::WithParamInterface<PlacementCase> {};

ast::NodeId child(ast::NodeId parent, int kind, const char* name) {
  ast::NodeId n = fttest::named(kind, name);
  ast::appendDown(parent, n);
  return n;
}
// The new node goes to the end of the sibling chain, not directly behind left. In the statement
// placement test f2 and then list are both added with f1 as left, and the order becomes f1, f2,
// list. A node added this way has no parent link, which the declaration cases depend on.
ast::NodeId after(ast::NodeId left, int kind, const char* name) {
  ast::NodeId n = fttest::named(kind, name);
  ast::appendRight(left, n);
  return n;
}

// Filled by the creation hook. An unplaced comment cannot be found by walking the tree, so its id
// has to be caught when the node is made.
ast::NodeId lastCommentMade = 0;
void noteComment(int kind, ast::NodeId id) {
  if (kind == ast::C_comment) lastCommentMade = id;
}

// Runs one row: build the tree, end a line comment with the text x, then check the dump, both
// registers and the fate of the comment node.
TEST_P(CommentPlacement, FollowsTheTable) {
  const PlacementCase& c = GetParam();
  ast::NodeId last = c.build(file_);
  lastCommentMade = 0;
  // Installed after build, so the comment node that the AfterAComment row makes itself is not
  // mistaken for the one under test.
  src::setNodeCreationHook(&noteComment);
  commentAfter(last, c.openFunction, "x");
  // A node is created even in the rows where the comment finds no place; the last check then
  // expects it to be released again.
  ASSERT_NE(lastCommentMade, 0u);
  EXPECT_EQ(tree(root_), c.expectedTree);
  EXPECT_EQ(parser::registers().openFunction, 0);
  if (c.lastNodeBecomesComment) {
    EXPECT_EQ(ast::kind(parser::registers().lastNode), ast::C_comment);
  } else {
    EXPECT_EQ(parser::registers().lastNode, last);
  }
  // An unplaced comment leaves no live node behind.
  bool placed = std::string(c.expectedTree).find("C_comment 1 \"x\"") != std::string::npos;
  // Style 1 with the text x can only be the comment under test, since the one built by
  // AfterAComment has style 0 and another text. The expected dump thus also tells whether the node
  // must be live or free.
  EXPECT_EQ(ast::nodeIsFree(lastCommentMade), !placed);
}

// The kind of the last node picks the rule. Statements, block ends and comments get the new
// comment at the end of their sibling chain. A function definition gets it inside while open and
// behind itself once closed. A declaration passes it to its parent's chain if it has a parent
// link, else keeps it in its own. An identifier or a released node gives it no place, and with no
// last node at all it goes to the file node.
INSTANTIATE_TEST_SUITE_P(
    Table, CommentPlacement,
    ::testing::Values(
        PlacementCase{"NoLastNodeGoesToTheFile", [](ast::NodeId) -> ast::NodeId { return 0; }, 1,
                      "C_root\n"
                      "  C_fileinfo \"a.c\" 0\n"
                      "    C_comment 1 \"x\"\n",
                      false},
        PlacementCase{"AfterAStatement",
                      [](ast::NodeId f) {
                        ast::NodeId s1 = child(f, ast::C_statement, "s1");
                        after(s1, ast::C_statement, "s2");
                        // Answers s1 although s2 already follows it. The comment still lands
                        // behind s2, because it joins the end of the chain.
                        return s1;
                      },
                      0,
                      "C_root\n"
                      "  C_fileinfo \"a.c\" 0\n"
                      "    C_statement \"s1\"\n"
                      "    C_statement \"s2\"\n"
                      "    C_comment 1 \"x\"\n",
                      false},
        PlacementCase{"AfterABlockEnd",
                      [](ast::NodeId f) {
                        ast::NodeId b = child(f, ast::C_block_begin_statement, "{");
                        return after(b, ast::C_block_end_statement, "}");
                      },
                      0,
                      "C_root\n"
                      "  C_fileinfo \"a.c\" 0\n"
                      "    C_block_begin_statement \"{\"\n"
                      "    C_block_end_statement \"}\"\n"
                      "    C_comment 1 \"x\"\n",
                      false},
        PlacementCase{"AfterAComment",
                      [](ast::NodeId f) {
                        ast::NodeId c = ast::createNode(ast::C_comment);
                        // Slot 1 holds the style, 0 for a block comment and 1 for a line comment;
                        // slot 2 holds the text. The dump prints them in that order.
                        ast::setInteger(c, 1, 0);
                        ast::setText(c, 2, "first");
                        ast::appendDown(f, c);
                        return c;
                      },
                      0,
                      "C_root\n"
                      "  C_fileinfo \"a.c\" 0\n"
                      "    C_comment 0 \"first\"\n"
                      "    C_comment 1 \"x\"\n",
                      true},
        PlacementCase{"AfterAClosedFunction",
                      [](ast::NodeId f) {
                        ast::NodeId fn = child(f, ast::C_function_definition, "f");
                        child(fn, ast::C_func_declarator, "d");
                        // With openFunction 0 the comment becomes a sibling of the definition. The
                        // next row builds the same tree with 1 and expects it beside the
                        // declarator instead.
                        return fn;
                      },
                      0,
                      "C_root\n"
                      "  C_fileinfo \"a.c\" 0\n"
                      "    C_function_definition \"f\"\n"
                      "      C_func_declarator \"d\"\n"
                      "    C_comment 1 \"x\"\n",
                      false},
        PlacementCase{"InsideAnOpenFunctionAfterItsDeclarator",
                      [](ast::NodeId f) {
                        ast::NodeId fn = child(f, ast::C_function_definition, "f");
                        child(fn, ast::C_func_declarator, "d");
                        return fn;
                      },
                      1,
                      "C_root\n"
                      "  C_fileinfo \"a.c\" 0\n"
                      "    C_function_definition \"f\"\n"
                      "      C_func_declarator \"d\"\n"
                      "      C_comment 1 \"x\"\n",
                      false},
        PlacementCase{"BelowAnOpenFunctionWithoutChildren",
                      [](ast::NodeId f) { return child(f, ast::C_function_definition, "f"); }, 1,
                      "C_root\n"
                      "  C_fileinfo \"a.c\" 0\n"
                      "    C_function_definition \"f\"\n"
                      "      C_comment 1 \"x\"\n",
                      false},
        PlacementCase{"AfterTheParentOfAFirstDeclaration",
                      [](ast::NodeId f) {
                        ast::NodeId list = child(f, ast::C_declaration_list, "list");
                        ast::NodeId d = child(list, ast::C_declaration, "d1");
                        after(d, ast::C_declaration, "d2");
                        // As first child of the list, d1 has a parent link, so the comment goes
                        // behind the list and not behind d2.
                        return d;
                      },
                      0,
                      "C_root\n"
                      "  C_fileinfo \"a.c\" 0\n"
                      "    C_declaration_list \"list\"\n"
                      "      C_declaration \"d1\"\n"
                      "      C_declaration \"d2\"\n"
                      "    C_comment 1 \"x\"\n",
                      false},
        PlacementCase{"AfterADeclarationWithoutParent",
                      [](ast::NodeId f) {
                        ast::NodeId d1 = child(f, ast::C_statement, "s");
                        // Linked to the right of a statement, the declaration has no parent link
                        // although it stands below the file node, so the comment follows the
                        // declaration itself.
                        return after(d1, ast::C_declaration, "d");
                      },
                      0,
                      "C_root\n"
                      "  C_fileinfo \"a.c\" 0\n"
                      "    C_statement \"s\"\n"
                      "    C_declaration \"d\"\n"
                      "    C_comment 1 \"x\"\n",
                      false},
        PlacementCase{"AfterAnyOtherKindNotPlaced",
                      [](ast::NodeId f) { return child(f, ast::C_identifier, "i"); }, 1,
                      "C_root\n"
                      "  C_fileinfo \"a.c\" 0\n"
                      "    C_identifier \"i\"\n",
                      false},
        PlacementCase{"AfterAReleasedNodeNotPlaced",
                      [](ast::NodeId f) {
                        ast::NodeId gone = ast::createNode(ast::C_statement);
                        ast::deleteNode(gone);
                        ast::createNode(ast::C_empty);  // takes the released id back
                        // This id is still free when the comment starts, unlike the one above. A
                        // freed id can go to the next node made, so the comment node may get the
                        // very id that the last-node register holds and must not be linked to
                        // itself.
                        ast::NodeId stale = ast::createNode(ast::C_statement);
                        ast::deleteNode(stale);
                        (void)f;
                        return stale;
                      },
                      0,
                      "C_root\n"
                      "  C_fileinfo \"a.c\" 0\n",
                      false}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// No register is set by hand here. Creating and appending nodes through the source layer has to
// leave the register in a state that keeps comments and items in source order.
TEST_F(Comments, TopLevelCommentsAndItemsKeepSourceOrder) {
  comment(src::kBlockComment, " header ");
  ast::NodeId d = src::createNodeHere(ast::C_declaration);
  src::appendToCurrentFile(d);
  comment(src::kLineComment, " after d");  // follows d, which has no parent link
  src::appendToCurrentFile(src::createNodeHere(ast::C_function_definition));
  EXPECT_EQ(tree(root_),
            "C_root\n"
            "  C_fileinfo \"a.c\" 0\n"
            "    C_comment 0 \" header \"\n"
            "    C_declaration\n"
            "    C_comment 1 \" after d\"\n"
            "    C_function_definition\n");
}

TEST_F(Comments, CommentAfterAFilesFirstDeclarationGoesAfterTheFileNode) {
  // The first item of a file is linked below the file node, so the rule
  // "after the declaration's parent" puts the comment beside the file node.
  src::appendToCurrentFile(src::createNodeHere(ast::C_declaration));
  // The dump shows the comment at the indentation of C_fileinfo, as its sibling and not its child.
  comment(src::kLineComment, "c");
  EXPECT_EQ(tree(root_),
            "C_root\n"
            "  C_fileinfo \"a.c\" 0\n"
            "    C_declaration\n"
            "  C_comment 1 \"c\"\n");
  // A later source file still follows the earlier ones.
  ASSERT_EQ(src::startSourceFile("b.c", 0), 0);
  // The first step to the right reaches the comment, the second the node of b.c, so a comment
  // between two file nodes does not break the chain of files.
  EXPECT_EQ(ast::right(ast::right(file_)), src::currentSourceNode());
}

// All three nodes are added with s as their left neighbour. Insertion directly behind s would give
// next, two, one; joining the end of the chain keeps one, two, next.
TEST_F(Comments, TwoCommentsAfterAStatementKeepTheirOrder) {
  ast::NodeId body = child(file_, ast::C_statement_list, "body");
  ast::NodeId s = child(body, ast::C_statement, "s");
  commentAfter(s, 0, "one");
  commentAfter(s, 0, "two");
  after(s, ast::C_statement, "next");
  EXPECT_EQ(tree(body),
            "C_statement_list \"body\"\n"
            "  C_statement \"s\"\n"
            "  C_comment 1 \"one\"\n"
            "  C_comment 1 \"two\"\n"
            "  C_statement \"next\"\n");
}

TEST_F(Comments, CommentNodeCarriesStyleTextAndPosition) {
  comment(src::kBlockComment, "* doc *");
  ast::NodeId c = ast::down(file_);
  ASSERT_EQ(ast::kind(c), ast::C_comment);
  EXPECT_EQ(ast::getInteger(c, 1), 0);
  // The text is stored as it was fed, with its own stars kept.
  EXPECT_STREQ(ast::getText(c, 2), "* doc *");
  EXPECT_STREQ(ast::file(c), "a.c");
  EXPECT_FALSE(src::collectingComment());
}

// The name inside the quotes must end in a lower-case .c. A .c further left does not count, as in
// x.c.h or dir.c/x, while a bare .c is enough.
TEST_F(Comments, OnlyFilesEndingInDotCAreCollected) {
  struct Case {
    const char* marker;
    bool collected;
  } cases[] = {{"\"inc.h\"", false}, {"\"b.c\"", true},   {"\"x.c.h\"", false},
               {"\"dir.c/x\"", false}, {"\"b.cc\"", false}, {"\"B.C\"", false},
               {"\".c\"", true},       {"\"noext\"", false}, {"\"dir.h/y.c\"", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    ASSERT_EQ(src::switchFile(c.marker), 0);
    // Counted after the switch, so nodes that the switch may create for the file are not taken for
    // the comment's node.
    std::uint32_t nodesBefore = ast::nodeCount();
    src::startComment(src::kLineComment);
    // For other files the start is ignored, so the character and the end that follow have nothing
    // to act on and the node count stays the same.
    EXPECT_EQ(src::collectingComment(), c.collected);
    src::commentCharacter('z');
    src::endComment();
    EXPECT_EQ(ast::nodeCount() > nodesBefore, c.collected);
    EXPECT_FALSE(src::collectingComment());
  }
}

TEST_F(Comments, DiscardedAndRestartedComments) {
  src::startComment(src::kBlockComment);
  src::commentCharacter('a');
  src::discardComment();
  EXPECT_FALSE(src::collectingComment());
  src::commentCharacter('b');  // nothing collects it
  src::endComment();           // nothing to end
  EXPECT_EQ(ast::down(file_), 0u);

  // A second start without an end drops both the text and the style of the first: the result is
  // the line comment c, with no a and no block style.
  src::startComment(src::kBlockComment);
  src::commentCharacter('a');
  src::startComment(src::kLineComment);  // replaces the earlier one
  src::commentCharacter('c');
  src::endComment();
  EXPECT_EQ(tree(file_),
            "C_fileinfo \"a.c\" 0\n"
            "  C_comment 1 \"c\"\n");
}

// With the flag set, two line feeds in a row inside a block comment are stored as a space and one
// line feed, so the length stays the same. Pairs do not overlap: of three line feeds the first two
// form a pair and the third stays as it is, giving space, feed, feed. Single line feeds, line
// comments and files without the flag are left alone.
TEST_F(Comments, PairedLineFeedsInBlockCommentsOfCrLfFiles) {
  struct Case {
    int flag;
    int style;
    const char* text;
    const char* stored;
  } cases[] = {
      {1, src::kBlockComment, "a\n\nb", "a \nb"},
      {1, src::kBlockComment, "a\n\n\nb", "a \n\nb"},
      {1, src::kBlockComment, "\n\n\n\n", " \n \n"},
      {1, src::kBlockComment, "a\nb\n", "a\nb\n"},
      {1, src::kLineComment, "a\n\nb", "a\n\nb"},
      {0, src::kBlockComment, "a\n\nb", "a\n\nb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    src::setLineEndingFlag(c.flag);
    // Without a last node the comment goes to the end of the file node's children, so the children
    // stand in the order of the cases and can be compared by index below.
    parser::registers().lastNode = 0;
    comment(c.style, c.text);
  }
  int i = 0;
  for (ast::NodeId n = ast::down(file_); n != 0; n = ast::right(n), ++i) {
    // Stops the loop before cases is read past its six entries if more nodes than expected hang
    // below the file. The count after the loop catches too few.
    ASSERT_LT(i, 6);
    EXPECT_STREQ(ast::getText(n, 2), cases[i].stored) << "case " << i;
  }
  EXPECT_EQ(i, 6);
}

// ---- statement placement ----------------------------------------------------

TEST_F(Comments, StatementPlacementFollowsTheTable) {
  auto directive = [] { return ast::createNode(ast::C_directive); };

  // No last node: nothing is linked, the flag is cleared all the same.
  parser::registers().lastNode = 0;
  parser::registers().openFunction = 1;
  ast::NodeId loose = directive();
  src::statementPlacement(loose);
  // Differs from a comment, which would go to the file node here. A statement node is left without
  // parent and left neighbour.
  EXPECT_EQ(ast::up(loose) + ast::left(loose), 0u);
  EXPECT_EQ(parser::registers().openFunction, 0);

  // A register naming a released node: nothing follows it, and a node that
  // took the released id is not linked to itself.
  ast::NodeId released = ast::createNode(ast::C_statement);
  ast::deleteNode(released);
  parser::registers().lastNode = released;
  ast::NodeId reused = directive();
  // The check below means something only if the new node really got the released id, so that the
  // register names the node being placed.
  ASSERT_EQ(reused, released);
  src::statementPlacement(reused);
  EXPECT_EQ(ast::right(reused), 0u);
  ast::NodeId another = ast::createNode(ast::C_statement);
  ast::deleteNode(another);
  // Here the id is not taken again, so the register names a node that is free, and neither side
  // may gain a link.
  parser::registers().lastNode = another;
  src::statementPlacement(loose);
  EXPECT_EQ(ast::right(another), 0u);
  EXPECT_EQ(ast::left(loose), 0u);

  // A function definition: after its first child whether open or not, or
  // below it when it has none.
  ast::NodeId f1 = child(file_, ast::C_function_definition, "f1");
  parser::registers().lastNode = f1;
  // The flag is already 0 from the calls above, yet the directive goes below f1. A comment would
  // go behind a closed function.
  src::statementPlacement(directive());
  ast::NodeId f2 = after(f1, ast::C_function_definition, "f2");
  child(f2, ast::C_func_declarator, "d2");
  parser::registers().lastNode = f2;
  parser::registers().openFunction = 0;
  // Lands behind d2 inside f2 for the same reason: statement placement does not ask whether the
  // function is open.
  src::statementPlacement(directive());

  // A declaration: after its parent, or after itself.
  ast::NodeId list = after(f1, ast::C_declaration_list, "list");
  ast::NodeId d1 = child(list, ast::C_declaration, "d1");
  ast::NodeId d2 = after(d1, ast::C_declaration, "d2");
  parser::registers().lastNode = d1;
  // d1 is the first child and has a parent link, so this directive becomes the last node at file
  // level, behind list.
  src::statementPlacement(directive());
  parser::registers().lastNode = d2;
  // d2 has no parent link, so this one stays in the list, behind d2.
  src::statementPlacement(directive());

  // Any other node, even one a comment would not follow.
  ast::NodeId id = child(d2, ast::C_identifier, "i");
  parser::registers().lastNode = id;
  parser::registers().openFunction = 1;
  // Follows the identifier below d2, where a comment would have been left unplaced and released.
  src::statementPlacement(directive());
  EXPECT_EQ(parser::registers().openFunction, 0);

  // The dump holds five directives, one for each placement since f1. The loose and reused nodes
  // from the first steps must not show up.
  EXPECT_EQ(tree(file_),
            "C_fileinfo \"a.c\" 0\n"
            "  C_function_definition \"f1\"\n"
            "    C_directive\n"
            "  C_function_definition \"f2\"\n"
            "    C_func_declarator \"d2\"\n"
            "    C_directive\n"
            "  C_declaration_list \"list\"\n"
            "    C_declaration \"d1\"\n"
            "    C_declaration \"d2\"\n"
            "      C_identifier \"i\"\n"
            "      C_directive\n"
            "    C_directive\n"
            "  C_directive\n");
}

// ---- moving a trailing node behind an if statement ---------------------------

class TrailingNode : public Comments {
 protected:
  // body: [ if-statement I holding [cond, selection S] ], S's first child F.
  void SetUp() override {
    // Has to come first, since the tree below is hung under file_, which the base sets.
    Comments::SetUp();
    body_ = child(file_, ast::C_statement_list, "body");
    if_ = child(body_, ast::C_statement, "if");
    ifNode_ = child(if_, ast::C_if_statement, "I");
    ast::NodeId cond = child(ifNode_, ast::C_if_cond_statement, "cond");
    selection_ = after(cond, ast::C_if_selection_statement, "S");
  }
  ast::NodeId body_ = 0, if_ = 0, ifNode_ = 0, selection_ = 0;
};

// The comments were recorded as siblings of the then branch. The move takes the whole run behind
// it, not just the first node, and keeps its order. The first argument is the statement they end
// up behind, the second the if node whose selection is searched.
TEST_F(TrailingNode, CommentsAfterASingleStatementMoveBehindTheIf) {
  ast::NodeId f = child(selection_, ast::C_statement, "then");
  commentAfter(f, 0, "one");
  commentAfter(f, 0, "two");
  src::moveTrailingNode(if_, ifNode_);
  EXPECT_EQ(tree(body_),
            "C_statement_list \"body\"\n"
            "  C_statement \"if\"\n"
            "    C_if_statement \"I\"\n"
            "      C_if_cond_statement \"cond\"\n"
            "      C_if_selection_statement \"S\"\n"
            "        C_statement \"then\"\n"
            "  C_comment 1 \"one\"\n"
            "  C_comment 1 \"two\"\n");
}

// After a closing brace the kind of the trailing node does not matter, so a directive moves too.
// After a single statement it would stay, as the first shape in the next test shows.
TEST_F(TrailingNode, AnyNodeAfterABlockMovesBehindTheIf) {
  ast::NodeId begin = child(selection_, ast::C_block_begin_statement, "{");
  ast::NodeId end = after(begin, ast::C_block_end_statement, "}");
  after(end, ast::C_directive, "time end");
  src::moveTrailingNode(if_, ifNode_);
  EXPECT_EQ(tree(body_),
            "C_statement_list \"body\"\n"
            "  C_statement \"if\"\n"
            "    C_if_statement \"I\"\n"
            "      C_if_cond_statement \"cond\"\n"
            "      C_if_selection_statement \"S\"\n"
            "        C_block_begin_statement \"{\"\n"
            "        C_block_end_statement \"}\"\n"
            "  C_directive \"time end\"\n");
}

TEST_F(TrailingNode, OtherShapesStayAsTheyAre) {
  struct Shape {
    const char* name;
    std::function<void(ast::NodeId selection)> build;
  } shapes[] = {
      {"directive after a statement",
       [](ast::NodeId s) { after(child(s, ast::C_statement, "then"), ast::C_directive, "d"); }},
      {"statement without a neighbour", [](ast::NodeId s) { child(s, ast::C_statement, "then"); }},
      {"block end without a neighbour",
       [](ast::NodeId s) { after(child(s, ast::C_block_begin_statement, "{"), ast::C_block_end_statement, "}"); }},
      {"block begin followed by a statement",
       [](ast::NodeId s) {
         // The neighbour of the opening brace is a statement and not the closing brace, so this
         // does not count as a block and the comment behind x stays.
         ast::NodeId st = after(child(s, ast::C_block_begin_statement, "{"), ast::C_statement, "x");
         after(st, ast::C_comment, "c");
       }},
      {"comment after another kind",
       [](ast::NodeId s) { after(child(s, ast::C_labeled_statement, "l"), ast::C_comment, "c"); }},
      {"empty selection", [](ast::NodeId) {}},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    // Each shape gets its own if at the end of the body, with nothing to its right, so a wrongly
    // moved node would show up as an extra last line in the dump.
    ast::NodeId ifStatement = after(if_, ast::C_statement, "if");
    ast::NodeId ifNode = child(ifStatement, ast::C_if_statement, "I");
    ast::NodeId selection = child(ifNode, ast::C_if_selection_statement, "S");
    shape.build(selection);
    std::string before = tree(body_);
    src::moveTrailingNode(ifStatement, ifNode);
    EXPECT_EQ(tree(body_), before);
  }

  // A switch statement has no selection: nothing is looked at below it.
  ast::NodeId switchStatement = after(if_, ast::C_statement, "switch");
  ast::NodeId switchNode = child(switchStatement, ast::C_switch_statement, "W");
  // The same statement and comment would be moved below an if selection. Directly below a switch
  // node they must stay.
  after(child(switchNode, ast::C_statement, "body"), ast::C_comment, "c");
  std::string before = tree(body_);
  src::moveTrailingNode(switchStatement, switchNode);
  EXPECT_EQ(tree(body_), before);
}

// The first selection has nothing to move and the second has a comment that would qualify. The
// search must stop at the first and not go on to S2.
TEST_F(TrailingNode, OnlyTheFirstSelectionCounts) {
  ast::NodeId first = child(selection_, ast::C_statement, "then");
  ast::NodeId second = after(selection_, ast::C_if_selection_statement, "S2");
  after(child(second, ast::C_statement, "other"), ast::C_comment, "c2");
  src::moveTrailingNode(if_, ifNode_);
  EXPECT_EQ(ast::right(first), 0u);
  EXPECT_EQ(ast::right(if_), 0u);  // S2's comment stays in place
  EXPECT_EQ(ast::kind(ast::right(ast::down(second))), ast::C_comment);
}

}  // namespace
