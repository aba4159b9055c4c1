#!/usr/bin/env bash
# Installs what is missing, builds the converter and the library, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh build -DLORIX_TESTS=OFF -DLORIX_BENCHMARKS=OFF
exec build/out/Tolvane
