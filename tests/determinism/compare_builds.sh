#!/usr/bin/env bash
# The same matches through two builds give byte-identical traces and
# referee events: hash-driven strategies on both sides with set pieces of
# every kind over 100 000 steps, with the bare rules and with the automatic
# referee, and a five-minute match of the sample strategies, whose stalls
# the referee calls.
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

# play BIN LABEL NAME STEPS [zandova-match options...]: the trace and the
# events of one match go to LABEL-NAME.csv and LABEL-NAME.jsonl.
play() {
    local bin=$1 label=$2 name=$3 n=$4
    shift 4
    local events=()
    if [[ " $* " != *" none "* ]]; then
        events=(--events "$work/$label-$name.jsonl")
    fi
    "$bin/zandova-match" --steps "$n" "$@" "${events[@]}" --trace "$work/$label-$name.csv" \
        >/dev/null
}

compare() {
    local name=$1 n=$2 extension
    for extension in csv jsonl; do
        local fa="$work/a-$name.$extension"
        local fb="$work/b-$name.$extension"
        [ -e "$fa" ] || continue
        if ! cmp "$fa" "$fb"; then
            echo "$name: the two builds wrote different ${extension} files" >&2
            exit 1
        fi
    done
    local lines
    lines=$(wc -l <"$work/a-$name.csv")
    if [ "$lines" -ne $((n + 2)) ]; then
        echo "$name: the trace has $lines lines, expected $((n + 2))" >&2
        exit 1
    fi
    local calls=0
    if [ -e "$work/a-$name.jsonl" ]; then
        calls=$(wc -l <"$work/a-$name.jsonl")
    fi
    echo "$name: $n steps, identical ($(wc -c <"$work/a-$name.csv") bytes of trace, $calls referee calls)"
}

for label in a b; do
    bin=${!label}
    echo "$bin:"
    random=(--blue "$bin/AleatoriaAzul.so" --yellow "$bin/AleatoriaAmarela.so" "${presses[@]}")
    play "$bin" "$label" bare "$steps" "${random[@]}" --referee none
    play "$bin" "$label" referee "$steps" "${random[@]}"
    play "$bin" "$label" sample 15000
done
compare bare "$steps"
compare referee "$steps"
compare sample 15000
samples=$(wc -l <"$work/a-sample.jsonl")
if [ "$samples" -eq 0 ]; then
    echo "sample: the referee made no call in a match that stalls" >&2
    exit 1
fi
echo "determinism: 1 passed, 0 failed"
