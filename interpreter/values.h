// Values of the 32-bit target as the interpreter of a CDFG holds them: C's
// integer types with their widths and signedness, float and double, and
// pointers into the interpreter's objects.
#pragma once

#include <cstdint>
#include <string>

namespace cdfgrun {

// The value types of declarations (CfgDecl_VALTYPE and its kin).
enum BaseType : std::int32_t {
  kNone = 0,
  kVoid = 1,
  kChar = 2,
  kShort = 3,
  kInt = 4,
  kLong = 5,
  kLongLong = 6,
  kBool = 7,
  kFloat = 8,
  kDouble = 9,
  kStruct = 10,
  kLongDouble = 11,
};

// A C type as far as a value needs it: the base type, signedness and the
// number of pointer levels on top of it.
struct CType {
  std::int32_t base = kInt;
  bool isUnsigned = false;
  std::int32_t pointers = 0;
  // The CFG_STRUCT of a structure type (also behind pointers), or 0.
  std::uint32_t structure = 0;
  // A pointer to an array (`double (*A)[8]`): 1 + the number of the
  // array's dimensions in the interpreter's table of them; 0 for a pointer
  // to anything else.
  std::int32_t rows = 0;

  bool isAggregate() const { return pointers == 0 && base == kStruct; }
  bool isPointer() const { return pointers > 0; }
  bool isReal() const { return pointers == 0 && (base == kFloat || base == kDouble || base == kLongDouble); }
  bool isInteger() const { return pointers == 0 && !isReal() && base != kVoid && base != kStruct; }
  // Width in bits of an integer type on the 32-bit target.
  int bits() const;
};

CType intType();
// Bytes of one object of the type on the 32-bit target.
std::int64_t bytesOf(const CType& t);
CType typeFromDeclaration(std::int32_t valueType, std::int32_t signedness, std::int32_t pointers);

struct Value {
  // kAggregate: a structure's cells, starting at `cell` of `object`.
  enum class Kind : std::uint8_t { kInteger, kReal, kPointer, kVoid, kAggregate };
  Kind kind = Kind::kInteger;
  CType type;
  std::int64_t integer = 0;  // integers, normalised to the type's width
  double real = 0.0;
  // Pointers: the object (-1 for the null pointer) and the cell within it.
  std::int32_t object = -1;
  std::int64_t cell = 0;

  static Value ofInteger(CType type, std::int64_t v);
  static Value ofReal(CType type, double v);
  static Value ofPointer(CType type, std::int32_t object, std::int64_t cell);
  static Value nothing();

  bool isTrue() const;
  // The value as a signed or unsigned 64-bit integer (reals truncated).
  std::int64_t asInteger() const;
  double asReal() const;
};

// The value converted to `to` as C converts on assignment, casts and
// argument passing.
Value convert(const Value& v, const CType& to);
// The integer promotions.
Value promote(const Value& v);
// The common type of the usual arithmetic conversions.
CType commonType(const CType& a, const CType& b);

}  // namespace cdfgrun
