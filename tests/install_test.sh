#!/usr/bin/env bash
# Installed like other tools: the build installs into a temporary prefix,
# the guide's example is built against the installed header with
# pkg-config, and the installed programs play it from elsewhere, finding
# their sample strategies and the strategy host where the installation put
# them.
#
#   install_test.sh BUILD_DIR GUIDE
set -euo pipefail
build_dir=$1
guide=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefixo
cmake --install "$build_dir" --prefix "$prefix" > /dev/null

between() {
    sed -n "/<!-- $2:begin -->/,/<!-- $2:end -->/p" "$1" | sed '1,2d;$d' | sed '$d'
}

mkdir "$work/fora"
cd "$work/fora"
between "$guide" guide-example:minha_tatica.c > minha_tatica.c
build=$(between "$guide" guide-build:pkg-config)
[ -s minha_tatica.c ] && [ -n "$build" ] || { echo "guide blocks not found"; exit 1; }
export PKG_CONFIG_PATH="$prefix/share/pkgconfig"
pkg-config --exists zandova-strategy
eval "$build -Wall -Werror"

# The samples and the host are found from the programs' own place.
"$prefix/bin/zandova-match" --steps 100 > score.txt
grep -q '^Time 0:02$' score.txt
"$prefix/bin/zandova-match" --blue ./minha_tatica.so --steps 3000 --trace partida.csv > score.txt
grep -qE '^Azul [0-9]+ x [0-9]+ Amarelo$' score.txt
[ "$(wc -l < partida.csv)" -eq 3002 ]
"$prefix/bin/zandova-match" --yellow ./minha_tatica.so --isolate --steps 300 > /dev/null
"$prefix/bin/zandova-check" --play-steps 10 ./minha_tatica.so > /dev/null
if [ -x "$prefix/bin/zandova" ]; then
    # With both libraries found, a window without a display says so.
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/zandova" 2> janela.txt
    status=$?
    set -e
    [ "$status" -eq 1 ] && grep -q '^zandova: no display' janela.txt ||
        { cat janela.txt; echo "zandova: exit $status"; exit 1; }
fi
echo "installed into $prefix, guide example built with pkg-config and played: $(head -1 score.txt)"
