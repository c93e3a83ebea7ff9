#!/usr/bin/env bash
# The README's strategy guide cannot rot: its example is built with its own
# command and played against the sample strategies.
set -euo pipefail
readme=$1
source_dir=$2
bin_dir=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$source_dir/strategies" "$work/strategies"

between() {
    sed -n "/<!-- $1:begin -->/,/<!-- $1:end -->/p" "$readme" | sed '1,2d;$d' | sed '$d'
}
between strategy-example > "$work/minha_tatica.c"
command=$(between strategy-build)
[ -s "$work/minha_tatica.c" ] && [ -n "$command" ] || { echo "guide blocks not found"; exit 1; }

cd "$work"
eval "$command -Wall -Werror"
"$bin_dir/zandova-match" --blue ./minha_tatica.so --steps 3000 --trace partida.csv > score.txt
grep -qE '^Azul [0-9]+ x [0-9]+ Amarelo$' score.txt
grep -q '^Time 1:00$' score.txt
[ "$(wc -l < partida.csv)" -eq 3002 ]
echo "guide example built and played: $(head -1 score.txt)"
