#!/usr/bin/env bash
# The project's own tooling: reading the machine's apt sources for the
# fresh-machine check, every link of every Markdown file of the tree, and the
# core reached from outside only through its front door (core/include/torvane).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
/usr/bin/python3 -m unittest discover --quiet --start-directory scripts/fresh-machine
/usr/bin/python3 -m unittest discover --quiet --start-directory tests/docs
/usr/bin/python3 -m unittest discover --quiet --start-directory tests/architecture
