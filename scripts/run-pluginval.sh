#!/usr/bin/env bash
# Runs pluginval once on one plug-in (strictness 10, inside its own process, editor tests
# included), so that a failure leaves what a person needs to read it.
#
# Usage: scripts/run-pluginval.sh TOOLS_DIR PLUGIN LOG [SEED]
# TOOLS_DIR holds pluginval (and pluginval-debug, whose symbols name the frames). With gdb and
# pluginval-debug, the run goes under gdb so that a crash, an abort, an exit with an error
# (pluginval's own time limit for a test ends it so) or a hang (no output for
# QUENDA_PLUGINVAL_QUIET_S seconds, default 300, or a run longer than QUENDA_PLUGINVAL_LIMIT_S,
# default 1800) leaves every thread's stack in the log. Without them the log holds pluginval's
# own output.
# Exit status: 0 passed; anything else: failed.
set -uo pipefail

tools=${1:?tools folder}
plugin=${2:?plug-in}
log=${3:?log file}
seed=${4:-$(printf '0x%08x' $((RANDOM * 65536 + RANDOM)))}
quiet_limit=${QUENDA_PLUGINVAL_QUIET_S:-300}
total_limit=${QUENDA_PLUGINVAL_LIMIT_S:-1800}

pluginval=("$tools/pluginval")
under_gdb=0
if [[ -x $tools/pluginval-debug ]] && command -v gdb >/dev/null; then
    pluginval=(gdb -q -batch -nx -ex 'set pagination off'
               -ex 'set print thread-events off' -ex 'set print inferior-events off'
               -ex 'handle SIGPIPE SIGUSR1 SIGUSR2 SIGALRM SIGCHLD SIGWINCH SIGTTIN SIGTTOU nostop noprint pass'
               -ex 'set breakpoint pending on' -ex 'break -qualified exit if $rdi != 0'
               -ex 'break -qualified _exit if $rdi != 0'
               -ex run -ex 'thread apply all bt'
               -ex 'printf "quenda-pluginval-exit %d\n", $_exitcode'
               --args "$tools/pluginval-debug")
    under_gdb=1
fi
pluginval+=(--strictness-level 10 --timeout-ms 120000 --validate-in-process --random-seed "$seed")

display=()
if [[ -z ${DISPLAY:-} ]] && command -v xvfb-run >/dev/null; then display=(xvfb-run -a); fi

# A throw-away home: the plug-ins write their data folder there.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
echo "pluginval seed $seed on $plugin" >"$log"
HOME=$home XDG_CONFIG_HOME=$home/.config setsid "${display[@]}" "${pluginval[@]}" --validate "$plugin" >>"$log" 2>&1 &
session=$!
# Stopped from outside, the run goes with it.
trap 'pkill -KILL -s "$session" 2>/dev/null; rm -rf "$home"; exit 143' TERM INT HUP

# The watchdog: a run that prints nothing for too long has hung. Under gdb it is interrupted,
# so that gdb writes every thread's stack; otherwise it is killed.
start=$SECONDS last_size=-1 last_change=$SECONDS hung=0
while kill -0 "$session" 2>/dev/null; do
    sleep 2
    size=$(stat -c %s "$log" 2>/dev/null || echo 0)
    if [[ $size != "$last_size" ]]; then last_size=$size last_change=$SECONDS; fi
    if (( SECONDS - last_change > quiet_limit || SECONDS - start > total_limit )); then
        hung=1
        echo "quenda: no progress for $((SECONDS - last_change)) s: stopping the run" >>"$log"
        if (( under_gdb )); then
            pkill -INT -s "$session" -x pluginval-debug
            for _ in $(seq 60); do kill -0 "$session" 2>/dev/null || break; sleep 1; done
        fi
        pkill -KILL -s "$session" 2>/dev/null
        break
    fi
done
wait "$session"
status=$?

if (( under_gdb )); then
    # gdb itself ends well: pluginval's own result is the line it printed last.
    code=$(sed -n 's/^quenda-pluginval-exit \([0-9][0-9]*\)$/\1/p' "$log" | tail -n 1)
    if [[ -n $code && $hung == 0 ]]; then
        exit "$code"
    fi
    exit 1
fi
(( hung )) && exit 1
exit "$status"
