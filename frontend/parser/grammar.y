/* The C grammar of the analyzer. Every action calls one builder of the
   tree-building files; the builders make the nodes in the order the trees
   need them, so node ids follow the source. Mid-production steps are
   mid-rule actions: they run when the parser reaches their point, before
   the rest of the production is read. */

%require "3.0"
%define api.prefix {c_}
%define api.token.prefix {TK_}
%define parse.error simple
%define lr.default-reduction most
%expect 1

%code requires {
#include "common/node_store.h"
#include "frontend/parser/name_tables.h"
#include "frontend/parser/tree_chain.h"
}

%code {
#include "frontend/parser/declarator_trees.h"
#include "frontend/parser/designated_initialisers.h"
#include "frontend/parser/expression_trees.h"
#include "frontend/parser/c11_words.h"
#include "frontend/parser/function_definitions.h"
#include "frontend/parser/parser_internal.h"
#include "frontend/parser/statement_trees.h"

/* The stack starts with 200 entries and doubles up to 10000. */
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

int c_lex();
void c_error(const char* message);

using trees::Chain;
using trees::chainAppend;
using trees::chainOf;
}

%union {
  ast::NodeId node;
  trees::Chain chain;
  names::SymbolEntry* symbol;
  names::TypeNameEntry* typeName;
  const char* text;
}

%token STRUCT 258 UNION 259 ENUM 260 ELSE 261 CASE 262 DEFAULT 263 BREAK 264
%token CONTINUE 265 IF 266 FOR 267 WHILE 268 DO 269 SWITCH 270 GOTO 271
%token RETURN 272 SIZEOF 273
%token <symbol> IDENTIFIER 274
%token <text> CONSTANT 275 STRING_LITERAL 276
%token AUTO 277 EXTERN 278 REGISTER 279 STATIC 280 TYPEDEF 281 CONST 282
%token VOLATILE 283 INLINE 284 INLINE_GNU 285 EXTENSION 286 ATTRIBUTE 287
%token RESTRICT 288 INLINE_UNDERSCORE 289
%token <typeName> TYPE_NAME 290
%token CHAR 291 DOUBLE 292 FLOAT 293 INT 294 LONG 295 SHORT 296 SIGNED 297
%token UNSIGNED 298 VOID 299 BOOL 300
%token LPAREN 301 RPAREN 302 LBRACE 303 RBRACE 304 LBRACKET 305 RBRACKET 306
%token COMMA 307 SEMICOLON 308 PLUS 309 MINUS 310 STAR 311 SLASH 312
%token PERCENT 313 ASSIGN 314 MOD_ASSIGN 315 AND_ASSIGN 316 MUL_ASSIGN 317
%token ADD_ASSIGN 318 SUB_ASSIGN 319 DIV_ASSIGN 320 RIGHT_ASSIGN 321
%token LEFT_ASSIGN 322 XOR_ASSIGN 323 OR_ASSIGN 324 EQ_OP 325 NE_OP 326
%token LT_OP 327 LE_OP 328 GT_OP 329 GE_OP 330 PTR_OP 331 DOT 332
%token ELLIPSIS 333 QUESTION 334 COLON 335 AMPERSAND 336 BAR 337 CARET 338
%token TILDE 339 RIGHT_OP 340 LEFT_OP 341 AND_OP 342 OR_OP 343 NOT 344
%token INC_OP 345 DEC_OP 346
%token INVALID_CHARACTER 348
%token ATOMIC 360 ALIGNOF 361 THREAD_LOCAL 362 STATIC_ASSERT 363 COMPLEX 364 ATOMIC_TYPE 365
%token VA_ARG 366

%type <node> external_declaration function_definition declaration
%type <node> declaration_specifiers init_declarator storage_class_specifier
%type <node> type_specifier struct_or_union_specifier struct_or_union
%type <node> struct_declaration specifier_qualifier_list struct_declarator
%type <node> enum_specifier enumerator type_qualifier declarator
%type <node> direct_declarator pointer parameter_type_list
%type <node> parameter_declaration type_name abstract_declarator
%type <node> direct_abstract_declarator initializer statement labeled_statement
%type <node> unlabeled_statement body
%type <node> statement_list_opt expression_statement if_head else_part
%type <node> selection_statement iteration_statement expression_opt
%type <node> jump_statement primary_expression postfix_expression
%type <node> unary_expression unary_operator cast_expression
%type <node> multiplicative_expression additive_expression shift_expression
%type <node> relational_expression equality_expression and_expression
%type <node> exclusive_or_expression inclusive_or_expression
%type <node> logical_and_expression logical_or_expression
%type <node> conditional_expression assignment_expression assignment_operator
%type <node> constant_expression
%type <chain> init_declarator_list struct_declaration_list
%type <chain> struct_declarator_list enumerator_list type_qualifier_list
%type <chain> parameter_list identifier_list initializer_list
%type <chain> declaration_list statement_list string_literal_list
%type <chain> argument_expression_list expression body_labels
%type <chain> designation designator_list
%type <node> designator

