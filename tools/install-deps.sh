#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Skips apt entirely when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-private-dev qt6-translations-l10n shared-mime-info locales
  libcairo2-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  clang xvfb xauth libxcb1-dev openbox
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# The library's tests read and write numbers under a locale whose decimal
# point is a comma, as under a Russian user's locale.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  $SUDO localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
