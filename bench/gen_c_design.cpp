// Writes synthetic C designs for the benchmarks (bench/torvin_bench.sh,
// bench/peers.sh).  The files are plain C without #include, accepted by
// torvin without a message and by C compilers.
//
//   gen_c_design [shape] [size [output.c]]      (to stdout without a file)
//
// Shapes:
//   mixed (default)  about `size` lines: many mid-sized functions with
//                    declarations, loops, ifs, switch statements, calls,
//                    structure member accesses, long expressions and
//                    directive comments; one function with up to 100,000
//                    statements; one run of up to 50,000 file-level
//                    declarations
//   statements       one function with `size` statements
//   declarations     `size` file-level declarations
//   switch           one switch statement with `size` cases
//   nested           one expression nested `size` parentheses deep
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

constexpr long kBigStatements = 100000;  // statements of the one big function
constexpr long kBigPerLine = 2;
constexpr long kDeclarations = 50000;     // file-level declarations in a row
constexpr long kDeclarationsPerLine = 5;

class Writer {
 public:
  explicit Writer(std::FILE* out) : out_(out) {}
  void line(const std::string& text) {
    text_ += text;
    text_ += '\n';
    ++lines_;
    if (text_.size() > (1 << 20)) flush();
  }
  bool flush() {
    const bool ok = std::fwrite(text_.data(), 1, text_.size(), out_) == text_.size();
    text_.clear();
    return ok;
  }
  long lines() const { return lines_; }

 private:
  std::FILE* out_;
  std::string text_;
  long lines_ = 0;
};

std::string num(long value) { return std::to_string(value); }

// Joins the parts. (Chains of "literal" + std::string temporaries make GCC 12
// warn falsely with -Wrestrict at -O2.)
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

void writePrelude(Writer& w) {
  w.line("/* synthetic design for the torvin benchmark */");
  w.line("struct point { int x; int y; };");
  w.line("struct rec {");
  w.line("  int a;");
  w.line("  int b[8];");
  w.line("  struct point p;");
  w.line("  struct rec *next;");
  w.line("};");
  w.line("enum mode { MODE_IDLE, MODE_RUN = 4, MODE_STOP };");
  w.line("int table[64];");
  w.line("int helper(int value, int scale);");
  w.line("int helper(int value, int scale)");
  w.line("{");
  w.line("  return (value * scale + 7) % 1021;");
  w.line("}");
}

// One file-level declaration per call, in five shapes.
std::string declaration(long n) {
  const std::string k = num(n);
  switch (n % 5) {
    case 0: return cat({"int gd_", k, " = ", num(n % 1000), ";"});
    case 1: return cat({"static int gt_", k, "[4] = { 1, 2, 3, 4 };"});
    case 2: return cat({"struct point gp_", k, ";"});
    case 3: return cat({"unsigned long gu_", k, ", *gq_", k, ";"});
    default: return cat({"int *gr_", k, " = 0;"});
  }
}

void writeDeclarations(Writer& w, long count) {
  std::string text;
  for (long n = 0; n < count; ++n) {
    if (!text.empty()) text += ' ';
    text += declaration(n);
    if ((n + 1) % kDeclarationsPerLine == 0 || n + 1 == count) {
      w.line(text);
      text.clear();
    }
  }
}

// A function of about 50 lines; each calls the one written before it.
void writeFunction(Writer& w, long k) {
  const std::string name = cat({"fn_", num(k)});
  const std::string callee = k == 0 ? std::string("helper(s, a)") : cat({"fn_", num(k - 1), "(s, a, r)"});
  w.line(cat({"int ", name, "(int a, int b, struct rec *r)"}));
  w.line("{");
  w.line("  int i;");
  w.line("  int s;");
  w.line("  int t[16];");
  w.line("  struct point p;");
  w.line("  enum mode m;");
  w.line(cat({"  s = a + b * ", num(k % 17 + 2), " - (a >> 2);"}));
  w.line("  p.x = a;");
  w.line(cat({"  p.y = b + ", num(k % 9), ";"}));
  w.line("  m = MODE_RUN;");
  w.line("  for (i = 0; i < 16; i++) { //synthesis unroll 4");
  w.line("    t[i] = (i * a + b) % 7;");
  w.line("    if (t[i] > 3 && s < 1000) {");
  w.line("      s += t[i] * (p.x - p.y) + r->a;");
  w.line("    } else {");
  w.line("      s -= t[i] ^ (r->b[i & 7] | 1);");
  w.line("    }");
  w.line("  }");
  w.line("  while (s > 100000) {");
  w.line("    s = s / 2 + (s & 15);");
  w.line("  }");
  w.line("  do {");
  w.line("    s++;");
  w.line("  } while (s < 0);");
  w.line("  switch (s & 3) {");
  w.line("  case 0:");
  w.line(cat({"    s = ", callee, ";"}));
  w.line("    break;");
  w.line("  case 1:");
  w.line("    s = s + r->p.x * r->p.y - r->next->a;");
  w.line("    break;");
  w.line("  case 2:");
  w.line("    if (m == MODE_RUN)");
  w.line("      s = table[s & 63];");
  w.line("    else");
  w.line("      s = -s;");
  w.line("    break;");
  w.line("  default:");
  w.line("    s = (s << 1) ^ ((a + b) * (a - b) + (s % 13) * ((a | b) & 255) - ((s >> 3) + 1)");
  w.line(cat({"        + (a * ", num(k % 31 + 1), " - b * 3 + s * 5 - (a & b) + (a ^ b) - (s | 7)) * 2);"}));
  w.line("    break;");
  w.line("  }");
  w.line("  table[k_index(s)] = s > 0 ? s : -s;");
  w.line("  r->a = s;");
  w.line("  r->b[a & 7] = b;");
  w.line("  return s + p.x + p.y + helper(s, a);");
  w.line("}");
}

