// The CDFG vocabulary as X-macro lists.
//
// Each list below is the one place where a group of codes and their names is
// written down.  vocabulary.h expands the lists into the C++ constants the
// translator uses (CFG_LOOP_BEGIN, CfgLoopBegin_DIRECTIVE, LOOP_FOR, ...) and
// vocabulary.cpp expands the same lists into the name tables that the dump
// prints, so a constant and its printed name can never disagree.
//
// Some names carry historical spellings (CfgTestbech_END, DFG_EDGE_PRESEDENCE,
// CfgTimescale_PREVESION, DfgPort_BEFOR, ...).  They are part of the shared
// vocabulary and are kept exactly as they are.
#pragma once

// Node kinds: X(code, name).  Codes not listed have no kind.
#define CDFG_NODE_KINDS(X) \
    X(16, CFG_ROOT) \
    X(17, CFG_FILEINFO) \
    X(32, CFG_MODULE) \
    X(33, CFG_ENUM) \
    X(34, CFG_PROCESS) \
    X(35, CFG_TASK) \
    X(36, CFG_FUNCTION) \
    X(37, CFG_ASSIGN) \
    X(38, CFG_INSTANCE) \
    X(39, CFG_TESTBENCH) \
    X(40, CFG_DEFPARAM) \
    X(41, CFG_DEFINE) \
    X(42, CFG_DECLARE_DEF) \
    X(43, CFG_STRUCT_DEF) \
    X(44, CFG_TYPEDEF_DEF) \
    X(45, CFG_STRUCT) \
    X(46, CFG_TYPEDEF) \
    X(47, CFG_DECLARE) \
    X(48, CFG_MEMBER_LIST) \
    X(49, CFG_MEMBER) \
    X(50, CFG_EVENT) \
    X(51, CFG_PROTO_FUNC) \
    X(256, CFG_STATE_CLOCK) \
    X(257, CFG_INITIAL_BEGIN) \
    X(258, CFG_INITIAL_END) \
    X(259, CFG_INITIAL) \
    X(260, CFG_TIMESCALE) \
    X(261, CFG_DELAY) \
    X(262, CFG_STATE_BEGIN) \
    X(263, CFG_STATE_END) \
    X(264, CFG_STATE_DATAPATH) \
    X(265, CFG_STATE_IF) \
    X(266, CFG_IF_THEN) \
    X(267, CFG_IF_ELSE) \
    X(268, CFG_STATE_ENDIF) \
    X(269, CFG_STATE_CASE) \
    X(270, CFG_STATE_CASEX) \
    X(271, CFG_STATE_CASEZ) \
    X(272, CFG_CASE_ITEM) \
    X(273, CFG_STATE_ENDCASE) \
    X(274, CFG_COND_JOIN) \
    X(275, CFG_INTERLINK) \
    X(276, CFG_PLACEHOLDER) \
    X(277, CFG_PAR_BEGIN) \
    X(278, CFG_PAR_END) \
    X(279, CFG_LOOP_BEGIN) \
    X(280, CFG_LOOP_END) \
    X(281, CFG_LOOP_INIT) \
    X(282, CFG_LOOP_COND) \
    X(283, CFG_LOOP_STAT) \
    X(284, CFG_LOOP_STEP) \
    X(285, CFG_STATE_LABEL) \
    X(286, CFG_DISABLE) \
    X(287, CFG_GOTO) \
    X(288, CFG_RETURN) \
    X(289, CFG_BREAK) \
    X(290, CFG_CONTINUE) \
    X(304, DFG_MANAGE_OPERATION) \
    X(305, DFG_OPERATION) \
    X(320, DFG_EDGE_BLOCKING) \
    X(321, DFG_EDGE_NONBLOCKING) \
    X(322, DFG_EDGE_PRESEDENCE) \
    X(336, DFG_INPUT_PORT) \
    X(337, DFG_INPUT_REG) \
    X(338, DFG_INPUT_WIRE) \
    X(339, DFG_INPUT_SUB) \
    X(340, DFG_INPUT_MEM) \
    X(341, DFG_INPUT_PARA) \
    X(342, DFG_INPUT_VAR) \
    X(343, DFG_INPUT_CONCAT) \
    X(344, DFG_INPUT_CONST) \
    X(345, DFG_INPUT_STRING) \
    X(352, DFG_OUTPUT_PORT) \
    X(353, DFG_OUTPUT_REG) \
    X(354, DFG_OUTPUT_WIRE) \
    X(355, DFG_OUTPUT_SUB) \
    X(356, DFG_OUTPUT_MEM) \
    X(357, DFG_OUTPUT_VAR) \
    X(358, DFG_OUTPUT_CONCAT) \
    X(368, DFG_FUNC_CALL) \
    X(369, DFG_TASK_CALL) \
    X(370, DFG_SIZEOF) \
    X(371, DFG_SPEC) \
    X(372, DFG_POSTFIX) \
    X(373, DFG_DIMENSION) \
    X(374, DFG_PORT_INFO) \
    X(375, DFG_PORT_LIST) \
    X(376, INFO_DIRECTIVE) \
    X(377, CFG_COMMENT) \
    X(378, NODE_END)

// Value kinds of attributes: X(code, name).
#define CDFG_VALUE_KINDS(X) \
    X(1, ATTR_CHAR) \
    X(2, ATTR_INT) \
    X(3, ATTR_LONGLONG) \
    X(4, ATTR_FLOAT) \
    X(5, ATTR_STRING) \
    X(6, ATTR_NODE)

// Attribute names, one list per attribute stem: X(attribute id, name).
// Ids not listed have no name; every list ends with its _END name.

#define CDFG_ATTRS_CfgRoot(X) \
    X(1, CfgRoot_ELEMENT) \
    X(2, CfgRoot_LANG) \
    X(3, CfgRoot_ENVIRON) \
    X(4, CfgRoot_END)

// Ids start over in each list: id 2 is CfgFileinfo_NAME here but CfgRoot_LANG on CFG_ROOT. Names,
// by contrast, must be unique across all lists, because they become unscoped enumerators in one
// namespace.
#define CDFG_ATTRS_CfgFileinfo(X) \
    X(1, CfgFileinfo_ELEMENT) \
    X(2, CfgFileinfo_NAME) \
    X(3, CfgFileinfo_END)

