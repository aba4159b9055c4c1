#!/usr/bin/env bash
# Starts the converter's check program under a virtual X server with the real
# xcb platform plugin and a window manager (openbox), whose process id the
# program reads from LORIX_WINDOW_MANAGER_PID; skipped (77) where xvfb-run or
# openbox is missing.
set -euo pipefail
if [ "${1:-}" = "--on-display" ]; then
  # Inside the virtual server: the window manager, then the program.
  openbox &
  manager=$!
  status=0
  LORIX_WINDOW_MANAGER_PID=$manager "$2" || status=$?
  # Resumed first, should the program have ended while it was stopped.
  kill -CONT "$manager" 2>/dev/null || true
  kill "$manager" 2>/dev/null || true
  wait "$manager" 2>/dev/null || true
  exit "$status"
fi
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run not found: skipped"; exit 77; }
command -v openbox >/dev/null 2>&1 || { echo "openbox not found: skipped"; exit 77; }
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --on-display "$1"
