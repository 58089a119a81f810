// The C library functions that designs' test code calls, run on the
// interpreter's objects: the printf family, putchar, puts, abs, labs,
// memset, memcpy, memcmp, strlen, strcpy, strncpy, strcat, strcmp, strncmp,
// strchr, exit, glibc's __assert_fail (assert) and
// the functions of <math.h>.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <ostream>
#include <unordered_map>

#include "interpreter/machine.h"

namespace cdfgrun {

using namespace cdfg;

namespace {

using MathFunction = double (*)(double);

// Each entry is a lambda and not the address of the std:: function, since those are overloaded for
// float, double and long double and a bare name would not say which one is meant. The table is
// built on the first call and kept for the rest of the process.
const std::unordered_map<std::string, MathFunction>& mathFunctions() {
  static const std::unordered_map<std::string, MathFunction> table = {
      {"sqrt", [](double x) { return std::sqrt(x); }},   {"sin", [](double x) { return std::sin(x); }},
      {"cos", [](double x) { return std::cos(x); }},     {"tan", [](double x) { return std::tan(x); }},
      {"asin", [](double x) { return std::asin(x); }},   {"acos", [](double x) { return std::acos(x); }},
      {"atan", [](double x) { return std::atan(x); }},   {"exp", [](double x) { return std::exp(x); }},
      {"log", [](double x) { return std::log(x); }},     {"log10", [](double x) { return std::log10(x); }},
      {"fabs", [](double x) { return std::fabs(x); }},   {"floor", [](double x) { return std::floor(x); }},
      {"ceil", [](double x) { return std::ceil(x); }},   {"sinh", [](double x) { return std::sinh(x); }},
      {"cosh", [](double x) { return std::cosh(x); }},   {"tanh", [](double x) { return std::tanh(x); }},
      {"round", [](double x) { return std::round(x); }}, {"trunc", [](double x) { return std::trunc(x); }},
  };
  return table;
}

}  // namespace

// Reads the cells from the pointer's own cell up to the first zero, so a pointer to cell 1 of "ab"
// gives "b". The zero must lie inside the object, otherwise the run stops. A value that is no
// pointer gives an empty string; a pointer with a negative object stops the run.
std::string Machine::cString(const Value& pointer, NodeId at) {
  if (pointer.kind != Value::Kind::kPointer) return std::string();
  if (pointer.object < 0) stop(at, "a string through a null or invalid pointer");
  const Object& o = objects_[static_cast<std::size_t>(pointer.object)];
  std::string s;
  for (std::int64_t i = pointer.cell;; ++i) {
    if (i < 0 || i >= static_cast<std::int64_t>(o.cells.size())) stop(at, "a string that runs outside '" + nameOf(o) + "'");
    const std::int64_t c = o.cells[static_cast<std::size_t>(i)].asInteger();
    if (c == 0) break;
    s += static_cast<char>(c);
  }
  return s;
}

// The text printf makes of its format (argument `first`) and the arguments
// after it, with the 32-bit target's sizes for 'l' and pointers.
std::string Machine::format(const std::vector<Value>& arguments, std::size_t first, NodeId at) {
  if (first >= arguments.size()) stop(at, "printf without a format");
  const std::string f = cString(arguments[first], at);
  std::string out;
  std::size_t next = first + 1;
  // Hands out the arguments in order, one a call. Widths and precisions given as * draw from the
  // same sequence as the conversions: for "%*d" with 5 and 42 the 5 goes into the pattern, making
  // "%5", and 42 is the number printed.
  auto argument = [&]() -> const Value& {
    if (next >= arguments.size()) stop(at, "printf with fewer arguments than its format asks for");
    return arguments[next++];
  };
  char buffer[512];
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%') {
      out += f[i];
      continue;
    }
    // j reads ahead through flags, width, precision and length while i stays on the '%'. When the
    // conversion character is found i moves there, and the loop's own step then passes it.
    std::size_t j = i + 1;
    std::string pattern = "%";
    while (j < f.size() && std::string("-+ #0").find(f[j]) != std::string::npos) pattern += f[j++];
    auto number = [&]() {
      if (j < f.size() && f[j] == '*') {
        pattern += std::to_string(static_cast<int>(argument().asInteger()));
        ++j;
        return;
      }
      while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j]))) pattern += f[j++];
    };
    number();
    if (j < f.size() && f[j] == '.') {
      pattern += f[j++];
      number();
    }
    // Lengths are not copied to the pattern; they choose how far the value is cut below. One 'l'
    // keeps 32 bits, two or a 'j' keep 64, while 'z', 't' and 'L' are passed over and leave the
    // 32-bit default.
    int longs = 0;
    int halves = 0;
    while (j < f.size() && (f[j] == 'l' || f[j] == 'h' || f[j] == 'z' || f[j] == 'j' || f[j] == 't' || f[j] == 'L')) {
      if (f[j] == 'l') ++longs;
      if (f[j] == 'h') ++halves;
      if (f[j] == 'j') longs = 2;
      ++j;
    }
    if (j >= f.size()) break;
    const char conversion = f[j];
    i = j;
    switch (conversion) {
      // Continues past the append below, since buffer may still hold the text of an earlier
      // conversion.
      case '%': out += '%'; continue;
      case 'd':
      case 'i': {
        std::int64_t v = argument().asInteger();
        // Cut to the target's width first, then printed as long long, so one host format serves
        // all lengths: 4294967295 under %d becomes -1, and 65537 under %hd becomes 1.
        if (longs < 2) v = static_cast<std::int32_t>(v);
        if (halves == 1) v = static_cast<std::int16_t>(v);
        if (halves >= 2) v = static_cast<std::int8_t>(v);
        std::snprintf(buffer, sizeof buffer, (pattern + "lld").c_str(), static_cast<long long>(v));
        break;
      }
      case 'u':
      case 'x':
      case 'X':
      case 'o': {
        std::uint64_t v = static_cast<std::uint64_t>(argument().asInteger());
        if (longs < 2) v = static_cast<std::uint32_t>(v);
        if (halves == 1) v = static_cast<std::uint16_t>(v);
        if (halves >= 2) v = static_cast<std::uint8_t>(v);
        std::snprintf(buffer, sizeof buffer, (pattern + "ll" + conversion).c_str(), static_cast<unsigned long long>(v));
        break;
      }
      case 'c':
        std::snprintf(buffer, sizeof buffer, (pattern + "c").c_str(), static_cast<int>(static_cast<unsigned char>(argument().asInteger())));
        break;
      case 's': {
        std::string s = cString(argument(), at);
        std::snprintf(buffer, sizeof buffer, (pattern + "s").c_str(), s.c_str());
        break;
      }
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
        std::snprintf(buffer, sizeof buffer, (pattern + conversion).c_str(), argument().asReal());
        break;
      case 'p': {
        const Value& p = argument();
        // A null pointer prints glibc's text through the string conversion, so a width still
        // applies.
        if (p.object < 0 && p.cell == 0) {
          std::snprintf(buffer, sizeof buffer, (pattern + "s").c_str(), "(nil)");
        } else {
          std::snprintf(buffer, sizeof buffer, (pattern + "llx").c_str(), static_cast<unsigned long long>(p.asInteger()));
          std::string s = std::string("0x") + buffer;
          out += s;
          continue;
        }
        break;
      }
      default: stop(at, std::string("printf conversion '%") + conversion + "' is not run by the interpreter");
    }
    out += buffer;
  }
  return out;
}

