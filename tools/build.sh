#!/usr/bin/env bash
# Configures and builds one build folder: build.sh DIR [extra cmake options].
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORIX_WERROR=$werror "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
