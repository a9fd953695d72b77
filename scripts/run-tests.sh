#!/usr/bin/env bash
# Builds and runs every test: the unit tests of both builds, the host test that loads the
# two deliverables, the unit tests again under AddressSanitizer and UBSan, and a short fuzz run
# of every reader of outside bytes.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build} ./scripts/setup-and-build.sh
cmake --build build
(cd build && ctest --output-on-failure)

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDA_SANITIZE=ON
cmake --build build-asan --target quenda_tests quenda_vst2_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -E quenda_host_test)

# ---- Fuzz smoke run ------------------------------------------------------------------------
# Every reader of outside bytes under libFuzzer (clang, ASan, UBSan; its own build in
# build-fuzz/): over its seeds, then a bounded number of fresh inputs. Long runs:
# ./scripts/fuzz.sh SECONDS.
./scripts/fuzz.sh --smoke
