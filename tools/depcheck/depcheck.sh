#!/bin/sh
# Checks a finished build against the Debian package list: every file the
# build read or links must belong to a package that the list installs, either
# named in it or pulled in by a hard dependency (Depends, Pre-Depends; not
# Recommends) of a package in it. What happens to be installed on this
# machine does not count, so a package that ./dev forgets shows here although
# the build worked.
#
# The files: every header in the compiler's dependency files (*.o.d), every
# CMake file that configure read (CMakeFiles/Makefile.cmake), every absolute
# path on the link lines (link.txt) and the shared libraries the program loads
# (ldd). Files of the source and build folders are the project's own.
#
# usage: depcheck.sh BUILD_FOLDER PACKAGE_LIST
# Prints "FILE: PACKAGE ..." for each file outside the list and exits 1;
# exits 0 when every file is covered and 2 on a usage or build error.
# Needs only sh, awk, sed, ldd and dpkg-query (a minimal Debian has them).
set -eu

if [ $# -ne 2 ]; then
    echo "usage: depcheck.sh BUILD_FOLDER PACKAGE_LIST" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
list=$2
fail() {
    echo "depcheck: $*" >&2
    exit 2
}
[ -r "$list" ] || fail "cannot read the package list $list"
[ -r "$build/CMakeCache.txt" ] || fail "$build is not a CMake build folder"
[ -r "$build/CMakeFiles/Makefile.cmake" ] || fail "$build was not made by the Makefile generator"
[ -x "$build/brenquil" ] || fail "$build/brenquil is missing: build first"
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
[ -n "$source" ] || fail "$build/CMakeCache.txt names no source folder"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# 1. The files, as "KIND PATH" lines with absolute paths, "." and ".." removed.
find "$build" -name '*.o.d' -type f -exec cat {} + |
    awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^\// && $i !~ /:$/) print "header", $i }' >"$work/raw"
awk '/^set\(CMAKE_MAKEFILE_DEPENDS/ { on = 1; next }
     on && /^\)/ { on = 0 }
     on { gsub(/^[ \t]*"|"[ \t]*$/, ""); if ($0 ~ /^\//) print "cmake", $0 }' \
    "$build/CMakeFiles/Makefile.cmake" >>"$work/raw"
find "$build" -name link.txt -type f -exec cat {} + |
    awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^\//) print "linked", $i }' >>"$work/raw"
ldd "$build/brenquil" >"$work/ldd" || fail "ldd cannot read $build/brenquil"
if grep -q 'not found' "$work/ldd"; then
    fail "the program's libraries are not all found: $(grep 'not found' "$work/ldd" | tr -s ' \t\n' ' ')"
fi
awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^\//) print "loaded", $i }' "$work/ldd" >>"$work/raw"

awk -v source="$source" -v build="$build" '
    function clean(path,   parts, n, i, out, depth, kept) {
        n = split(path, parts, "/")
        depth = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "" || parts[i] == ".") continue
            if (parts[i] == "..") { if (depth > 0) depth--; continue }
            kept[++depth] = parts[i]
        }
        out = ""
        for (i = 1; i <= depth; i++) out = out "/" kept[i]
        return out == "" ? "/" : out
    }
    function inside(path, folder) { return path == folder || index(path, folder "/") == 1 }
    {
        # The compiler names the same header once per object file: each
        # spelling is cleaned once.
        if (($1, $2) in spelled) next
        spelled[$1, $2] = 1
        path = clean($2)
        if (inside(path, source) || inside(path, build) || seen[path]++) next
        print $1, path
    }' "$work/raw" >"$work/files"
for kind in header cmake linked loaded; do
    grep -q "^$kind " "$work/files" || fail "found no $kind files in $build: is the build complete?"
done

