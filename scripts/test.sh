#!/usr/bin/env bash
# Builds the sanitizer test build and runs every test suite.
# Extra arguments go to ctest, e.g. scripts/test.sh -R platform_tests
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" test
cd "$root/build/test"
ctest --output-on-failure -j "$(nproc)" "$@"
