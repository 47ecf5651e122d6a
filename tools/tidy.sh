#!/usr/bin/env bash
# Runs clang-tidy over src/ with the project's .clang-tidy, on the dev build's compile commands.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/dev/compile_commands.json ] || cmake --preset dev >/dev/null
# The build passes g++-only warning flags that clang does not know.
run-clang-tidy -p build/dev -quiet -extra-arg=-Wno-unknown-warning-option "$(pwd)/src/"
