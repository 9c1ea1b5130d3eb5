#!/usr/bin/env bash
# Installs what is missing, builds Mensaro and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh --target mensaro
exec ./build/src/mensaro "$@"
