#!/usr/bin/env bash
# Runs pluginval on a plug-in many times while this script loads the machine, to make an
# intermittent failure show on demand and to measure how often it happens. Each run goes
# through scripts/run-pluginval.sh, as in the test command: a failed run keeps its log, with
# every thread's stack where gdb and pluginval-debug are there.
#
# Usage: scripts/pluginval-under-load.sh [-n RUNS] [-j AT_A_TIME] [-l LOAD] [-o LOG_DIR] [PLUGIN]
#   PLUGIN  default: build/Quenda_artefacts/Release/VST3/T7310-61 Quenda.vst3
#   -n      runs in all (default 64)            -j  runs at a time (default 2)
#   -o      folder for the logs of runs that did not pass (default: a new /tmp/pluginval-under-load.XXXX)
#   -l      the load, one of:
#     cold   evicts pluginval's, the plug-in's and their libraries' pages from the page cache
#            every 0.2 s, so that code run for the first time waits for the disk (a fresh machine)
#     cpu    two busy loops per core: more runnable threads than cores (default)
#     pin    pins each pluginval run onto 2 cores that 3 busy loops share with it
#     fork   a fork/exec storm: one loop of /bin/true per core
#     memory one python worker per 2 cores churning through 1 GiB allocations (page faults)
#     io     large file writes with fsync and reads, plus "cold"
#     gui    two other pluginval runs (editor tests included) in loops beside the measured ones
#     mixed  cold + cpu + fork + memory + io together
#     none   no load of its own
# Environment: QUENDA_VALIDATORS, the folder of pluginval and pluginval-debug (default
#   ../shared/tools next to this project); run-pluginval.sh's own limits
#   (QUENDA_PLUGINVAL_QUIET_S, QUENDA_PLUGINVAL_LIMIT_S).
# Prints per run PASS or FAIL, with its seed and time (and for a failure its section and log);
# keeps the logs of the runs that failed; exit status 0 only when every run passed.
# Needs bash, coreutils, util-linux, python3, xvfb-run (for the editor tests) and gdb.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=64 jobs=2 load=cpu logs=
while getopts n:j:l:o: opt; do
    case $opt in n) runs=$OPTARG ;; j) jobs=$OPTARG ;; l) load=$OPTARG ;; o) logs=$OPTARG ;;
                 *) sed -n '2,/^set /p' "$0" | sed '$d'; exit 2 ;; esac
done
shift $((OPTIND - 1))
plugin=$(realpath -- "${1:-$here/build/Quenda_artefacts/Release/VST3/T7310-61 Quenda.vst3}")
tools=${QUENDA_VALIDATORS:-$here/../shared/tools}
tools=$(cd "$tools" 2>/dev/null && pwd)
pluginval=$tools/pluginval
[[ -e $plugin && -x $pluginval ]] || { echo "no plug-in at '$plugin' or pluginval in '$tools'" >&2; exit 2; }
logs=${logs:-$(mktemp -d /tmp/pluginval-under-load.XXXX)}
mkdir -p "$logs"
ncpu=$(nproc)
display=()
if [[ -z ${DISPLAY:-} ]]; then display=(xvfb-run -a -s '-screen 0 1280x1024x24'); fi

# --- the load: every loader runs in its own session, so that one kill stops all it started ---
loaders=() scratch=$(mktemp -d /tmp/pluginval-load.XXXX)
spawn() { setsid bash -c "$1" >/dev/null 2>&1 & loaders+=($!); }
declare -A slot_of=()  # the runs going: their watcher's pid -> slot
stop_load() {  # and any run still going (run-pluginval.sh ends its run when stopped)
    local pid
    for pid in "${!slot_of[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    for pid in $(cat "$scratch"/run*.pid 2>/dev/null); do kill -TERM "$pid" 2>/dev/null; done
    for pid in "${loaders[@]}"; do kill -TERM -- "-$pid" 2>/dev/null; done
    sleep 0.5
    for pid in "${loaders[@]}"; do kill -KILL -- "-$pid" 2>/dev/null; done
    loaders=()
    rm -rf "$scratch"
}
trap 'echo "interrupted"; stop_load; exit 130' INT TERM HUP
trap stop_load EXIT

