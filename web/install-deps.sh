#!/usr/bin/env bash
# What the browser tests and the screenshot need: chromium, node and npm (Debian's,
# unless some node is already there) and playwright-core from web/package-lock.json.
# Installs only what is missing.
set -euo pipefail
web="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# A node from elsewhere may already bring its own npm, and Debian's npm package
# would conflict with it, so each is installed only when its command is missing.
missing=()
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
[[ -x /usr/bin/chromium ]] || missing+=(chromium)
"$web/../scripts/apt-install.sh" "${missing[@]}"

if ! node -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 18 ? 0 : 1)'; then
    echo "node $(node --version) is too old: the browser tests need node 18 or later" >&2
    exit 1
fi

if [[ ! -f "$web/node_modules/playwright-core/package.json" ]]; then
    echo "npm: installing playwright-core from web/package-lock.json"
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
fi
