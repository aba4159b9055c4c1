#!/usr/bin/env bash
# Installs what is missing, builds the converter and the library, and starts it.
# It builds in a folder of its own, so that it never takes tests out of the
# folder that the test command builds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh build-converter -DLORIX_TESTS=OFF -DLORIX_BENCHMARKS=OFF
exec build-converter/out/Tolvane
