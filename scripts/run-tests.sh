#!/usr/bin/env bash
# Builds and runs every test: the unit tests of both builds, the host test that loads the
# two deliverables, the unit tests again under AddressSanitizer and UBSan, and the tests
# that use threads under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build} ./scripts/setup-and-build.sh
cmake --build build
(cd build && ctest --output-on-failure)

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDA_SANITIZE=ON
cmake --build build-asan --target quenda_tests quenda_vst2_tests quenda_model_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -E quenda_host_test)

# ThreadSanitizer: only the unit-test programs, and only the tests whose threads meet
# (queues, listeners, ports, shared values), to keep CI short. Run with QUENDA_TSAN_RUN=1.
if [[ "${QUENDA_TSAN_RUN:-0}" != 0 ]]; then
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDA_TSAN=ON
    cmake --build build-tsan --target quenda_tests quenda_model_tests
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    build-tsan/tests/quenda_tests --gtest_filter='EventQueueTest.*:EventHub.*:PortsTest.*:PortNamesTest.*:SimInstrumentTest.*:ParameterValues.*:ProgramRobustness*:ProcessorTest.HostUpdates*'
    build-tsan/tests/quenda_model_tests --gtest_filter='ObjectBankStore.*'
fi
