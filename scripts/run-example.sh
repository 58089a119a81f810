#!/usr/bin/env bash
# Builds everything and runs the main job on a bundled example design:
# torvin analyses the design's C files (preprocessed with gcc -m32 -E) into
# the AST file torvin.cfi, melvat translates that into the CDFG file
# torvin.cdfg and its readable dump cdfg.txt.  The design's files are copied
# into build/example-run/<design>/ so that the preprocessed copies and the
# outputs stay out of the source tree.  Then a short summary of the CDFG.
#
#   scripts/run-example.sh            the FIR filter (examples/fir)
#   scripts/run-example.sh matmul     any folder under examples/
set -euo pipefail
cd "$(dirname "$0")/.."
design="${1:-fir}"
if [[ ! "$design" =~ ^[A-Za-z0-9_-]+$ || ! -d "examples/$design" ]]; then
  echo "no example design '$design'; there are: $(cd examples && ls -d -- */ | tr -d / | tr '\n' ' ')" >&2
  exit 2
fi
scripts/build.sh build
root="$(pwd)"
run="build/example-run/$design"
rm -rf "$run"
mkdir -p "$run/zbl_work"
cp -R "examples/$design/." "$run/"
cd "$run"
shopt -s nullglob
sources=(*.c)
echo "== torvin ${sources[*]}"
"$root/build/torvin" "${sources[@]}"
echo "== melvat -dcdfg"
"$root/build/melvat" -dcdfg
echo
echo "== files (in $run)"
ls -l torvin.cfi torvin.cdfg cdfg.txt
echo
echo "== summary of the CDFG"
awk '
  /^Cnst/ { kind = $3; sub(/^[0-9]+\(/, "", kind); sub(/\)$/, "", kind); count[kind]++ }
  /CfgFunc_NAME\)/ { name = $3; sub(/^.*\(ATTR_STRING\)\//, "", name); functions = functions " " name }
  /LOOP_FOR\)|LOOP_WHILE\)|LOOP_DOWHILE\)/ { split($0, p, "("); t = p[length(p)]; sub(/\).*/, "", t); loops[t]++ }
  /DfgDirective_STR\)/ { d = $0; sub(/^.*\(ATTR_STRING\)\//, "", d); directives = directives "\n    " d }
  END {
    printf "functions:%s\n", functions
    printf "loops: %d", count["CFG_LOOP_BEGIN"] + 0
    for (t in loops) printf "  %s %d", t, loops[t]
    printf "\nif statements: %d, switch statements: %d, calls: %d\n", count["CFG_STATE_IF"] + 0, count["CFG_STATE_CASE"] + 0, count["DFG_FUNC_CALL"] + 0
    printf "directives: %d%s\n", count["INFO_DIRECTIVE"] + 0, directives
  }' cdfg.txt
