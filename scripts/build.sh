#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# WEXEL_WERROR=ON in the environment (CI) makes every warning an error.
cmake -S . -B build -G Ninja ${WEXEL_WERROR:+-DWEXEL_WERROR=$WEXEL_WERROR} "$@"
cmake --build build
