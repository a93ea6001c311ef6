#!/usr/bin/env bash
# Smoke run of the release program as it ships: the development quote fixture
# serves its synthetic market on 127.0.0.1, the program starts headless and
# logs in by itself. It passes when the program has saved the markets of the
# fixture's initialisation answer (InitDat\4352.int and 4608.int, written
# only after a login), is still running a few seconds later, and then ends on
# the SIGTERM sent to it rather than by a crash or an exit of its own.
#   scripts/smoke.sh [program folder]   default build/release/bin
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(cd "${1:-$root/build/release/bin}" && pwd)"
login_timeout=90   # seconds: the login, the answer and the market files
dwell=3            # seconds the program must keep running after the login
markets=(4352 4608)  # the fixture's Shanghai and Shenzhen markets

work="$(mktemp -d)"
fixture_pid=""
program_pid=""
stop() {
  local pid
  for pid in "$program_pid" "$fixture_pid"; do
    if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap stop EXIT

fail() {
  echo "smoke run FAILED: $*" >&2
  for log in fixture program; do
    echo "--- $log output:" >&2
    tail -n 40 "$work/$log.log" >&2 || true
  done
  exit 1
}

alive() { kill -0 "$1" 2>/dev/null; }

markets_saved() {
  local market
  for market in "${markets[@]}"; do
    [[ -n "$(find "$bin/InitDat" -maxdepth 1 -name "$market.int" -newer "$work/start" 2>/dev/null)" ]] || return 1
  done
}

# Waits up to <seconds> for <condition>, failing early when <pid> has ended.
wait_for() {
  local seconds=$1 pid=$2 what=$3
  shift 3
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    alive "$pid" || fail "$what: the process ended first"
    ((SECONDS < deadline)) || fail "$what: not within $seconds s"
    sleep 0.2
  done
}

touch "$work/start"
sleep 0.01  # market files written from now on are newer than the mark

"$bin/quote-fixture" >"$work/fixture.log" 2>&1 &
fixture_pid=$!
wait_for 20 "$fixture_pid" "quote fixture ready" grep -q "ready" "$work/fixture.log"

QT_QPA_PLATFORM=offscreen "$bin/quillon" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for "$login_timeout" "$program_pid" "login and market files" markets_saved
sleep "$dwell"
alive "$program_pid" || fail "the program ended within $dwell s of the login"

kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=""
# 128 + SIGTERM: ended by our signal, not by an abort, a fault or an exit of its own.
((status == 143)) || fail "the program ended with status $status on SIGTERM (143 expected)"

kill -TERM "$fixture_pid"
status=0
wait "$fixture_pid" || status=$?
fixture_pid=""
((status == 0)) || fail "the quote fixture ended with status $status"

echo "smoke run: the release program logged in to the quote fixture, ran and ended on SIGTERM"