// The _END row is an ordinary row to the lookups: id 10 on CFG_MODULE gives the name
// CfgModule_END. An attribute appended to a list takes the id _END has now, and _END moves up to
// stay last.
#define CDFG_ATTRS_CfgModule(X) \
    X(1, CfgModule_ELEMENT) \
    X(2, CfgModule_PORTLIST) \
    X(3, CfgModule_DECLARE) \
    X(4, CfgModule_NAME) \
    X(5, CfgModule_TYPE) \
    X(6, CfgModule_INFOINSTANCE) \
    X(7, CfgModule_INST_DECLARE) \
    X(8, CfgModule_FUNC_DECLARE) \
    X(9, CfgModule_DIRECTIVE) \
    X(10, CfgModule_END)

// CfgEnum_TYPEDEF has no reference rule, unlike CfgFunc_TYPEDEFLINK, so is_reference_attribute
// returns false for it.
#define CDFG_ATTRS_CfgEnum(X) \
    X(1, CfgEnum_PARAMETER) \
    X(2, CfgEnum_NAME) \
    X(3, CfgEnum_TAG) \
    X(4, CfgEnum_TYPEDEF) \
    X(5, CfgEnum_END)

// Stem and node kind need not be spelled alike: this list serves CFG_PROCESS, and only
// CDFG_ATTRIBUTE_LIST_USERS ties the two together. No reference rule covers that kind, so even
// CfgProc_PARENTGROUP and CfgProc_INPUTDECL are not treated as references.
#define CDFG_ATTRS_CfgProc(X) \
    X(1, CfgProc_STARTCDFG) \
    X(2, CfgProc_DECLARE) \
    X(3, CfgProc_NAME) \
    X(4, CfgProc_DIVNO) \
    X(5, CfgProc_TYPE) \
    X(6, CfgProc_EVENT) \
    X(7, CfgProc_EVENTDELAY) \
    X(8, CfgProc_PARENTGROUP) \
    X(9, CfgProc_CHILDGROUP) \
    X(10, CfgProc_INPUTDECL) \
    X(11, CfgProc_OUTPUTDECL) \
    X(12, CfgProc_INFORESET) \
    X(13, CfgProc_INFOEVENT) \
    X(14, CfgProc_MODEL) \
    X(15, CfgProc_INFOSYNC) \
    X(16, CfgProc_END)

// Equal suffixes do not mean equal ids: CfgTask_NAME is 4 while CfgProc_NAME is 3, so code that
// handles several kinds must pick the constant by kind.
#define CDFG_ATTRS_CfgTask(X) \
    X(1, CfgTask_STARTCFG) \
    X(2, CfgTask_ARGLIST) \
    X(3, CfgTask_DECLARE) \
    X(4, CfgTask_NAME) \
    X(5, CfgTask_CLOCKCNT) \
    X(6, CfgTask_INFOMAP) \
    X(7, CfgTask_DELAY) \
    X(8, CfgTask_DIRECTIVE) \
    X(9, CfgTask_END)

// Shared by CFG_FUNCTION and CFG_PROTO_FUNC, so a renumbering affects both. The reference rule for
// CfgFunc_TYPEDEFLINK and the value names for CfgFunc_RETTYPE are keyed to CFG_FUNCTION.
#define CDFG_ATTRS_CfgFunc(X) \
    X(1, CfgFunc_STARTCFG) \
    X(2, CfgFunc_ARGLIST) \
    X(3, CfgFunc_DECLARE) \
    X(4, CfgFunc_NAME) \
    X(5, CfgFunc_CLASS) \
    X(6, CfgFunc_SIGNED) \
    X(7, CfgFunc_RETTYPE) \
    X(8, CfgFunc_RETDECL) \
    X(9, CfgFunc_POINTERCNT) \
    X(10, CfgFunc_MSB) \
    X(11, CfgFunc_LSB) \
    X(12, CfgFunc_INFOMAP) \
    X(13, CfgFunc_DELAY) \
    X(14, CfgFunc_DIRECTIVE) \
    X(15, CfgFunc_QUALITI) \
    X(16, CfgFunc_TYPEDEFLINK) \
    X(17, CfgFunc_TYPESTR) \
    X(18, CfgFunc_END)

// One attribute and its _END is the shortest form a list takes here.
#define CDFG_ATTRS_CfgAssign(X) \
    X(1, CfgAssign_ELEMENT) \
    X(2, CfgAssign_END)

// CfgInstance_CELL is a reference: the node it leads to is owned elsewhere. CfgInstance_ARGLIST
// has no such rule.
#define CDFG_ATTRS_CfgInstance(X) \
    X(1, CfgInstance_NAME) \
    X(2, CfgInstance_CELLNAME) \
    X(3, CfgInstance_CELL) \
    X(4, CfgInstance_ARGLIST) \
    X(5, CfgInstance_DELAY) \
    X(6, CfgInstance_DIRECTIVE) \
    X(7, CfgInstance_END)

// No macro builds the _END name from the stem, so code has to write CfgTestbech_END exactly as it
// stands in the last row.
#define CDFG_ATTRS_CfgTestbench(X) \
    X(1, CfgTestbench_TIMESCALE) \
    X(2, CfgTestbench_ELEMENT) \
    X(3, CfgTestbech_END)

// Two names end alike: id 1 is CfgDefparam_NAME and id 4 is CfgDefparam_PARANAME.
// CfgDefparam_PARADECL is not a reference under the rules.
#define CDFG_ATTRS_CfgDefparam(X) \
    X(1, CfgDefparam_NAME) \
    X(2, CfgDefparam_PARADECL) \
    X(3, CfgDefparam_DATA) \
    X(4, CfgDefparam_PARANAME) \
    X(5, CfgDefparam_END)

// CfgDeclDef_DECL has no reference rule, so its node belongs to the CFG_DECLARE_DEF node;
// DfgPort_DECL, in contrast, only refers to a node.
#define CDFG_ATTRS_CfgDeclDef(X) \
    X(1, CfgDeclDef_DECL) \
    X(2, CfgDeclDef_END)

// CFG_STRUCT_DEF (43) uses this list, and CFG_STRUCT (45) has its own. As with CfgDeclDef_DECL,
// the node under CfgStructDef_STRUCT counts as owned.
#define CDFG_ATTRS_CfgStructDef(X) \
    X(1, CfgStructDef_STRUCT) \
    X(2, CfgStructDef_END)

