#!/usr/bin/env bash
# Builds the program and starts it from its build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" release
exec "$root/build/release/bin/quillon" "$@"
