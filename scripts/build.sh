#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or the
# folder WEXEL_BUILD_DIR names, for a second build such as the sanitizer's).
# Further arguments go to cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build="${WEXEL_BUILD_DIR:-build}"
# WEXEL_WERROR=ON in the environment (CI) makes every warning an error.
cmake -S . -B "$build" -G Ninja ${WEXEL_WERROR:+-DWEXEL_WERROR=$WEXEL_WERROR} "$@"
cmake --build "$build"
