#!/usr/bin/env bash
# The browser test: builds the web version, serves build/web on 127.0.0.1 (a free port), and has
# Debian's Chromium, headless, play two levels with the bot, look at the canvas, and reload the
# page to find the save again (LEVEL1 = 3 after two wins from an empty save). Also checks the
# download stays within its budget and prints its size.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
site="$here/build/web"
budget=$((15 * 1024 * 1024))
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

"$here/browser/build.sh"

missing=()
for pkg in chromium sqlite3; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    $sudo apt-get update -q || true
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The browser driver, once, into the web cache (it drives the installed Chromium; it fetches no browser).
driver_version=1.66.1
node_dir="${XDG_CACHE_HOME:-$HOME/.cache}/elemental-steps-web/node-playwright-core-$driver_version"
if [[ ! -e $node_dir/node_modules/playwright-core/package.json ]]; then
    mkdir -p "$node_dir"
    npm install --prefix "$node_dir" --no-audit --no-fund --no-save "playwright-core@$driver_version" >/dev/null
fi

total=0
for f in elemental-steps.wasm elemental-steps.js elemental-steps.data; do
    raw=$(stat -c %s "$site/$f")
    gz=$(gzip -9c "$site/$f" | wc -c)
    total=$((total + raw))
    printf 'download: %-22s %9d bytes, %9d gzipped\n' "$f" "$raw" "$gz"
done
printf 'download: %-22s %9d bytes (%s MiB)\n' "total" "$total" "$(awk -v t="$total" 'BEGIN { printf "%.2f", t / 1048576 }')"
status=0
if ((total > budget)); then
    echo "FAIL: the download is $total bytes, over the $budget-byte budget"
    status=1
fi

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
# What the test saw (the canvas screenshot, the saved-data files after the reload) stays here.
out="$here/build/web-test"
rm -rf "$out"
mkdir -p "$out"
python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port" >"$out/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
    sleep 0.1
done

echo "browser test on http://127.0.0.1:$port/"
NODE_PATH="$node_dir/node_modules" node "$here/browser/browser-test.cjs" "http://127.0.0.1:$port/" "$out" || status=1

if [[ -e $out/prefs.db ]]; then
    level="$(sqlite3 "$out/prefs.db" "SELECT value FROM prefs WHERE key = 'LEVEL1'" 2>&1 || true)"
    echo "saved after the reload: LEVEL1 = ${level:-none}"
    if [[ $level != 3 ]]; then
        echo "FAIL: expected LEVEL1 = 3 after the reload"
        status=1
    fi
else
    status=1
fi
if ((status == 0)); then echo "browser test: passed"; else echo "browser test: FAILED"; fi
exit "$status"
