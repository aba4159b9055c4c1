#!/usr/bin/env bash
# Configures and builds one build folder: build.sh DIR [extra cmake options].
# Every project option is passed explicitly, so a folder configured earlier
# with other options (the converter's start script, a sanitizer build) is
# brought back to a full build; the extra options come last and win.
# LORIX_CONFIGURE_ONLY=1 stops after configuring.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORIX_WERROR=$werror \
  -DLORIX_TESTS=ON -DLORIX_BENCHMARKS=ON -DLORIX_CONVERTER=ON -DLORIX_SANITIZE=OFF -DLORIX_FUZZ=OFF \
  "$@" >/dev/null
[ "${LORIX_CONFIGURE_ONLY:-}" = "1" ] && exit 0
cmake --build "$dir" --parallel "${LORIX_BUILD_JOBS:-$(nproc)}"
