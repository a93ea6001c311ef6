#!/usr/bin/env bash
# The whole check, as CI runs it: the sanitizer test build runs every suite
# (the project's code at -O2 under ASan and UBSan); the release build makes
# the deliverables, then compiles the benchmarks in the same tree (not run),
# and its program runs end to end against the quote fixture (scripts/smoke.sh).
# Each phase's wall time is printed as it ends and again in a summary at the
# close.
# Extra arguments go to ctest and leave out the release half, e.g.
#   scripts/test.sh -R platform_tests
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

summary=()
# phase <name> <command...>: runs the command and records its wall time.
phase() {
  local name=$1 start=$SECONDS status=0
  shift
  echo "=== phase: $name"
  "$@" || status=$?
  local line
  line=$(printf '%-28s %5d s%s' "$name" $((SECONDS - start)) "$([ $status -eq 0 ] || echo "  (failed, status $status)")")
  echo "=== phase time: $line"
  summary+=("$line")
  return $status
}
print_summary() {
  echo "=== phase times (wall)"
  printf '%s\n' "${summary[@]}"
  printf '%-28s %5d s\n' "total" "$SECONDS"
}

# ctest starts the longest suites first when it knows their times, which it
# keeps from the last run in the build folder; a fresh clone starts from the
# times in scripts/test-costs.txt. Suites spend part of their time waiting on
# sockets and timers, so one more suite than there are cores keeps them busy
# (CTEST_PARALLEL_LEVEL, as ctest reads it, says otherwise).
seed_test_costs() {
  local costs="$root/build/test/Testing/Temporary/CTestCostData.txt"
  [ -f "$costs" ] || { mkdir -p "${costs%/*}" && cp "$root/scripts/test-costs.txt" "$costs"; }
}
run_suites() {
  seed_test_costs
  (cd "$root/build/test" && ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(($(nproc) + 1))}" "$@")
}

# A failed phase fails the run, but the phases that do not need it still run,
# so one CI log shows every fault.
# When the test build compiled much, the release build will too, and it runs
# beside the test run at the lowest priority: the suites leave about a third of
# the cores idle waiting on sockets and timers. When the compiler cache served
# the test build, it serves the release build in a minute, which then runs
# first, since beside the suites it slows them more than it takes. Its output
# is printed once the test run has ended, so the two do not interleave.
release_log=$(mktemp)
# The compiler cache's own log of the test build's compilations (a "# source"
# line, then how it was served), so that builds of other trees on the same
# machine do not count, as they would in the cache's shared counters.
test_build_cache_log=$(mktemp)
trap 'rm -f "$release_log" "$test_build_cache_log"; print_summary' EXIT
# Status 1: the release build failed; 2: only the benchmarks did not compile
# (the smoke run still runs).
release_build() {
  phase "configure+build release" nice -n 19 bash "$root/scripts/build.sh" release || return 1
  phase "build benchmarks (release)" nice -n 19 bash "$root/scripts/build.sh" bench || return 2
}
# Whether the cache served at least nine in ten of the test build's compilations.
mostly_cached() {
  awk '$1 ~ /^(direct|preprocessed)_cache_hit$/ {h++} $1 == "cache_miss" {m++}
       END {exit !(h + m > 0 && m * 10 <= h + m)}' "$test_build_cache_log"
}
finish_release() {
  local release_status=0 line
  wait "$1" || release_status=$?
  cat "$release_log"
  while IFS= read -r line; do summary+=("$line"); done < <(sed -n 's/^=== phase time: //p' "$release_log")
  return $release_status
}

status=0
phase "install" bash "$root/scripts/install-deps.sh"
if CCACHE_STATSLOG="$test_build_cache_log" phase "configure+build test" bash "$root/scripts/build.sh" test; then
  tests_built=1
else
  tests_built=0
  status=1
fi
release_status=-1  # not waited for yet
if [ $# -eq 0 ]; then
  release_build > "$release_log" 2>&1 &
  release_pid=$!
  if mostly_cached; then
    finish_release $release_pid && release_status=0 || release_status=$?
  fi
fi
if [ $tests_built -eq 1 ]; then
  phase "test run (test)" run_suites "$@" || status=1
fi
if [ $# -eq 0 ]; then
  [ $release_status -ge 0 ] || { finish_release $release_pid && release_status=0 || release_status=$?; }
  [ $release_status -eq 0 ] || status=1
  if [ $release_status -eq 0 ] || [ $release_status -eq 2 ]; then
    phase "smoke run (release)" bash "$root/scripts/smoke.sh" || status=1
  fi
fi
exit $status
