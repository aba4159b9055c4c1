#!/usr/bin/env bash
# Starts the converter's check program under a virtual X server with the real
# xcb platform plugin; skipped (77) where xvfb-run is missing.
set -euo pipefail
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run not found: skipped"; exit 77; }
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$1"
