#!/usr/bin/env bash
# The same match through two builds gives byte-identical traces: hash-driven
# strategies on both sides, set pieces of every kind, 100 000 steps.
# Usage: compare_builds.sh BIN_DIR_A BIN_DIR_B [STEPS]
set -euo pipefail

a=$1
b=$2
steps=${3:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A press every 997 steps, cycling through the seven set-piece buttons.
buttons=(FaltaE1 FaltaE2 PenaltiE1 PenaltiE2 Tiro_de_Meta_E1 Tiro_de_Meta_E2 Bola_Presa)
presses=()
i=0
for ((step = 997; step <= steps; step += 997)); do
    presses+=(--at "$step:${buttons[i % ${#buttons[@]}]}")
    i=$((i + 1))
done

play() {
    local bin=$1 trace=$2
    "$bin/zandova-match" --blue "$bin/AleatoriaAzul.so" --yellow "$bin/AleatoriaAmarela.so" \
        --steps "$steps" "${presses[@]}" --trace "$trace"
}

echo "$a:"
play "$a" "$work/a.csv"
echo "$b:"
play "$b" "$work/b.csv"

lines=$(wc -l <"$work/a.csv")
if [ "$lines" -ne $((steps + 2)) ]; then
    echo "the trace of $a has $lines lines, expected $((steps + 2))" >&2
    exit 1
fi
if ! cmp "$work/a.csv" "$work/b.csv"; then
    echo "the two builds played different matches" >&2
    exit 1
fi
echo "$steps steps, identical traces ($(wc -c <"$work/a.csv") bytes)"
echo "determinism: 1 passed, 0 failed"
