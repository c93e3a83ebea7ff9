#!/usr/bin/env bash
# Runs the match fuzzer for SECONDS on one core, from the kept corpus, and
# fails on any finding (the input that showed it is kept in ARTIFACT_DIR).
# Usage: run_fuzzer.sh FUZZER SECONDS [ARTIFACT_DIR [WORK_CORPUS]]
# New interesting inputs go to WORK_CORPUS (a temporary directory unless
# given), never into tests/fuzz/corpus: that one is kept small by hand.
set -euo pipefail

fuzzer=$1
seconds=$2
artifacts=${3:-$(mktemp -d)}
work=${4:-}
here=$(cd "$(dirname "$0")" && pwd)

temporary=""
if [ -z "$work" ]; then
    work=$(mktemp -d)
    temporary=$work
fi
trap '[ -n "$temporary" ] && rm -rf "$temporary"' EXIT
mkdir -p "$artifacts" "$work"

status=0
"$fuzzer" -max_total_time="$seconds" -max_len=1200 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work" "$here/corpus" >"$artifacts/fuzz.log" 2>&1 || status=$?
grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$artifacts/fuzz.log" || true
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$artifacts/fuzz.log" || true
if [ "$status" -ne 0 ]; then
    grep -B2 -A30 -E 'invariant broken|ERROR:|runtime error' "$artifacts/fuzz.log" | head -60 >&2 || true
    echo "the fuzzer found a fault: input and log in $artifacts" >&2
    exit 1
fi
echo "fuzzed ${seconds}s without a finding"
echo "fuzz: 1 passed, 0 failed"
