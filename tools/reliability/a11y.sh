#!/bin/sh
# Starts and closes Brenquil again and again with Qt's accessibility bridge on,
# as on a desktop with a screen reader, and checks that it starts and ends
# every time and that a screen reader can read its window.
#
#   tools/reliability/a11y.sh [--runs N] [--bank DB] [--reader stand-in|orca|none]
#                             [--wm COMMAND] [--latest SECONDS]
#
# Under its own Xvfb display, session bus and AT-SPI bus it
# 1. reads the window once over AT-SPI: the menu page's labels and counters,
#    the list grid's headers and cells, after pressing the list page's tab
#    (a page is built when first opened) (a11y/driver.py read);
# 2. starts the program N times (default 200) with
#    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 while a screen reader listens to its
#    events and reads it (a11y/reader.py, a stand-in that also walks the
#    program's tree every 50 ms, or Orca where installed), closes the
#    window with WM_DELETE_WINDOW as soon as it is created (a quarter of the
#    runs) or 0 to 1.5 s (--latest) after it appeared, and counts the runs that ended by
#    themselves with status 0 within 10 s; a run that hangs or crashes gets a
#    gdb backtrace.
# The program runs on a copy of the bank (default: the sample bank); with
# --wm a window manager (for example openbox) runs on the display as well.
# Needs the Debian packages xvfb, dbus-daemon, at-spi2-core, python3-pyatspi,
# python3-xlib and gdb (for the tests only, not for the program).
# Exit status 0 when every run started and ended and the window was read.
set -eu
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
BUILD=${BUILD:-$ROOT/build}
RUNS=200
BANK=$BUILD/sample/brenquil.db
READER=stand-in
WM=""
LATEST=1.5
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) RUNS=$2; shift 2 ;;
    --bank) BANK=$2; shift 2 ;;
    --reader) READER=$2; shift 2 ;;
    --wm) WM=$2; shift 2 ;;
    --latest) LATEST=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--bank DB] [--reader stand-in|orca|none] [--wm COMMAND] [--latest SECONDS]" >&2; exit 2 ;;
    esac
done
for tool in Xvfb dbus-daemon gdb /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 2; }
done
/usr/bin/python3 -c 'import pyatspi, Xlib' 2>/dev/null || { echo "missing: python3-pyatspi or python3-xlib" >&2; exit 2; }

WORK=$(mktemp -d /tmp/brenquil-a11y.XXXXXX)
mkdir -p "$WORK/app"
cp "$BUILD/brenquil" "$WORK/app/brenquil"
cp "$BANK" "$WORK/app/brenquil.db"
PIDS=""
cleanup() {
    for pid in $PIDS; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT INT TERM

# X display: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
PIDS="$PIDS $!"
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$WORK/display")
export DISPLAY
if [ -n "$WM" ]; then
    $WM >"$WORK/wm.log" 2>&1 &
    PIDS="$PIDS $!"
    sleep 1
fi

# Session bus, and the accessibility bus launched from it.
dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$WORK/bus"
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p "$WORK/bus")
PIDS="$PIDS $(sed -n 2p "$WORK/bus")"
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/at-spi.log" 2>&1 &
PIDS="$PIDS $!"
for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb LANG=C.UTF-8 TZ=Asia/Tokyo
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
DRIVER="$ROOT/tools/reliability/a11y/driver.py"
STATUS=0

echo "Reading the window over AT-SPI ..."
/usr/bin/python3 "$DRIVER" read "$WORK/app/brenquil" || STATUS=1

case "$READER" in
stand-in)
    /usr/bin/python3 "$ROOT/tools/reliability/a11y/reader.py" Brenquil >"$WORK/reader.log" 2>&1 &
    PIDS="$PIDS $!"
    sleep 1 ;;
orca)
    GSETTINGS_BACKEND=memory orca --replace >"$WORK/reader.log" 2>&1 &
    PIDS="$PIDS $!"
    sleep 5 ;;
none) ;;
*) echo "unknown reader: $READER" >&2; exit 2 ;;
esac
echo "Starting and closing $RUNS times (screen reader: $READER, window manager: ${WM:-none}) ..."
/usr/bin/python3 "$DRIVER" loop "$WORK/app/brenquil" --runs "$RUNS" --latest "$LATEST" --logs "$WORK/logs" || STATUS=1

if [ "$STATUS" -eq 0 ]; then
    echo "Every run started and ended; the window was read."
    rm -rf "$WORK"
else
    echo "SOME RUNS FAILED. Logs: $WORK"
fi
exit "$STATUS"
