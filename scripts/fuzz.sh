#!/usr/bin/env bash
# Builds the instrumented fuzz targets and runs one under AFL++.
#   scripts/fuzz.sh TARGET [SECONDS]
# A run ends after FUZZ_EXECS executions (10,000,000) or SECONDS (1800),
# whichever comes first.
#   scripts/fuzz.sh --list
# Targets are the files of tests/fuzz/targets/. The build (build/fuzz) is the
# sanitizer build with gcc's trace-pc coverage; findings and the queue go to
# build/fuzz/findings/TARGET, a later run resumes there. Crashes and hangs
# found are in its default/crashes and default/hangs: fix the parser, add the
# input to tests/fuzz/corpus/TARGET, and the test build replays it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
targets="$root/tests/fuzz/targets"

if [[ "${1:-}" == "--list" ]]; then
  for f in "$targets"/*.cpp; do basename "$f" .cpp; done
  exit 0
fi
target="${1:?usage: $0 TARGET [SECONDS] | --list}"
seconds="${2:-1800}"
[[ -f "$targets/$target.cpp" ]] || { echo "no fuzz target $target" >&2; exit 2; }

command -v afl-fuzz >/dev/null || { echo "AFL++ is missing: apt-get install afl++" >&2; exit 2; }

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1" \
  -DQUILLON_SANITIZE=ON -DQUILLON_FUZZ=ON >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-3}" --target "fuzz_$target"

findings="$build/findings/$target"
# The files the target writes stay inside the run's folder.
export TMPDIR="$findings/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
export AFL_SKIP_CPUFREQ=1 AFL_NO_UI=1 AFL_AUTORESUME=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:allocator_may_return_null=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
exec afl-fuzz -i "$root/tests/fuzz/corpus/$target" -o "$findings" -m none -t "${FUZZ_TIMEOUT_MS:-1000}" \
  -V "$seconds" -E "${FUZZ_EXECS:-10000000}" -- "$build/fuzz/fuzz_$target"
