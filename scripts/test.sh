#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the Release suite,
# then the sanitizer suites and the fuzzers. Each stage prints its duration.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

stage() {
  local name=$1; shift
  local start=$SECONDS
  echo "==== $name"
  "$@"
  echo "==== $name: $((SECONDS - start)) s"
}

run_suite() {
  cd "$root/build"
  xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure -j"$(nproc)" --timeout 600
}

stage "install" "$root/scripts/install-deps.sh"
stage "build" "$root/scripts/build.sh"
stage "tests" run_suite
if [ -x "$root/.ci/sanitizers.sh" ]; then stage "sanitizers" "$root/.ci/sanitizers.sh"; fi
if [ -x "$root/.ci/fuzz.sh" ]; then stage "fuzzers" "$root/.ci/fuzz.sh"; fi
echo "all test stages passed"
