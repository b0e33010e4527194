#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address sanitizer in
# build-fuzz/, then runs each target for a bounded time.
#
#   fuzz/run.sh                 every target, 60 seconds each
#   fuzz/run.sh 20              every target, 20 seconds each
#   fuzz/run.sh 300 input_editor
#
# Inputs that grow the coverage collect in build-fuzz/fuzz/corpus/<target>;
# an input that fails a check or crashes is written to
# build-fuzz/fuzz/artifacts/. Copy such an input into fuzz/corpus/<target>/
# once the fault is mended: the normal build replays that folder in ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true

# 77: skipped (ctest's fuzz_brief), not failed, where clang cannot fuzz.
if ! command -v clang++ >/dev/null ||
   ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
     clang++ -x c++ -fsanitize=fuzzer,address -o /dev/null - 2>/dev/null; then
  echo "fuzz/run.sh: clang++ with libFuzzer (libclang-rt-dev) is needed" >&2
  exit 77
fi

cmake -S . -B build-fuzz -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DWEXEL_FUZZ=ON -DWEXEL_BENCH=OFF \
  -DWEXEL_FUZZ_SECONDS="$seconds" >/dev/null

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    names+=("${name%_fuzz}")
  done
fi

targets=()
pattern=""
for name in "${names[@]}"; do
  targets+=("wexel_fuzz_$name")
  pattern+="${pattern:+|}^fuzz_${name}\$"
done

cmake --build build-fuzz --target "${targets[@]}"
cd build-fuzz
ctest -R "$pattern" --output-on-failure
