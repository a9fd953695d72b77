#!/usr/bin/env bash
# Runs the plug-in validators on both deliverables, editor tests included: pluginval at
# strictness 10 on each, and Steinberg's VST3 validator in extensive mode on the VST3.
# Usage: scripts/validate-plugins.sh VALIDATOR_FOLDER BUILD_FOLDER
# Logs go to BUILD_FOLDER/validate-logs. Exit status 0 only when every validator passed.
set -uo pipefail
tools=$1
build=$2
vst3="$build/Quenda_artefacts/Release/VST3/T7310-61 Quenda.vst3"
vst2="$build/QuendaVST2_artefacts/Release/VST/T7310-61 Quenda.so"
logs="$build/validate-logs"
mkdir -p "$logs"

status=0
failed() {  # name: says so, with what failed, for a CI log that keeps only this output
    echo "FAIL $1 (see $logs/$1.log)"
    grep -m 20 -e '^!!!' -e 'FAILED' -e 'received signal' "$logs/$1.log" | sed 's/^/    /'
    grep -v '^ALSA' "$logs/$1.log" | grep -v '^#\|^Thread \|^$' | tail -n 12 | sed 's/^/    | /'
    status=1
}
run() {  # name, command... (with a throw-away home: the plug-ins write their data folder there)
    local name=$1; shift
    local home; home=$(mktemp -d)
    local start=$SECONDS
    if HOME=$home XDG_CONFIG_HOME=$home/.config "$@" >"$logs/$name.log" 2>&1; then
        echo "PASS $name ($((SECONDS - start)) s)"
    else
        failed "$name"
    fi
    rm -rf "$home"
}

# Both deliverables inside pluginval's own process, every test included: a plug-in that called
# its host from a thread of its own would damage the host's data there. Any failure fails.
pluginval() {  # name, plug-in
    local name=$1 plugin=$2 start=$SECONDS
    if "$(dirname "$0")/run-pluginval.sh" "$tools" "$plugin" "$logs/$name.log"; then
        echo "PASS $name ($((SECONDS - start)) s)"
    else
        failed "$name"
    fi
}
pluginval pluginval-vst2 "$vst2"
pluginval pluginval-vst3 "$vst3"

run vst3-validator bash -c 'out=$("$0" -e "$1" 2>&1); printf "%s\n" "$out"; grep -Eq " 0 tests failed" <<<"$out"' \
    "$tools/vst3-validator" "$vst3"

exit $status
