#!/usr/bin/env bash
# The raw VST3 host test over a range of seeds, each run with one of the plug-in's own threads
# held back at a time while the others run on (tests/host/ThreadFreezer.cpp: the event
# notifier, JUCE's timer thread, the simulated MIDI input; each for min..max ms), and (-l) a
# busy loop on every core. Prints each seed's result; the logs stay in the folder it names.
#   scripts/held-thread-runs.sh [-b build] [-l] [-m min-ms] [-x max-ms] first-seed last-seed
set -euo pipefail
cd "$(dirname "$0")/.."

build=build load=0 min=150 max=1500
while getopts "b:lm:x:" option; do
    case $option in
        b) build=$OPTARG ;;
        l) load=1 ;;
        m) min=$OPTARG ;;
        x) max=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
first=${1:?first seed} last=${2:?last seed}

cmake --build "$build" -j3 --target quenda_vst3_thread_test quenda_thread_freezer > /dev/null
test_program=$build/tests/host/quenda_vst3_thread_test
freezer=$build/tests/host/quenda_thread_freezer
logs=$(mktemp -d /tmp/quenda-held-runs-XXXXXX)

source scripts/busy-loops.sh
if ((load)); then
    start_busy_loops
fi

failed=0
for seed in $(seq "$first" "$last"); do
    log=$logs/$seed.log holds=$logs/$seed.holds pidfile=$logs/$seed.pid
    # The test program itself (not xvfb-run) is the process whose threads are held.
    QUENDA_TEST_SEED=$seed xvfb-run -a sh -c 'echo $$ > "$0"; exec "$1"' "$pidfile" "$test_program" > "$log" 2>&1 &
    runner=$!
    until [[ -s $pidfile ]]; do sleep 0.05; done
    "$freezer" "$(cat "$pidfile")" "$seed" "$min" "$max" "Quenda events" "JUCE Timer" "Sim MIDI input" > "$holds" &
    holder=$!
    if wait "$runner"; then
        result=passed
    else
        result=FAILED
        failed=$((failed + 1))
    fi
    wait "$holder" || true
    echo "seed $seed: $result ($(tail -n 1 "$holds"), $(grep -c ' OK \]' "$log") tests passed)"
done
echo "$((last - first + 1 - failed)) passed, $failed failed; logs in $logs"
((failed == 0))
