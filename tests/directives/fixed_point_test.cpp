// The fixed-point recogniser and every fixed-point keyword handler.
#include <gtest/gtest.h>

#include <string>

#include "directive_fixture.h"
#include "frontend/directives/attachment.h"
#include "frontend/directives/recognisers.h"

namespace {

using dtest::Target;

// One row of the table. text is the comment after its prefix word, leading blank included; target
// picks the node; hung is the "code:text" chain expected in that node's slot; printed is the exact
// output with its usage line. An empty hung or printed is itself an expectation, of no directive
// or of silence.
struct Case {
  const char* text;
  Target target;
  const char* hung;
  const char* printed;
};

// GoogleTest prints a failing parameter through this operator; without it the struct would appear
// as raw bytes. It stands in the namespace of Case so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << '"' << c.text << '"'; }

// Every directive that hangs here has code 49, so the text tells them apart, and that text is
// normalised: " fixedP 16:8 .f s" becomes "fixedP 16:8 s.f", overflow before rounding, and "
// fixedP U S 16 8" becomes "fixedP S 16:8", the later sign winning and the colon put in. In "
// input varname rate 3" the word rate lands where varname's value goes, giving "varname=rate=3". A
// malformed format leaves the slot empty and prints E053 with a usage line.
const Case kCases[] = {
    // ports: ":" stays inside words once there are arguments
    {" input varname=x drang=-1.0:1.0 rate 0.01", Target::kDeclaration,
     "49:input varname=x drang=-1.0:1.0 rate=0.01", ""},
    {" input", Target::kDeclaration, "49:input", ""},
    {" inout", Target::kDeclaration, "49:inout", ""},
    {" output varname=a:b", Target::kDeclaration, "49:output varname=a:b", ""},
    {" input fixedP S evfunc f,int 8", Target::kDeclaration, "49:input fixedP=S evfunc=f int=8", ""},
    {" input varname rate 3", Target::kDeclaration, "49:input varname=rate=3", ""},
    // fixed-point formats
    {" fixedP S 16:8_2 s .r", Target::kDeclaration, "49:fixedP S 16:8_2 s.r", ""},
    {" fixedA 12:4 i.t", Target::kDeclaration, "49:fixedA 12:4 i.t", ""},
    {" fixedP 16:8 .f s", Target::kDeclaration, "49:fixedP 16:8 s.f", ""},
    {" fixedP 16:8 .e", Target::kDeclaration, "49:fixedP 16:8 .e", ""},
    {" fixedP U S 16 8", Target::kDeclaration, "49:fixedP S 16:8", ""},
    {" fixedP 16", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'fixedP'.\n"
     "\t\"// fpfix fixedP [S|U] <bitW>:<fsize>[_lsb] [ovf][.rnd]\"\n"},
    {" fixedP 16:8:4", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'fixedP'.\n"
     "\t\"// fpfix fixedP [S|U] <bitW>:<fsize>[_lsb] [ovf][.rnd]\"\n"},
    {" fixedP 16:8 x", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'fixedP'.\n"
     "\t\"// fpfix fixedP [S|U] <bitW>:<fsize>[_lsb] [ovf][.rnd]\"\n"},
    {" fixedP", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'fixedP'.\n"
     "\t\"// fpfix fixedP [S|U] <bitW>:<fsize>[_lsb] [ovf][.rnd]\"\n"},
    {" fixedA 16:8_x", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'fixedA'.\n"
     "\t\"// fpfix fixedA [S|U] <bitW>:<fsize>[_lsb] [ovf][.rnd]\"\n"},
    {" fixedA x:8", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'fixedA'.\n"
     "\t\"// fpfix fixedA [S|U] <bitW>:<fsize>[_lsb] [ovf][.rnd]\"\n"},
    // integer formats
    {" int U 8 s", Target::kDeclaration, "49:int U 8 s", ""},
    {" intA 12", Target::kDeclaration, "49:intA 12", ""},
    {" int 8 .t", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'int'.\n"
     "\t\"// fpfix int [S|U] <bitW> [ovf]\"\n"},
    {" intA 8 9", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'intA'.\n"
     "\t\"// fpfix intA [S|U] <bitW> [ovf]\"\n"},
    {" int S", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'int'.\n"
     "\t\"// fpfix int [S|U] <bitW> [ovf]\"\n"},
    {" float x y", Target::kDeclaration, "49:float", ""},
    {" muladd_var", Target::kDeclaration, "49:muladd_var", ""},
    // calls
    {" module prefix=m1 evfunc=eval", Target::kCall, "49:module prefix=m1 evfunc=eval", ""},
    {" module name a:b,c", Target::kCall, "49:module name a:b,c", ""},
    {" module prefix=m1", Target::kNone, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    {" unmodule a b:c", Target::kCall, "49:unmodule a b c", ""},
    {" evFunc z", Target::kCall, "49:evFunc", ""},
    // loops
    {" unroll 2", Target::kForLoop, "49:unroll 2", ""},
    {" unroll", Target::kFunctionDeclarator, "49:unroll", ""},
    {" unroll x", Target::kForLoop, "",
     "E057:Error:t.c:line 1:Invalid string behind a directive 'unroll'.\n"
     "\t\"// fpfix unroll [divOfNum]\"\n"},
    {" roll u1:expand", Target::kForLoop, "49:roll u1:expand", ""},
    {" roll u1 unexpand extra", Target::kForLoop, "49:roll u1:unexpand", ""},
    {" roll u1", Target::kForLoop, "49:roll u1", ""},
    {" roll", Target::kForLoop, "49:roll", ""},
    {" roll u1:fold", Target::kForLoop, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'roll'.\n"
     "\t\"// fpfix roll [<instance>:[expand|unexpand]]\"\n"},
    {" no_block", Target::kWhileLoop, "49:no_block", ""},
    {" no_block", Target::kNone, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    // operators and blocks
    {" scale 3", Target::kOperator, "49:scale 3", ""},
    {" scale -0.5", Target::kOperator, "49:scale -0.5", ""},
    {" scale", Target::kOperator, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'scale'.\n\t\"// fpfix scale <sSize>\"\n"},
    {" scale x", Target::kOperator, "",
     "E057:Error:t.c:line 1:Invalid string behind a directive 'scale'.\n\t\"// fpfix scale <sSize>\"\n"},
    {" scale 3", Target::kNone, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    {" translate_off", Target::kBlockBegin, "49:translate_off", ""},
    {" translate_on", Target::kBlockEnd, "49:translate_on", ""},
    {" translate_on", Target::kBlockBegin, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    // the recogniser
    {" define x y", Target::kDeclaration, "", "E056:Error:t.c:line 1:Syntax error on directive 'define'.\n"},
    {"float", Target::kDeclaration, "", ""},
    {" float // note", Target::kDeclaration, "49:float", ""},
    {" float\" int 8\" bad", Target::kDeclaration, "49:float|49:int 8",
     "E056:Error:t.c:line 1:Syntax error on directive 'bad'.\n"},
    // a single word leaves ":" a delimiter
    {" input:x", Target::kDeclaration, "49:input x", ""},
};

// The parameter comes in through WithParamInterface, since DirectiveTest already derives from
// testing::Test and TestWithParam would bring in a second one.
class FixedPointHandler : public dtest::DirectiveTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FixedPointHandler, CodeTextAndMessages) {
  const Case& c = GetParam();
  // The target has to exist before the recogniser runs, which looks for it while placing the
  // directive. A kNone row still gets a node, so there is a slot to read and find empty.
  ast::NodeId target = makeTarget(c.target);
  fixedPoint(c.text);
  EXPECT_EQ(hung(target, c.target), c.hung);
  EXPECT_EQ(messages(), c.printed);
}

// ValuesIn gives one test per row, numbered by position, so a row put in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Table, FixedPointHandler, ::testing::ValuesIn(kCases));

using FixedPointRecogniser = dtest::DirectiveTest;

// The define goes in through the synthesis recogniser, and " F" would hang as 49:float if the
// fixed-point side looked it up. Instead F is reported as an unknown word and the declarator stays
// bare.
TEST_F(FixedPointRecogniser, SynthesisDefinesDoNotApply) {
  ast::NodeId d = makeTarget(Target::kDeclaration);
  directives::recogniseSynthesis(" define F float");
  fixedPoint(" F");
  EXPECT_EQ(messages(), "E056:Error:t.c:line 1:Syntax error on directive 'F'.\n");
  EXPECT_EQ(hung(d, Target::kDeclaration), "");
}

// With no target set, float goes to the first declaration list and the two loop directives to the
// loop list, in the order of the comment. The kNone rows of the table behave differently: module,
// no_block and scale are refused at once with E054.
TEST_F(FixedPointRecogniser, FailedPlacementsWait) {
  makeTarget(Target::kNone);
  fixedPoint(" float\" unroll 2\" roll r:expand");
  EXPECT_EQ(directives::pendingLists().firstDeclaration.size(), 1u);
  // A fatal check guards the index below: with fewer than two entries, loop[1] would read past the
  // end.
  ASSERT_EQ(directives::pendingLists().loop.size(), 2u);
  EXPECT_EQ(directives::pendingLists().loop[1].text, "roll r:expand");
  EXPECT_EQ(directives::pendingLists().loop[1].code, 49);
}

}  // namespace
