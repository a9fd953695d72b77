# Sourced by the scripts that run something on a loaded machine: a busy loop on every core
# while they run, stopped when the script ends.
busy_loops=()
stop_busy_loops() {
    local pid
    for pid in "${busy_loops[@]}"; do kill "$pid" 2> /dev/null || true; done
    wait "${busy_loops[@]}" 2> /dev/null || true
    busy_loops=()
}
start_busy_loops() {
    local i
    for ((i = 0; i < $(nproc); ++i)); do
        (while :; do :; done) &
        busy_loops+=($!)
    done
    trap stop_busy_loops EXIT
    echo "load: ${#busy_loops[@]} busy loops"
}
