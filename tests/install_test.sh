#!/usr/bin/env bash
# Installed like other tools: the build installs into a temporary prefix,
# the guide's example is built against the installed header with
# pkg-config, and the installed programs play it from elsewhere, finding
# their sample strategies and the strategy host where the installation put
# them; a small program is built against the installed core with
# find_package(zandova).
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
# The core as a library: a small program built with find_package(zandova)
# against the installed prefix plays a match of two in-process strategies.
mkdir "$work/programa"
cat > "$work/programa/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(pequeno CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(zandova REQUIRED)
add_executable(pequeno pequeno.cpp)
target_link_libraries(pequeno PRIVATE zandova::core)
CMAKE
cat > "$work/programa/pequeno.cpp" <<'CPP'
#include "zandova/unattended_match.h"

#include <cstdio>

namespace {
// Each team places its robots in its own half, then drives them on.
void Joga(TEstadoEquipe *Comandos, uint8_t Situacao, int16_t x) {
    for (int n = 0; n < 3; ++n) {
        if (Situacao == Em_Jogo) {
            Comandos->Robos[n].Velocidade = 300;
        } else if (Situacao != Em_Espera) {
            Comandos->Robos[n] = {0, 0, x, static_cast<int16_t>(200 + 250 * n)};
        }
    }
}
void Azul(TEstadoEquipe *Comandos, const TEstadoEquipe *, const TEstadoEquipe *,
          const TEstadoObjeto *, uint8_t Situacao) {
    Joga(Comandos, Situacao, 200);
}
void Amarela(TEstadoEquipe *Comandos, const TEstadoEquipe *, const TEstadoEquipe *,
             const TEstadoObjeto *, uint8_t Situacao) {
    Joga(Comandos, Situacao, 1100);
}
} // namespace

int main() {
    zandova::PartidaAutomatica partida(zandova::Estrategias_De_Funcoes(Azul, Amarela));
    if (partida.Carrega().Erro_Mostrado) {
        std::puts("placement refused");
        return 1;
    }
    partida.Inicia();
    for (long k = 1; k <= 500; ++k) {
        partida.Passo(k);
    }
    std::printf("%s %d\n", partida.Campo().Texto_Tempo().c_str(), partida.Estado().Tempo_Decorrido);
    return 0;
}
CPP
cmake -S "$work/programa" -B "$work/programa/build" -DCMAKE_PREFIX_PATH="$prefix" > /dev/null
cmake --build "$work/programa/build" > /dev/null
[ "$("$work/programa/build/pequeno")" = "Time 0:10 10000" ]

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
