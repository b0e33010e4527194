#!/usr/bin/env bash
# Builds everything and runs every test (unit, end-to-end, window).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
ctest --output-on-failure -j2 --timeout 900
