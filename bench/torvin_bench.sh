#!/usr/bin/env bash
# torvin throughput against a C compiler's syntax check on the same
# synthetic design (bench/gen_c_design.cpp): lines per second, peak memory
# and the ratio torvin / gcc, for designs of 100,000 and 200,000 lines.
#
#   bench/torvin_bench.sh [lines ...]     (default: 100000 200000)
#
# Builds the optimised programs into build-bench. Peak memory comes from
# /usr/bin/time -v ("Maximum resident set size"); without it the script reads
# VmHWM from /proc while the program runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 200000)

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTORVIN_TESTS=OFF >/dev/null
cmake --build build-bench --target torvin gen_c_design -j"$(nproc)" >/dev/null
torvin="$root/build-bench/torvin"
generator="$root/build-bench/bench/gen_c_design"

compiler=$(command -v gcc || command -v cc || true)
if [ -z "$compiler" ]; then
  echo "torvin_bench: no C compiler (gcc or cc) found" >&2
  exit 1
fi
gnu_time=""
if [ -x /usr/bin/time ] && /usr/bin/time -v true >/dev/null 2>&1; then
  gnu_time=/usr/bin/time
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/torvin_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# measure <label> <command...>: runs the command in $work with its output in
# $work/<label>.out; sets run_status, run_seconds and run_kb (peak resident
# set in KiB).
measure() {
  local label=$1
  shift
  local out="$work/$label.out"
  local start end
  start=$(date +%s.%N)
  if [ -n "$gnu_time" ]; then
    set +e
    (cd "$work" && "$gnu_time" -v -o "$work/$label.time" "$@" >"$out" 2>&1)
    run_status=$?
    set -e
    end=$(date +%s.%N)
    run_kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/$label.time")
  else
    (cd "$work" && exec "$@" >"$out" 2>&1) &
    local pid=$! peak=0 hwm
    while kill -0 "$pid" 2>/dev/null; do
      hwm=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status" 2>/dev/null || true)
      [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
      sleep 0.01
    done
    set +e
    wait "$pid"
    run_status=$?
    set -e
    end=$(date +%s.%N)
    run_kb=$peak
  fi
  run_seconds=$(echo "$end - $start" | bc -l 2>/dev/null || awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
  [ -n "$run_kb" ] || run_kb=0
}

printf '%-8s %9s | %9s %12s %9s | %9s %12s %9s | %7s %7s\n' \
  "design" "lines" "torvin s" "lines/s" "peak MiB" "gcc s" "lines/s" "peak MiB" "time x" "mem x"
failed=0
for size in "${sizes[@]}"; do
  design="design_$size.c"
  "$generator" "$size" "$work/$design"
  lines=$(wc -l <"$work/$design")

  measure torvin "$torvin" -non_prepro -notitle "$design"
  t_status=$run_status t_seconds=$run_seconds t_kb=$run_kb
  if [ "$t_status" -ne 0 ] || [ -s "$work/torvin.out" ]; then
    echo "torvin_bench: torvin did not accept $design (status $t_status):" >&2
    head -n 20 "$work/torvin.out" >&2
    failed=1
  fi
  rm -f "$work/torvin.cfi"

  measure gcc "$compiler" -fsyntax-only "$design"
  g_status=$run_status g_seconds=$run_seconds g_kb=$run_kb
  if [ "$g_status" -ne 0 ]; then
    echo "torvin_bench: $compiler did not accept $design (status $g_status):" >&2
    head -n 20 "$work/gcc.out" >&2
    failed=1
  fi

  awk -v n="$size" -v l="$lines" -v ts="$t_seconds" -v tk="$t_kb" -v gs="$g_seconds" -v gk="$g_kb" 'BEGIN {
    tr = ts > 0 ? l / ts : 0; gr = gs > 0 ? l / gs : 0;
    printf "%-8s %9d | %9.3f %12.0f %9.1f | %9.3f %12.0f %9.1f | %7.2f %7.2f\n",
      n, l, ts, tr, tk / 1024, gs, gr, gk / 1024, (gs > 0 ? ts / gs : 0), (gk > 0 ? tk / gk : 0)
  }'
  rm -f "$work/$design"
done
echo "(time x and mem x: torvin / gcc; peak memory from ${gnu_time:-/proc VmHWM})"
exit "$failed"
