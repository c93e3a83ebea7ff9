#!/usr/bin/env bash
# Makes the README's picture of the window during a match: builds the
# screenshot tool and runs it on Qt's offscreen platform, so no display is
# needed. The tool loads the sample strategies, starts the match, lets it
# run for STEPS timer steps (default 150: three seconds of match time),
# pauses it and saves the window.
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
ninja -C "$build" zandova-screenshot
mkdir -p "$(dirname "$file")"
QT_QPA_PLATFORM=offscreen "$build/bin/zandova-screenshot" "$file" "$steps"
echo "$file"
