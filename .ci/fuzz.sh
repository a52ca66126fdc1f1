#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz (the whole tree, JUCE
# included, instrumented with -fsanitize=fuzzer-no-link,address) and runs each
# for a bounded time from the seed corpus kept in tests/fuzz/corpus/<fuzzer>.
# Any crash, leak, sanitizer report or timeout fails the script; the input
# that caused it is left in build-fuzz/artifacts/.
# Environment: VELMORA_FUZZ_SECONDS per fuzzer (default 60); VELMORA_JOBS caps
# the build parallelism (default: nproc, at most 8).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

seconds=${VELMORA_FUZZ_SECONDS:-60}
build="$root/build-fuzz"
# shellcheck source=.ci/stages.sh
source "$root/.ci/stages.sh"

command -v clang++-14 >/dev/null || { echo "clang++-14 is missing (packages clang-14, libclang-rt-14-dev)"; exit 1; }

configure() {
  local flags="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer"
  CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DVELMORA_BUILD_FUZZERS=ON -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF -DVELMORA_SANITIZE= \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address" >/dev/null
}

fuzzers=(state preset_file)

build_fuzzers() {
  local targets=()
  for f in "${fuzzers[@]}"; do targets+=("velmora_fuzz_$f"); done
  cmake --build "$build" -j"$jobs" --target "${targets[@]}"
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
mkdir -p "$HOME"

run_fuzzer() { # name
  local name=$1
  local exe="$build/tests/fuzz/velmora_fuzz_$name"
  local seeds="$root/tests/fuzz/corpus/$name"
  local work="$scratch/corpus-$name"
  mkdir -p "$work" "$build/artifacts"
  # New inputs go to the scratch corpus, so the repository's seeds stay as they are.
  ASAN_OPTIONS="abort_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" \
    "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
      -dict="$root/tests/fuzz/state.dict" -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$name-" "$work" "$seeds"
}

stage "fuzz: configure" configure
stage "fuzz: build" build_fuzzers
for f in "${fuzzers[@]}"; do
  stage "fuzz: $f (${seconds} s)" run_fuzzer "$f" || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzers failed: ${failed[*]} (inputs in $build/artifacts)"
  exit 1
fi
echo "fuzzers passed"
