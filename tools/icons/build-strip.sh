#!/usr/bin/env bash
# Rebuilds resources/BrinvelImages.bmp and its per-icon source list from
# tools/icons/catalog.tsv. Needs npm (the two CC0 icon sets are packed into a
# temporary folder), rsvg-convert (librsvg2-bin) and ImageMagick. A normal
# build never runs this: it embeds the committed strip.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
MAKI_VERSION=8.2.0
TEMAKI_VERSION=5.13.0

for tool in npm rsvg-convert convert python3; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "@mapbox/maki@$MAKI_VERSION" "@rapideditor/temaki@$TEMAKI_VERSION" >/dev/null)
mkdir -p "$work/maki" "$work/temaki"
tar xzf "$work/mapbox-maki-$MAKI_VERSION.tgz" -C "$work/maki"
tar xzf "$work/rapideditor-temaki-$TEMAKI_VERSION.tgz" -C "$work/temaki"

python3 "$here/build_strip.py" "$work/maki/package/icons" "$work/temaki/package/icons" \
  "$root/resources/BrinvelImages.bmp" "$work/icons.md"

{
  sed '/^<!-- icon table -->$/q' "$root/resources/BrinvelImages.md"
  cat "$work/icons.md"
} > "$work/notes.md"
mv "$work/notes.md" "$root/resources/BrinvelImages.md"
echo "wrote resources/BrinvelImages.bmp and resources/BrinvelImages.md"
