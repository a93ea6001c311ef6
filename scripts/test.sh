#!/usr/bin/env bash
# The whole check, as CI runs it: the sanitizer test build runs every suite
# (the project's code at -O2 under ASan and UBSan); the release build makes
# only the deliverables, and its program runs end to end against the quote
# fixture (scripts/smoke.sh). Each phase's wall time is printed as it ends and
# again in a summary at the close.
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
trap print_summary EXIT

run_suites() { (cd "$root/build/test" && ctest --output-on-failure -j "$(nproc)" "$@"); }

phase "install" bash "$root/scripts/install-deps.sh"
phase "configure+build test" bash "$root/scripts/build.sh" test
if [ $# -eq 0 ]; then
  phase "configure+build release" bash "$root/scripts/build.sh" release
  phase "smoke run (release)" bash "$root/scripts/smoke.sh"
fi
phase "test run (test)" run_suites "$@"
