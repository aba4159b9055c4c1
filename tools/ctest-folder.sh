#!/usr/bin/env bash
# Runs every test of one build folder: ctest-folder.sh DIR. Fails when the
# folder holds no tests, so a folder built without them never passes as tested.
set -euo pipefail
dir=$1
ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(nproc)"
