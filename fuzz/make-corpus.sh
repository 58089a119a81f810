#!/usr/bin/env bash
# Builds the seed corpora of the four fuzz targets.
#
#   fuzz/make-corpus.sh <build dir> <corpus dir>
#
# <build dir> must hold the built torvin and melvat (any build flavour).
# <corpus dir> receives one folder per target:
#   torvin/  C sources: fuzz/seeds/torvin/*.c, the example designs (as they
#            are and, when the preprocessor runs, as preprocessed copies with
#            line markers) and the C snippets written inline in the tests
#   ast/     AST files written by torvin for every C seed it accepts, and for
#            the multi-file example designs
#   cdfg/    CDFG files written by melvat from those AST files
#   pexal/   dialogue inputs for pexal
# Every seed is stored under the SHA-1 of its contents, so reruns and
# duplicates add nothing. Scratch files live in a temporary folder that is
# removed at exit.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 <build dir> <corpus dir>" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
mkdir -p "$2"
corpus="$(cd "$2" && pwd)"
torvin="$build/torvin"
melvat="$build/melvat"
for program in "$torvin" "$melvat"; do
  if [ ! -x "$program" ]; then
    echo "$0: $program is missing; build it first" >&2
    exit 2
  fi
done

mkdir -p "$corpus/torvin" "$corpus/ast" "$corpus/cdfg" "$corpus/pexal"
scratch="$(mktemp -d /tmp/torvin-corpus-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

# add <target> <file>: stores the file under the SHA-1 of its contents.
add() {
  local sum
  sum="$(sha1sum "$2" | cut -d' ' -f1)"
  cp "$2" "$corpus/$1/$sum"
}

# ---- C sources ---------------------------------------------------------------
mkdir -p "$scratch/c"
for f in "$root"/fuzz/seeds/torvin/*.c; do
  cp "$f" "$scratch/c/seed_$(basename "$f")"
done
for d in "$root"/examples/*/; do
  [ -d "$d" ] || continue
  for f in "$d"*.c "$d"*.h; do
    [ -f "$f" ] && cp "$f" "$scratch/c/example_$(basename "$d")_$(basename "$f")"
  done
done

# The tests write their C inputs as runs of adjacent string literals
# ("int f(void)\n" "{\n" ...). Every such run with a line end and a ';' or
# '}' in it is decoded and kept as one source.
if command -v python3 >/dev/null; then
  python3 - "$root/tests" "$scratch/c" <<'EOF'
import hashlib, pathlib, re, sys
tests, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
literal = r'"(?:[^"\\\n]|\\.)*"'
run = re.compile(r'(?:%s\s*)+' % literal)
piece = re.compile(literal)
escapes = {'n': '\n', 't': '\t', 'r': '\r', '0': '\0', '\\': '\\', '"': '"', "'": "'",
           'a': '\a', 'b': '\b', 'f': '\f', 'v': '\v', '?': '?'}
def decode(body):
    text, i = [], 0
    while i < len(body):
        ch = body[i]
        if ch == '\\' and i + 1 < len(body):
            nxt = body[i + 1]
            if nxt == 'x':
                m = re.match(r'[0-9a-fA-F]{1,2}', body[i + 2:])
                if m:
                    text.append(chr(int(m.group(0), 16)))
                    i += 2 + len(m.group(0))
                    continue
            text.append(escapes.get(nxt, nxt))
            i += 2
            continue
        text.append(ch)
        i += 1
    return ''.join(text)
seen = set()
for source in sorted(tests.rglob('*.cpp')):
    code = source.read_text(errors='replace')
    for m in run.finditer(code):
        text = ''.join(decode(p[1:-1]) for p in piece.findall(m.group(0)))
        if '\n' not in text or not (';' in text or '}' in text) or len(text) < 8:
            continue
        # Expected outputs (messages, dumps) are not C.
        if re.search(r'^(E|W|M)\d{3}:|error\(s\)|^C_[a-z_]+@|^\s*Cnst', text, re.M):
            continue
        digest = hashlib.sha1(text.encode('latin-1', 'replace')).hexdigest()
        if digest in seen:
            continue
        seen.add(digest)
        (out / ('test_%s.c' % digest[:16])).write_bytes(text.encode('latin-1', 'replace'))
EOF
fi

for f in "$scratch"/c/*; do add torvin "$f"; done

# ---- AST files -----------------------------------------------------------------
# Every C seed on its own, without the preprocessor (the way fuzz_torvin runs).
mkdir -p "$scratch/run"
n=0
for f in "$scratch"/c/*.c; do
  n=$((n + 1))
  cp "$f" "$scratch/run/s.c"
  if (cd "$scratch/run" && "$torvin" -notitle -non_prepro -o s.cfi s.c >/dev/null 2>&1); then
    cp "$scratch/run/s.cfi" "$scratch/ast_$n.cfi"
    add ast "$scratch/ast_$n.cfi"
  fi
  rm -f "$scratch/run/s.c" "$scratch/run/s.cfi"
done

# Each example design as a whole through the preprocessor, which also leaves
# preprocessed copies (line markers, expanded macros) to seed fuzz_torvin.
for d in "$root"/examples/*/; do
  [ -d "$d" ] || continue
  work="$scratch/design_$(basename "$d")"
  mkdir -p "$work"
  cp -R "$d." "$work/"
  sources=()
  for f in "$work"/*.c; do [ -f "$f" ] && sources+=("$(basename "$f")"); done
  [ ${#sources[@]} -gt 0 ] || continue
  if (cd "$work" && "$torvin" -notitle -o design.cfi "${sources[@]}" >/dev/null 2>&1); then
    add ast "$work/design.cfi"
  fi
  for p in "$work"/*.c.p; do [ -f "$p" ] && add torvin "$p"; done
done

# ---- CDFG files ------------------------------------------------------------------
mkdir -p "$scratch/mel/zbl_work"
for a in "$corpus"/ast/*; do
  [ -f "$a" ] || continue
  rm -f "$scratch/mel/out.cdfg"
  if (cd "$scratch/mel" && "$melvat" -notitle -o out.cdfg "$a" >/dev/null 2>&1) &&
     [ -s "$scratch/mel/out.cdfg" ]; then
    add cdfg "$scratch/mel/out.cdfg"
  fi
done
# An empty file is a valid, empty graph.
: >"$scratch/empty.cdfg"
add cdfg "$scratch/empty.cdfg"

# ---- pexal -----------------------------------------------------------------------
i=0
while IFS= read -r -d '' text; do
  i=$((i + 1))
  printf '%s' "$text" >"$scratch/pexal_$i"
  add pexal "$scratch/pexal_$i"
done < <(printf '%s\0' \
  $'3.14159\nq\n' \
  $'-0.5\nq\n' \
  $'1e300\n' \
  $'0.1\n0.2\n-7.25\n' \
  $'q\n' \
  $'5\n3.14159\n2.71828\nq\n' \
  $'0.001\n1e-300\n-1e300\ninf\nnan\n' \
  $'123456789012345678901234567890\n9.2233720368547758e18\n' \
  $'  42abc\n0x1p-3\n-0\n\r\n0.75\r\n' \
  $'50\n0.333333\n' \
  $'--help\n')

for t in torvin ast cdfg pexal; do
  echo "corpus $t: $(find "$corpus/$t" -type f | wc -l) files"
done