%start translation_unit

%%

translation_unit
  : external_declaration_list                                    /* P2 */
  | %empty                                                       /* P3 */
  ;

external_declaration_list
  : external_declaration                                         /* P4 */
  | external_declaration_list external_declaration               /* P5 */
  ;

external_declaration
  : function_definition   { $$ = trees::externalDeclaration($1); }   /* P6 */
  | declaration           { $$ = trees::externalDeclaration($1); }   /* P7 */
  | static_assertion      { $$ = 0; }
  ;

/* _Static_assert is checked where it stands and leaves no node. */
static_assertion
  : STATIC_ASSERT LPAREN constant_expression COMMA string_literal_list RPAREN SEMICOLON
      { trees::staticAssertion($3, trees::joinStrings($5.first)); }
  | STATIC_ASSERT LPAREN constant_expression RPAREN SEMICOLON
      { trees::staticAssertion($3, 0); }
  ;

function_definition
  : declarator
      { trees::functionHeader(0, $1); }                          /* S8 */
    LBRACE
      { trees::functionBodyStart(); }                            /* S9 */
    statement_list_opt RBRACE
      { $$ = trees::functionEnd($5); }                           /* P10 */
  | declaration_specifiers declarator
      { trees::functionHeader($1, $2); }                         /* S11 */
    LBRACE
      { trees::functionBodyStart(); }                            /* S12 */
    statement_list_opt RBRACE
      { $$ = trees::functionEnd($6); }                           /* P13 */
  | declarator
      { trees::oldStyleHeaderStart($1); }                        /* S14 */
    declaration_list
      { trees::oldStyleHeader(0, $1, $3.first); }                /* S15 */
    LBRACE
      { trees::functionBodyStart(); }                            /* S16 */
    statement_list_opt RBRACE
      { $$ = trees::functionEnd($7); }                           /* P17 */
  | declaration_specifiers declarator
      { trees::oldStyleHeaderStart($2); }                        /* S18 */
    declaration_list
      { trees::oldStyleHeader($1, $2, $4.first); }               /* S19 */
    LBRACE
      { trees::functionBodyStart(); }                            /* S20 */
    statement_list_opt RBRACE
      { $$ = trees::functionEnd($8); }                           /* P21 */
  ;

declaration
  : declaration_specifiers SEMICOLON
      { $$ = trees::declarationWithoutDeclarators($1); }         /* P22 */
  | declaration_specifiers init_declarator_list SEMICOLON
      { $$ = trees::declaration($1, $2.first); }                 /* P23 */
  ;

declaration_specifiers
  : storage_class_specifier   { $$ = trees::startSpecifiers($1); }           /* P24 */
  | storage_class_specifier declaration_specifiers
                              { $$ = trees::prependSpecifier($1, $2); }      /* P25 */
  | type_specifier            { $$ = trees::startSpecifiers($1); }           /* P26 */
  | type_specifier declaration_specifiers
                              { $$ = trees::prependSpecifier($1, $2); }      /* P27 */
  | type_qualifier            { $$ = trees::startSpecifiers($1); }           /* P28 */
  | type_qualifier declaration_specifiers
                              { $$ = trees::prependSpecifier($1, $2); }      /* P29 */
  ;

init_declarator_list
  : init_declarator                                { $$ = chainOf($1); }             /* P30 */
  | init_declarator_list COMMA init_declarator     { $$ = chainAppend($1, $3); }     /* P31 */
  ;

init_declarator
  : declarator                        { $$ = $1; }                                   /* P32 */
  | declarator ASSIGN initializer     { $$ = trees::initialisedDeclarator($1, $3); } /* P33 */
  | pointer                           { $$ = trees::barePointer($1); }               /* P34 */
  ;

storage_class_specifier
  : AUTO       { $$ = trees::storageClass(ast::C_class_auto_specifier); }      /* P35 */
  | EXTERN     { $$ = trees::storageClass(ast::C_class_extern_specifier); }    /* P36 */
  | REGISTER   { $$ = trees::storageClass(ast::C_class_register_specifier); }  /* P37 */
  | STATIC     { $$ = trees::storageClass(ast::C_class_static_specifier); }    /* P38 */
  | TYPEDEF    { $$ = trees::storageClass(ast::C_class_typedef_specifier); }   /* P39 */
  | THREAD_LOCAL   { $$ = 0; }
  ;

type_specifier
  : TYPE_NAME                   { $$ = trees::typeNameSpecifier($1); }  /* P40 */
  | struct_or_union_specifier   { $$ = $1; }                            /* P41 */
  | enum_specifier              { $$ = $1; }                            /* P42 */
  | ATOMIC_TYPE LPAREN type_name RPAREN   { $$ = trees::atomicType($3); }
  | COMPLEX                     { $$ = trees::complexWord(); }
  ;

