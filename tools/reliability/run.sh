#!/bin/sh
# Runs every reliability check of Brenquil and prints one table of faults
# tried, faults survived, answer rows lost and files damaged.
#
#   tools/reliability/run.sh [--kills N] [--fuzz-seconds S] [--no-fuzz]
#
# 1. The quick deterministic cases (also part of ./dev test): damaged,
#    read-only, unreadable and locked databases, a full disk during each kind
#    of write, two windows on one file, a killed run's log beside another or
#    an older or a damaged file, the file moved or deleted while running,
#    SIGTERM, SIGHUP, SIGINT and a lost display, backups on a full disk or
#    in a read-only folder (tests/test_reliability_*.cpp, tests/test_backup.cpp).
# 2. The crash loop: crashrun starts crashloop on a copy of the sample bank,
#    kills it with SIGKILL N times (default 200) at random moments and checks
#    the file after every kill (tools/reliability/crashrun.cpp).
# 3. Two libFuzzer targets, S seconds each (default 45): the CSV writer's
#    round trip and the text search against a reference matcher (fuzz/).
# Exit status 0 only when every fault was survived; then the work folder is
# removed, otherwise its logs are kept and its name printed.
set -eu
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
BUILD=${BUILD:-$ROOT/build}
KILLS=200
FUZZ_SECONDS=45
FUZZ=yes
while [ $# -gt 0 ]; do
    case "$1" in
    --kills) KILLS=$2; shift 2 ;;
    --fuzz-seconds) FUZZ_SECONDS=$2; shift 2 ;;
    --no-fuzz) FUZZ=no; shift ;;
    *) echo "usage: $0 [--kills N] [--fuzz-seconds S] [--no-fuzz]" >&2; exit 2 ;;
    esac
done

WORK=$(mktemp -d /tmp/brenquil-reliability.XXXXXX)
TABLE="$WORK/table"
: >"$TABLE"
STATUS=0

echo "Building (logs in $WORK) ..."
cmake -S "$ROOT" -B "$BUILD" >"$WORK/cmake.log" 2>&1
cmake --build "$BUILD" -j2 --target brenquil_core crashloop crashrun sample_db \
    test_reliability_files test_reliability_writes test_reliability_outside \
    test_reliability_ending test_backup >>"$WORK/cmake.log" 2>&1

# row FAULT TRIED SURVIVED LOST DAMAGED
row() {
    printf '%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$5" >>"$TABLE"
    if [ "$2" != "$3" ]; then STATUS=1; fi
}

# One table row per test function, or per data row when the label names it
# ("function/data row"): its data rows are the faults tried, the passed ones
# survived; a passed case has checked that no row was lost and the file is
# intact.
qtest_rows() {
    program=$1
    shift
    log="$WORK/$program.txt"
    QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=Asia/Tokyo "$BUILD/tests/$program" -o "$log,txt" >/dev/null 2>&1 || true
    while [ $# -gt 0 ]; do
        function=$1 label=$2
        shift 2
        case $function in
        */*) pattern="${function%%/*}\(${function#*/}\)" ;;
        *) pattern="$function(\(|$)" ;;
        esac
        tried=$(grep -c -E "^(PASS   |FAIL!  ): [A-Za-z]+::$pattern" "$log" || true)
        passed=$(grep -c -E "^PASS   : [A-Za-z]+::$pattern" "$log" || true)
        skipped=$(grep -c -E "^SKIP   : [A-Za-z]+::$pattern" "$log" || true)
        if [ "$tried" = 0 ] && [ "$skipped" -gt 0 ]; then
            row "$label: SKIPPED" 0 0 - -
        elif [ "$tried" = "$passed" ] && [ "$tried" -gt 0 ]; then
            row "$label" "$tried" "$passed" 0 0
        else
            row "$label" "$tried" "$passed" "FAIL" "FAIL"
            STATUS=1
        fi
    done
}

echo "Deterministic cases ..."
qtest_rows test_reliability_files \
    damagedDatabaseIsReportedAndLeftAlone "damaged file (missing, empty, text, cut, garbage)" \
    damageDeeperInTheFileStopsTheFirstHandlerThatNeedsIt "damaged page found later (by an answer)" \
    readOnlyOrUnreadableDatabaseIsReportedAndLeftAlone "read-only or unreadable file or folder" \
    databaseLockedByAnotherProgram "file locked by another program"
qtest_rows test_reliability_writes \
    fullDiskDuringAWrite "full disk (answer, check mark, shutdown, exports)" \
    twoWindowsOnOneFolderLoseNothing "two windows on one file"
