#!/usr/bin/env bash
# Makes the README's pictures: the window during a match, the window
# showing a recorded match (the replay) and the match analysis. Builds the
# screenshot tool and runs it on Qt's offscreen platform, so no display is
# needed. The first picture: the sample strategies, started and left to run
# for STEPS timer steps (default 150: three seconds of match time), paused.
# The other two: a match of the busy blue strategy against the sample
# yellow one, recorded by zandova-match, shown at step 1460 and analysed.
# The last: the explained strategy's drawings (docs/strategy-guide.md).
#
#   scripts/screenshot.sh [STEPS] [FILE]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dependencies.sh
zandova_install_dependencies

steps=${1:-150}
file=${2:-docs/zandova-window.png}
build=${ZANDOVA_BUILD_DIR:-build/release}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" zandova-screenshot zandova-match AgitadaAzul Explicada
mkdir -p "$(dirname "$file")"
QT_QPA_PLATFORM=offscreen "$build/bin/zandova-screenshot" "$file" "$steps"
echo "$file"

pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
partida=$pasta/partida.zandova
"$build/bin/zandova-match" --blue "$build/bin/AgitadaAzul.so" --steps 6000 \
    --at 2500:FaltaE2 --at 4000:Tiro_de_Meta_E2 --record "$partida" >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bin/zandova-screenshot" --replay "$partida" 1460 \
    docs/zandova-replay.png
echo docs/zandova-replay.png
QT_QPA_PLATFORM=offscreen "$build/bin/zandova-screenshot" --analysis "$partida" \
    docs/zandova-analysis.png
echo docs/zandova-analysis.png

# The strategy guide's picture of the debug drawing: the explained strategy
# against the sample, with its drawings shown.
explicada=$pasta/explicada.zandova
"$build/bin/zandova-match" --blue "$build/bin/Explicada.so" --steps 800 --record "$explicada" \
    >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bin/zandova-screenshot" --drawings "$explicada" 500 \
    docs/zandova-drawings.png
echo docs/zandova-drawings.png