struct_or_union_specifier
  : struct_or_union LBRACE
      { trees::memberListStart(); }
    struct_declaration_list RBRACE
      { $$ = trees::structDefinition($1, nullptr, $4.first); }  /* P43 */
  | struct_or_union IDENTIFIER LBRACE
      { trees::memberListStart(); }
    struct_declaration_list RBRACE
      { $$ = trees::structDefinition($1, $2, $5.first); }       /* P44 */
  | struct_or_union IDENTIFIER
      { $$ = trees::structReference($1, $2); }                  /* P45 */
  ;

struct_or_union
  : STRUCT   { $$ = trees::structKeyword(ast::C_struct_specifier); }  /* P46 */
  | UNION    { $$ = trees::structKeyword(ast::C_union_specifier); }   /* P47 */
  ;

struct_declaration_list
  : struct_declaration                           { $$ = chainOf($1); }          /* P48 */
  | struct_declaration_list struct_declaration   { $$ = chainAppend($1, $2); }  /* P49 */
  ;

struct_declaration
  : specifier_qualifier_list struct_declarator_list SEMICOLON
      { $$ = trees::memberDeclaration($1, $2.first); }           /* P50 */
  | specifier_qualifier_list SEMICOLON
      { $$ = trees::memberDeclarationWithoutDeclarators($1); }   /* P51 */
  | static_assertion   { $$ = 0; }
  ;

specifier_qualifier_list
  : type_specifier                            { $$ = trees::startSpecifiers($1); }       /* P52 */
  | type_specifier specifier_qualifier_list   { $$ = trees::prependSpecifier($1, $2); }  /* P53 */
  | type_qualifier                            { $$ = trees::startSpecifiers($1); }       /* P54 */
  | type_qualifier specifier_qualifier_list   { $$ = trees::prependSpecifier($1, $2); }  /* P55 */
  ;

struct_declarator_list
  : struct_declarator                                { $$ = chainOf($1); }          /* P56 */
  | struct_declarator_list COMMA struct_declarator   { $$ = chainAppend($1, $3); }  /* P57 */
  ;

struct_declarator
  : declarator                                { $$ = $1; }                           /* P58 */
  | COLON constant_expression                 { $$ = 0; }                            /* P59 */
  | declarator COLON constant_expression      { $$ = trees::bitField($1, $3); }      /* P60 */
  ;

enum_specifier
  : ENUM LBRACE enumerator_list RBRACE
      { $$ = trees::enumDefinition(nullptr, $3.first); }          /* P61 */
  | ENUM LBRACE enumerator_list COMMA RBRACE
      { $$ = trees::enumDefinition(nullptr, $3.first); }          /* P62 */
  | ENUM IDENTIFIER LBRACE enumerator_list RBRACE
      { $$ = trees::enumDefinition($2, $4.first); }               /* P63 */
  | ENUM IDENTIFIER LBRACE enumerator_list COMMA RBRACE
      { $$ = trees::enumDefinition($2, $4.first); }               /* P64 */
  | ENUM IDENTIFIER
      { $$ = trees::enumReference($2); }
  ;

enumerator_list
  : enumerator                          { $$ = chainOf($1); }          /* P66 */
  | enumerator_list COMMA enumerator    { $$ = chainAppend($1, $3); }  /* P67 */
  ;

enumerator
  : IDENTIFIER                                { $$ = trees::enumerator($1, 0); }   /* P68 */
  | IDENTIFIER ASSIGN constant_expression     { $$ = trees::enumerator($1, $3); }  /* P69 */
  ;

type_qualifier
  : CONST               { $$ = trees::qualifier(ast::C_const_qualifier); }     /* P70 */
  | VOLATILE            { $$ = trees::qualifier(ast::C_volatile_qualifier); }  /* P71 */
  | INLINE              { $$ = trees::qualifier(ast::C_inline_qualifier); }    /* P72 */
  | INLINE_GNU          { $$ = trees::qualifier(ast::C_inline_qualifier); }    /* P73 */
  | INLINE_UNDERSCORE   { $$ = trees::qualifier(ast::C_inline_qualifier); }    /* P74 */
  | EXTENSION           { $$ = 0; }  /* P75: not met, c_lex drops the word */
  | ATTRIBUTE           { $$ = 0; }                                            /* P76 */
  | RESTRICT            { $$ = 0; }                                            /* P77 */
  | ATOMIC              { $$ = 0; }
  ;

declarator
  : direct_declarator           { $$ = trees::declarator(0, $1); }    /* P78 */
  | pointer direct_declarator   { $$ = trees::declarator($1, $2); }   /* P79 */
  ;

