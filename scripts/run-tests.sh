#!/usr/bin/env bash
# Builds and runs every test: the unit tests of both builds, the host test that loads the
# two deliverables, the plug-in validators on both deliverables (when QUENDA_VALIDATORS
# names the folder holding pluginval and vst3-validator), the unit tests again under
# AddressSanitizer and UBSan together with every fuzz target over its seeds and inputs
# mutated from them, (with QUENDA_TSAN_RUN=1) the unit tests and the raw VST3 host test under
# ThreadSanitizer, and
# (with QUENDA_FUZZ_SMOKE=1) a short libFuzzer run of every reader of outside bytes.
set -euo pipefail
cd "$(dirname "$0")/.."

# The tests never install the plug-ins.
QUENDA_INSTALL=0 BUILD_DIR=build ./scripts/setup-and-build.sh
cmake --build build
(cd build && ctest --output-on-failure -j "$(nproc)")

validators=${QUENDA_VALIDATORS:-}
if [[ -n $validators && -x $validators/pluginval && -x $validators/vst3-validator ]]; then
    echo "Plug-in validators from $validators:"
    ./scripts/validate-plugins.sh "$(cd "$validators" && pwd)" build
else
    echo "Plug-in validators: not found (QUENDA_VALIDATORS='$validators'); pluginval and vst3-validator were NOT run."
fi

# Under the sanitizers the unit tests run against the VST3 build's shared code: the same test
# files as the VST2 test program, and a second sanitized build of JUCE would cost a
# two-core machine a quarter of an hour. QUENDA_SANITIZE_VST2=1 runs that one too.
asan_targets=(quenda_tests quenda_model_tests quenda_widget_gallery quenda_window_tour quenda_program_pictures
    quenda_fuzz_replay)
unit_programs=(quenda_tests quenda_model_tests)
if [[ "${QUENDA_SANITIZE_VST2:-0}" != 0 ]]; then
    asan_targets+=(quenda_vst2_tests)
    unit_programs+=(quenda_vst2_tests)
fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDA_SANITIZE=ON
cmake --build build-asan --target "${asan_targets[@]}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The unit-test programs run as one process per core (GoogleTest's shards), not one per test:
# starting an instrumented program costs more than most of its tests. A failing shard's
# output is printed; a shard still running after half an hour has hung and fails.
run_shards() {
    local program=$1 shards status=0 pids=()
    shards=$(nproc)
    mkdir -p build-asan/shard-logs
    rm -f "build-asan/shard-logs/$program".*.log
    for ((i = 0; i < shards; ++i)); do
        GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i timeout -k 10 1800 "build-asan/tests/$program" --gtest_brief=1 \
            >"build-asan/shard-logs/$program.$i.log" 2>&1 &
        pids+=($!)
    done
    for ((i = 0; i < shards; ++i)); do
        if ! wait "${pids[$i]}"; then
            status=1
            cat "build-asan/shard-logs/$program.$i.log"
        fi
    done
    echo "$program under ASan/UBSan, $shards shards: $(cat build-asan/shard-logs/$program.*.log \
        | sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' | awk '{ n += $1 } END { print n + 0 }') tests passed"
    return $status
}
asan_status=0
for program in "${unit_programs[@]}"; do
    run_shards "$program" || asan_status=1
done
# The host tests (label host) load deliverables that this build does not make.
(cd build-asan && ctest --output-on-failure -j "$(nproc)" -LE 'unit|host' -E 'quenda_host_test|_NOT_BUILT') || asan_status=1
[[ $asan_status == 0 ]] || { echo "FAILED under ASan/UBSan"; exit 1; }

# ThreadSanitizer: the unit tests of one build (about two minutes under TSan; the build of
# the shared code is what costs), and the raw VST3 host test on the test build of the VST3
# module (the same shared code and JUCE's wrapper), editor included where xvfb-run is there.
# Run with QUENDA_TSAN_RUN=1.
if [[ "${QUENDA_TSAN_RUN:-0}" != 0 ]]; then
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDA_TSAN=ON
    cmake --build build-tsan --target quenda_tests quenda_model_tests quenda_vst3_thread_test
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    build-tsan/tests/quenda_tests
    build-tsan/tests/quenda_model_tests
    # The host test loads JUCE's VST3 wrapper, which has one race of its own (see the file).
    export TSAN_OPTIONS="$TSAN_OPTIONS:suppressions=$PWD/tests/tsan-suppressions.txt"
    if command -v xvfb-run >/dev/null; then
        xvfb-run -a build-tsan/tests/host/quenda_vst3_thread_test
    else
        build-tsan/tests/host/quenda_vst3_thread_test
    fi
fi

# ---- libFuzzer smoke run --------------------------------------------------------------------
# Every reader of outside bytes under libFuzzer (clang, ASan, UBSan; its own build in
# build-fuzz/, which compiles the shared code once more): over its seeds, then a bounded
# number of fresh inputs. The sanitizer build above already runs every target over its seeds
# and mutated inputs. Long runs: ./scripts/fuzz.sh SECONDS.
if [ "${QUENDA_FUZZ_SMOKE:-0}" != 0 ]; then
    ./scripts/fuzz.sh --smoke
fi
