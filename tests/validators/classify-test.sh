#!/usr/bin/env bash
# The validation scripts run pluginval again only when its stacks show its own lock race:
# each fixture is what gdb wrote when a run ended, with the verdict it must get.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
classify=$here/../../scripts/run-pluginval.sh
status=0
while read -r fixture expected; do
    if "$classify" --classify "$here/$fixture"; then got=race; else got=fault; fi
    if [[ $got != "$expected" ]]; then
        echo "FAIL $fixture: $got, expected $expected"
        status=1
    fi
done <<'TABLE'
host-lock-race-hang.txt race
host-lock-race-abort.txt race
host-lock-race-priority-abort.txt race
host-lock-race-unlock-abort.txt race
plugin-crash.txt fault
plugin-hang-under-lock.txt fault
signal-frames-off-the-message-thread.txt fault
TABLE
exit $status
