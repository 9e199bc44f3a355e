#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ (index.html, elemental-steps.js, .wasm,
# .data), optimised for size (also the level at which clang 14 splits every coroutine under the
# JS-based exceptions without crashing). The third-party libraries come from the web cache,
# built once by browser/deps.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
export NODE_PATH=/usr/share/nodejs
deps="$("$here/browser/deps.sh")"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S "$here" -B "$here/build/web" -DCMAKE_BUILD_TYPE=MinSizeRel -DES_WERROR=ON -DES_TESTS=OFF -DES_BENCH=OFF \
    -DES_WEB_DEPS="$deps" "${launcher[@]}" >/dev/null
cmake --build "$here/build/web" --target elemental-steps -j "$jobs"
