// The synthesis recogniser and every synthesis keyword handler: code, text,
// messages and usage lines, against one hand-made target per case.
#include <gtest/gtest.h>

#include <string>

#include "directive_fixture.h"
#include "frontend/directives/attachment.h"
#include "frontend/directives/recognisers.h"

namespace {

using dtest::Target;

struct Case {
  const char* text;     // what followed the prefix word
  Target target;        // the only target set
  const char* hung;     // directives on the target, "code:text|..."
  const char* printed;  // messages and usage lines
};

// A failure shows the comment's text in quotes, which keeps leading blanks and an empty text
// visible.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << '"' << c.text << '"'; }

// The usage line that follows a bad word in a port directive. The table spells it out row by row;
// this constant serves the checks on defines, which append it to an E051 line.
constexpr const char* kPortUsage =
    "\t\"//synthesis <input|output|...>:<numOfBitW>[:<signed|unsigned][:<down|up>]\"\n";

// hung and printed are independent: " input" hangs as "1:input" and still draws E052 for the
// absent width, " input:8:fast" is dropped with E051, and " piped:x" hangs nothing and draws two
// messages. Surplus words can vanish silently, as in " comb_out whatever 1". In " map_to_module
// mul junk input a=8,b:4" junk is skipped, and equals sign, comma and colon part the words alike,
// giving "input= a:8 b:4". Usage lines are compared character by character, and those of one
// keyword can differ between rows, as for signal.
const Case kCases[] = {
    // port and clock signals
    {" input:8:signed", Target::kDeclaration, "1:input:8:signed", ""},
    {" output:08:up:down:unsigned:4", Target::kDeclaration, "2:output:08:up:down:unsigned:4", ""},
    {" pclk:1", Target::kDeclaration, "3:pclk:1", ""},
    {" nclk:1", Target::kDeclaration, "4:nclk:1", ""},
    {" sprst:1", Target::kDeclaration, "5:sprst:1", ""},
    {" snrst:1", Target::kDeclaration, "6:snrst:1", ""},
    {" aprst:1", Target::kDeclaration, "7:aprst:1", ""},
    {" anrst:1", Target::kDeclaration, "8:anrst:1", ""},
    {" input", Target::kDeclaration, "1:input",
     "E052:Error:t.c:line 1:Invalid number or string in a directive for bit width specification.\n"
     "\t\"//synthesis <input|output|...>:<numOfBitW>[:<signed|unsigned][:<down|up>]\"\n"},
    {" input:signed", Target::kDeclaration, "1:input:signed",
     "E052:Error:t.c:line 1:Invalid number or string in a directive for bit width specification.\n"
     "\t\"//synthesis <input|output|...>:<numOfBitW>[:<signed|unsigned][:<down|up>]\"\n"},
    {" input:8:fast", Target::kDeclaration, "",
     "E051:Error:t.c:line 1:Invalid key word 'fast' in a signal directive.\n"
     "\t\"//synthesis <input|output|...>:<numOfBitW>[:<signed|unsigned][:<down|up>]\"\n"},
    {" input:0", Target::kDeclaration, "",
     "E051:Error:t.c:line 1:Invalid key word '0' in a signal directive.\n"
     "\t\"//synthesis <input|output|...>:<numOfBitW>[:<signed|unsigned][:<down|up>]\"\n"},
    // signal and bit size
    {" signal reg:8:fast", Target::kDeclaration, "13:signal reg:8", ""},
    {" signal wire=16,unsigned", Target::kDeclaration, "14:signal wire:16:unsigned", ""},
    {" signal wire:up", Target::kDeclaration, "14:signal wire:up",
     "E053:Error:t.c:line 1:Syntax error in the directive 'signal'.\n"
     "\t\"//synthesis signal <reg|wire>:<numOfBitW>[:<signed|unsigned][:<down|up>]\"\n"},
    {" signal bus:8", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'signal'.\n"
     "\t\"//synthesis signal <reg|wire>:<numOfBitW>[:<signed|unsigned>[:<down|up>\"\n"},
    {" signal", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'signal'.\n"
     "\t\"//synthesis signal <reg|wire>:<numOfBitW>[:<signed|unsigned>[:<down|up>\"\n"},
    {" bit size:16:signed:x", Target::kDeclaration, "12:bit size:16:signed", ""},
    {" bit width:16", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'bit size'.\n"
     "\t\"//synthesis bit size:<numOfBitW>[:<signed|unsigned>[:<down|up>\"\n"},
    {" bit size", Target::kDeclaration, "12:bit size",
     "E053:Error:t.c:line 1:Syntax error in the directive 'bit size'.\n"
     "\t\"//synthesis bit size:<numOfBitW>[:<signed|unsigned][:<down|up>]\"\n"},
    // fixedP of the synthesis family
    {" fixedP S:16%s:8%t", Target::kDeclaration, "47:fixedP S:16%s:8%t", ""},
    {" fixedP U 12%i 4%r extra", Target::kDeclaration, "47:fixedP U:12%i:4%r", ""},
    {" fixedP X:16%s:8%t", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'fixedP'.\n"
     "\t\"//synthesis fixedP <S|U>:<wordLength>%<ovf>:<frac_bitWidth>%<rnd>\"\n"},
    {" fixedP S:s:8%t", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'fixedP'.\n"
     "\t\"//synthesis fixedP <S|U>:<wordLength>%<ovf>:<frac_bitWidth>%<rnd>\"\n"},
    {" fixedP S:16%s:8%x", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'fixedP'.\n"
     "\t\"//synthesis fixedP <S|U>:<wordLength>%<ovf>:<frac_bitWidth>%<rnd>\"\n"},
    {" fixedP S:16%s", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'fixedP'.\n"
     "\t\"//synthesis fixedP <S|U>:<wordLength>%<ovf>:<frac_bitWidth>%<rnd>\"\n"},
    // keyword-only declaration directives
    {" comb_out whatever 1", Target::kDeclaration, "16:comb_out", ""},
    {" vport", Target::kDeclaration, "18:vport", ""},
    {" pl_stall", Target::kDeclaration, "19:pl_stall", ""},
    {" pl_enable", Target::kDeclaration, "20:pl_enable", ""},
    {" reg_unroll", Target::kDeclaration, "21:reg_unroll", ""},
    {" pipe_reg r1", Target::kDeclaration, "22:pipe_reg r1", ""},
    {" pipe_reg", Target::kDeclaration, "",
     "E058:Error:t.c:line 1:There is no string with a directive 'pipe_reg'.\n"
     "\t\"// synthesis pipe_reg <nameOfLoopLabel>\"\n"},
    {" piped:4", Target::kDeclaration, "15:piped:4", ""},
    {" piped:x", Target::kDeclaration, "",
     "E057:Error:t.c:line 1:Invalid string behind a directive 'piped'.\n"
     "\t\"//synthesis piped : <numOfBitW>\"\n"
     "E053:Error:t.c:line 1:Syntax error in the directive 'piped'.\n"
     "\t\"//synthesis piped : <numOfBitW>\"\n"},
    {" piped", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'piped'.\n"
     "\t\"//synthesis piped : <numOfBitW>\"\n"},
    // second-list declaration directives
    {" protocol hs", Target::kDeclaration, "9:protocol hs", ""},
    {" protocol", Target::kDeclaration, "",
     "E058:Error:t.c:line 1:There is no string with a directive 'protocol'.\n"
     "\t\"// synthesis protocol <nameOfProtocol>\"\n"},
    {" map_to_resource rom", Target::kDeclaration, "10:map_to_resource rom", ""},
    {" map_to_resource disk", Target::kDeclaration, "",
     "E057:Error:t.c:line 1:Invalid string behind a directive 'map_to_resource'.\n"
     "\t\"// synthesis map_to_resource <ram | rom>\"\n"},
    {" inputport_delay -dly 3:8 -msbdly 2", Target::kDeclaration, "11:inputport_delay -dly 3 8 -msbdly 2 ", ""},
    {" inputport_delay -dly 3 -lsbdly 1 2", Target::kDeclaration, "11:inputport_delay -dly 3 -lsbdly 1 2 ", ""},
    {" inputport_delay -dly -3", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'inputport_delay'.\n"
     "\t\"//synthesis inputport_delay -dly <numOfDelay>:[numOfBit] [-msbdly <numOfDelay> [numOfBitCount]] | "
     "[-lsbdly <numOfDelay> [numOfBitCount]]\"\n"},
    {" inputport_delay -dly", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'inputport_delay'.\n"
     "\t\"//synthesis inputport_delay -dly <numOfDelay>:[numOfBit] [-msbdly <numOfDelay> [numOfBitCount]] | "
     "[-lsbdly <numOfDelay> [numOfBitCount]]\"\n"},
    {" inputport_delay -width 3", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'inputport_delay'.\n"
     "\t\"//synthesis inputport_delay -dly <numOfDelay>:[numOfBit] [-msbdly <numOfDelay> [numOfBitCount]] | "
     "[-lsbdly <numOfDelay> [numOfBitCount]]\"\n"},
    {" inputport_delay -dly 3 x", Target::kDeclaration, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'inputport_delay'.\n"
     "\t\"//synthesis inputport_delay -dly <numOfDelay>:[numOfBit] [-msbdly <numOfDelay> [numOfBitCount]] | "
     "[-lsbdly <numOfDelay> [numOfBitCount]]\"\n"},
    {" alias p_in", Target::kDeclaration, "23:alias p_in", ""},
    {" alias", Target::kDeclaration, "",
     "E058:Error:t.c:line 1:There is no string with a directive 'alias'.\n"
     "\t\"//synthesis alias <nameOfInputPort>\"\n"},
    // calls
    {" module SystemC Inst", Target::kCall, "24:module systemc inst", ""},
    {" module INST", Target::kCall, "24:module  inst", ""},
    {" module", Target::kCall, "24:module  ", ""},
    {" module fast", Target::kCall, "24:module  ",
     "E057:Error:t.c:line 1:Invalid string behind a directive 'module'.\n"
     "\t\"//synthesis module [<SystemC>] [<inst>]\"\n"},
    {" process 1 2", Target::kCall, "25:process", ""},
    {" module", Target::kNone, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    {" stall", Target::kCall, "35:stall", ""},
    {" stall", Target::kWhileLoop, "35:stall", ""},
    {" stall", Target::kNone, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    // function declarators
    {" map_to_module mul input a 8 b 8 output y 16", Target::kFunctionDeclarator,
     "26:map_to_module mul input= a:8 b:8 output= y:16", ""},
    {" map_to_module mul junk input a=8,b:4", Target::kFunctionDeclarator, "26:map_to_module mul input= a:8 b:4",
     ""},
    {" map_to_module mul", Target::kFunctionDeclarator, "26:map_to_module mul", ""},
    {" map_to_module", Target::kFunctionDeclarator, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'map_to_module'.\n"
     "\t\"//synthesis map_to_module <nameOfModule>\n"
     "\t\tinput={<nameOfPort>(nameOfVar):<numOfBitW>}*,\n"
     "\t\toutput={<nameOfPort>(nameOfVar):<numOfBitW>}*\"\n"},
    {" map_to_module mul input a", Target::kFunctionDeclarator, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'map_to_module'.\n"
     "\t\"//synthesis map_to_module <nameOfModule>\n"
     "\t\tinput={<nameOfPort>(nameOfVar):<numOfBitW>}*,\\"
     "\t\toutput={<nameOfPort>(nameOfVar):<numOfBitW>}*\"\n"},
    {" map_to_module mul input a 0", Target::kFunctionDeclarator, "",
     "E053:Error:t.c:line 1:Syntax error in the directive 'map_to_module'.\n"
     "\t\"//synthesis map_to_module <nameOfModule>\n"
     "\t\tinput={<nameOfPort>(nameOfVar):<numOfBitW>}*,\n"
     "\t\toutput={<nameOfPort>(nameOfVar):<numOfBitW>}*\"\n"},
    {" pipe 2", Target::kFunctionDeclarator, "31:pipe 2", ""},
    {" unroll", Target::kFunctionDeclarator, "28:unroll", ""},
    // loops
    {" unroll 4", Target::kForLoop, "28:unroll 4", ""},
    {" roll 2.5", Target::kForLoop, "29:roll 2.5", ""},
    {" unroll x", Target::kForLoop, "28:unroll",
     "E057:Error:t.c:line 1:Invalid string behind a directive 'unroll'.\n"
     "\t\"// synthesis unroll [numOfCount]\"\n"},
    {" roll y", Target::kForLoop, "29:roll",
     "E057:Error:t.c:line 1:Invalid string behind a directive 'roll'.\n"
     "\t\"// synthesis roll [numOfDelay]\"\n"},
    {" unroll 4", Target::kCall, "28:unroll 4", ""},
    {" label L1", Target::kWhileLoop, "32:label L1", ""},
    {" label L1", Target::kIf, "32:label L1", ""},
    {" label L1", Target::kBlockBegin, "32:label L1", ""},
    {" label", Target::kWhileLoop, "", "E058:Error:t.c:line 1:There is no string with a directive 'label'.\n"},
    {" label L1", Target::kNone, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    {" pipe_blk p1", Target::kForLoop, "34:pipe_blk p1 ", ""},
    {" pipe_blk", Target::kForLoop, "",
     "E058:Error:t.c:line 1:There is no string with a directive 'loop_plblk'.\n"
     "\t\"//synthesis pipe_blk <nameOfLabel>\"\n"},
    {" pipe_blk p1", Target::kNone, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    {" do_loop 3", Target::kWhileLoop, "36:do_loop 3", ""},
    {" do_loop 3", Target::kForLoop, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    {" do_loop 0", Target::kWhileLoop, "",
     "E057:Error:t.c:line 1:Invalid string behind a directive 'do_loop'.\n"
     "\t\"// synthesis do_loop <numOfCount>\"\n"},
    {" do_loop", Target::kWhileLoop, "",
     "E058:Error:t.c:line 1:There is no string with a directive 'do_loop'.\n"
     "\t\"// synthesis do_loop <numOfCount>\"\n"},
    // blocks
    {" par 2", Target::kBlockBegin, "30:par 2", ""},
    {" par", Target::kBlockBegin, "30:par", ""},
    {" par two", Target::kBlockBegin, "30:par",
     "E057:Error:t.c:line 1:Invalid string behind a directive 'par'.\n"
     "\t\"//synthesis par [numOfThroughput]\"\n"},
    {" par 2", Target::kNone, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    {" pipe 3", Target::kBlockBegin, "31:pipe 3", ""},
    {" pipe x", Target::kBlockBegin, "31:pipe",
     "E057:Error:t.c:line 1:Invalid string behind a directive 'pipe'.\n"
     "\t\"//synthesis pipe [numOfThroughput]\"\n"},
    {" block b1", Target::kBlockBegin, "39:block b1", ""},
    {" block", Target::kBlockBegin, "",
     "E058:Error:t.c:line 1:There is no string with a directive 'block'.\n"
     "\t\"// synthesis block <nameOfLabel>\"\n"},
    {" cycle_fixed now", Target::kBlockBegin, "40:cycle_fixed", ""},
    {" cycle_fixed", Target::kBlockEnd, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    // switch and operators
    {" case_style full_case,paralle_case", Target::kSwitch, "33:case_style full_case paralle_case", ""},
    {" case_style parallel_case", Target::kSwitch, "",
     "E057:Error:t.c:line 1:Invalid string behind a directive 'case_style'.\n"
     "\t\"//synthesis case_style <paralle_case | full_case>\"\n"},
    {" case_style full_case", Target::kIf, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    {" tag m1", Target::kOperator, "37:tag m1", ""},
    {" tag", Target::kOperator, "",
     "E058:Error:t.c:line 1:There is no string with a directive 'tag'.\n"
     "\t\"// synthesis tag <nameOfTag>\"\n"},
    {" adjust_bits 4", Target::kOperator, "38:adjust_bits 4", ""},
    {" adjust_bits x", Target::kOperator, "38:adjust_bits x",
     "E057:Error:t.c:line 1:Invalid string behind a directive 'adjust_bits'.\n"
     "\t\"// synthesis adjust_bits <numOfBitW>\"\n"},
    {" adjust_bits 4", Target::kNone, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    // recognised without effect
    {" preserve_function", Target::kDeclaration, "",
     "E055:Error:t.c:line 1:The directive 'preserve_function' is not supported yet.\n"},
    {" state", Target::kDeclaration, "", "E055:Error:t.c:line 1:The directive 'state' is not supported yet.\n"},
    {" state_vector_on", Target::kDeclaration, "",
     "E055:Error:t.c:line 1:The directive 'state_vector_on/off' is not supported yet.\n"},
    {" state_vector_off", Target::kDeclaration, "",
     "E055:Error:t.c:line 1:The directive 'state_vector_on/off' is not supported yet.\n"},
    {" testbench on", Target::kDeclaration, "", ""},
    {" time", Target::kDeclaration, "",
     "E058:Error:t.c:line 1:There is no string with a directive 'time'.\n"
     "\t\"// synthesis time <begin | end>\"\n"},
    {" time now", Target::kDeclaration, "",
     "E057:Error:t.c:line 1:Invalid string behind a directive 'time'.\n"
     "\t\"// synthesis time <begin | end>\"\n"},
    {" time end", Target::kDeclaration, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    {" translate_on", Target::kDeclaration, "", "E054:Error:t.c:line 1:Invalid directive.\n"},
    // the recogniser
    {"input:8", Target::kDeclaration, "", ""},
    {"", Target::kDeclaration, "", ""},
    {"\tinput:8", Target::kDeclaration, "1:input:8", ""},
    {" input:8 // old", Target::kDeclaration, "1:input:8", ""},
    {" input:8 /* x */", Target::kDeclaration, "1:input:8", ""},
    {" // input:8", Target::kDeclaration, "", ""},
    {" input:8\" signal reg:4\"\" alias a", Target::kDeclaration, "1:input:8|13:signal reg:4|23:alias a", ""},
    {" input8", Target::kDeclaration, "", "E056:Error:t.c:line 1:Syntax error on directive 'input8'.\n"},
    {" only", Target::kDeclaration, "", "E056:Error:t.c:line 1:Syntax error on directive 'only'.\n"},
    {" Input:8", Target::kDeclaration, "", "E056:Error:t.c:line 1:Syntax error on directive 'Input'.\n"},
    {" begin", Target::kDeclaration, "", ""},
    {" end", Target::kDeclaration, "", ""},
};

// Adds a table row to the shared fixture. GoogleTest makes a new object per row, so SetUp and
// TearDown run around each one and the targets of one row do not reach the next.
class SynthesisHandler : public dtest::DirectiveTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SynthesisHandler, CodeTextAndMessages) {
  const Case& c = GetParam();
  // kindOf decides both the kind of node made here and the slot read back below, so the same
  // target value has to go to makeTarget and to hung.
  ast::NodeId target = makeTarget(c.target);
  synthesis(c.text);
  // The chain is compared as one string, so an extra directive or another order fails just as a
  // wrong code does.
  EXPECT_EQ(hung(target, c.target), c.hung);
  EXPECT_EQ(messages(), c.printed);
}

// The fixed-point tests have a Case and a kCases too; the unnamed namespaces keep them apart even
// when both are linked into one program.
INSTANTIATE_TEST_SUITE_P(Table, SynthesisHandler, ::testing::ValuesIn(kCases));

using SynthesisRecogniser = dtest::DirectiveTest;

// A declaration directive that finds no declarator is stored and not refused. The keyword decides
// the list: input and comb_out go to the first declaration list, protocol and alias to the second.
TEST_F(SynthesisRecogniser, DeclarationDirectivesWaitInTheirPendingLists) {
  // kNone clears every target, so none of the directives below finds a node to hang on.
  makeTarget(Target::kNone);
  synthesis(" input:8\" comb_out\" protocol p\" alias q");
  // The lists are read again after the second call, so this reference has to stand for the live
  // ones and not for a copy.
  const directives::PendingLists& lists = directives::pendingLists();
  ASSERT_EQ(lists.firstDeclaration.size(), 2u);
  EXPECT_EQ(lists.firstDeclaration[0].text, "input:8");
  // 16 is the code of comb_out, as in the table; the entries keep the order they had in the
  // comment.
  EXPECT_EQ(lists.firstDeclaration[1].code, 16);
  ASSERT_EQ(lists.secondDeclaration.size(), 2u);
  EXPECT_EQ(lists.secondDeclaration[0].text, "protocol p");
  // One comment feeds two lists: map_to_module and pipe go to the function list, unroll and roll
  // to the loop list. A roll without a number is complete, so it waits as well, under code 29.
  synthesis(" map_to_module m\" pipe 2\" unroll 3\" roll");
  ASSERT_EQ(lists.function.size(), 2u);
  EXPECT_EQ(lists.function[1].text, "pipe 2");
  ASSERT_EQ(lists.loop.size(), 2u);
  EXPECT_EQ(lists.loop[0].text, "unroll 3");
  EXPECT_EQ(lists.loop[1].code, 29);
  // Waiting by itself prints nothing, in contrast to module or tag, which draw E054 as soon as
  // they find no target.
  EXPECT_EQ(messages(), "");
}

// A word is swapped for its defined value in a single pass. With W as 16 and X as W, input:W
// becomes input:16, while input:X becomes input:W and stops there, so W is taken as a signal word
// and refused.
TEST_F(SynthesisRecogniser, DefinesReplaceWordsOnceAndBelongToOneFile) {
  ast::NodeId d = makeTarget(Target::kDeclaration);
  synthesis(" define W 16");
  // The value is the one word after the name, so extra is dropped. IN can then serve as a keyword,
  // since the first word of a directive is replaced too.
  synthesis(" define IN input extra");
  // The value is stored as the word W, although W already has a value; resolving it here would
  // turn input:X into input:16.
  synthesis(" define X W");
  synthesis(" input:W");
  synthesis(" IN:8");
  synthesis(" input:X");  // X becomes W, which is not looked up again
  // Two directives from three attempts: the refused input:X leaves nothing behind.
  EXPECT_EQ(hung(d, Target::kDeclaration), "1:input:16|1:input:8");
  // The message names W, the word after replacement, and not the X of the comment. The conversion
  // to std::string is needed because two character pointers cannot be added.
  EXPECT_EQ(messages(),
            "E051:Error:t.c:line 1:Invalid key word 'W' in a signal directive.\n" + std::string(kPortUsage));
  // Repeating a define with the value it already has is silent. The different value that follows
  // draws a warning, and the first value stays.
  synthesis(" define W 16");
  EXPECT_EQ(messages(), "");
  synthesis(" define W 8");
  EXPECT_EQ(messages(), "W097:Warning:t.c:line 1:Directive define 'W' is already define.\n");
  // The characters are compared here; comparing the pointers would say nothing about the text.
  EXPECT_STREQ(directives::defineValue("W"), "16");
  synthesis(" define W");
  EXPECT_EQ(messages(),
            "E053:Error:t.c:line 1:Syntax error in the directive 'define'.\n"
            "\t\"//synthesis define <keyword> <string>\"\n");
  // W, IN and X make three: the repeated defines of W and the one without a value added no entry.
  EXPECT_EQ(directives::defineCount(), 3u);
  // After the release W is an ordinary word again, so input:W draws the same report that input:X
  // did above.
  directives::releaseDefines();
  EXPECT_EQ(directives::defineCount(), 0u);
  synthesis(" input:W");
  EXPECT_EQ(messages(),
            "E051:Error:t.c:line 1:Invalid key word 'W' in a signal directive.\n" + std::string(kPortUsage));
}

// A directive is cut after 33 words, keyword included. input and 32 ones fill the limit exactly. A
// kept "bad" would draw E051, so the empty output shows that the seven surplus words are gone, and
// the full text shows that the cut does not come too early.
TEST_F(SynthesisRecogniser, KeepsTheFirstThirtyThreeWords) {
  ast::NodeId d = makeTarget(Target::kDeclaration);
  std::string text = " input";
  // Runs from 1 to 32, since input is already the first word.
  for (int i = 1; i < 33; ++i) text += ":1";
  text += ":bad:bad:bad:bad:bad:bad:bad";  // words 34 to 40
  synthesis(text.c_str());
  std::string expected = "1:input";
  for (int i = 1; i < 33; ++i) expected += ":1";
  EXPECT_EQ(hung(d, Target::kDeclaration), expected);
  EXPECT_EQ(messages(), "");
}

TEST_F(SynthesisRecogniser, GroupLinePlacesDirectivesAsIfOnTheBeginLine) {
  ast::NodeId d = makeTarget(Target::kDeclaration);
  ast::setLine(d, 2);  // the declarator lies after the directive's line 1
  synthesis(" input:8");
  // The miss is silent: the messages read further down hold no refusal for this directive.
  EXPECT_EQ(hung(d, Target::kDeclaration), "");
  // A group line other than 0 overrides the scanner's line, both for placing the directive and for
  // the E056 message below.
  directives::setGroupLine(5);
  EXPECT_EQ(directives::directiveLine(), 5);
  synthesis(" input:8");
  // One directive and not two: the earlier input:8 is not picked up along with the new one.
  EXPECT_EQ(hung(d, Target::kDeclaration), "1:input:8");
  synthesis(" nothing");
  EXPECT_EQ(messages(), "E056:Error:t.c:line 5:Syntax error on directive 'nothing'.\n");
  // end sets the group line to 0, its value outside a group. begin then takes the current line,
  // which is 1 here, and not the 5 set by hand.
  synthesis(" end");
  EXPECT_EQ(directives::groupLine(), 0);
  synthesis(" begin");
  EXPECT_EQ(directives::groupLine(), 1);
}

TEST_F(SynthesisRecogniser, OperatorMustStandOnTheDirectiveLine) {
  ast::NodeId op = makeTarget(Target::kOperator);
  // The node starts out on the directive's line, where tag would be accepted as in the table, so
  // it is moved to bring about the mismatch.
  ast::setLine(op, 0);
  synthesis(" tag m1");
  EXPECT_EQ(messages(), "E054:Error:t.c:line 1:Invalid directive.\n");
  EXPECT_EQ(hung(op, Target::kOperator), "");
}

// A call takes one module directive. The first hangs and sets targets().call to 0, so the second
// finds no call and is refused. The text ends in two blanks because both optional words are absent
// while the separators stay; with inst given it would be "module  inst".
TEST_F(SynthesisRecogniser, CallPlacementClearsTheCallTarget) {
  ast::NodeId call = makeTarget(Target::kCall);
  synthesis(" module");
  synthesis(" module");
  EXPECT_EQ(hung(call, Target::kCall), "24:module  ");
  EXPECT_EQ(messages(), "E054:Error:t.c:line 1:Invalid directive.\n");
  EXPECT_EQ(directives::targets().call, 0u);
}

// unroll leaves the call in place as a target, so a module directive can follow it on the same
// call and is added behind it in the chain. In the reverse order, module would already have
// cleared the target.
TEST_F(SynthesisRecogniser, UnrollOnACallKeepsTheCallTarget) {
  ast::NodeId call = makeTarget(Target::kCall);
  synthesis(" unroll 2");
  synthesis(" module inst");
  EXPECT_EQ(hung(call, Target::kCall), "28:unroll 2|24:module  inst");
}

}  // namespace