direct_declarator
  : IDENTIFIER
      { $$ = trees::identifierDirectDeclarator($1); }                       /* P80 */
  | LPAREN declarator RPAREN
      { $$ = trees::parenthesisedDirectDeclarator($2); }                    /* P81 */
  | direct_declarator LBRACKET RBRACKET
      { $$ = trees::arrayDimension($1, 0); }                                /* P82 */
  | direct_declarator LBRACKET constant_expression RBRACKET
      { $$ = trees::arrayDimension($1, $3); }                               /* P83 */
  | direct_declarator LBRACKET array_qualifiers RBRACKET
      { $$ = trees::arrayDimension($1, 0); }
  | direct_declarator LBRACKET array_qualifiers constant_expression RBRACKET
      { $$ = trees::arrayDimension($1, trees::qualifiedDimension($4)); }
  | direct_declarator LPAREN parameter_type_list RPAREN
      { $$ = trees::parameterList($1, $3, trees::kPrototypeParameters); }   /* P84 */
  | direct_declarator LPAREN RPAREN
      { $$ = trees::parameterList($1, 0, trees::kNoParameters); }           /* P85 */
  | direct_declarator LPAREN identifier_list RPAREN
      { $$ = trees::parameterList($1, $3.first, trees::kIdentifierList); }  /* P86 */
  ;

pointer
  : STAR                                 { $$ = trees::pointer(0); }    /* P87 */
  | STAR type_qualifier_list             { $$ = trees::pointer(0); }    /* P88 */
  | STAR pointer                         { $$ = trees::pointer($2); }   /* P89 */
  | STAR type_qualifier_list pointer     { $$ = trees::pointer($3); }   /* P90 */
  ;

/* Qualifiers and 'static' inside a parameter's brackets say nothing the
   graph keeps: 'char b[restrict]' is 'char b[]', 'int a[static 4]' is
   'int a[4]'. */
array_qualifiers
  : STATIC
  | type_qualifier_list
  | STATIC type_qualifier_list
  | type_qualifier_list STATIC
  ;

type_qualifier_list
  : type_qualifier                        { $$ = chainOf(0); (void)$1; }   /* P91 */
  | type_qualifier_list type_qualifier    { $$ = $1; (void)$2; }           /* P92 */
  ;

parameter_type_list
  : parameter_list                   { $$ = $1.first; }                       /* P93 */
  | parameter_list COMMA ELLIPSIS    { $$ = trees::ellipsis($1).first; }      /* P94 */
  ;

parameter_list
  : parameter_declaration            { $$ = chainOf($1); }                    /* P95 */
  | parameter_list COMMA
      { trees::parameterSeparator(); }                                        /* S96 */
    parameter_declaration            { $$ = chainAppend($1, $4); }            /* P97 */
  ;

parameter_declaration
  : declaration_specifiers declarator
      { $$ = trees::namedParameter($1, $2); }                     /* P98 */
  | declaration_specifiers
      { $$ = trees::unnamedParameter($1); }                       /* P99 */
  | declaration_specifiers abstract_declarator
      { $$ = trees::abstractParameter($1, $2); }                  /* P100 */
  ;

identifier_list
  : IDENTIFIER
      { $$ = chainOf(trees::oldStyleIdentifier($1)); }                 /* P101 */
  | identifier_list COMMA IDENTIFIER
      { $$ = chainAppend($1, trees::oldStyleIdentifier($3)); }         /* P102 */
  ;

type_name
  : specifier_qualifier_list                       { $$ = trees::typeName($1, 0); }   /* P103 */
  | specifier_qualifier_list abstract_declarator   { $$ = trees::typeName($1, $2); }  /* P104 */
  ;

abstract_declarator
  : pointer                               { $$ = trees::abstractPointer($1); }           /* P105 */
  | direct_abstract_declarator            { $$ = trees::abstractDirect($1); }            /* P106 */
  | pointer direct_abstract_declarator    { $$ = trees::abstractPointerDirect($1, $2); } /* P107 */
  ;

