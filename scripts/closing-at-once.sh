#!/usr/bin/env bash
# The heavy run of instances closing at once on one data folder: N processes, each with one
# changed program and one changed arrangement, close together for R rounds, the first one's
# replace of a file slowed by S milliseconds, with (-l) a busy loop on every core and (-t) a
# process stopped (SIGSTOP) with the lock in hand while they close, let go on after them, and
# (-f) the system's lock failing as on a file system without it (the saves take turns on the
# turn file). Prints how long each close took and what was lost (nothing, or the test fails).
#   scripts/closing-at-once.sh [-b build] [-n processes] [-r rounds] [-s slow-ms] [-l] [-t] [-f]
#   scripts/closing-at-once.sh [-l] -- command args...   runs the command under the same load
set -euo pipefail
cd "$(dirname "$0")/.."

build=build processes=16 rounds=5 slow=2600 load=0 stopped=0 nolock=0
while getopts "b:n:r:s:ltf" option; do
    case $option in
        b) build=$OPTARG ;;
        n) processes=$OPTARG ;;
        r) rounds=$OPTARG ;;
        s) slow=$OPTARG ;;
        l) load=1 ;;
        t) stopped=1 ;;
        f) nolock=1 ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[[ ${1:-} == -- ]] && shift

source scripts/busy-loops.sh
if [[ $load == 1 ]]; then
    start_busy_loops
fi

if [[ $# -gt 0 ]]; then
    "$@"
else
    echo "$processes processes, $rounds rounds, the first one's replace slowed by $slow ms$( ((stopped)) && echo ", a holder stopped")$( ((nolock)) && echo ", no system lock")"
    QUENDA_CLOSE_PROCESSES=$processes QUENDA_STRESS_ROUNDS=$rounds QUENDA_SLOW_REPLACE_MS=$slow QUENDA_STOPPED_HOLDER=$stopped QUENDA_NO_SYSTEM_LOCK=$nolock \
        "$build/tests/quenda_tests" --gtest_brief=1 \
        --gtest_filter='SharedDataFolder.ProcessesClosingAtOnceAllKeepTheirProgramsAndArrangements'
fi
