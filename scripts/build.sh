#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh release   optimised program and libraries   -> build/release
#   scripts/build.sh test      sanitizer build with the tests    -> build/test
#   scripts/build.sh reltest   the release build with the tests  -> build/reltest
#   scripts/build.sh bench     the benchmarks, in the release tree -> build/release
#   scripts/build.sh tsan [TARGET...]  ThreadSanitizer build        -> build/tsan
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-release}"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

# The release tree defines the benchmarks too, built only as their own target:
# they link the release build's libraries instead of compiling the project again.
release_args=(-DCMAKE_BUILD_TYPE=Release -DQUILLON_TESTS=OFF -DQUILLON_BENCH=ON)
targets=()
case "$kind" in
  release) args=("${release_args[@]}") ;;
  # The tests run at the optimisation level the program ships with, so faults
  # that only optimisation shows (tail calls, reordering) reach them; asserts stay on.
  test)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1" -DQUILLON_SANITIZE=ON) ;;
  reltest) args=(-DCMAKE_BUILD_TYPE=Release) ;;
  bench)   args=("${release_args[@]}") kind=release targets=(--target benchmarks) ;;
  # ThreadSanitizer build of the targets named after the kind (every target
  # when none is named); the README lists the threaded suites it runs.
  tsan)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1" -DQUILLON_TSAN=ON)
           cmake -S "$root" -B "$root/build/tsan" -G Ninja "${args[@]}" >/dev/null
           exec cmake --build "$root/build/tsan" ${2:+--target "${@:2}"} ;;
  *) echo "usage: $0 release|test|reltest|bench" >&2; exit 2 ;;
esac

dir="$root/build/$kind"
cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" "${targets[@]}"
