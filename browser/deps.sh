#!/usr/bin/env bash
# Installs the web tool chain and builds SDL2, Bullet and SQLite for WebAssembly from Debian's own
# source packages, once, into a cache folder outside the clone keyed by the compiler's and the
# sources' versions. Prints the folder that holds the built libraries (its include/ and lib/).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
export NODE_PATH=/usr/share/nodejs

log() { echo "web: $*" >&2; }

# Packages: the compiler, the JS optimiser's parser, the host tools the SQLite amalgamation needs
# (tcl and a host compiler), dpkg-dev for unpacking sources, and the Debian headers of the
# header-only libraries.
packages=(emscripten node-acorn python3 tcl dpkg-dev build-essential cmake make
    libglm-dev nlohmann-json3-dev libstb-dev libcli11-dev)
missing=()
for pkg in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
updated=0
if ((${#missing[@]})); then
    log "installing: ${missing[*]}"
    $sudo apt-get update -q >&2 || true
    updated=1
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

# Source packages come from the same suites as the binary ones: add a deb-src twin of each
# binary source entry once.
src_list=/etc/apt/sources.list.d/elemental-steps-src.sources
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
    if [[ ! -e $src_list ]] && ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        log "adding source entries for the installed suites"
        tmp="$(mktemp)"
        for f in /etc/apt/sources.list.d/*.sources; do
            [[ -e $f ]] || continue
            sed -e 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"
            echo >>"$tmp"
        done
        if [[ -e /etc/apt/sources.list ]]; then
            grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"${tmp}.list" || true
            [[ -s "${tmp}.list" ]] && $sudo install -m 644 "${tmp}.list" /etc/apt/sources.list.d/elemental-steps-src.list
            rm -f "${tmp}.list"
        fi
        [[ -s $tmp ]] && $sudo install -m 644 "$tmp" "$src_list"
        rm -f "$tmp"
    fi
    $sudo apt-get update -q >&2
    updated=1
fi

newest() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1; }
sdl_v="$(newest libsdl2)"
bullet_v="$(newest bullet)"
sqlite_v="$(newest sqlite3)"
em_v="$(emcc --version | head -1 | sed -E 's/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/')"
[[ -n $sdl_v && -n $bullet_v && -n $sqlite_v && -n $em_v ]] || { log "cannot read the source versions"; exit 1; }

root="${XDG_CACHE_HOME:-$HOME/.cache}/elemental-steps-web"
key="em${em_v}_sdl2-${sdl_v}_bullet-${bullet_v}_sqlite3-${sqlite_v}"
key="${key//[:~]/_}"
prefix="$root/$key"
if [[ -e $prefix/done ]]; then
    echo "$prefix"
    exit 0
fi
log "building the web libraries into $prefix"
src="$prefix/src"
rm -rf "$prefix"
mkdir -p "$src" "$prefix/build" "$prefix/include" "$prefix/lib"
(cd "$src" && apt-get source -q "libsdl2=$sdl_v" "bullet=$bullet_v" "sqlite3=$sqlite_v" >&2)
sdl_dir="$(find "$src" -maxdepth 1 -type d -name 'libsdl2-*' | head -1)"
bullet_dir="$(find "$src" -maxdepth 1 -type d -name 'bullet-*' | head -1)"
sqlite_dir="$(find "$src" -maxdepth 1 -type d -name 'sqlite3-*' | head -1)"

# SDL2: static, no tests, no threads (the game runs one thread in the browser).
emcmake cmake -S "$sdl_dir" -B "$prefix/build/sdl2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF >&2
cmake --build "$prefix/build/sdl2" -j "$jobs" >&2
cmake --install "$prefix/build/sdl2" >&2

# Bullet: only the three libraries the engine links, single precision like Debian's libbullet-dev.
mkdir -p "$prefix/build/bullet"
for lib in LinearMath BulletCollision BulletDynamics; do
    case $lib in
        LinearMath) unit=btLinearMathAll.cpp ;;
        BulletCollision) unit=btBulletCollisionAll.cpp ;;
        BulletDynamics) unit=btBulletDynamicsAll.cpp ;;
    esac
    em++ -O2 -std=c++17 -w -I"$bullet_dir/src" -c "$bullet_dir/src/$unit" -o "$prefix/build/bullet/$lib.o"
    emar rcs "$prefix/lib/lib$lib.a" "$prefix/build/bullet/$lib.o"
done
mkdir -p "$prefix/include/bullet"
(cd "$bullet_dir/src" && find . -name '*.h' -exec install -D -m 644 {} "$prefix/include/bullet/{}" \;)

# SQLite: the amalgamation made by the source tree's own tools on the host, then compiled once.
mkdir -p "$prefix/build/sqlite"
(cd "$prefix/build/sqlite" && "$sqlite_dir/configure" --disable-tcl >&2 && make sqlite3.c sqlite3.h >&2)
emcc -O2 -w -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_ENABLE_COLUMN_METADATA \
    -c "$prefix/build/sqlite/sqlite3.c" -o "$prefix/build/sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$prefix/build/sqlite/sqlite3.o"
install -m 644 "$prefix/build/sqlite/sqlite3.h" "$prefix/include/sqlite3.h"

rm -rf "$prefix/build" "$src"
touch "$prefix/done"
echo "$prefix"
