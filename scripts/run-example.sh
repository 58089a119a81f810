#!/usr/bin/env bash
# Builds everything and runs the main job on the bundled example design:
# torvin analyses examples/fir/fir.c and writes its AST file torvin.cfi into
# build/example-run/ (the design's files are copied there, so the
# preprocessed copies and outputs stay out of the source tree).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build
run=build/example-run
rm -rf "$run"
mkdir -p "$run"
cp examples/fir/*.c "$run"/
cd "$run"
../torvin fir.c
ls -l torvin.cfi