// Tries the names one after another, and the first match returns; a name that none of them knows
// stops the run at the end. Machine::functionCall comes here only after it found neither a
// variable nor a function of the graph with that name, so a design's own strlen or abs takes
// precedence. need sets a minimum: further arguments are ignored.
Value Machine::library(const std::string& name, const std::vector<Value>& a, NodeId at) {
  auto need = [&](std::size_t n) {
    if (a.size() < n) stop(at, "'" + name + "' called with too few arguments");
  };
  if (name == "printf") {
    std::string s = format(a, 0, at);
    out_ << s;
    return Value::ofInteger(intType(), static_cast<std::int64_t>(s.size()));
  }
  // Writes the characters of `s` and then `zeros` NUL characters from `to`.
  auto writeChars = [&](const Value& to, const std::string& s, std::size_t zeros) {
    if (to.kind != Value::Kind::kPointer || to.object < 0) stop(at, "'" + name + "' into a null or invalid pointer");
    Object& o = objects_[static_cast<std::size_t>(to.object)];
    // One character goes in each cell, so only objects with one-byte elements are taken.
    if (bytesOf(o.element) != 1) stop(at, "'" + name + "' into '" + nameOf(o) + "', which holds no characters");
    for (std::size_t i = 0; i < s.size() + zeros; ++i) {
      const std::int64_t cell = to.cell + static_cast<std::int64_t>(i);
      if (cell < 0 || cell >= static_cast<std::int64_t>(o.cells.size()))
        stop(at, "'" + name + "' writes outside '" + nameOf(o) + "'");
      o.cells[static_cast<std::size_t>(cell)] = Value::ofInteger(o.element, i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
      o.written[static_cast<std::size_t>(cell)] = 1;
    }
  };
  // strcmp's sign: characters compared as unsigned char.
  auto compare = [](const std::string& x, const std::string& y) {
    // The shorter string counts as padded with NUL: "ab" against "abc" compares 0 with 'c' and
    // gives -1.
    for (std::size_t i = 0; i < x.size() || i < y.size(); ++i) {
      const int cx = i < x.size() ? static_cast<unsigned char>(x[i]) : 0;
      const int cy = i < y.size() ? static_cast<unsigned char>(y[i]) : 0;
      if (cx != cy) return cx < cy ? -1 : 1;
    }
    return 0;
  };
  if (name == "sprintf") {
    need(2);
    std::string s = format(a, 1, at);
    writeChars(a[0], s, 1);
    return Value::ofInteger(intType(), static_cast<std::int64_t>(s.size()));
  }
  if (name == "strcpy" || name == "strcat") {
    need(2);
    const std::string s = cString(a[1], at);
    Value to = a[0];
    // Starts at the terminator of the text already there, which the copy overwrites; writeChars
    // adds a new one.
    if (name == "strcat") to.cell += static_cast<std::int64_t>(cString(a[0], at).size());
    writeChars(to, s, 1);
    return a[0];
  }
  if (name == "strncpy") {
    need(3);
    const std::int64_t n = a[2].asInteger();
    std::string s = cString(a[1], at);
    if (n < 0) stop(at, "strncpy of a negative count");
    if (static_cast<std::int64_t>(s.size()) > n) s.resize(static_cast<std::size_t>(n));
    // Exactly n cells are written: "ab" with n = 5 gives two characters and three zeros, "abc"
    // with n = 2 gives "ab" and no terminator. The cut above keeps this difference from going
    // below zero.
    writeChars(a[0], s, static_cast<std::size_t>(n) - s.size());
    return a[0];
  }
  if (name == "strcmp" || name == "strncmp") {
    need(name == "strcmp" ? 2 : 3);
    std::string x = cString(a[0], at), y = cString(a[1], at);
    if (name == "strncmp") {
      const std::size_t n = static_cast<std::size_t>(std::max<std::int64_t>(0, a[2].asInteger()));
      if (x.size() > n) x.resize(n);
      if (y.size() > n) y.resize(n);
    }
    return Value::ofInteger(intType(), compare(x, y));
  }
  if (name == "strchr") {
    need(2);
    const std::string s = cString(a[0], at);
    const char c = static_cast<char>(a[1].asInteger());
    // A search for NUL finds the terminator, as in C, at the index equal to the length.
    const std::size_t found = c == '\0' ? s.size() : s.find(c);
    if (found == std::string::npos) return Value::ofPointer(a[0].type, -1, 0);
    return Value::ofPointer(a[0].type, a[0].object, a[0].cell + static_cast<std::int64_t>(found));
  }
  if (name == "putchar") {
    need(1);
    out_ << static_cast<char>(a[0].asInteger());
    return Value::ofInteger(intType(), a[0].asInteger() & 0xFF);
  }
  if (name == "puts") {
    need(1);
    out_ << cString(a[0], at) << '\n';
    return Value::ofInteger(intType(), 0);
  }
  if (name == "exit") {
    need(1);
    out_.flush();
    // The status leaves through an exception that unwinds the nested calls up to Machine::run,
    // which keeps its low byte.
    throw ProgramExited{static_cast<int>(a[0].asInteger())};
  }
  if (name == "__assert_fail") {
    // glibc's assert: the message on standard error, then abort's status
    // (128 + SIGABRT, as the shell sees it).
    need(4);
    // Flushed first so that what the program printed comes before the message where both streams
    // end up in one place.
    out_.flush();
    std::cerr << "cdfgtool: " << cString(a[1], at) << ':' << static_cast<std::uint32_t>(a[2].asInteger()) << ": "
              << cString(a[3], at) << ": Assertion `" << cString(a[0], at) << "' failed.\n";
    throw ProgramExited{kAbortStatus};
  }
  if (name == "abs" || name == "labs") {
    need(1);
    const std::int64_t v = static_cast<std::int32_t>(a[0].asInteger());
    // Its magnitude, 2147483648, does not fit the 32-bit result.
    if (v == INT32_MIN) stop(at, "abs of the smallest int");
    return Value::ofInteger(intType(), v < 0 ? -v : v);
  }
  if (name == "strlen") {
    need(1);
    CType t;
    t.isUnsigned = true;
    return Value::ofInteger(t, static_cast<std::int64_t>(cString(a[0], at).size()));
  }
  if (name == "memset" || name == "memcpy" || name == "memcmp") {
    need(3);
    if (a[0].object < 0 || (name != "memset" && a[1].object < 0)) stop(at, "'" + name + "' through an invalid pointer");
    Object& d = objects_[static_cast<std::size_t>(a[0].object)];
    const std::int64_t size = bytesOf(d.element);
    const std::int64_t bytes = a[2].asInteger();
    // Counts are in bytes but objects are kept as whole cells, so the count must be a multiple of
    // the element size: 16 bytes of 4-byte elements are 4 cells.
    if (bytes % size != 0) stop(at, "'" + name + "' over part of an element");
    const std::int64_t count = bytes / size;
    if (a[0].cell < 0 || a[0].cell + count > static_cast<std::int64_t>(d.cells.size()))
      stop(at, "'" + name + "' outside '" + nameOf(d) + "'");
    if (name == "memset") {
      const std::int64_t byte = a[1].asInteger() & 0xFF;
      std::int64_t v = 0;
      // Repeats the byte over the element: a byte of 1 on a 4-byte element gives 0x01010101.
      for (std::int64_t k = 0; k < size; ++k) v = (v << 8) | byte;
      for (std::int64_t k = 0; k < count; ++k) {
        d.cells[static_cast<std::size_t>(a[0].cell + k)] = Value::ofInteger(d.element, v);
        d.written[static_cast<std::size_t>(a[0].cell + k)] = 1;
      }
      return a[0];
    }
    Object& s = objects_[static_cast<std::size_t>(a[1].object)];
    if (bytesOf(s.element) != size) stop(at, "'" + name + "' between objects of different element sizes");
    if (a[1].cell < 0 || a[1].cell + count > static_cast<std::int64_t>(s.cells.size()))
      stop(at, "'" + name + "' outside '" + nameOf(s) + "'");
    if (name == "memcpy") {
      // Taken aside first, so overlapping ranges of one object still copy the values from before
      // the call; each is then converted to the target's element type, which may differ in kind
      // though not in size.
      std::vector<Value> copy(s.cells.begin() + a[1].cell, s.cells.begin() + a[1].cell + count);
      Object& target = objects_[static_cast<std::size_t>(a[0].object)];
      for (std::int64_t k = 0; k < count; ++k) {
        target.cells[static_cast<std::size_t>(a[0].cell + k)] = convert(copy[static_cast<std::size_t>(k)], target.element);
        target.written[static_cast<std::size_t>(a[0].cell + k)] = 1;
      }
      return a[0];
    }
    for (std::int64_t k = 0; k < count; ++k) {
      const std::int64_t x = d.cells[static_cast<std::size_t>(a[0].cell + k)].asInteger();
      const std::int64_t y = s.cells[static_cast<std::size_t>(a[1].cell + k)].asInteger();
      if (x != y) return Value::ofInteger(intType(), x < y ? -1 : 1);
    }
    return Value::ofInteger(intType(), 0);
  }
  if (auto math = mathFunctions().find(name); math != mathFunctions().end()) {
    // An integer argument is taken by its real value, so sqrt(4) needs no cast in the design.
    need(1);
    CType t;
    t.base = kDouble;
    return Value::ofReal(t, math->second(a[0].asReal()));
  }
  if (name == "pow" || name == "atan2" || name == "fmod") {
    need(2);
    CType t;
    t.base = kDouble;
    const double x = a[0].asReal();
    const double y = a[1].asReal();
    return Value::ofReal(t, name == "pow" ? std::pow(x, y) : name == "atan2" ? std::atan2(x, y) : std::fmod(x, y));
  }
  stop(at, "external function '" + name + "' is not known to the interpreter");
}

}  // namespace cdfgrun
