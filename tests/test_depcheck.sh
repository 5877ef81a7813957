#!/bin/sh
# The dependency check on this very build: the real package list passes, and
# a list without a package the build needs fails, naming a file of that
# package. Each case covers one kind of file the check reads.
set -u
check=$1
build=$2
list=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
status=0

if ! sh "$check" "$build" "$list" >"$work/out" 2>&1; then
    echo "FAIL: the package list itself does not pass:"
    cat "$work/out"
    status=1
fi

# HOW PACKAGES OWNER FILE: the list without a package or with only the given
# ones; the package and (the end of) the file the check must name.
while read -r how packages owner file; do
    case $how in
    without) grep -vx "$packages" "$list" >"$work/list" ;;
    only) echo "$packages" | tr ',' '\n' >"$work/list" ;;
    esac
    sh "$check" "$build" "$work/list" >"$work/out" 2>&1
    code=$?
    if [ "$code" -eq 1 ] && grep -q "^[^ ]*$file: $owner " "$work/out"; then
        echo "ok: $how $packages: $(grep -m 1 "^[^ ]*$file: $owner " "$work/out")"
    else
        echo "FAIL: $how $packages: expected exit 1 naming a file *$file of $owner, got $code:"
        cat "$work/out"
        status=1
    fi
done <<CASES
without libqt6opengl6-dev libqt6opengl6-dev /cmake/Qt6OpenGL/Qt6OpenGLConfig.cmake
without libsqlite3-dev libsqlite3-dev /usr/include/sqlite3.h
only cmake,g++,make libqt6core6 /libQt6Core.so.6
CASES
exit $status
