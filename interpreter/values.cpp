// Widths, conversions and promotions of the 32-bit target.
#include "interpreter/values.h"

#include <cmath>

namespace cdfgrun {

namespace {

// The width of int, long and pointers, and also the floor of promotion: promote and commonType
// lift narrower integers to it.
constexpr int kIntBits = 32;

// Keeps the low `bits` bits and extends them to 64 by the sign, so the stored number equals its
// value in the target's type. For 200 in 8 bits, unsigned gives 200; signed, bit 7 is set, the
// upper bits are filled and the result is -56.
std::int64_t normalise(std::int64_t v, int bits, bool isUnsigned) {
  // A shift by 64 would be undefined. An unsigned 64-bit value above the signed range is therefore
  // held as a negative number with the same bits.
  if (bits >= 64) return v;
  const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
  std::uint64_t u = static_cast<std::uint64_t>(v) & mask;
  if (!isUnsigned && (u >> (bits - 1)) != 0) u |= ~mask;
  return static_cast<std::int64_t>(u);
}

}  // namespace

int CType::bits() const {
  // Tested before the base type, so a pointer to char is 32 bits wide, not 8.
  if (pointers > 0) return kIntBits;
  switch (base) {
    case kChar: return 8;
    case kBool: return 8;
    case kShort: return 16;
    case kLongLong: return 64;
    default: return kIntBits;  // int, long, an enumeration
  }
}

CType intType() { return CType{}; }

std::int64_t bytesOf(const CType& t) {
  if (t.isPointer()) return 4;
  switch (t.base) {
    case kChar:
    case kBool: return 1;
    case kShort: return 2;
    case kLongLong:
    case kDouble: return 8;
    case kLongDouble: return 12;
    default: return 4;
  }
}

CType typeFromDeclaration(std::int32_t valueType, std::int32_t signedness, std::int32_t pointers) {
  CType t;
  t.base = valueType == kNone ? kInt : valueType;
  t.isUnsigned = signedness == 2;
  t.pointers = pointers > 0 ? pointers : 0;
  return t;
}

Value Value::ofInteger(CType type, std::int64_t v) {
  Value r;
  r.kind = Kind::kInteger;
  r.type = type;
  // An integer becomes a bool by comparison, not by narrowing: 256 gives 1, where its low 8 bits
  // would give 0.
  r.integer = type.base == kBool && type.pointers == 0 ? (v != 0 ? 1 : 0) : normalise(v, type.bits(), type.isUnsigned);
  return r;
}

Value Value::ofReal(CType type, double v) {
  Value r;
  r.kind = Kind::kReal;
  r.type = type;
  r.real = type.base == kFloat ? static_cast<double>(static_cast<float>(v)) : v;
  return r;
}

Value Value::ofPointer(CType type, std::int32_t object, std::int64_t cell) {
  Value r;
  r.kind = Kind::kPointer;
  r.type = type;
  r.object = object;
  r.cell = cell;
  return r;
}

Value Value::nothing() {
  Value r;
  r.kind = Kind::kVoid;
  r.type.base = kVoid;
  return r;
}

bool Value::isTrue() const {
  switch (kind) {
    case Kind::kInteger: return integer != 0;
    case Kind::kReal: return real != 0.0;
    // A pointer into an object is true even at object 0, cell 0. With object -1 the cell holds a
    // plain number, and 0 is null.
    case Kind::kPointer: return object >= 0 || cell != 0;
    case Kind::kVoid:
    case Kind::kAggregate: return false;
  }
  return false;
}

std::int64_t Value::asInteger() const {
  switch (kind) {
    case Kind::kInteger: return integer;
    case Kind::kReal: return static_cast<std::int64_t>(real);
    // Adding 1 to the object keeps object 0 apart from null: object 0, cell 3 gives 4294967299.
    case Kind::kPointer: return object < 0 ? cell : (static_cast<std::int64_t>(object + 1) << 32) + cell;
    case Kind::kVoid:
    case Kind::kAggregate: return 0;
  }
  return 0;
}

double Value::asReal() const {
  if (kind == Kind::kReal) return real;
  // Undoes the signed storage of large unsigned 64-bit values: a stored -1 reads as about 1.8e19.
  if (kind == Kind::kInteger && type.isUnsigned) return static_cast<double>(static_cast<std::uint64_t>(integer));
  return static_cast<double>(asInteger());
}

Value convert(const Value& v, const CType& to) {
  if (to.base == kVoid && to.pointers == 0) return Value::nothing();
  if (to.isAggregate() || v.kind == Value::Kind::kAggregate) return v;
  if (to.isPointer()) {
    if (v.kind == Value::Kind::kPointer) return Value::ofPointer(to, v.object, v.cell);
    // An integer turned into a pointer points nowhere the program owns.
    return Value::ofPointer(to, -1, v.asInteger());
  }
  if (to.isReal()) return Value::ofReal(to, v.asReal());
  if (v.kind == Value::Kind::kReal) {
    // Out of range is undefined; the truncation below is what the target's
    // conversion gives for values in range.
    double r = std::trunc(v.real);
    // From 2^63 up, a direct cast to the signed type would be out of range. Going through the
    // unsigned type keeps the bits: 1e19 is stored as -8446744073709551616.
    if (to.bits() == 64 && to.isUnsigned && r >= 9223372036854775808.0)
      return Value::ofInteger(to, static_cast<std::int64_t>(static_cast<std::uint64_t>(r)));
    if (to.isUnsigned && r >= 2147483648.0 && to.bits() == 32)
      return Value::ofInteger(to, static_cast<std::int64_t>(static_cast<std::uint32_t>(r)));
    return Value::ofInteger(to, static_cast<std::int64_t>(r));
  }
  if (v.kind == Value::Kind::kPointer) return Value::ofInteger(to, v.asInteger());
  return Value::ofInteger(to, v.integer);
}

Value promote(const Value& v) {
  if (v.kind != Value::Kind::kInteger) return v;
  if (v.type.bits() < kIntBits || v.type.base == kBool) return Value::ofInteger(intType(), v.integer);
  return v;
}

CType commonType(const CType& a, const CType& b) {
  if (a.isReal() || b.isReal()) {
    CType t;
    const bool wide = (a.isReal() && a.base != kFloat) || (b.isReal() && b.base != kFloat);
    t.base = wide ? kDouble : kFloat;
    return t;
  }
  auto rank = [](const CType& t) { return t.bits() < kIntBits ? kIntBits : t.bits(); };
  // A narrow unsigned type promotes to signed int, so unsigned char with int gives int.
  auto unsignedAfterPromotion = [](const CType& t) { return t.bits() >= kIntBits && t.isUnsigned; };
  const int ra = rank(a);
  const int rb = rank(b);
  CType t;
  if (ra == rb) {
    t.base = ra == 64 ? kLongLong : kInt;
    t.isUnsigned = unsignedAfterPromotion(a) || unsignedAfterPromotion(b);
    return t;
  }
  // The 64-bit side alone decides signedness, so unsigned int with long long gives signed long
  // long.
  const CType& wide = ra > rb ? a : b;
  t.base = kLongLong;
  t.isUnsigned = wide.isUnsigned;
  return t;
}

}  // namespace cdfgrun
