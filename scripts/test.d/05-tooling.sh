#!/usr/bin/env bash
# The project's own tooling: reading the machine's apt sources for the fresh-machine check.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../fresh-machine"
/usr/bin/python3 -m unittest --quiet test_debian_mirrors
