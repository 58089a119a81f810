// Translation of the AST into the CDFG, top level and everything that
// declares: files, function definitions, declarations, typedefs, structures
// and enumerations.  Every function returns the first node of the chain it
// made, 0 for nothing.
#pragma once

#include "translator/translation_context.h"

namespace translator {

// What declaration specifiers say about a type.
struct TypeRecord {
  ast::NodeId classNode = 0;  // C_class_typedef_specifier or C_enum_specifier
  ast::NodeId typeNode = 0;   // C_typedef_specifier or C_struct_or_union_specifier
  int signedness = 0;         // 1 signed, 2 unsigned
  int qualifier = 0;          // 1 const, 2 volatile, 3 inline
  int storageClass = 0;       // 1 auto, 2 register, 3 extern, 4 static
  int valueType = 0;          // 1 void ... 10 structure or union, 11 long double
  int pointerCount = 0;
};

// Fills `record` from a C_declaration_specifiers node, completing it through
// typedef names.
void fillTypeRecord(TranslationContext& ctx, ast::NodeId specifiers, TypeRecord& record);
// Whether the specifiers name a complex type (`double _Complex`, also
// through typedef names): the graph has no complex values.
bool isComplexType(ast::NodeId specifiers);

// The whole translation: root, file-info nodes, end-of-run resolution.
// Answers the root node's id (1), the graph in ctx.graph.
cdfg::NodeId translate(TranslationContext& ctx, ast::NodeId astRoot);

cdfg::NodeId genFileItems(TranslationContext& ctx, ast::NodeId first);
cdfg::NodeId genFunctionDefinition(TranslationContext& ctx, ast::NodeId definition);
cdfg::NodeId genDeclaration(TranslationContext& ctx, ast::NodeId child, bool wrap);
cdfg::NodeId genDeclaratorList(TranslationContext& ctx, ast::NodeId first);
cdfg::NodeId genDeclarator(TranslationContext& ctx, ast::NodeId declarator, int kind);
cdfg::NodeId genParameterList(TranslationContext& ctx, ast::NodeId first);
// The declarator that defines the variable a file-level declarator declares
// (itself unless it repeats a declaration made by another declarator), and
// the binding of the repeated ones to it once everything is translated.
ast::NodeId definingDeclarator(ast::NodeId declarator);
void bindRepeatedDeclarators(TranslationContext& ctx);
cdfg::NodeId genStruct(TranslationContext& ctx, ast::NodeId structOrUnion, ast::NodeId ownerSpecifier);
cdfg::NodeId genEnumeratorList(TranslationContext& ctx, ast::NodeId enumSpecifier);
cdfg::NodeId genEnumerator(TranslationContext& ctx, ast::NodeId enumerator);
cdfg::NodeId genInitializer(TranslationContext& ctx, ast::NodeId initializer);
cdfg::NodeId genTypedef(TranslationContext& ctx, ast::NodeId firstDeclarator, const TypeRecord& record);

}  // namespace translator