busy() { local i; for ((i = 0; i < $1; i++)); do spawn 'while :; do :; done'; done; }
cold() {  # files whose pages to evict: pluginval, the plug-in's binaries and both's libraries
    local files; files=$( { echo "$pluginval"; echo "$tools/pluginval-debug"; find "$plugin" -type f -name '*.so' 2>/dev/null; [[ -f $plugin ]] && echo "$plugin";
        ldd "$pluginval" "$tools/pluginval-debug" $(find "$plugin" -type f -name '*.so' 2>/dev/null; [[ -f $plugin ]] && echo "$plugin") 2>/dev/null \
            | awk '$3 ~ /^\// {print $3}'; } | sort -u)
    printf '%s\n' "$files" >"$scratch/cold-files"
    spawn "exec python3 -c '
import os, sys, time
files = open(sys.argv[1]).read().split()
while True:
    for f in files:
        try:
            fd = os.open(f, os.O_RDONLY); os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED); os.close(fd)
        except OSError: pass
    time.sleep(0.2)' $scratch/cold-files"
}
start_load() {
    case $1 in
        none) ;;
        cold) cold ;;
        cpu) busy $((2 * ncpu)) ;;
        pin) ;;  # per run, in run_one
        fork) local i; for ((i = 0; i < ncpu; i++)); do spawn 'while :; do /bin/true; done'; done ;;
        memory) local i; for ((i = 0; i < ncpu / 2; i++)); do
                spawn "exec python3 -c 'while True: bytearray(1 << 30)'"; done ;;
        io) cold; local i; for i in 1 2; do
                spawn "while :; do dd if=/dev/zero of=$scratch/io$i bs=1M count=2048 conv=fsync; dd if=$scratch/io$i of=/dev/null bs=1M iflag=direct; rm -f $scratch/io$i; done"; done ;;
        gui) local i; for i in 1 2; do
                spawn "while :; do h=\$(mktemp -d); HOME=\$h XDG_CONFIG_HOME=\$h/.config ${display[*]@Q} ${pluginval@Q} --strictness-level 5 --validate-in-process --validate ${plugin@Q}; rm -rf \"\$h\"; done"; done ;;
        mixed) start_load cold; busy "$ncpu"; local i
               for ((i = 0; i < ncpu / 2; i++)); do spawn 'while :; do /bin/true; done'; done
               spawn "exec python3 -c 'while True: bytearray(1 << 30)'"
               spawn "while :; do dd if=/dev/zero of=$scratch/io bs=1M count=1024 conv=fsync; rm -f $scratch/io; done" ;;
        *) echo "unknown load '$1'" >&2; exit 2 ;;
    esac
}

# --- one run ---
run_one() {  # index, slot; status 0 passed, else failed
    local i=$1 slot=$2 seed start status log section pin=() first
    seed=$(printf '0x%08x' $(( (RANDOM << 17 ^ RANDOM << 2 ^ RANDOM) & 0xffffffff )))
    log="$logs/run$i-seed$seed.log" start=$SECONDS
    if [[ $load == pin ]]; then  # 2 cores per slot, shared with 3 busy loops
        first=$(( (2 * slot) % ncpu ))
        pin=(taskset -c "$first,$(( (first + 1) % ncpu ))")
    fi
    "${pin[@]}" "$here/scripts/run-pluginval.sh" "$tools" "$plugin" "$log" "$seed" &
    echo $! >"$scratch/run$i.pid"
    wait $!
    status=$?
    rm -f "$scratch/run$i.pid"
    section=$(grep -a 'Starting test' "$log" | tail -n 1 | sed 's/.*pluginval \/ //; s/\.\.\.$//')
    case $status in
        0) echo "PASS run $i seed $seed $((SECONDS - start)) s"; rm -f "$log" ;;
        *) local why; why=$(grep -a -o -E -e "Assertion .*failed" -e '\*\*\* FAILED.*' -e 'what\(\): .*' \
               -e 'received signal [A-Z]+' -e 'no progress for [0-9]+ s' "$log" | head -n 2 | paste -sd ' ')
           echo "FAIL run $i seed $seed $((SECONDS - start)) s in \"${section:-?}\" (exit $status${why:+: $why}) log: $log" ;;
    esac
    return "$status"
}

echo "pluginval-under-load: $runs runs of $(basename "$plugin"), $jobs at a time, load '$load', $ncpu cores, logs of failed runs in $logs"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
start_load "$load"
if [[ $load == pin ]]; then  # busy loops on each slot's cores
    for ((s = 0; s < jobs; s++)); do
        f=$(( (2 * s) % ncpu ))
        for c in $f $f $(( (f + 1) % ncpu )); do spawn "exec taskset -c $c bash -c 'while :; do :; done'"; done
    done
fi
sleep 2

spawn "while :; do cut -d' ' -f1 /proc/loadavg >>$scratch/loadavg; sleep 10; done"
passed=0 failed=0 next=1
declare -A free_slots=()
for ((s = 0; s < jobs; s++)); do free_slots[$s]=1; done
while ((next <= runs || ${#slot_of[@]} > 0)); do
    while ((next <= runs && ${#slot_of[@]} < jobs)); do
        for s in "${!free_slots[@]}"; do break; done
        unset "free_slots[$s]"
        run_one "$next" "$s" & slot_of[$!]=$s
        next=$((next + 1)); sleep 3  # xvfb-run -a picks displays racily when started together
    done
    wait -n -p done_pid "${!slot_of[@]}"; rc=$?
    [[ -n ${done_pid:-} && -n ${slot_of[$done_pid]:-} ]] || continue
    if [[ $rc == 0 ]]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
    free_slots[${slot_of[$done_pid]}]=1; unset "slot_of[$done_pid]"
done
echo "$passed of $runs runs passed, $failed failed (load '$load'; 1-min load average during the runs:" \
     "$(awk 'NR==1{lo=hi=$1} {s+=$1; if($1<lo)lo=$1; if($1>hi)hi=$1} END{printf "min %.1f, mean %.1f, max %.1f", lo, s/NR, hi}' "$scratch/loadavg"))"
((failed == 0 && passed == runs))
