#!/usr/bin/env bash
# Builds the playground (torvane.wasm and its page) and serves it on localhost.
#   scripts/playground.sh [PORT]       build, then serve on http://localhost:PORT/ (8000)
#   scripts/playground.sh screenshot   build, then regenerate docs/playground.png and docs/playground-narrow.png
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/deps.sh
cmake --preset wasm >/dev/null
cmake --build --preset wasm

if [[ "${1:-}" == "screenshot" ]]; then
    web/install-deps.sh
    (cd web && node tests/screenshot.mjs ../docs)
    exit 0
fi

port="${1:-8000}"
echo "Torvane playground: http://localhost:$port/  (Ctrl-C stops it)"
exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build/wasm/site
