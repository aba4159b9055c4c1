#!/usr/bin/env bash
# The README's two commands share nothing that spoils the other: a folder
# configured as the converter's start script does it is brought back to a
# full build with tests by the test command's configure step, and the test
# command's run fails on a folder that holds no tests.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LORIX_CONFIGURE_ONLY=1

bash "$repo/tools/build.sh" "$tmp/b" -DLORIX_TESTS=OFF -DLORIX_BENCHMARKS=OFF
if bash "$repo/tools/ctest-folder.sh" "$tmp/b" >"$tmp/log" 2>&1; then
  echo "a folder without tests passed the test run"; cat "$tmp/log"; exit 1
fi

bash "$repo/tools/build.sh" "$tmp/b"
count=$(ctest --test-dir "$tmp/b" -N | sed -n 's/^Total Tests: //p')
if [ "${count:-0}" -lt 1 ]; then
  echo "the test command's configure left the folder without tests"; exit 1
fi
grep -q '^LORIX_BENCHMARKS:BOOL=ON' "$tmp/b/CMakeCache.txt" || { echo "benchmarks stayed off"; exit 1; }

echo "set-up scripts: $count tests registered after a converter-only configure"
