#!/usr/bin/env bash
# Installs whatever is missing, builds Zelvaro and starts the desktop program. Without a
# graphical session (no DISPLAY or WAYLAND_DISPLAY) the window opens inside Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target zelvaro zelvaroctl

export GSETTINGS_BACKEND="${GSETTINGS_BACKEND:-memory}"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Grafik sessiya topilmadi: Zelvaro Xvfb ichida ochiladi."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" build/dev/zelvaro
fi
exec build/dev/zelvaro
