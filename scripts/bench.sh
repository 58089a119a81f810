#!/usr/bin/env bash
# Builds the benchmarks (optimised) and prints their throughput figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTORVIN_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null
for b in build-bench/bench/bench_*; do
  [ -x "$b" ] || continue
  for n in 500000 1000000; do
    "$b" "$n"
  done
done
bench/torvin_bench.sh
bench/interpreter_bench.sh build-bench
