#!/usr/bin/env bash
# torvin and melvat against C compilers on the same preprocessed designs.
#
#   bench/peers.sh [runs]          (default 3 runs per measurement, median kept)
#
# For each shape and size, bench/gen_c_design writes a design, gcc -E
# preprocesses it once, and the script times side by side:
#   torvin -non_prepro -notitle  on the preprocessed file (writes the AST file)
#   melvat -notitle              on that AST file (writes the CDFG file)
#   tcc -c, clang -fsyntax-only, gcc -fsyntax-only  on the same file
# and the I/O floor: dd writing files the size of the AST and CDFG files and
# reading the AST-sized one back.  It prints the median wall time, the peak
# memory and lines per second of each, the ratios to the peers and to the
# floor, and per shape the growth exponent of torvin + melvat from the
# smallest to the largest size (time ratio as a power of the size ratio).
#
# Missing peers (tcc, clang) are installed through apt-get.  Shapes and sizes
# can be narrowed with PEERS_SHAPES="mixed:25000,200000 switch:10000".
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${1:-3}

need=()
command -v tcc >/dev/null || need+=(tcc)
command -v clang >/dev/null || need+=(clang)
command -v gcc >/dev/null || need+=(gcc)
[ -x /usr/bin/time ] || need+=(time)
command -v bc >/dev/null || need+=(bc)
if [ ${#need[@]} -gt 0 ]; then
  echo "peers: installing ${need[*]}" >&2
  apt-get update -qq >/dev/null 2>&1 || true
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null 2>&1 || true
fi
for tool in tcc clang gcc /usr/bin/time bc; do
  command -v "$tool" >/dev/null || { echo "peers: $tool is missing and could not be installed" >&2; exit 1; }
done

scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTORVIN_TESTS=OFF >/dev/null
cmake --build build-bench --target torvin melvat gen_c_design -j"$(nproc)" >/dev/null
torvin="$root/build-bench/torvin"
melvat="$root/build-bench/melvat"
generator="$root/build-bench/bench/gen_c_design"

work=$(mktemp -d "${TMPDIR:-/tmp}/peers.XXXXXX")
trap 'rm -rf "$work"' EXIT

# measure <command...>: runs it `runs` times in $work; sets m_seconds (median
# wall time), m_kb (peak resident set of the median run, KiB) and m_status
# (the worst exit status).
measure() {
  local i s kb status worst=0
  local results=()
  for ((i = 0; i < runs; i++)); do
    set +e
    (cd "$work" && /usr/bin/time -f '%e %M' -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1)
    status=$?
    set -e
    [ "$status" -ne 0 ] && worst=$status
    read -r s kb <"$work/time.txt" || { s=0; kb=0; }
    results+=("$s $kb")
  done
  local median
  median=$(printf '%s\n' "${results[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  m_seconds=${median% *}
  m_kb=${median#* }
  m_status=$worst
}

# A more precise clock than /usr/bin/time's 10 ms for the floor and for
# small files: median wall seconds of `runs` runs.
clock() {
  local i start end
  local results=()
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s.%N)
    (cd "$work" && "$@" >/dev/null 2>&1)
    end=$(date +%s.%N)
    results+=("$(echo "$end - $start" | bc -l)")
  done
  printf '%s\n' "${results[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p"
}

shapes=${PEERS_SHAPES:-"mixed:25000,50000,100000,200000 statements:25000,50000,100000 declarations:12500,25000,50000 switch:2500,5000,10000 nested:1250,2500,5000"}

printf '%-12s %7s %8s | %7s %7s %7s %9s %6s %6s | %7s %7s %7s | %6s %6s %6s | %7s %5s | %7s %7s %7s\n' \
  shape size lines torvin melvat both lines/s "t MiB" "m MiB" tcc clang gcc \
  "clang/" "tcc/" "gcc/" floor "x" "c MiB" "tc MiB" "g MiB"
failed=0
growth=()
for entry in $shapes; do
  shape=${entry%%:*}
  first_lines="" first_time="" last_lines="" last_time=""
  IFS=',' read -r -a sizes <<<"${entry#*:}"
  for size in "${sizes[@]}"; do
    "$generator" "$shape" "$size" "$work/design.c"
    gcc -E "$work/design.c" -o "$work/design.i"
    lines=$(wc -l <"$work/design.i")

    measure "$torvin" -non_prepro -notitle -o design.cfi design.i
    t_s=$m_seconds t_kb=$m_kb
    if [ "$m_status" -ne 0 ] || [ -s "$work/out.txt" ]; then
      echo "peers: torvin failed on $shape $size (status $m_status):" >&2
      head -n 5 "$work/out.txt" >&2
      failed=1
      continue
    fi
    measure "$melvat" -notitle -o design.cdfg design.cfi
    m_s=$m_seconds m_kb2=$m_kb
    if [ "$m_status" -ne 0 ]; then
      echo "peers: melvat failed on $shape $size (status $m_status):" >&2
      head -n 5 "$work/out.txt" >&2
      failed=1
    fi
    # A peer that rejects the design (clang limits bracket nesting to 256)
    # is shown as "fail".
    measure tcc -c design.i -o design.o
    tcc_s=$m_seconds tcc_kb=$m_kb
    [ "$m_status" -eq 0 ] || tcc_s=-1
    measure clang -fsyntax-only -w design.i
    clang_s=$m_seconds clang_kb=$m_kb
    [ "$m_status" -eq 0 ] || clang_s=-1
    measure gcc -fsyntax-only -w design.i
    gcc_s=$m_seconds gcc_kb=$m_kb
    [ "$m_status" -eq 0 ] || gcc_s=-1

    ast_bytes=$(stat -c %s "$work/design.cfi")
    cdfg_bytes=$(stat -c %s "$work/design.cdfg" 2>/dev/null || echo 0)
    w1=$(clock dd if=/dev/zero of=floor_ast bs=1M count="$ast_bytes" iflag=count_bytes)
    w2=$(clock dd if=/dev/zero of=floor_cdfg bs=1M count="$cdfg_bytes" iflag=count_bytes)
    r1=$(clock dd if=floor_ast of=/dev/null bs=1M)
    floor=$(echo "$w1 + $w2 + $r1" | bc -l)
    rm -f "$work"/floor_* "$work/design.o"

    awk -v sh="$shape" -v n="$size" -v l="$lines" -v t="$t_s" -v m="$m_s" -v tk="$t_kb" -v mk="$m_kb2" \
        -v tc="$tcc_s" -v cl="$clang_s" -v gc="$gcc_s" -v f="$floor" -v ck="$clang_kb" -v tck="$tcc_kb" -v gk="$gcc_kb" '
      function secs(x) { return x < 0 ? sprintf("%7s", "fail") : sprintf("%7.2f", x) }
      function ratio(x) { return x < 0 || b <= 0 ? sprintf("%6s", "-") : sprintf("%6.2f", x / b) }
      function mib(x, s) { return s < 0 ? sprintf("%7s", "-") : sprintf("%7.0f", x / 1024) }
      BEGIN {
        b = t + m
        printf "%-12s %7d %8d | %7.2f %7.2f %7.2f %9.0f %6.0f %6.0f | %s %s %s | %s %s %s | %7.3f %5.1f | %s %s %s\n",
          sh, n, l, t, m, b, (b > 0 ? l / b : 0), tk / 1024, mk / 1024, secs(tc), secs(cl), secs(gc),
          ratio(cl), ratio(tc), ratio(gc), f, (f > 0 ? b / f : 0), mib(ck, cl), mib(tck, tc), mib(gk, gc)
      }'
    both=$(echo "$t_s + $m_s" | bc -l)
    if [ -z "$first_lines" ]; then first_lines=$size first_time=$both; fi
    last_lines=$size last_time=$both
  done
  if [ -n "$first_lines" ] && [ "$last_lines" != "$first_lines" ]; then
    growth+=("$(awk -v s="$shape" -v l1="$first_lines" -v t1="$first_time" -v l2="$last_lines" -v t2="$last_time" 'BEGIN {
      if (t1 <= 0) t1 = 0.005
      printf "%-12s size %8d -> %8d: %6.2f s -> %6.2f s, growth exponent %.2f", s, l1, l2, t1, t2, log(t2 / t1) / log(l2 / l1)
    }')")
  fi
done
echo
echo "times: median of $runs runs, seconds (/usr/bin/time, 10 ms resolution); both = torvin + melvat;"
echo "clang/ tcc/ gcc/ = peer time / both (above 1: we are faster); floor = dd writing the AST- and"
echo "CDFG-sized files and reading the AST-sized one; x = both / floor; MiB = peak resident memory."
echo
echo "growth of torvin + melvat from the smallest to the largest size of each shape"
echo "(size: lines for mixed, statements, declarations, cases, nesting depth):"
printf '  %s\n' "${growth[@]}"
exit "$failed"
