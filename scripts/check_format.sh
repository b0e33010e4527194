#!/bin/sh
# The C++ files of src/, bench/ and fuzz/ as .clang-format wants them.
# Without clang-format there is nothing to check with: say so and pass, so
# that a machine without it can still run the other tests.
set -eu
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
    echo "clang-format is not installed: the format check is skipped (scripts/install-deps.sh installs it)"
    exit 0
fi
find src bench fuzz -name '*.cpp' -o -name '*.h' | sort | xargs clang-format --dry-run --Werror
