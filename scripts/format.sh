#!/usr/bin/env bash
# Formats every C++ source of the repository with .clang-format (whole tree, in place).
# With --check it changes nothing and fails when a file would change.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(-i)
if [[ "${1:-}" == "--check" ]]; then
    mode=(--dry-run -Werror)
fi
git ls-files -z '*.cpp' '*.h' ':!:vst2/sdk/**' ':!:tests/host/vst2sdk/**' | xargs -0 -r clang-format --style=file "${mode[@]}"
