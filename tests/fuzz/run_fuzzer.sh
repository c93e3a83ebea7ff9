#!/usr/bin/env bash
# Runs a fuzzer for SECONDS on one core, from its kept corpus, and fails on
# any finding (the input that showed it is kept in ARTIFACT_DIR).
# Usage: run_fuzzer.sh FUZZER SECONDS [ARTIFACT_DIR [WORK_CORPUS]]
# FUZZER's corpus is tests/fuzz/corpus/NAME for build/.../NAME_fuzzer
# (match, match_file, results). New interesting inputs go to WORK_CORPUS
# (a temporary directory unless given), never into tests/fuzz/corpus: that
# one is kept small by hand.
set -euo pipefail

fuzzer=$1
seconds=$2
artifacts=${3:-$(mktemp -d)}
work=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$fuzzer")
name=${name%_fuzzer}
corpus=$here/corpus/$name
[ -d "$corpus" ] || { echo "no corpus $corpus for $fuzzer" >&2; exit 2; }
# The longest input worth trying: the match reads its input over and over;
# a match file needs room for an index of a few thousand entries; a results
# file a few lines.
case $name in
    match) max_len=1200 ;;
    match_file) max_len=32768 ;;
    *) max_len=4096 ;;
esac

temporary=""
if [ -z "$work" ]; then
    work=$(mktemp -d)
    temporary=$work
fi
trap '[ -n "$temporary" ] && rm -rf "$temporary"' EXIT
mkdir -p "$artifacts" "$work"

status=0
"$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work" "$corpus" >"$artifacts/fuzz.log" 2>&1 || status=$?
grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$artifacts/fuzz.log" || true
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$artifacts/fuzz.log" || true
if [ "$status" -ne 0 ]; then
    grep -B2 -A30 -E 'invariant broken|ERROR:|runtime error' "$artifacts/fuzz.log" | head -60 >&2 || true
    echo "the fuzzer found a fault: input and log in $artifacts" >&2
    exit 1
fi
echo "fuzzed ${seconds}s without a finding"
echo "fuzz: 1 passed, 0 failed"