// Used by CFG_TYPEDEF_DEF (44). The similar stem CfgTDef belongs to CFG_TYPEDEF (46), so the two
// are easy to mix up.
#define CDFG_ATTRS_CfgTypedefDef(X) \
    X(1, CfgTypedefDef_TDEF) \
    X(2, CfgTypedefDef_END)

// CfgStruct_MEMBER is not a reference, so members belong to their CFG_STRUCT node.
#define CDFG_ATTRS_CfgStruct(X) \
    X(1, CfgStruct_TAGNAME) \
    X(2, CfgStruct_MEMBER) \
    X(3, CfgStruct_UNION) \
    X(4, CfgStruct_END)

// CfgTDef_STRUCTNODE is a reference, whereas CfgDecl_STRUCTNODE and DfgSpec_STRUCTNODE are not;
// ownership has to be looked up per kind, never by suffix. CfgTDef_VALTYPE has no value names,
// although CfgDecl_VALTYPE does.
#define CDFG_ATTRS_CfgTDef(X) \
    X(1, CfgTDef_NAME) \
    X(2, CfgTDef_SIGNED) \
    X(3, CfgTDef_POINTERCNT) \
    X(4, CfgTDef_CLASS) \
    X(5, CfgTDef_VALTYPE) \
    X(6, CfgTDef_STRUCTNODE) \
    X(7, CfgTDef_END)

// The longest attribute list. Ids 4, 5, 20 and 30 are references, so CfgDecl_STRUCTORGNODE (20)
// points elsewhere while CfgDecl_STRUCTNODE (19) leads to an owned node. Value names exist for ids
// 1, 6 and 18, each from a different list; renumbering through the constants keeps these rules in
// step.
#define CDFG_ATTRS_CfgDecl(X) \
    X(1, CfgDecl_KIND) \
    X(2, CfgDecl_STATE) \
    X(3, CfgDecl_NAME) \
    X(4, CfgDecl_FIRSTUSE) \
    X(5, CfgDecl_LASTUSE) \
    X(6, CfgDecl_SIGNED) \
    X(7, CfgDecl_VALUE) \
    X(8, CfgDecl_BITMSB) \
    X(9, CfgDecl_BITLSB) \
    X(10, CfgDecl_DIMMSB) \
    X(11, CfgDecl_DIMLSB) \
    X(12, CfgDecl_ATTR) \
    X(13, CfgDecl_POINTERCNT) \
    X(14, CfgDecl_DIMCNT) \
    X(15, CfgDecl_DIMNODE) \
    X(16, CfgDecl_QUALITI) \
    X(17, CfgDecl_CLASS) \
    X(18, CfgDecl_VALTYPE) \
    X(19, CfgDecl_STRUCTNODE) \
    X(20, CfgDecl_STRUCTORGNODE) \
    X(21, CfgDecl_STRUCTMEMBER) \
    X(22, CfgDecl_INIT) \
    X(23, CfgDecl_DIRECTIVE) \
    X(24, CfgDecl_EXTFLAG) \
    X(25, CfgDecl_BITMSBNODE) \
    X(26, CfgDecl_BITLSBNODE) \
    X(27, CfgDecl_SPEC) \
    X(28, CfgDecl_ARGLIST) \
    X(29, CfgDecl_BITEXP) \
    X(30, CfgDecl_TYPEDEFLINK) \
    X(31, CfgDecl_TYPESTR) \
    X(32, CfgDecl_END)

// The node under CfgMemberList_MEMBER is owned; ownership stops one level further down, at
// CfgMember_SIGNAL.
#define CDFG_ATTRS_CfgMemberList(X) \
    X(1, CfgMemberList_MEMBER) \
    X(2, CfgMemberList_END)

// CfgMember_SIGNAL only refers to its node, while CfgEvent_SIGNAL, with the same suffix, leads to
// an owned one.
#define CDFG_ATTRS_CfgMember(X) \
    X(1, CfgMember_SIGNAL) \
    X(2, CfgMember_END)

// CfgEvent_EDGE has no value list, so value_name returns an empty view for every value it holds.
#define CDFG_ATTRS_CfgEvent(X) \
    X(1, CfgEvent_EDGE) \
    X(2, CfgEvent_SIGNAL) \
    X(3, CfgEvent_END)

#define CDFG_ATTRS_CfgClock(X) \
    X(1, CfgClock_STEPNUM) \
    X(2, CfgClock_EVENT) \
    X(3, CfgClock_RESETCFG) \
    X(4, CfgClock_END)

// Ids begin at 0 here, as in CfgInitial and CfgDelay, so 0 cannot serve as a general mark for a
// missing attribute. CFG_INITIAL_END has no attribute list.
#define CDFG_ATTRS_CfgInitBegin(X) \
    X(0, CfgInitBegin_LABEL) \
    X(1, CfgInitBegin_END)

// Id 1 is already the _END row, whereas in lists that begin at 1 it is the first attribute.
#define CDFG_ATTRS_CfgInitial(X) \
    X(0, CfgInitial_STARTCFG) \
    X(1, CfgInitial_END)

// Numbering begins at 1 again, between two lists that begin at 0.
#define CDFG_ATTRS_CfgTimescale(X) \
    X(1, CfgTimescale_UNIT) \
    X(2, CfgTimescale_PREVESION) \
    X(3, CfgTimescale_END)

// Three groups of three, so an id is 3 * group + position: CfgDelay_DOWNMAX is in group 1 at
// position 2, giving 3 * 1 + 2 = 5. A row inserted in the middle would break this pattern.
#define CDFG_ATTRS_CfgDelay(X) \
    X(0, CfgDelay_UPMIN) \
    X(1, CfgDelay_UPTYP) \
    X(2, CfgDelay_UPMAX) \
    X(3, CfgDelay_DOWNMIN) \
    X(4, CfgDelay_DOWNTYP) \
    X(5, CfgDelay_DOWNMAX) \
    X(6, CfgDelay_TOFFMIN) \
    X(7, CfgDelay_TOFFTYP) \
    X(8, CfgDelay_TOFFMAX) \
    X(9, CfgDelay_END)

