#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test.
#   BUILD_DIR   build folder (default: build)
#   QOR_SANITIZE=ON  build with AddressSanitizer and UndefinedBehaviorSanitizer
#   QOR_BENCH=OFF    leave the benchmarks out of the build
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DQOR_SANITIZE="${QOR_SANITIZE:-OFF}" -DQOR_BENCH="${QOR_BENCH:-ON}" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" --timeout 600