direct_abstract_declarator
  : LPAREN abstract_declarator RPAREN
      { $$ = $2; }                                                         /* P108 */
  | LBRACKET RBRACKET
      { $$ = trees::abstractArray(0, 0); }                                 /* P109 */
  | LBRACKET constant_expression RBRACKET
      { $$ = trees::abstractArray(0, $2); }                                /* P110 */
  | direct_abstract_declarator LBRACKET RBRACKET
      { $$ = trees::abstractArray($1, 0); }                                /* P111 */
  | direct_abstract_declarator LBRACKET constant_expression RBRACKET
      { $$ = trees::abstractArray($1, $3); }                               /* P112 */
  | LBRACKET array_qualifiers RBRACKET
      { $$ = trees::abstractArray(0, 0); }
  | LBRACKET array_qualifiers constant_expression RBRACKET
      { $$ = trees::abstractArray(0, trees::qualifiedDimension($3)); }
  | direct_abstract_declarator LBRACKET array_qualifiers RBRACKET
      { $$ = trees::abstractArray($1, 0); }
  | direct_abstract_declarator LBRACKET array_qualifiers constant_expression RBRACKET
      { $$ = trees::abstractArray($1, trees::qualifiedDimension($4)); }
  | LPAREN RPAREN
      { $$ = trees::abstractFunction(0, 0); }                              /* P113 */
  | LPAREN parameter_type_list RPAREN
      { $$ = trees::abstractFunction(0, $2); }                             /* P114 */
  | direct_abstract_declarator LPAREN RPAREN
      { $$ = trees::abstractFunction($1, 0); }                             /* P115 */
  | direct_abstract_declarator LPAREN parameter_type_list RPAREN
      { $$ = trees::abstractFunction($1, $3); }                            /* P116 */
  ;

initializer
  : assignment_expression                     { $$ = trees::initializer($1); }            /* P117 */
  | LBRACE initializer_list RBRACE            { $$ = trees::initializerList($2.first); }  /* P118 */
  | LBRACE initializer_list COMMA RBRACE      { $$ = trees::initializerList($2.first); }  /* P119 */
  | LBRACE RBRACE                             { $$ = trees::emptyInitializerList(); }
  ;

initializer_list
  : initializer                           { $$ = chainOf($1); }          /* P120 */
  | initializer_list COMMA initializer    { $$ = chainAppend($1, $3); }  /* P121 */
  | designation initializer
      { $$ = chainOf(trees::designatedInitializer($1, $2)); }
  | initializer_list COMMA designation initializer
      { $$ = chainAppend($1, trees::designatedInitializer($3, $4)); }
  ;

/* A designation names the element an initialiser sets ('[4] = 9',
   '.p.x = 1'). It is kept beside the element and resolved against the
   declared type once the file is parsed, into the positional list. */
designation
  : designator_list ASSIGN    { $$ = $1; }
  ;

designator_list
  : designator                    { $$ = chainOf($1); }
  | designator_list designator    { $$ = chainAppend($1, $2); }
  ;

designator
  : LBRACKET constant_expression RBRACKET
      { $$ = trees::indexDesignator($2, 0); }
  | LBRACKET constant_expression ELLIPSIS constant_expression RBRACKET
      { $$ = trees::indexDesignator($2, $4); }
  | DOT IDENTIFIER
      { $$ = trees::memberDesignator($2 ? $2->name.c_str() : nullptr); }
  | DOT TYPE_NAME
      { $$ = trees::memberDesignator($2 ? $2->typeName.c_str() : nullptr); }
  ;

statement
  : labeled_statement      { $$ = trees::statement($1); }            /* P122 */
  | unlabeled_statement    { $$ = $1; }
  | static_assertion       { $$ = 0; }
  ;

unlabeled_statement
  : LBRACE
      { trees::blockBegin(); }                                       /* S123 */
    statement_list_opt
      { trees::blockClose(); }                                       /* S124 */
    RBRACE                 { $$ = trees::block($3); }                /* P125 */
  | expression_statement   { $$ = trees::expressionStatement($1); }  /* P126 */
  | selection_statement    { $$ = trees::selectionStatement($1); }   /* P127 */
  | iteration_statement    { $$ = trees::statement($1); }            /* P128 */
  | FOR LPAREN
      { trees::forDeclarationStart(); }
    declaration
      { trees::forStart(); trees::forInit(); }
    expression_opt SEMICOLON
      { trees::forCondition(); }
    expression_opt RPAREN
      { trees::forStep(); }
    body
      { $$ = trees::forWithDeclaration($4, $6, $9, $12); }
  | jump_statement         { $$ = trees::statement($1); }            /* P129 */
  | declaration            { $$ = $1; }                              /* P130 */
  ;

/* The body of if, else, switch, while, do and for. Labels written in front
   of it belong to it: they and the statement that follows them become a
   block of their own, the tree of the same body written in braces. */
body
  : unlabeled_statement                { $$ = trees::bodyStatement($1); }
  | body_labels unlabeled_statement    { $$ = trees::labelledBody($1, $2); }
  ;

body_labels
  : labeled_statement
      { $$ = chainOf(trees::bodyLabel($1)); }
  | body_labels labeled_statement
      { $$ = chainAppend($1, trees::bodyLabel($2)); }
  ;

labeled_statement
  : IDENTIFIER COLON                     { $$ = trees::label($1); }        /* P131 */
  | CASE constant_expression COLON       { $$ = trees::caseLabel($2); }    /* P132 */
  | DEFAULT COLON                        { $$ = trees::defaultLabel(); }   /* P133 */
  ;

statement_list_opt
  : %empty           { $$ = 0; }                                  /* P134 */
  | statement_list   { $$ = trees::statementList($1.first); }     /* P135 */
  ;

