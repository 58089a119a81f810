/*
 * Maps the number of an AST node kind to its name and, where it has one, its source text. The data
 * is a constant table with one row per kind, and a row is found by its position, so a lookup takes
 * the same time for each kind. The public functions all go through one range-checked lookup and
 * differ only in what they take from the row. Nothing here changes at run time, so calls need no
 * set-up or order.
 */
#include "common/node_kinds.h"

namespace ast {
namespace {

// One table row. The lookup never reads `id`; it is there to let a reader check that the row
// stands in its right place. An empty `text` and a null one are different answers: "" is a text of
// no characters, while nullptr, as in rows 45 and 95, says there is none.
struct KindRow {
  int id;
  const char* name;
  const char* text;  // nullptr: the kind has no text
};

// One row per node kind, in id order without gaps.
constexpr KindRow kKindTable[] = {
    {16, "C_root", ""},
    {17, "C_fileinfo", ""},
    {18, "C_file", ""},
    {19, "C_function_definition", ""},
    {20, "C_declaration_list", ""},
    {21, "C_declaration", ""},
    {22, "C_declaration_specifiers", ""},
    {23, "C_declarator_list", ""},
    {24, "C_declarator", ""},
    {25, "C_func_declarator", ""},
    {26, "C_direct_declarator", ""},
    {27, "C_direct_func_declarator", ""},
    {28, "C_parameter_declaration", ""},
    {29, "C_abstract_declarator", ""},
    {30, "C_abstract_func_declarator", ""},
    {31, "C_cast_expression", ""},
    {32, "C_statement_list", ""},
    {33, "C_statement", ""},
    {34, "C_block_begin_statement", ""},
    {35, "C_block_end_statement", ""},
    {36, "C_labeled_statement", ""},
    {37, "C_goto_statement", ""},
    {38, "C_contine_statement", ""},
    {39, "C_break_statement", ""},
    {40, "C_return_statement", ""},
    {41, "C_if_statement", ""},
    {42, "C_if_cond_statement", ""},
    {43, "C_if_selection_statement", ""},
    {44, "C_if_else_statement", ""},
    {45, "C_conditional_expression", nullptr},
    {46, "C_conditional_cond", "?"},
    {47, "C_conditional_selection", ""},
    {48, "C_conditional_else", ":"},
    {49, "C_switch_statement", ""},
    {50, "C_switch_cond_statement", ""},
    {51, "C_case_statement", ""},
    {52, "C_case_constant_expression", ""},
    {53, "C_default_statement", ""},
    {54, "C_while_statement", ""},
    {55, "C_dowhile_statement", ""},
    {56, "C_for_statement", ""},
    {57, "C_loop_cond_statement", ""},
    {58, "C_loop_selection_statement", ""},
    {59, "C_loop_init_statement", ""},
    {60, "C_loop_step_statement", ""},
    {61, "C_funccall_statement", ""},
    {62, "C_argument_expression_list", ""},
    {63, "C_assignment_expression", ""},
    {64, "C_postfix_expression", ""},
    {65, "C_identifier_list", ""},
    {66, "C_identifier", ""},
    {67, "C_constant", ""},
    {68, "C_string", ""},
    {69, "C_array", ""},
    {70, "C_initializer_list", ""},
    {71, "C_initializer", ""},
    {72, "C_const_qualifier", "const"},
    {73, "C_volatile_qualifier", "volatile"},
    {74, "C_inline_qualifier", "inline"},
    {75, "C_class_auto_specifier", "auto"},
    {76, "C_class_extern_specifier", "extern"},
    {77, "C_class_register_specifier", "register"},
    {78, "C_class_static_specifier", "static"},
    {79, "C_class_typedef_specifier", "typedef"},
    {80, "C_void_specifier", "void"},
    {81, "C_char_specifier", "char"},
    {82, "C_short_specifier", "short"},
    {83, "C_int_specifier", "int"},
    {84, "C_long_specifier", "long"},
    {85, "C_longlong_specifier", "long long"},
    {86, "C_longdouble_specifier", "long double"},
    {87, "C_bool_specifier", "bool"},
    {88, "C_float_specifier", "float"},
    {89, "C_double_specifier", "double"},
    {90, "C_signed_specifier", "signed"},
    {91, "C_unsigned_specifier", "unsigned"},
    {92, "C_typedef_specifier", "typedef"},
    {93, "C_struct_or_union_specifier", ""},
    {94, "C_struct_specifier", ""},
    {95, "C_union_specifier,", nullptr},
    {96, "C_struct_declarator_list", ""},
    {97, "C_struct_declaration", ""},
    {98, "C_dot", "."},
    {99, "C_arrow", "->"},
    {100, "C_enum_specifier", "enum"},
    {101, "C_enumerator_list", ""},
    {102, "C_enumerator", ""},
    {103, "C_pointer", "*"},
    {104, "C_add_operator", "+"},
    {105, "C_sub_operator", "-"},
    {106, "C_mul_operator", "*"},
    {107, "C_div_operator", "/"},
    {108, "C_mod_operator", "%"},
    {109, "C_lshift_operator", "<<"},
    {110, "C_rshift_operator", ">>"},
    {111, "C_lt_operator", "<"},
    {112, "C_le_operator", "<="},
    {113, "C_gt_operator", ">"},
    {114, "C_ge_operator", ">="},
    {115, "C_equ_operator", "=="},
    {116, "C_ne_operator", "!="},
    {117, "C_and_operator", "&"},
    {118, "C_xor_operator", "^"},
    {119, "C_or_operator", "|"},
    {120, "C_logical_and_operator", "&&"},
    {121, "C_logical_or_operator", "||"},
    {122, "C_inc2_operator", "++"},
    {123, "C_dec2_operator", "--"},
    {124, "C_inc_operator", "++"},
    {125, "C_dec_operator", "--"},
    {126, "C_unary_add_operator", "+"},
    {127, "C_unary_sub_operator", "-"},
    {128, "C_unary_comp_operator", "~"},
    {129, "C_unary_not_operator", "!"},
    {130, "C_unary_and_operator", "&"},
    {131, "C_unary_mul_operator", "*"},
    {132, "C_sizeof_operator", "sizeof"},
    {133, "C_assignment_mod_operator", "%="},
    {134, "C_assignment_mul_operator", "*="},
    {135, "C_assignment_add_operator", "+="},
    {136, "C_assignment_sub_operator", "-="},
    {137, "C_assignment_div_operator", "/="},
    {138, "C_assignment_rshift_operator", ">>="},
    {139, "C_assignment_lshift_operator", "<<="},
    {140, "C_assignment_and_operator", "&="},
    {141, "C_assignment_or_operator", "|="},
    {142, "C_assignment_xor_operator", "^="},
    {143, "C_assignment_asign_operator", "="},
    {144, "C_directive", ""},
    {145, "C_comment", ""},
    {146, "C_empty", ""},
};

// Taken from the array itself, so it follows the table when rows are added or removed.
constexpr int kKindRows = sizeof(kKindTable) / sizeof(kKindTable[0]);
// Stops the build when the number of rows and the range of kinds drift apart, for example when a
// kind is added without its row; the ids 16 to 146 make 146 - 16 + 1 = 131 rows. It compares the
// count only. Two swapped rows would still compile and give each kind the other's name, so the
// order has to be kept by hand.
static_assert(kKindRows == kLastNodeKind - kFirstNodeKind + 1);

// The range check must come first, because the difference is used as an index without further
// tests. With the first kind at 16, as in the first row, kind 24 reaches index 8, the row of
// C_declarator. Numbers outside the range, 0 and negative ones included, give nullptr.
const KindRow* findKind(int kind) {
  if (kind < kFirstNodeKind || kind > kLastNodeKind) return nullptr;
  return &kKindTable[kind - kFirstNodeKind];
}

}  // namespace

bool isNodeKind(int kind) { return findKind(kind) != nullptr; }

// The result points to a string literal: it stays valid for the whole run and must not be freed.
const char* kindNameOfKind(int kind) {
  const KindRow* row = findKind(kind);
  return row ? row->name : nullptr;
}

// nullptr has two meanings here, a number that is no kind or a kind without text; isNodeKind tells
// them apart. A text does not identify its kind, since several share one: "*" belongs to 103, 106
// and 131, and "typedef" to 79 and 92.
const char* kindTextOfKind(int kind) {
  const KindRow* row = findKind(kind);
  return row ? row->text : nullptr;
}

}  // namespace ast
