#!/usr/bin/env bash
# Fuzzes every reader of outside bytes (fuzz/targets/), in a clang build of its own.
#
#   scripts/fuzz.sh SECONDS [TARGET...]   long run: each target for SECONDS, its corpus kept
#                                         in build-fuzz/corpus/ between runs
#   scripts/fuzz.sh --smoke               CI: each target over its seeds, then a bounded
#                                         number of fresh inputs (FUZZ_SMOKE_RUNS, at most
#                                         FUZZ_SMOKE_SECONDS), from an empty corpus
#
# Prints executions and findings per target; a finding (crash, sanitizer report, broken
# promise, an input slower than FUZZ_TIMEOUT seconds) is kept in build-fuzz/findings/TARGET/
# and makes the script fail. FUZZ_JOBS targets run at once (default: half the cores for
# long runs, up to four for the smoke run).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: $0 SECONDS [TARGET...] | $0 --smoke" >&2; exit 2; }
[ $# -ge 1 ] || usage

smoke=0
seconds=0
if [ "$1" = "--smoke" ]; then
    smoke=1
else
    [[ "$1" =~ ^[0-9]+$ ]] || usage
    seconds=$1
fi
shift

BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
cores=$(nproc)
if [ $smoke -eq 1 ]; then
    jobs=${FUZZ_JOBS:-$(( cores < 4 ? cores : 4 ))}
else
    jobs=${FUZZ_JOBS:-$(( cores / 2 > 0 ? cores / 2 : 1 ))}
fi
timeout=${FUZZ_TIMEOUT:-1}
smoke_runs=${FUZZ_SMOKE_RUNS:-2000}
smoke_seconds=${FUZZ_SMOKE_SECONDS:-15}
max_len=1048576

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENDA_FUZZ=ON >/dev/null
cmake --build "$BUILD_DIR" --target quenda_fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in fuzz/targets/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_target() {
    local name=$1
    local binary="$BUILD_DIR/fuzz/fuzz_$name"
    local seeds="$BUILD_DIR/fuzz/seeds/$name"
    local findings="$BUILD_DIR/findings/$name"
    local corpus
    mkdir -p "$findings"
    if [ $smoke -eq 1 ]; then
        corpus="$work/corpus-$name"
    else
        corpus="$BUILD_DIR/corpus/$name"
    fi
    mkdir -p "$corpus"

    local limit=(-max_total_time="$seconds") outer=$((seconds + 300))
    [ $smoke -eq 1 ] && limit=(-runs="$smoke_runs" -max_total_time="$smoke_seconds") && outer=600

    local start=$SECONDS status=0
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        timeout -k 10 "$outer" "$binary" -max_len=$max_len -timeout="$timeout" -rss_limit_mb=2560 -malloc_limit_mb=2560 \
            -print_final_stats=1 -artifact_prefix="$findings/" "${limit[@]}" \
            "$corpus" "$seeds" >"$work/$name.log" 2>&1 || status=$?

    local executions
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log" | tail -1)
    local found
    found=$(grep -c '^artifact_prefix=\|Test unit written to' "$work/$name.log" || true)
    if [ "$status" -ne 0 ] && [ "$found" -eq 0 ]; then found=1; fi
    printf '%-22s %14s %9s %8s\n' "$name" "${executions:-?}" "$found" "$(( SECONDS - start ))" >"$work/$name.result"
    if [ "$found" -ne 0 ]; then
        echo "---- $name: finding (log follows; inputs in $findings/)" >"$work/$name.report"
        tail -60 "$work/$name.log" >>"$work/$name.report"
    fi
}

running=0
for name in "${targets[@]}"; do
    [ -x "$BUILD_DIR/fuzz/fuzz_$name" ] || { echo "no fuzz target '$name'" >&2; exit 2; }
    run_target "$name" &
    running=$((running + 1))
    if [ $running -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait

failed=0
printf '%-22s %14s %9s %8s\n' target executions findings seconds
for name in "${targets[@]}"; do
    cat "$work/$name.result"
    if [ -f "$work/$name.report" ]; then failed=1; fi
done
for name in "${targets[@]}"; do
    [ -f "$work/$name.report" ] && cat "$work/$name.report"
done
exit $failed
