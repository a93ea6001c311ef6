#!/usr/bin/env bash
# Builds the program and starts it from its build folder, with the
# development quote fixture serving a synthetic market on 127.0.0.1 (the
# fixture stays out of the way when Setting\Communication.ini names another
# quote server).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" release
bin="$root/build/release/bin"

fixture_log="$(mktemp)"
fixture_pid=""
stop_fixture() {
  if [[ -n "$fixture_pid" ]] && kill -0 "$fixture_pid" 2>/dev/null; then
    kill "$fixture_pid" 2>/dev/null || true
    wait "$fixture_pid" 2>/dev/null || true
  fi
  rm -f "$fixture_log"
}
trap stop_fixture EXIT

"$bin/quote-fixture" >"$fixture_log" 2>&1 &
fixture_pid=$!
# The fixture writes its port into the settings before it says it is ready.
for _ in $(seq 1 100); do
  grep -q "ready" "$fixture_log" && break
  kill -0 "$fixture_pid" 2>/dev/null || break
  sleep 0.1
done
cat "$fixture_log"

status=0
"$bin/quillon" "$@" || status=$?
exit "$status"
