#!/usr/bin/env bash
# Runs random Csmith programs two ways: gcc's 32-bit build, and torvin +
# melvat + `cdfgtool run`; prints one line a seed and a summary.
# Usage: scripts/csmith-oracle.sh [--scalars] [count] [first seed] [build dir]
#   --scalars: programs without structures and unions
set -uo pipefail
options=""
if [ "${1:-}" = "--scalars" ]; then options="--no-structs --no-unions"; shift; fi
count=${1:-30}
first=${2:-1}
build=$(cd "${3:-build}" && pwd)
headers=/usr/include/csmith
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Relative include paths: the headers' functions (the safe arithmetic, the
# checksum) are then part of the translated design.
cp -r "$headers" "$work/inc"
run32() { ./prog32 2>/dev/null || { [ $? = 126 ] && qemu-i386 ./prog32; }; }
same=0 differ=0 skipped=0
for ((seed = first; seed < first + count; seed++)); do
  cd "$work"
  rm -f random.c prog32 torvin.cdfg torvin.cfi
  csmith --seed "$seed" $options -o random.c >/dev/null 2>&1
  gcc -m32 -w -I "$headers" -o prog32 random.c
  timeout 10 bash -c "$(declare -f run32); run32" > gcc.out; gccStatus=$?
  if [ $gccStatus = 124 ]; then echo "$seed skipped: gcc's build runs over 10 s"; skipped=$((skipped + 1)); continue; fi
  if ! "$build/torvin" -notitle -i inc random.c > torvin.log 2>&1; then
    echo "$seed differs: torvin refuses it"; differ=$((differ + 1)); continue
  fi
  if ! "$build/melvat" -notitle > melvat.log 2>&1; then
    echo "$seed differs: melvat refuses it: $(grep -m1 Error melvat.log)"; differ=$((differ + 1)); continue
  fi
  timeout 120 "$build/cdfgtool" run > run.out 2> run.err; runStatus=$?
  if cmp -s gcc.out run.out && [ $gccStatus = $runStatus ]; then
    echo "$seed same"; same=$((same + 1))
  else
    echo "$seed differs: status $gccStatus / $runStatus $(head -c 300 run.err)"; differ=$((differ + 1))
  fi
done
echo "$same same, $differ different, $skipped skipped"
[ $differ = 0 ]