// From this list through CfgReturn, id 1 is the list's STEPNUM. CFG_STATE_END has no list, so
// attribute_name gives an empty view for any id on it.
#define CDFG_ATTRS_CfgStateBegin(X) \
    X(1, CfgStateBegin_STEPNUM) \
    X(2, CfgStateBegin_TYPE) \
    X(3, CfgStateBegin_LABEL) \
    X(4, CfgStateBegin_DIRECTIVE) \
    X(5, CfgStateBegin_INFOPAR) \
    X(6, CfgStateBegin_END)

// CfgDatapath_OPELIST, CfgLoopInit_OPELIST and CfgLoopStep_OPELIST share id 2, yet each kind has
// its own list and so its own printed names.
#define CDFG_ATTRS_CfgDatapath(X) \
    X(1, CfgDatapath_STEPNUM) \
    X(2, CfgDatapath_OPELIST) \
    X(3, CfgDatapath_END)

// Ids 1 to 5 line up with CfgStateCase, but the directive does not: it is 6 here and 7 there,
// because CfgStateCase_STYLE takes 6.
#define CDFG_ATTRS_CfgStateIf(X) \
    X(1, CfgStateIf_STEPNUM) \
    X(2, CfgStateIf_CONDOPE) \
    X(3, CfgStateIf_EXP) \
    X(4, CfgStateIf_STATOPE) \
    X(5, CfgStateIf_LABEL) \
    X(6, CfgStateIf_DIRECTIVE) \
    X(7, CfgStateIf_END)

// Has the same ids as CfgIfElse but a separate list, so the attribute name alone shows which kind
// of node it came from.
#define CDFG_ATTRS_CfgIfThen(X) \
    X(1, CfgIfThen_STEPNUM) \
    X(2, CfgIfThen_CFG) \
    X(3, CfgIfThen_END)

// CfgIfElse_CFG and CfgIfThen_CFG are both 2. Swapping the constants compiles and stores under the
// same id, since the functions take plain integers.
#define CDFG_ATTRS_CfgIfElse(X) \
    X(1, CfgIfElse_STEPNUM) \
    X(2, CfgIfElse_CFG) \
    X(3, CfgIfElse_END)

// Holds nothing but the step number; the condition and label ids are in CfgStateIf.
#define CDFG_ATTRS_CfgStateEndif(X) \
    X(1, CfgStateEndif_STEPNUM) \
    X(2, CfgStateEndif_END)

// Serves three kinds, CFG_STATE_CASE, CFG_STATE_CASEX and CFG_STATE_CASEZ (269 to 271), so only
// the node kind tells them apart. CfgStateCase_STYLE has no value names.
#define CDFG_ATTRS_CfgStateCase(X) \
    X(1, CfgStateCase_STEPNUM) \
    X(2, CfgStateCase_CONDOPE) \
    X(3, CfgStateCase_EXP) \
    X(4, CfgStateCase_STATOPE) \
    X(5, CfgStateCase_LABEL) \
    X(6, CfgStateCase_STYLE) \
    X(7, CfgStateCase_DIRECTIVE) \
    X(8, CfgStateCase_END)

// CfgCaseItem_CFG is 3, not 2 as in CfgIfThen, because CfgCaseItem_EXP comes before it.
#define CDFG_ATTRS_CfgCaseItem(X) \
    X(1, CfgCaseItem_STEPNUM) \
    X(2, CfgCaseItem_EXP) \
    X(3, CfgCaseItem_CFG) \
    X(4, CfgCaseItem_END)

// Same ids as CfgStateEndif, under separate names for CFG_STATE_ENDCASE.
#define CDFG_ATTRS_CfgStateEndCase(X) \
    X(1, CfgStateEndCase_STEPNUM) \
    X(2, CfgStateEndCase_END)

// Only CFG_PAR_BEGIN uses this list; CFG_PAR_END has a kind name but no attribute names.
#define CDFG_ATTRS_CfgPar(X) \
    X(1, CfgPar_STEPNUM) \
    X(2, CfgPar_LABEL) \
    X(3, CfgPar_THROUGHPUT) \
    X(4, CfgPar_END)

// CfgLoopBegin_LOOPTYPE (4) has value names and CfgLoopBegin_LOOPKIND (3) has none: value 5 gives
// LOOP_FOR for id 4 and an empty view for id 3. CFG_LOOP_END has no attribute list.
#define CDFG_ATTRS_CfgLoopBegin(X) \
    X(1, CfgLoopBegin_STEPNUM) \
    X(2, CfgLoopBegin_CFG) \
    X(3, CfgLoopBegin_LOOPKIND) \
    X(4, CfgLoopBegin_LOOPTYPE) \
    X(5, CfgLoopBegin_LABEL) \
    X(6, CfgLoopBegin_DIRECTIVE) \
    X(7, CfgLoopBegin_LOOPCNT) \
    X(8, CfgLoopBegin_INITVALUE) \
    X(9, CfgLoopBegin_LASTVALUE) \
    X(10, CfgLoopBegin_STEPVALUE) \
    X(11, CfgLoopBegin_LOOPIDENT) \
    X(12, CfgLoopBegin_STEPOPE) \
    X(13, CfgLoopBegin_END)

// This and the next three lists belong to separate node kinds, not to CFG_LOOP_BEGIN.
#define CDFG_ATTRS_CfgLoopInit(X) \
    X(1, CfgLoopInit_STEPNUM) \
    X(2, CfgLoopInit_OPELIST) \
    X(3, CfgLoopInit_END)

// CfgLoopCond_CONDOPE and CfgLoopCond_EXP have ids 2 and 3, the same as their counterparts in
// CfgStateIf.
#define CDFG_ATTRS_CfgLoopCond(X) \
    X(1, CfgLoopCond_STEPNUM) \
    X(2, CfgLoopCond_CONDOPE) \
    X(3, CfgLoopCond_EXP) \
    X(4, CfgLoopCond_END)

// CfgLoopStat_CFG is 2, which is also the id of CfgLoopBegin_CFG.
#define CDFG_ATTRS_CfgLoopStat(X) \
    X(1, CfgLoopStat_STEPNUM) \
    X(2, CfgLoopStat_CFG) \
    X(3, CfgLoopStat_END)