declaration_list
  : declaration                      { $$ = chainOf($1); }          /* P136 */
  | declaration_list declaration     { $$ = chainAppend($1, $2); }  /* P137 */
  ;

statement_list
  : statement                  { $$ = chainOf(trees::completeStatement($1)); }          /* P138 */
  | statement_list
      { trees::statementSeparator(); }                           /* S139 */
    statement                  { $$ = chainAppend($1, trees::completeStatement($3)); }  /* P140 */
  ;

expression_statement
  : SEMICOLON              { $$ = 0; }          /* P141 */
  | expression SEMICOLON   { $$ = $1.first; }   /* P142 */
  ;

if_head
  : IF
      { trees::ifStart(); }                                      /* S143 */
    LPAREN expression RPAREN   { $$ = trees::ifHead($4.first); } /* P144 */
  ;

else_part
  : %empty                 { $$ = 0; }                           /* P145 */
  | ELSE body              { $$ = trees::elsePart($2); }         /* P146 */
  ;

selection_statement
  : if_head body else_part
      { $$ = trees::ifStatement($1, $2, $3); }                   /* P147 */
  | SWITCH
      { trees::switchStart(); }                                  /* S148 */
    LPAREN expression RPAREN
      { trees::switchCondition(); }                              /* S149 */
    body
      { $$ = trees::switchStatement($4.first, $7); }             /* P150 */
  ;

iteration_statement
  : WHILE
      { trees::whileStart(); }                                   /* S151 */
    LPAREN expression RPAREN
      { trees::whileCondition(); }                               /* S152 */
    body
      { $$ = trees::whileStatement($4.first, $7); }              /* P153 */
  | DO
      { trees::doStart(); }                                      /* S154 */
    body WHILE LPAREN expression RPAREN SEMICOLON
      { $$ = trees::doStatement($3, $6.first); }                 /* P155 */
  | FOR LPAREN
      { trees::forStart(); }                                     /* S156 */
    expression_opt SEMICOLON
      { trees::forInit(); }                                      /* S157 */
    expression_opt SEMICOLON
      { trees::forCondition(); }                                 /* S158 */
    expression_opt RPAREN
      { trees::forStep(); }                                      /* S159 */
    body
      { $$ = trees::forStatement($4, $7, $10, $13); }            /* P160 */
  ;

expression_opt
  : %empty       { $$ = 0; }          /* P161 */
  | expression   { $$ = $1.first; }   /* P162 */
  ;

jump_statement
  : GOTO IDENTIFIER SEMICOLON      { $$ = trees::gotoStatement($2); }                    /* P163 */
  | CONTINUE SEMICOLON             { $$ = trees::jump(ast::C_contine_statement); }       /* P164 */
  | BREAK SEMICOLON                { $$ = trees::jump(ast::C_break_statement); }         /* P165 */
  | RETURN SEMICOLON               { $$ = trees::returnStatement(0); }                   /* P166 */
  | RETURN expression SEMICOLON    { $$ = trees::returnStatement($2.first); }            /* P167 */
  ;

primary_expression
  : IDENTIFIER                  { $$ = trees::identifierReference($1); }  /* P168 */
  | CONSTANT                    { $$ = trees::constant($1); }             /* P169 */
  | string_literal_list         { $$ = trees::joinStrings($1.first); }    /* P170 */
  | LPAREN expression RPAREN    { $$ = $2.first; }                        /* P171 */
  | LPAREN LBRACE
      { trees::statementExpressionBegin(); }
    statement_list_opt
      { trees::blockClose(); }
    RBRACE RPAREN               { $$ = trees::statementExpression($4); }
  ;

string_literal_list
  : STRING_LITERAL
      { $$ = chainOf(trees::stringPiece($1)); }                  /* P172 */
  | string_literal_list STRING_LITERAL
      { $$ = chainAppend($1, trees::stringPiece($2)); }          /* P173 */
  ;

postfix_expression
  : primary_expression
      { $$ = trees::postfix($1); }                                         /* P174 */
  | postfix_expression LBRACKET expression RBRACKET
      { $$ = trees::subscript($1, $3.first); }                             /* P175 */
  | postfix_expression LPAREN
      { trees::callStart(); }                                              /* S176 */
    RPAREN
      { $$ = trees::call($1, 0); }                                         /* P177 */
  | postfix_expression LPAREN
      { trees::callStart(); }                                              /* S178 */
    argument_expression_list RPAREN
      { $$ = trees::call($1, $4.first); }                                  /* P179 */
  | postfix_expression DOT IDENTIFIER
      { $$ = trees::memberAccess($1, $3, ast::C_dot); }                    /* P180 */
  | postfix_expression PTR_OP IDENTIFIER
      { $$ = trees::memberAccess($1, $3, ast::C_arrow); }                  /* P181 */
  | postfix_expression INC_OP
      { $$ = trees::postfixIncrement($1, ast::C_inc2_operator); }          /* P182 */
  | postfix_expression DEC_OP
      { $$ = trees::postfixIncrement($1, ast::C_dec2_operator); }          /* P183 */
  ;