# 2. The packages owning each file, in one dpkg-query call. A file is looked
# up under its own path, then under the other half of the merged /usr (a
# package may have shipped it under /lib while the build saw /usr/lib, or the
# other way round), then as the file a symbolic link leads to.
awk '{ print $2 }' "$work/files" | xargs -d '\n' realpath -m -- | paste -d ' ' "$work/files" - |
awk '{
    for (i = 2; i <= 3; i++) {
        print $2, $i
        if ($i ~ /^\/usr\/(lib|lib32|lib64|libx32|bin|sbin)\//) print $2, substr($i, 5)
        else if ($i ~ /^\/(lib|lib32|lib64|libx32|bin|sbin)\//) print $2, "/usr" $i
    }
}' >"$work/candidates"
awk '{ print $2 }' "$work/candidates" | sort -u | xargs dpkg-query -S >"$work/owners" 2>/dev/null || true

# 3. The packages the list installs: its own and, repeatedly, the hard
# dependencies of those. Of alternatives ("a | b") the first installed one
# counts; a virtual package counts as the installed package providing it.
sed 's/#.*//' "$list" | tr -s ' \t' '\n\n' | sed '/^$/d' >"$work/list"
[ -s "$work/list" ] || fail "the package list $list is empty"
dpkg-query -W -f='${Package}\t${db:Status-Status}\t${Provides}\t${Depends}, ${Pre-Depends}\n' >"$work/installed"
awk -F'\t' -v listfile="$work/list" -v out="$work/closure" '
    function name(text) {
        sub(/\(.*/, "", text); gsub(/[ \t]/, "", text); sub(/:.*/, "", text)
        return text
    }
    function resolve(alternative,   n) {
        n = name(alternative)
        if (n in installed) return n
        if (n in provider) return provider[n]
        return ""
    }
    $2 == "installed" {
        installed[$1] = 1
        depends[$1] = depends[$1] ", " $4
        count = split($3, provided, ",")
        for (i = 1; i <= count; i++) {
            p = name(provided[i])
            if (p != "" && (!(p in provider) || $1 < provider[p])) provider[p] = $1
        }
    }
    END {
        while ((getline line < listfile) > 0) {
            if (!(line in installed)) {
                print "depcheck: " line " in the package list is not installed: run ./dev first" > "/dev/stderr"
                missing = 1
            }
            queue[++tail] = line
            member[line] = 1
        }
        if (missing) exit 2
        for (head = 1; head <= tail; head++) {
            groups = split(depends[queue[head]], group, ",")
            for (g = 1; g <= groups; g++) {
                if (group[g] ~ /^[ \t]*$/) continue
                choices = split(group[g], alternative, "|")
                for (a = 1; a <= choices; a++) {
                    chosen = resolve(alternative[a])
                    if (chosen != "") break
                }
                if (chosen != "" && !(chosen in member)) {
                    member[chosen] = 1
                    queue[++tail] = chosen
                }
            }
        }
        for (p in member) print p > out
    }' "$work/installed" || exit 2

# 4. Every file must have an owner inside that set.
awk -v closurefile="$work/closure" -v candidatefile="$work/candidates" -v ownerfile="$work/owners" '
    BEGIN {
        while ((getline line < closurefile) > 0) { member[line] = 1; closure_size++ }
        while ((getline line < ownerfile) > 0) {
            if (line ~ /^diversion by /) continue
            split_at = index(line, ": /")
            if (split_at == 0) continue
            packages = substr(line, 1, split_at - 1)
            gsub(/:[a-z0-9_-]+/, "", packages); gsub(/ /, "", packages)
            owners[substr(line, split_at + 2)] = packages
        }
        while ((getline line < candidatefile) > 0) {
            split(line, pair, " ")
            if (!(pair[1] in found) && (pair[2] in owners)) found[pair[1]] = owners[pair[2]]
        }
    }
    {
        kind = $1; path = $2
        checked[kind]++
        if (!(path in found)) {
            print path ": belongs to no installed Debian package (" kind " file)"
            faults++
            next
        }
        count = split(found[path], owner, ",")
        for (i = 1; i <= count; i++) if (owner[i] in member) next
        print path ": " owner[1] " is neither in the package list nor a hard dependency of a package in it (" kind " file)"
        faults++
    }
    END {
        printf "depcheck: %d headers, %d CMake files, %d files on link lines and %d loaded libraries checked against %d packages: ", \
            checked["header"], checked["cmake"], checked["linked"], checked["loaded"], closure_size
        print faults ? faults " outside the package list" : "all covered"
        exit faults ? 1 : 0
    }' "$work/files"
