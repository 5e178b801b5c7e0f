#!/usr/bin/env bash
# Installs what a fresh machine lacks, then builds and runs the whole test suite twice:
# a normal build and an AddressSanitizer + UndefinedBehaviorSanitizer build (leak checking on).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${ZQ_JOBS:-$(nproc 2>/dev/null || echo 2)}"

need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v g++ >/dev/null 2>&1 || need+=(g++)
command -v ninja >/dev/null 2>&1 || need+=(ninja-build)
for pkg in libgtest-dev libbenchmark-dev libeigen3-dev libcli11-dev nlohmann-json3-dev; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${need[@]}"
fi

# Ninja compiles a test's sources while the libraries it links are still being built.
generator=(-G Ninja)
command -v ninja >/dev/null 2>&1 || generator=()

TIMEFORMAT="   %0R s wall, %0U s user + %0S s system CPU"
run_suite() {
  local dir="$1"; shift
  # A build folder made by another generator is configured afresh.
  if [ -f "$dir/CMakeCache.txt" ] && [ ${#generator[@]} -gt 0 ] &&
     ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake -S "$here" -B "$dir" "${generator[@]}" "$@" >/dev/null
  echo "-- compiling"
  time cmake --build "$dir" -j "$jobs"
  # On a fresh tree ctest knows no test's cost; the known long ones are started first, so that
  # none of them is left to run alone at the end.
  if [ ! -s "$dir/Testing/Temporary/CTestCostData.txt" ]; then
    mkdir -p "$dir/Testing/Temporary"
    cp "$here/tests/ctest-costs.txt" "$dir/Testing/Temporary/CTestCostData.txt"
  fi
  echo "-- testing"
  time ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 900
}

# Line tables only (-g1): failures still point at their source lines, and compiling takes about
# half the time full debug information does.
build_root="${ZQ_BUILD_ROOT:-$here/build}"
echo "== normal build"
time run_suite "$build_root/normal" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DZQ_BUILD_BENCH=OFF
echo "== sanitizer build (ASan + UBSan)"
time ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  run_suite "$build_root/sanitize" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DZQ_SANITIZE=ON -DZQ_BUILD_BENCH=OFF
echo "all tests passed in both builds"