// The big function: kBigStatements statements over sixteen locals.
void writeBigFunction(Writer& w, long statements) {
  w.line("int big_function(int a, int b)");
  w.line("{");
  w.line("  int v0, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11, v12, v13, v14, v15;");
  w.line("  v0 = a; v1 = b; v2 = a + b; v3 = a - b; v4 = 4; v5 = 5; v6 = 6; v7 = 7;");
  w.line("  v8 = 8; v9 = 9; v10 = 10; v11 = 11; v12 = 12; v13 = 13; v14 = 14; v15 = 15;");
  std::string text;
  for (long n = 0; n < statements; ++n) {
    const std::string x = cat({"v", num(n % 16)});
    const std::string y = cat({"v", num((n * 7 + 3) % 16)});
    const std::string z = cat({"v", num((n * 5 + 11) % 16)});
    text += text.empty() ? "  " : " ";
    switch (n % 4) {
      case 0:
        text.append(x).append(" = ").append(y).append(" + ").append(z).append(" * ").append(num(n % 97)).append(";");
        break;
      case 1:
        text.append("if (").append(x).append(" > ").append(num(n % 1000)).append(") ");
        text.append(y).append(" = ").append(z).append(" - 1;");
        break;
      case 2:
        text.append(x).append(" ^= (").append(y).append(" << 2) | (").append(z).append(" >> 1);");
        break;
      default:
        text.append(x).append(" = helper(").append(y).append(", ").append(num(n % 13)).append(");");
        break;
    }
    if ((n + 1) % kBigPerLine == 0 || n + 1 == statements) {
      w.line(text);
      text.clear();
    }
  }
  w.line("  return v0 + v1 + v2 + v3 + v4 + v5 + v6 + v7 + v8 + v9 + v10 + v11 + v12 + v13 + v14 + v15;");
  w.line("}");
}

// A function whose switch has `cases` cases.
void writeSwitch(Writer& w, long cases) {
  w.line("int big_switch(int a)");
  w.line("{");
  w.line("  int s;");
  w.line("  s = 0;");
  w.line("  switch (a) {");
  for (long n = 0; n < cases; ++n) {
    w.line(cat({"  case ", num(n), ":"}));
    w.line(cat({"    s = a * ", num(n % 97 + 1), " + helper(a, ", num(n % 13), ");"}));
    w.line("    break;");
  }
  w.line("  default:");
  w.line("    s = -1;");
  w.line("  }");
  w.line("  return s;");
  w.line("}");
}

// A function returning one expression nested `depth` parentheses deep.
void writeNested(Writer& w, long depth) {
  w.line("int nested(int a)");
  w.line("{");
  w.line("  int s;");
  std::string text = "  s = ";
  for (long n = 0; n < depth; ++n) {
    text += '(';
    if (text.size() > 2000) {
      w.line(text);
      text = "   ";
    }
  }
  text += "a";
  for (long n = 0; n < depth; ++n) {
    text.append(" + ").append(num(n % 10)).append(")");
    if (text.size() > 2000) {
      w.line(text);
      text = "   ";
    }
  }
  text += ";";
  w.line(text);
  w.line("  return s;");
  w.line("}");
}

void writeMixed(Writer& w, long target) {
  w.line("int k_index(int value);");
  w.line("int k_index(int value)");
  w.line("{");
  w.line("  return value & 63;");
  w.line("}");
  // The fixed parts shrink for small targets, so that the file stays near
  // the size asked for.
  const long bigStatements = std::min(kBigStatements, target * kBigPerLine / 3);
  const long declarations = std::min(kDeclarations, target * kDeclarationsPerLine / 6);
  writeDeclarations(w, declarations);
  writeBigFunction(w, bigStatements);
  for (long k = 0; w.lines() + 50 <= target || k == 0; ++k) writeFunction(w, k);
  w.line("int main(void)");
  w.line("{");
  w.line("  struct rec r;");
  w.line("  r.a = 1;");
  w.line("  r.next = &r;");
  w.line("  return big_function(1, 2) + fn_0(1, 2, &r);");
  w.line("}");
}

constexpr const char* kUsage = "usage: gen_c_design [mixed|statements|declarations|switch|nested] [size [output.c]]\n";

}  // namespace

int main(int argc, char** argv) {
  std::string shape = "mixed";
  if (argc > 1 && (argv[1][0] < '0' || argv[1][0] > '9')) {
    shape = argv[1];
    --argc;
    ++argv;
  }
  if (shape != "mixed" && shape != "statements" && shape != "declarations" && shape != "switch" &&
      shape != "nested") {
    std::fprintf(stderr, "%s", kUsage);
    return 1;
  }
  long target = 200000;
  if (argc > 1) {
    char* end = nullptr;
    target = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || target < 1 || target > 100000000) {
      std::fprintf(stderr, "%s", kUsage);
      return 1;
    }
  }
  std::FILE* out = stdout;
  if (argc > 2) {
    out = std::fopen(argv[2], "w");
    if (out == nullptr) {
      std::fprintf(stderr, "gen_c_design: cannot write '%s'\n", argv[2]);
      return 1;
    }
  }
  Writer w(out);
  writePrelude(w);
  if (shape == "mixed")
    writeMixed(w, target);
  else if (shape == "statements")
    writeBigFunction(w, target);
  else if (shape == "declarations")
    writeDeclarations(w, target);
  else if (shape == "switch")
    writeSwitch(w, target);
  else
    writeNested(w, target);
  bool ok = w.flush();
  if (out != stdout) ok = std::fclose(out) == 0 && ok;
  else ok = std::fflush(stdout) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "gen_c_design: write failed\n");
    return 1;
  }
  return 0;
}