// CfgLoopStep_OPELIST belongs to the CFG_LOOP_STEP node and is distinct from CfgLoopBegin_STEPOPE,
// id 12 on CFG_LOOP_BEGIN.
#define CDFG_ATTRS_CfgLoopStep(X) \
    X(1, CfgLoopStep_STEPNUM) \
    X(2, CfgLoopStep_OPELIST) \
    X(3, CfgLoopStep_END)

// The text id here is called NAME, whereas CfgGoto and CfgDisable call their id 2 LABEL.
#define CDFG_ATTRS_CfgStateLabel(X) \
    X(1, CfgStateLabel_STEPNUM) \
    X(2, CfgStateLabel_NAME) \
    X(3, CfgStateLabel_END)

// CfgDisable_RESETTYPE and CfgDisable_VALUE have no value list, so value_name returns an empty
// view for them.
#define CDFG_ATTRS_CfgDisable(X) \
    X(1, CfgDisable_STEPNUM) \
    X(2, CfgDisable_LABEL) \
    X(3, CfgDisable_RESETTYPE) \
    X(4, CfgDisable_RESETNAME) \
    X(5, CfgDisable_VALUE) \
    X(6, CfgDisable_END)

// CFG_BREAK and CFG_CONTINUE, the jump kinds coded after CFG_RETURN, have no list like this one.
#define CDFG_ATTRS_CfgGoto(X) \
    X(1, CfgGoto_STEPNUM) \
    X(2, CfgGoto_LABEL) \
    X(3, CfgGoto_END)

// CfgReturn_EXP is 2, while the EXP of CfgStateIf, CfgStateCase and CfgLoopCond is 3.
#define CDFG_ATTRS_CfgReturn(X) \
    X(1, CfgReturn_STEPNUM) \
    X(2, CfgReturn_EXP) \
    X(3, CfgReturn_END)

// Id 3 is unused, which the lists allow: codes must rise but need not be consecutive. _END is
// therefore not a count of rows; it is 4 with only two attributes before it.
#define CDFG_ATTRS_DfgOpeman(X) \
    X(1, DfgOpeman_OPE) \
    X(2, DfgOpeman_ORGOPE) \
    X(4, DfgOpeman_END)

// DfgOpe_TYPE takes its value names from CalcType, so 30 gives CALC_LogCond. No id here is a
// reference, so nodes under DfgOpe_LEFT, DfgOpe_RIGHT and DfgOpe_COND are owned.
#define CDFG_ATTRS_DfgOpe(X) \
    X(1, DfgOpe_TYPE) \
    X(2, DfgOpe_LEFT) \
    X(3, DfgOpe_RIGHT) \
    X(4, DfgOpe_COND) \
    X(5, DfgOpe_DIRECTIVE) \
    X(6, DfgOpe_LOGICDELAY) \
    X(7, DfgOpe_INSTANCE) \
    X(8, DfgOpe_INFOMAP) \
    X(9, DfgOpe_MODIFYINFOMAP) \
    X(10, DfgOpe_OPEFUNC) \
    X(11, DfgOpe_NAME) \
    X(12, DfgOpe_POINNUM) \
    X(13, DfgOpe_ADDRNUM) \
    X(14, DfgOpe_END)

// Shared by the three edge kinds, 320 to 322. Attribute names are the same on all of them, so the
// edge type shows only in the node kind.
#define CDFG_ATTRS_DfgEdge(X) \
    X(1, DfgEdge_MSB) \
    X(2, DfgEdge_LSB) \
    X(3, DfgEdge_INSTANCE) \
    X(4, DfgEdge_INFOMAP) \
    X(5, DfgEdge_MODIFYINFOMAP) \
    X(6, DfgEdge_INFOTASK) \
    X(7, DfgEdge_DIRECTIVE) \
    X(8, DfgEdge_END)

// Shared by thirteen kinds: inputs 336 to 342 and outputs 352 to 357. Ids 2 to 5 and 20 are
// references, so DfgPort_STRPARENT points to a node owned elsewhere while DfgPort_STRSON (19)
// leads to an owned one. Adding a port kind means extending both the users list and the range in
// kReferenceRules.
#define CDFG_ATTRS_DfgPort(X) \
    X(1, DfgPort_NAME) \
    X(2, DfgPort_DECL) \
    X(3, DfgPort_BEFOR) \
    X(4, DfgPort_PREV) \
    X(5, DfgPort_NEXT) \
    X(6, DfgPort_DELAY) \
    X(7, DfgPort_MSB1) \
    X(8, DfgPort_LSB1) \
    X(9, DfgPort_MSB2) \
    X(10, DfgPort_LSB2) \
    X(11, DfgPort_CONCATCNT) \
    X(12, DfgPort_DIMCNT) \
    X(13, DfgPort_DIMNODE) \
    X(14, DfgPort_POINTERCNT) \
    X(15, DfgPort_ADDRFLG) \
    X(16, DfgPort_CASTSIGNED) \
    X(17, DfgPort_CASTVAL) \
    X(18, DfgPort_CASTPOINTCNT) \
    X(19, DfgPort_STRSON) \
    X(20, DfgPort_STRPARENT) \
    X(21, DfgPort_END)

// Its kinds, 343 and 358, lie just past the input and output port ranges, so the port reference
// rules do not apply to them.
#define CDFG_ATTRS_DfgConcat(X) \
    X(1, DfgConcat_BITWIDTH) \
    X(2, DfgConcat_CONCATPORT) \
    X(3, DfgConcat_END)

// Cast ids differ from the port list: DfgInputCnst_CASTSIGNED is 6, DfgPort_CASTSIGNED is 16. A
// constant is not a DfgPort kind, even though its code 344 follows the inputs.
#define CDFG_ATTRS_DfgInputCnst(X) \
    X(1, DfgInputCnst_STRVALUE) \
    X(2, DfgInputCnst_INTVALUE) \
    X(3, DfgInputCnst_BASE) \
    X(4, DfgInputCnst_WIDTH) \
    X(5, DfgInputCnst_CONCATCNT) \
    X(6, DfgInputCnst_CASTSIGNED) \
    X(7, DfgInputCnst_CASTVAL) \
    X(8, DfgInputCnst_CASTPOINTCNT) \
    X(9, DfgInputCnst_XZ) \
    X(10, DfgInputCnst_DELAY) \
    X(11, DfgInputCnst_END)

