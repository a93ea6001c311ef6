#!/usr/bin/env bash
# Builds the sanitizer test build and the release build with the tests, and
# runs every test suite in both: some faults show only under the sanitizers,
# others only in the optimised program as it ships.
# Extra arguments go to ctest, e.g. scripts/test.sh -R platform_tests
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
for kind in test reltest; do
  bash "$root/scripts/build.sh" "$kind"
  (cd "$root/build/$kind" && ctest --output-on-failure -j "$(nproc)" "$@")
done
