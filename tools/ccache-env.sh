# Sourced by ./test and ./play: compiles through ccache when it is installed, with the cache outside
# the clone (so a fresh clone or `rm -rf build` still hits it). Sets `ccache_flags` for cmake.
ccache_flags=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/elemental-steps-ccache}"
    # Paths below the clone are hashed relative to it, so two clones share their objects.
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
    ccache_flags=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
