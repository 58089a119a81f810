// Shared pieces of the post-parse check pass: the small type model of
// expressions, the analysis contexts, the per-function state and the entry
// points of the declaration, initialiser and statement checks.
#pragma once

#include <string>
#include <vector>

#include "common/node_store.h"
#include "frontend/parser/type_descriptions.h"

namespace checks::pass {

// Where an expression stands.
enum Mode : int {
  kInFunction = 0,
  kFileLevel = 1,
  kStatic = 2,
  kExtern = 3,
};

enum Role : int {
  kPlain = 0,
  kDimension = 1,
  kInitialiser = 2,
};

// The type of an expression's value: array dimensions are folded into the
// pointer count, as an array stands for a pointer to its first element.
struct ExprType {
  int kind = 0;  // specifier kind (93 structure), 0 when not known
  ast::NodeId structure = 0;
  int pointers = 0;
  bool function = false;  // a function designator or a function pointer
  bool constant = false;  // kind 0 for a constant: an arithmetic value of a type not followed

  bool known() const { return kind != 0 && !function; }
  bool isVoid() const { return kind == ast::C_void_specifier; }
};

struct Context {
  int mode = kInFunction;
  int role = kPlain;
  bool returnMode = false;  // the value of a return statement
};

// Analyses an expression chain (a comma expression, a cast followed by
// its operand): raises the operand messages and answers the type of the
// chain's last element.
ExprType analyseChain(ast::NodeId first, const Context& context);
// The value type of an object declared by `declarator` (also abstract
// declarators of casts and type names).
ExprType typeOfDeclarator(ast::NodeId declarator);
// Whether the declarator (or a typedef it names) declares a pointer to a
// function.
bool isFunctionPointer(ast::NodeId declarator);

// The function whose body is being checked.
struct FunctionState {
  TypeDescription returnType;
  std::vector<ast::NodeId> labels;
  std::vector<ast::NodeId> gotos;
};
FunctionState& functionState();

// A C_declaration (mode: where it stands).
void checkDeclaration(ast::NodeId declaration, int mode);
// A structure variable without an instance gets one when its tag is
// complete by now; message 117 for an object (not a pointer) whose
// structure stays unknown. `report` false keeps it quiet.
void structureInstanceCheck(ast::NodeId declarator, bool report);
// An initialiser list with braces left out around sub-arrays or
// structures is rebuilt into the fully braced list C reads it as; message
// 119 where that cannot be done.
void fillElidedBraces(ast::NodeId declarator);
// One initialiser element as the analysis met it.
struct InitialiserElement {
  ast::NodeId initializer = 0;  // the C_initializer
  int depth = 0;                // enclosing initializer lists
  ExprType type;
  int stringLength = -1;  // characters + 1 for a string literal element
};
// The checks of a declarator's initialiser against its type and
// dimensions; fills dimensions written '[]'.
void checkInitialiser(ast::NodeId declarator, ast::NodeId initializer,
                      const std::vector<InitialiserElement>& elements,
                      const std::vector<int>& levelCounts, int levels);
// A chain of statements of a function body.
void checkStatements(ast::NodeId first, int mode);

// ---- reporting ----
const char* fileOf(ast::NodeId node);  // the node's file, or the current one
const char* orEmpty(const char* text);
// Internal-consistency lines: plain text on the message printer's stream,
// not counted.
void printInternal(const char* format, ...);

}  // namespace checks::pass
