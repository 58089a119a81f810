#!/usr/bin/env bash
# Rate of `cdfgtool run` in data-flow operations a second, on a loop-heavy
# design (nested loops over arrays, calls, conditionals, shifts) that
# torvin and melvat translate first. Usage: bench/interpreter_bench.sh [build dir]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/loop.c" <<'C'
int printf(const char *, ...);
unsigned int table[256];
int mix(int a, int b) { return (a * 31 + b) ^ (a >> 3); }
int main(void) {
  int i, j, acc = 0;
  for (i = 0; i < 256; i++) table[i] = (unsigned)i * 2654435761u;
  for (j = 0; j < 4000; j++)
    for (i = 0; i < 256; i++) {
      acc = mix(acc & 0xFFFF, (int)(table[i] >> 16));
      if (acc < 0) acc = -acc;
      table[i] += (unsigned)acc;
    }
  printf("%d\n", acc);
  return 0;
}
C
cd "$work"
"$build/torvin" -notitle -non_prepro loop.c >/dev/null
"$build/melvat" -notitle >/dev/null
"$build/cdfgtool" run -stats >/dev/null
