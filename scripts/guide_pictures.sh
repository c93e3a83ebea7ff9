#!/usr/bin/env bash
# Makes the pictures of the strategy writer's guide (docs/guide/): the
# field with each placement situation's boxes and ball spot, the corner
# pieces, and the situations of the physics page (physics_*.png, played by
# the match), drawn by the view on Qt's offscreen platform.
#
#   scripts/guide_pictures.sh [DIRECTORY]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dependencies.sh
zandova_install_dependencies

dir=${1:-docs/guide}
build=${ZANDOVA_BUILD_DIR:-build/release}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" zandova-guide-pictures
QT_QPA_PLATFORM=offscreen "$build/bin/zandova-guide-pictures" "$dir"
