#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Mensaro needs.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-documentation-tools
  qt6-charts-dev libqt6opengl6-dev qt6-5compat-dev qt6-svg-dev
  qt6-image-formats-plugins qt6-qpa-plugins
  libxlsxwriter-dev libfreexl-dev libquazip1-qt6-dev libminizip-dev zlib1g-dev
  libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  xdg-utils
  poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo" >&2; exit 1; }
  SUDO=sudo
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
