#!/usr/bin/env bash
# The guides cannot rot: the README's example and the strategy writer's
# guide's examples (C and C++) are built with the guides' own commands,
# checked clean by zandova-check and played as either colour.
#
#   strategy_guide_test.sh README GUIDE SOURCE_DIR BIN_DIR
set -euo pipefail
readme=$1
guide=$2
source_dir=$3
bin_dir=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$source_dir/include" "$work/include"

# The lines between a marker's begin and end, without the code fence.
between() {
    sed -n "/<!-- $2:begin -->/,/<!-- $2:end -->/p" "$1" | sed '1,2d;$d' | sed '$d'
}
needs() {
    [ -s "$1" ] || { echo "guide block $2 not found in $3"; exit 1; }
}

cd "$work"
between "$readme" strategy-example > readme_tatica.c
needs readme_tatica.c strategy-example "$readme"
readme_build=$(between "$readme" strategy-build)
eval "${readme_build//minha_tatica/readme_tatica} -Wall -Werror"
"$bin_dir/zandova-match" --blue ./readme_tatica.so --steps 3000 --trace partida.csv > score.txt
grep -qE '^Azul [0-9]+ x [0-9]+ Amarelo$' score.txt
grep -q '^Time 1:00$' score.txt
[ "$(wc -l < partida.csv)" -eq 3002 ]
echo "README example built and played: $(head -1 score.txt)"

for exemplo in minha_tatica.c minha_tatica.cpp; do
    between "$guide" "guide-example:$exemplo" > "$exemplo"
    needs "$exemplo" "guide-example:$exemplo" "$guide"
done
c_build=$(between "$guide" guide-build:c)
cpp_build=$(between "$guide" guide-build:cpp)
[ -n "$c_build" ] && [ -n "$cpp_build" ] || { echo "guide build commands not found"; exit 1; }
eval "$c_build -Wall -Wextra -Werror"
eval "$cpp_build -Wall -Wextra -Werror"

for biblioteca in minha_tatica.so minha_tatica_cpp.so; do
    "$bin_dir/zandova-check" --play-steps 20 "./$biblioteca" > check.txt ||
        { cat check.txt; echo "$biblioteca is not clean"; exit 1; }
    for lado in --blue --yellow; do
        "$bin_dir/zandova-match" "$lado" "./$biblioteca" --steps 3000 --referee none > score.txt
        grep -qE '^Azul [0-9]+ x [0-9]+ Amarelo$' score.txt
    done
    # One file for both teams, each in a process of its own.
    "$bin_dir/zandova-match" --blue "./$biblioteca" --yellow "./$biblioteca" --isolate \
        --steps 1000 > score.txt
    echo "guide example $biblioteca checked clean and played: $(head -1 score.txt)"
done
