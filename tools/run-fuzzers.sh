#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time,
# seeded with the folder's fixtures and, when present, the shared real maps.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ bash tools/build.sh build-fuzz -DLORIX_FUZZ=ON -DLORIX_TESTS=OFF \
  -DLORIX_BENCHMARKS=OFF -DLORIX_CONVERTER=OFF
shopt -s nullglob
for target in build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus=$(mktemp -d)
  while IFS= read -r seeds; do
    while IFS= read -r f; do [ -f "$f" ] && cp "$f" "$corpus/" || true; done < <(sed "s#^SHARED/#../shared/testdata/#" "$seeds")
  done < <(find library platform -name "$name.seeds")
  echo "-- $name for ${seconds}s"
  # Inputs up to 64 KB: damage shows at any size, and small inputs run many
  # times faster; the whole real maps are read by the test suite itself.
  "$target" -max_total_time="$seconds" -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
  rm -rf "$corpus"
done
