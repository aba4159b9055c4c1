#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# once as built, once under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the fuzz targets for a bounded time. A build folder without tests
# fails the run instead of passing it with nothing tested.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

export QT_QPA_PLATFORM=offscreen

echo "== build and test"
bash tools/build.sh build
bash tools/ctest-folder.sh build

echo "== build and test under the sanitizers"
bash tools/build.sh build-asan -DLORIX_SANITIZE=ON -DLORIX_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  bash tools/ctest-folder.sh build-asan

if [ -x tools/run-fuzzers.sh ]; then
  echo "== fuzz targets"
  bash tools/run-fuzzers.sh
fi