// Used by DFG_INPUT_STRING (345), which is likewise outside the input port range of the reference
// rules.
#define CDFG_ATTRS_DfgInputStr(X) \
    X(1, DfgInputStr_STRING) \
    X(2, DfgInputStr_END)

// Id 6 is skipped, so this list has 20 rows although _END is 21. DfgFuncCall_FUNC_RETDECL and
// DfgFuncCall_FUNC_TYPEDEFLINK are references; DfgFuncCall_STRSON is not.
#define CDFG_ATTRS_DfgFuncCall(X) \
    X(1, DfgFuncCall_NAME) \
    X(2, DfgFuncCall_ARGLIST) \
    X(3, DfgFuncCall_INST) \
    X(4, DfgFuncCall_MSB) \
    X(5, DfgFuncCall_LSB) \
    X(7, DfgFuncCall_DIRECTIVE) \
    X(8, DfgFuncCall_TYPE) \
    X(9, DfgFuncCall_FMT) \
    X(10, DfgFuncCall_POINCNT) \
    X(11, DfgFuncCall_SPEC) \
    X(12, DfgFuncCall_DIMCNT) \
    X(13, DfgFuncCall_DIMNODE) \
    X(14, DfgFuncCall_STRSONTYPE) \
    X(15, DfgFuncCall_STRSON) \
    X(16, DfgFuncCall_FUNC_SIGNED) \
    X(17, DfgFuncCall_FUNC_RETTYPE) \
    X(18, DfgFuncCall_FUNC_POINTERCNT) \
    X(19, DfgFuncCall_FUNC_RETDECL) \
    X(20, DfgFuncCall_FUNC_TYPEDEFLINK) \
    X(21, DfgFuncCall_END)

// Not a prefix of DfgFuncCall: DfgTaskCall_DELAY takes id 3, which moves the instance to 4, and
// the directive is 5 rather than 7.
#define CDFG_ATTRS_DfgTaskCall(X) \
    X(1, DfgTaskCall_NAME) \
    X(2, DfgTaskCall_ARGLIST) \
    X(3, DfgTaskCall_DELAY) \
    X(4, DfgTaskCall_INST) \
    X(5, DfgTaskCall_DIRECTIVE) \
    X(6, DfgTaskCall_FMT) \
    X(7, DfgTaskCall_END)

// The node under DfgSizeof_OPE is owned, as no reference rule covers DFG_SIZEOF.
#define CDFG_ATTRS_DfgSizeof(X) \
    X(1, DfgSizeof_OPE) \
    X(2, DfgSizeof_END)

// DfgSpec_TYPEDEFLINK (9) is a reference, but DfgSpec_STRUCTNODE (8) is not. DfgSpec_VALTYPE has
// no value names, because DeclValType is attached only to CFG_FUNCTION and CFG_DECLARE.
#define CDFG_ATTRS_DfgSpec(X) \
    X(1, DfgSpec_QUALITI) \
    X(2, DfgSpec_CLASS) \
    X(3, DfgSpec_SIGNED) \
    X(4, DfgSpec_VALTYPE) \
    X(5, DfgSpec_POINTERCNT) \
    X(6, DfgSpec_DIMCNT) \
    X(7, DfgSpec_DIMNODE) \
    X(8, DfgSpec_STRUCTNODE) \
    X(9, DfgSpec_TYPEDEFLINK) \
    X(10, DfgSpec_TYPESTR) \
    X(11, DfgSpec_END)

// Follows the port list in ownership: DfgPostfix_STRPARENT is a reference and DfgPostfix_STRSON is
// not.
#define CDFG_ATTRS_DfgPostfix(X) \
    X(1, DfgPostfix_POINTERCNT) \
    X(2, DfgPostfix_ADRCNT) \
    X(3, DfgPostfix_EXP) \
    X(4, DfgPostfix_DIMCNT) \
    X(5, DfgPostfix_DIMNODE) \
    X(6, DfgPostfix_STRFLG) \
    X(7, DfgPostfix_STRSON) \
    X(8, DfgPostfix_STRPARENT) \
    X(9, DfgPostfix_END)

// None of these ids is a reference, so a node under DfgDim_NODE belongs to its dimension.
#define CDFG_ATTRS_DfgDim(X) \
    X(1, DfgDim_CNT) \
    X(2, DfgDim_NODE) \
    X(3, DfgDim_MSB) \
    X(4, DfgDim_LSB) \
    X(5, DfgDim_END)

// DfgPortInfo_ALIAS must keep the same id as DfgPortList_DECL, because one reference rule serves
// both kinds. A static_assert in vocabulary.cpp stops the build if either is renumbered alone.
#define CDFG_ATTRS_DfgPortInfo(X) \
    X(1, DfgPortInfo_NAME) \
    X(2, DfgPortInfo_ALIAS) \
    X(3, DfgPortInfo_SIGNAL) \
    X(4, DfgPortInfo_DELAY) \
    X(5, DfgPortInfo_END)

// DfgPortList_DECL is a reference through the rule that is written with DfgPortInfo_ALIAS.
#define CDFG_ATTRS_DfgPortList(X) \
    X(1, DfgPortList_NAME) \
    X(2, DfgPortList_DECL) \
    X(3, DfgPortList_END)

// Serves INFO_DIRECTIVE, the one kind whose TYPE values are named from DirectiveType.
#define CDFG_ATTRS_DfgDirective(X) \
    X(1, DfgDirective_TYPE) \
    X(2, DfgDirective_STR) \
    X(3, DfgDirective_END)

