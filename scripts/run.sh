#!/bin/sh
# Sets up the machine, builds Kerbo and starts it from its program folder.
# Without a display, the program runs in a virtual one.
set -eu
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
scripts/build.sh build
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/kerbo/kerbo "$@"
else
    exec xvfb-run -a -s "-screen 0 1280x800x24" build/kerbo/kerbo "$@"
fi
