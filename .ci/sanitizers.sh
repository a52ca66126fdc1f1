#!/usr/bin/env bash
# Sanitizer stages, each in a tree of its own beside the Release build:
#   build-asan: AddressSanitizer + UndefinedBehaviorSanitizer, the whole ctest suite;
#   build-tsan: ThreadSanitizer, the multi-threaded state/slot/preset race test.
# Uses the default compiler (gcc). Prints every stage's duration; any sanitizer
# report or test failure fails the script.
# Environment: VELMORA_SANITIZERS="asan tsan" (default) picks the stages;
# VELMORA_JOBS caps the build parallelism (default: nproc, at most 8).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

stages=${VELMORA_SANITIZERS:-asan tsan}
# shellcheck source=.ci/stages.sh
source "$root/.ci/stages.sh"

# Runs a command under a virtual display when one is needed and available.
with_display() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1920x1200x24" "$@"
  else
    "$@"
  fi
}

# -O1 with line tables only: quicker to build than -O2 -g, still fast enough to
# run, and enough for symbolised sanitizer traces.
configure() { # dir sanitizer
  cmake -S "$root" -B "$root/$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DVELMORA_SANITIZE="$2" -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCH=OFF \
    -DVELMORA_BUILD_FUZZERS=OFF >/dev/null
}

# Tests must not touch the real user's presets or settings.
scratch_home=$(mktemp -d)
trap 'rm -rf "$scratch_home"' EXIT
export HOME="$scratch_home"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
lsan_supp="$root/tests/robustness/lsan.supp"
[ -f "$lsan_supp" ] && export LSAN_OPTIONS="suppressions=$lsan_supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

asan_tests() {
  cd "$root/build-asan"
  with_display ctest --output-on-failure -j"$jobs" --timeout 600
}

tsan_race() {
  local exe="$root/build-tsan/tests/robustness/velmora_robustness_tests"
  [ -x "$exe" ] || { echo "race test program missing: $exe"; return 1; }
  # The race test runs about two seconds; twice gives the scheduler more
  # chances to interleave differently.
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:history_size=4${TSAN_OPTIONS:+:$TSAN_OPTIONS}" \
    with_display "$exe" --gtest_filter='StateRace.*' --gtest_repeat=2
}

for s in $stages; do
  case "$s" in
    asan)
      stage "asan: configure" configure build-asan address &&
      stage "asan: build" cmake --build "$root/build-asan" -j"$jobs" &&
      stage "asan: ctest" asan_tests || true
      ;;
    tsan)
      stage "tsan: configure" configure build-tsan thread &&
      stage "tsan: build race test" cmake --build "$root/build-tsan" -j"$jobs" --target velmora_robustness_tests &&
      stage "tsan: race test" tsan_race || true
      ;;
    *) echo "unknown sanitizer stage: $s"; exit 2 ;;
  esac
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "sanitizer stages failed: ${failed[*]}"
  exit 1
fi
echo "sanitizer stages passed"