// Every attribute list, by stem.
#define CDFG_ATTRIBUTE_LISTS(X) \
    X(CfgRoot) \
    X(CfgFileinfo) \
    X(CfgModule) \
    X(CfgEnum) \
    X(CfgProc) \
    X(CfgTask) \
    X(CfgFunc) \
    X(CfgAssign) \
    X(CfgInstance) \
    X(CfgTestbench) \
    X(CfgDefparam) \
    X(CfgDeclDef) \
    X(CfgStructDef) \
    X(CfgTypedefDef) \
    X(CfgStruct) \
    X(CfgTDef) \
    X(CfgDecl) \
    X(CfgMemberList) \
    X(CfgMember) \
    X(CfgEvent) \
    X(CfgClock) \
    X(CfgInitBegin) \
    X(CfgInitial) \
    X(CfgTimescale) \
    X(CfgDelay) \
    X(CfgStateBegin) \
    X(CfgDatapath) \
    X(CfgStateIf) \
    X(CfgIfThen) \
    X(CfgIfElse) \
    X(CfgStateEndif) \
    X(CfgStateCase) \
    X(CfgCaseItem) \
    X(CfgStateEndCase) \
    X(CfgPar) \
    X(CfgLoopBegin) \
    X(CfgLoopInit) \
    X(CfgLoopCond) \
    X(CfgLoopStat) \
    X(CfgLoopStep) \
    X(CfgStateLabel) \
    X(CfgDisable) \
    X(CfgGoto) \
    X(CfgReturn) \
    X(DfgOpeman) \
    X(DfgOpe) \
    X(DfgEdge) \
    X(DfgPort) \
    X(DfgConcat) \
    X(DfgInputCnst) \
    X(DfgInputStr) \
    X(DfgFuncCall) \
    X(DfgTaskCall) \
    X(DfgSizeof) \
    X(DfgSpec) \
    X(DfgPostfix) \
    X(DfgDim) \
    X(DfgPortInfo) \
    X(DfgPortList) \
    X(DfgDirective)

// The node kinds that use each attribute list: X(stem, node kind).
// Kinds missing here (CFG_DEFINE, CFG_BREAK, CFG_COMMENT, ...) have no
// attribute names.
#define CDFG_ATTRIBUTE_LIST_USERS(X) \
    X(CfgRoot, CFG_ROOT) \
    X(CfgFileinfo, CFG_FILEINFO) \
    X(CfgModule, CFG_MODULE) \
    X(CfgEnum, CFG_ENUM) \
    X(CfgProc, CFG_PROCESS) \
    X(CfgTask, CFG_TASK) \
    X(CfgFunc, CFG_FUNCTION) \
    X(CfgFunc, CFG_PROTO_FUNC) \
    X(CfgAssign, CFG_ASSIGN) \
    X(CfgInstance, CFG_INSTANCE) \
    X(CfgTestbench, CFG_TESTBENCH) \
    X(CfgDefparam, CFG_DEFPARAM) \
    X(CfgDeclDef, CFG_DECLARE_DEF) \
    X(CfgStructDef, CFG_STRUCT_DEF) \
    X(CfgTypedefDef, CFG_TYPEDEF_DEF) \
    X(CfgStruct, CFG_STRUCT) \
    X(CfgTDef, CFG_TYPEDEF) \
    X(CfgDecl, CFG_DECLARE) \
    X(CfgMemberList, CFG_MEMBER_LIST) \
    X(CfgMember, CFG_MEMBER) \
    X(CfgEvent, CFG_EVENT) \
    X(CfgClock, CFG_STATE_CLOCK) \
    X(CfgInitBegin, CFG_INITIAL_BEGIN) \
    X(CfgInitial, CFG_INITIAL) \
    X(CfgTimescale, CFG_TIMESCALE) \
    X(CfgDelay, CFG_DELAY) \
    X(CfgStateBegin, CFG_STATE_BEGIN) \
    X(CfgDatapath, CFG_STATE_DATAPATH) \
    X(CfgStateIf, CFG_STATE_IF) \
    X(CfgIfThen, CFG_IF_THEN) \
    X(CfgIfElse, CFG_IF_ELSE) \
    X(CfgStateEndif, CFG_STATE_ENDIF) \
    X(CfgStateCase, CFG_STATE_CASE) \
    X(CfgStateCase, CFG_STATE_CASEX) \
    X(CfgStateCase, CFG_STATE_CASEZ) \
    X(CfgCaseItem, CFG_CASE_ITEM) \
    X(CfgStateEndCase, CFG_STATE_ENDCASE) \
    X(CfgPar, CFG_PAR_BEGIN) \
    X(CfgLoopBegin, CFG_LOOP_BEGIN) \
    X(CfgLoopInit, CFG_LOOP_INIT) \
    X(CfgLoopCond, CFG_LOOP_COND) \
    X(CfgLoopStat, CFG_LOOP_STAT) \
    X(CfgLoopStep, CFG_LOOP_STEP) \
    X(CfgStateLabel, CFG_STATE_LABEL) \
    X(CfgDisable, CFG_DISABLE) \
    X(CfgGoto, CFG_GOTO) \
    X(CfgReturn, CFG_RETURN) \
    X(DfgOpeman, DFG_MANAGE_OPERATION) \
    X(DfgOpe, DFG_OPERATION) \
    X(DfgEdge, DFG_EDGE_BLOCKING) \
    X(DfgEdge, DFG_EDGE_NONBLOCKING) \
    X(DfgEdge, DFG_EDGE_PRESEDENCE) \
    X(DfgPort, DFG_INPUT_PORT) \
    X(DfgPort, DFG_INPUT_REG) \
    X(DfgPort, DFG_INPUT_WIRE) \
    X(DfgPort, DFG_INPUT_SUB) \
    X(DfgPort, DFG_INPUT_MEM) \
    X(DfgPort, DFG_INPUT_PARA) \
    X(DfgPort, DFG_INPUT_VAR) \
    X(DfgPort, DFG_OUTPUT_PORT) \
    X(DfgPort, DFG_OUTPUT_REG) \
    X(DfgPort, DFG_OUTPUT_WIRE) \
    X(DfgPort, DFG_OUTPUT_SUB) \
    X(DfgPort, DFG_OUTPUT_MEM) \
    X(DfgPort, DFG_OUTPUT_VAR) \
    X(DfgConcat, DFG_INPUT_CONCAT) \
    X(DfgConcat, DFG_OUTPUT_CONCAT) \
    X(DfgInputCnst, DFG_INPUT_CONST) \
    X(DfgInputStr, DFG_INPUT_STRING) \
    X(DfgFuncCall, DFG_FUNC_CALL) \
    X(DfgTaskCall, DFG_TASK_CALL) \
    X(DfgSizeof, DFG_SIZEOF) \
    X(DfgSpec, DFG_SPEC) \
    X(DfgPostfix, DFG_POSTFIX) \
    X(DfgDim, DFG_DIMENSION) \
    X(DfgPortInfo, DFG_PORT_INFO) \
    X(DfgPortList, DFG_PORT_LIST) \
    X(DfgDirective, INFO_DIRECTIVE)