argument_expression_list
  : assignment_expression
      { $$ = chainOf(trees::argument($1)); }                                /* P184 */
  | argument_expression_list COMMA assignment_expression
      { $$ = chainAppend($1, trees::argument($3)); }                        /* P185 */
  ;

unary_expression
  : postfix_expression
      { $$ = $1; }                                                          /* P186 */
  | INC_OP
      { trees::prefixStart(ast::C_inc_operator); }                          /* S187 */
    unary_expression
      { $$ = trees::prefixIncrement($3, ast::C_inc_operator); }             /* P188 */
  | DEC_OP
      { trees::prefixStart(ast::C_dec_operator); }                          /* S189 */
    unary_expression
      { $$ = trees::prefixIncrement($3, ast::C_dec_operator); }             /* P190 */
  | unary_operator cast_expression
      { $$ = trees::unary($1, $2); }                                        /* P191 */
  | SIZEOF unary_expression
      { $$ = trees::sizeofExpression($2); }                                 /* P192 */
  | SIZEOF LPAREN type_name RPAREN
      { $$ = trees::sizeofType($3); }                                       /* P193 */
  | ALIGNOF LPAREN type_name RPAREN
      { $$ = trees::alignofType($3); }
  | VA_ARG LPAREN assignment_expression COMMA type_name RPAREN
      { $$ = trees::variableArgument($3, $5); }
  ;

unary_operator
  : AMPERSAND   { $$ = trees::unaryOperator(ast::C_unary_and_operator); }   /* P194 */
  | STAR        { $$ = trees::unaryOperator(ast::C_unary_mul_operator); }   /* P195 */
  | PLUS        { $$ = trees::unaryOperator(ast::C_unary_add_operator); }   /* P196 */
  | MINUS       { $$ = trees::unaryOperator(ast::C_unary_sub_operator); }   /* P197 */
  | TILDE       { $$ = trees::unaryOperator(ast::C_unary_comp_operator); }  /* P198 */
  | NOT         { $$ = trees::unaryOperator(ast::C_unary_not_operator); }   /* P199 */
  ;

cast_expression
  : unary_expression                          { $$ = $1; }                           /* P200 */
  | LPAREN type_name RPAREN cast_expression   { $$ = trees::cast($2, $4); }          /* P201 */
  ;

multiplicative_expression
  : cast_expression
      { $$ = $1; }                                                          /* P202 */
  | multiplicative_expression STAR
      { trees::binaryStart(ast::C_mul_operator); }                          /* S203 */
    cast_expression   { $$ = trees::binary($1, $4); }                       /* P204 */
  | multiplicative_expression SLASH
      { trees::binaryStart(ast::C_div_operator); }                          /* S205 */
    cast_expression   { $$ = trees::binary($1, $4); }                       /* P206 */
  | multiplicative_expression PERCENT
      { trees::binaryStart(ast::C_mod_operator); }                          /* S207 */
    cast_expression   { $$ = trees::binary($1, $4); }                       /* P208 */
  ;

additive_expression
  : multiplicative_expression
      { $$ = $1; }                                                          /* P209 */
  | additive_expression PLUS
      { trees::binaryStart(ast::C_add_operator); }                          /* S210 */
    multiplicative_expression   { $$ = trees::binary($1, $4); }             /* P211 */
  | additive_expression MINUS
      { trees::binaryStart(ast::C_sub_operator); }                          /* S212 */
    multiplicative_expression   { $$ = trees::binary($1, $4); }             /* P213 */
  ;

shift_expression
  : additive_expression
      { $$ = $1; }                                                          /* P214 */
  | shift_expression LEFT_OP
      { trees::binaryStart(ast::C_lshift_operator); }                       /* S215 */
    additive_expression   { $$ = trees::binary($1, $4); }                   /* P216 */
  | shift_expression RIGHT_OP
      { trees::binaryStart(ast::C_rshift_operator); }                       /* S217 */
    additive_expression   { $$ = trees::binary($1, $4); }                   /* P218 */
  ;

relational_expression
  : shift_expression
      { $$ = $1; }                                                          /* P219 */
  | relational_expression LT_OP
      { trees::binaryStart(ast::C_lt_operator); }                           /* S220 */
    shift_expression   { $$ = trees::binary($1, $4); }                      /* P221 */
  | relational_expression LE_OP
      { trees::binaryStart(ast::C_le_operator); }                           /* S222 */
    shift_expression   { $$ = trees::binary($1, $4); }                      /* P223 */
  | relational_expression GT_OP
      { trees::binaryStart(ast::C_gt_operator); }                           /* S224 */
    shift_expression   { $$ = trees::binary($1, $4); }                      /* P225 */
  | relational_expression GE_OP
      { trees::binaryStart(ast::C_ge_operator); }                           /* S226 */
    shift_expression   { $$ = trees::binary($1, $4); }                      /* P227 */
  ;