rf=refusedFileAndTheFilesBesideItStayAsTheyWere
qtest_rows test_reliability_outside \
    "$rf/another bank copied over the file of a killed run" "stale log with another file" \
    "$rf/an older copy put back over the file of a killed run" "restored backup with a stale log" \
    "$rf/damaged file with the log of a killed run" "damaged file with a log" \
    "$rf/empty file with a log beside it" "empty file with a log" \
    "$rf/another program's database with its own log" "another program's database with its log" \
    logOfAKilledRunIsKeptAsideAndApplied "log of a killed run (kept aside, applied)" \
    fileMovedOrDeletedWhileRunning/moved "file moved while running" \
    fileMovedOrDeletedWhileRunning/deleted "file deleted while running"
se="signalEndsTheRunAsAClose"
qtest_rows test_reliability_ending \
    "$se/SIGTERM [(]logout, shutdown[)]" "SIGTERM (logout, shutdown)" \
    "$se/SIGHUP [(]terminal closed[)]" "SIGHUP (terminal closed)" \
    "$se/SIGINT [(]Ctrl[+]C[)]" "SIGINT (Ctrl+C)" \
    lostDisplayEndsTheRunAsAClose "lost display connection (needs Xvfb)"
qtest_rows test_backup \
    blockedBackupIsToldOnceAndStudyingGoesOn "backup: full disk, folder name taken, read-only" \
    restoreWhenTheFileWasRefused "restore over a refused file" \
    restoreWaitsForAnotherWindowOnTheFile "restore while another window has the file"

echo "Crash loop: $KILLS kills ..."
if "$BUILD/tools/reliability/crashrun" --crashloop "$BUILD/tools/reliability/crashloop" \
    --bank "$BUILD/sample/brenquil.db" --work "$WORK/crash" --kills "$KILLS" >"$WORK/crashrun.txt" 2>&1; then
    :
else
    STATUS=1
fi
result=$(grep '^RESULT ' "$WORK/crashrun.txt" || true)
if [ -n "$result" ]; then
    value() { echo "$result" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
    row "SIGKILL while starting or answering" "$(value tried)" "$(value survived)" "$(value lost)" "$(value damaged)"
else
    row "SIGKILL while starting or answering" "?" "0" "FAIL" "FAIL"
fi

if [ "$FUZZ" = yes ]; then
    echo "Fuzzers: building with clang ..."
    if ! "$ROOT/fuzz/build.sh" "$BUILD" >"$WORK/fuzzbuild.log" 2>&1; then
        row "fuzz: CSV writer round trip" "?" "0" "-" "-"
        row "fuzz: text search vs reference" "?" "0" "-" "-"
        STATUS=1
    else
        for target in csv search; do
            echo "Fuzzing $target for $FUZZ_SECONDS s ..."
            corpus="$BUILD/fuzz/corpus-$target"
            mkdir -p "$corpus" "$WORK/artifacts-$target"
            ok=yes
            # Inputs that once found a fault are kept in fuzz/regressions/ and run first.
            seeds=""
            if [ -d "$ROOT/fuzz/regressions/$target" ]; then seeds="$ROOT/fuzz/regressions/$target"; fi
            # shellcheck disable=SC2086
            "$BUILD/fuzz/fuzz_$target" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 \
                -artifact_prefix="$WORK/artifacts-$target/" "$corpus" $seeds \
                >"$WORK/fuzz-$target.log" 2>&1 || ok=no
            runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$WORK/fuzz-$target.log")
            runs=${runs:-0}
            if [ "$ok" = yes ]; then survived=$runs; else survived=$((runs - 1)); fi
            case $target in
            csv) label="fuzz: CSV writer round trip (inputs)" ;;
            search) label="fuzz: text search vs reference (inputs)" ;;
            esac
            row "$label" "$runs" "$survived" "-" "-"
        done
    fi
fi

echo
awk -F '\t' '
    BEGIN { printf "%-52s %8s %9s %9s %14s\n", "fault", "tried", "survived", "rows lost", "files damaged"
            printf "%-52s %8s %9s %9s %14s\n", "-----", "-----", "--------", "---------", "-------------" }
    { printf "%-52s %8s %9s %9s %14s\n", $1, $2, $3, $4, $5 }' "$TABLE"
echo
grep -E '^(crash loop|reported done|stored|final check):' "$WORK/crashrun.txt" || true
echo
if [ "$STATUS" -eq 0 ]; then
    echo "All faults survived."
    rm -rf "$WORK"
else
    echo "SOME FAULTS WERE NOT SURVIVED. Logs: $WORK"
fi
exit "$STATUS"
