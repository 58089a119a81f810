#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/, makes the seed
# corpora and runs each target in turn for the given time.
#
#   scripts/fuzz.sh [seconds-per-target]      (default 60)
#
# Targets: fuzz_torvin (bytes as a C source), fuzz_ast_reader (bytes as an
# AST file for melvat), fuzz_cdfg_reader (bytes as a CDFG file), fuzz_pexal
# (bytes as pexal's input). The corpora grow in build-fuzz/corpus/<target>
# across runs; a crash, hang, leak or sanitizer report is saved as
# build-fuzz/findings/<target>-<kind>-<sha1> with the run's log beside it.
# Reproduce one with: build-fuzz/fuzz/<target> <file>
# FUZZ_TARGETS="fuzz_torvin fuzz_pexal" limits the run to some targets.
# The exit status is 1 when any target reported a finding, 3 when no clang
# 16 or later could be found or installed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if [[ ! "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: $0 [seconds-per-target]" >&2
  exit 2
fi

scripts/install-deps.sh

# A clang of version 16 or later (the code uses C++20 features that older
# ones lack), with its libFuzzer runtime; installed only when missing.
clang_major() { "$1" --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1; }
find_clang() {
  local c v
  for c in clang++ clang++-20 clang++-19 clang++-18 clang++-17 clang++-16; do
    command -v "$c" >/dev/null || continue
    v="$(clang_major "$c")"
    if [ -n "$v" ] && [ "$v" -ge 16 ]; then
      echo "$c"
      return 0
    fi
  done
  return 1
}
cxx="$(find_clang || true)"
if [ -z "$cxx" ]; then
  echo "installing clang-16"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
  $SUDO apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    clang-16 libclang-rt-16-dev >/dev/null || true
  cxx="$(find_clang || true)"
fi
if [ -z "$cxx" ]; then
  # Status 3: the machine cannot fuzz (no clang 16 could be installed); not a
  # finding.
  echo "fuzz: no clang 16 or later with libFuzzer available" >&2
  exit 3
fi
cc="${cxx/clang++/clang}"
echo "compiler: $("$cxx" --version | head -1)"

build="$(pwd)/build-fuzz"
CC="$cc" CXX="$cxx" cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORVIN_FUZZ=ON -DTORVIN_TESTS=OFF >/dev/null
targets=(fuzz_torvin fuzz_ast_reader fuzz_cdfg_reader fuzz_pexal)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" torvin melvat >/dev/null

fuzz/make-corpus.sh "$build" "$build/corpus"

# Symbolised stacks in the reports (the sanitizers do not always find the
# symbolizer on their own).
for s in "llvm-symbolizer-${cxx##*-}" llvm-symbolizer; do
  if command -v "$s" >/dev/null; then
    export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$(command -v "$s")}"
    break
  fi
done
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$build/findings" "$build/logs"

# target, corpus folder, longest input, extra options
plan=(
  "fuzz_torvin torvin 16384 -dict=$(pwd)/fuzz/dict/c.dict"
  "fuzz_ast_reader ast 65536"
  "fuzz_cdfg_reader cdfg 65536"
  "fuzz_pexal pexal 1024"
)
failed=()
summary=()
selected=" ${FUZZ_TARGETS:-${targets[*]}} "
for entry in "${plan[@]}"; do
  read -r target folder max_len extra <<<"$entry"
  [[ "$selected" == *" $target "* ]] || continue
  log="$build/logs/$target.log"
  echo "== $target: ${seconds}s"
  status=0
  # shellcheck disable=SC2086  # $extra is empty or one option
  "$build/fuzz/$target" "$build/corpus/$folder" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target-" $extra \
    >"$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  summary+=("$target: ${runs:-?} executions, status $status")
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    cp "$log" "$build/findings/$target-$(date +%Y%m%d-%H%M%S).log"
    echo "-- $target FAILED (status $status); the report:"
    grep -E "^==[0-9]+==|^SUMMARY|runtime error|ERROR: libFuzzer|Test unit written|fuzz_[a-z_]+: " "$log" | head -20 || true
    tail -n 40 "$log"
  fi
done

echo
echo "== summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "findings in: ${failed[*]} (inputs and logs in $build/findings/)"
  exit 1
fi
echo "no findings"