equality_expression
  : relational_expression
      { $$ = $1; }                                                          /* P228 */
  | equality_expression EQ_OP
      { trees::binaryStart(ast::C_equ_operator); }                          /* S229 */
    relational_expression   { $$ = trees::binary($1, $4); }                 /* P230 */
  | equality_expression NE_OP
      { trees::binaryStart(ast::C_ne_operator); }                           /* S231 */
    relational_expression   { $$ = trees::binary($1, $4); }                 /* P232 */
  ;

and_expression
  : equality_expression
      { $$ = $1; }                                                          /* P233 */
  | and_expression AMPERSAND
      { trees::binaryStart(ast::C_and_operator); }                          /* S234 */
    equality_expression   { $$ = trees::binary($1, $4); }                   /* P235 */
  ;

exclusive_or_expression
  : and_expression
      { $$ = $1; }                                                          /* P236 */
  | exclusive_or_expression CARET
      { trees::binaryStart(ast::C_xor_operator); }                          /* S237 */
    and_expression   { $$ = trees::binary($1, $4); }                        /* P238 */
  ;

inclusive_or_expression
  : exclusive_or_expression
      { $$ = $1; }                                                          /* P239 */
  | inclusive_or_expression BAR
      { trees::binaryStart(ast::C_or_operator); }                           /* S240 */
    exclusive_or_expression   { $$ = trees::binary($1, $4); }               /* P241 */
  ;

logical_and_expression
  : inclusive_or_expression
      { $$ = $1; }                                                          /* P242 */
  | logical_and_expression AND_OP
      { trees::binaryStart(ast::C_logical_and_operator); }                  /* S243 */
    inclusive_or_expression   { $$ = trees::binary($1, $4); }               /* P244 */
  ;

logical_or_expression
  : logical_and_expression
      { $$ = $1; }                                                          /* P245 */
  | logical_or_expression OR_OP
      { trees::binaryStart(ast::C_logical_or_operator); }                   /* S246 */
    logical_and_expression   { $$ = trees::binary($1, $4); }                /* P247 */
  ;

conditional_expression
  : logical_or_expression
      { $$ = $1; }                                                          /* P248 */
  | logical_or_expression QUESTION expression COLON conditional_expression
      { $$ = trees::conditional($1, $3.first, $5); }                        /* P249 */
  ;

assignment_expression
  : conditional_expression
      { $$ = $1; }                                                          /* P250 */
  | unary_expression assignment_operator assignment_expression
      { $$ = trees::assignment($2, $1, $3); }                               /* P251 */
  | LPAREN type_name RPAREN unary_expression assignment_operator assignment_expression
      { $$ = trees::castAssignment($2, $4, $5, $6); }                       /* P252 */
  ;

assignment_operator
  : MOD_ASSIGN     { $$ = trees::assignmentOperator(ast::C_assignment_mod_operator); }     /* P253 */
  | AND_ASSIGN     { $$ = trees::assignmentOperator(ast::C_assignment_and_operator); }     /* P254 */
  | MUL_ASSIGN     { $$ = trees::assignmentOperator(ast::C_assignment_mul_operator); }     /* P255 */
  | ADD_ASSIGN     { $$ = trees::assignmentOperator(ast::C_assignment_add_operator); }     /* P256 */
  | SUB_ASSIGN     { $$ = trees::assignmentOperator(ast::C_assignment_sub_operator); }     /* P257 */
  | DIV_ASSIGN     { $$ = trees::assignmentOperator(ast::C_assignment_div_operator); }     /* P258 */
  | RIGHT_ASSIGN   { $$ = trees::assignmentOperator(ast::C_assignment_rshift_operator); }  /* P259 */
  | LEFT_ASSIGN    { $$ = trees::assignmentOperator(ast::C_assignment_lshift_operator); }  /* P260 */
  | XOR_ASSIGN     { $$ = trees::assignmentOperator(ast::C_assignment_xor_operator); }     /* P261 */
  | OR_ASSIGN      { $$ = trees::assignmentOperator(ast::C_assignment_or_operator); }      /* P262 */
  | ASSIGN         { $$ = trees::assignmentOperator(ast::C_assignment_asign_operator); }   /* P263 */
  ;

expression
  : assignment_expression                    { $$ = chainOf($1); }          /* P264 */
  | expression COMMA assignment_expression   { $$ = chainAppend($1, $3); }  /* P265 */
  ;

constant_expression
  : conditional_expression   { $$ = $1; }   /* P266 */
  ;

%%