// Named values of some integer attributes, one list per group: X(value, name).
// Values not listed have no name (the translator also writes 3 for short and
// 11 for long double as value types, and 258 as the kind of an enumerator).

#define CDFG_VALUES_DeclValType(X) \
    X(0, DECL_VALTYPE_NONE) \
    X(1, DECL_VALTYPE_VOID) \
    X(2, DECL_VALTYPE_CHAR) \
    X(4, DECL_VALTYPE_INT) \
    X(5, DECL_VALTYPE_LONG) \
    X(6, DECL_VALTYPE_LONGLONG) \
    X(7, DECL_VALTYPE_BOOL) \
    X(8, DECL_VALTYPE_FLOAT) \
    X(9, DECL_VALTYPE_DOUBLE) \
    X(10, DECL_VALTYPE_STRUCT)

// Values are matched whole, not as bit flags: DECL_INPUT combined with DECL_REG would be 2 + 16 =
// 18, which has no name. New codes must be placed in ascending order among the gaps.
#define CDFG_VALUES_DeclKind(X) \
    X(1, DECL_PARAMETER) \
    X(2, DECL_INPUT) \
    X(3, DECL_OUTPUT) \
    X(4, DECL_INOUT) \
    X(5, DECL_TIME) \
    X(6, DECL_INTEGER) \
    X(7, DECL_REAL) \
    X(8, DECL_EVENT) \
    X(16, DECL_REG) \
    X(17, DECL_SREG) \
    X(32, DECL_WIRE) \
    X(33, DECL_SUPPLY0) \
    X(34, DECL_SUPPLY1) \
    X(64, DECL_TASK) \
    X(128, DECL_FUNCTION) \
    X(256, DECL_ARG) \
    X(257, DECL_VAR)

// Applies to CfgDecl_SIGNED only; CfgFunc_SIGNED, CfgTDef_SIGNED and DfgSpec_SIGNED get no value
// names. Zero is a named value here, not a missing one.
#define CDFG_VALUES_DeclSigned(X) \
    X(0, DECL_SIGNED_NONE) \
    X(1, DECL_SIGNED) \
    X(2, DECL_UNSIGNED)

// Named for CfgLoopBegin_LOOPTYPE alone. Values run from 0 to 7 without a gap, so anything outside
// that range gives an empty view.
#define CDFG_VALUES_LoopType(X) \
    X(0, LOOP_NONE) \
    X(1, LOOP_ALWAYS) \
    X(2, LOOP_FOREVER) \
    X(3, LOOP_WHILE) \
    X(4, LOOP_DOWHILE) \
    X(5, LOOP_FOR) \
    X(6, LOOP_REPEAT) \
    X(7, LOOP_WAIT)

// Values 40 to 49 are unnamed: looking up 45 stops at the row for 50, fails the equality test and
// gives an empty view. CALC_CnstEnd (39) is a row like the others and prints its name.
#define CDFG_VALUES_CalcType(X) \
    X(1, CALC_Plus) \
    X(2, CALC_Minus) \
    X(3, CALC_Not) \
    X(4, CALC_BitNot) \
    X(5, CALC_AndReduce) \
    X(6, CALC_NandReduce) \
    X(7, CALC_OrReduce) \
    X(8, CALC_NorReduce) \
    X(9, CALC_XorReduce) \
    X(10, CALC_XnorReduce) \
    X(11, CALC_Mul) \
    X(12, CALC_Div) \
    X(13, CALC_Mod) \
    X(14, CALC_Add) \
    X(15, CALC_Sub) \
    X(16, CALC_RightShift) \
    X(17, CALC_LeftShift) \
    X(18, CALC_Les) \
    X(19, CALC_LesEq) \
    X(20, CALC_Gre) \
    X(21, CALC_GreEq) \
    X(22, CALC_Eq) \
    X(23, CALC_NotEq) \
    X(24, CALC_LogAnd) \
    X(25, CALC_LogOr) \
    X(26, CALC_And) \
    X(27, CALC_Or) \
    X(28, CALC_Xor) \
    X(29, CALC_Xnor) \
    X(30, CALC_LogCond) \
    X(31, CALC_ExaEq) \
    X(32, CALC_NotExaEq) \
    X(33, CALC_Mintypmax) \
    X(34, CALC_Multiple) \
    X(35, CALC_Concat) \
    X(36, CALC_FuncCall) \
    X(37, CALC_SysCall) \
    X(38, CALC_Event) \
    X(39, CALC_CnstEnd) \
    X(50, CALC_MulEqu) \
    X(51, CALC_DivEqu) \
    X(52, CALC_ModEqu) \
    X(53, CALC_AddEqu) \
    X(54, CALC_SubEqu) \
    X(55, CALC_RShiftEqu) \
    X(56, CALC_LShiftEqu) \
    X(57, CALC_AndEqu) \
    X(58, CALC_OrEqu) \
    X(59, CALC_XorEqu) \
    X(60, CALC_PInc) \
    X(61, CALC_IncP) \
    X(62, CALC_PDec) \
    X(63, CALC_DeclP)

// Only two values are named, so 55, between them, and everything below 54 give an empty view.
#define CDFG_VALUES_DirectiveType(X) \
    X(54, DIRE_Extension) \
    X(56, DIRE_END)

// Every value-name list.
#define CDFG_VALUE_LISTS(X) \
    X(DeclValType) \
    X(DeclKind) \
    X(DeclSigned) \
    X(LoopType) \
    X(CalcType) \
    X(DirectiveType)

// Where each value-name list applies: X(list, node kind, attribute id).
// Every other (kind, attribute) pair has no value names; in particular
// CFG_PROTO_FUNC, although it shares CFG_FUNCTION's attribute list, has none.
#define CDFG_VALUE_LIST_USERS(X) \
    X(DeclValType, CFG_FUNCTION, CfgFunc_RETTYPE) \
    X(DeclValType, CFG_DECLARE, CfgDecl_VALTYPE) \
    X(DeclKind, CFG_DECLARE, CfgDecl_KIND) \
    X(DeclSigned, CFG_DECLARE, CfgDecl_SIGNED) \
    X(LoopType, CFG_LOOP_BEGIN, CfgLoopBegin_LOOPTYPE) \
    X(CalcType, DFG_OPERATION, DfgOpe_TYPE) \
    X(DirectiveType, INFO_DIRECTIVE, DfgDirective_TYPE)
