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
  # The tests never see the real user's presets or editor settings.
  local home
  home=$(mktemp -d)
  cd "$root/build"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DOCUMENTS_DIR="$home/Documents" \
    xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure -j"$(nproc)" --timeout 600
  rm -rf "$home"
}

stage "install" "$root/scripts/install-deps.sh"
stage "build" "$root/scripts/build.sh"
stage "tests" run_suite
if [ -x "$root/.ci/sanitizers.sh" ]; then stage "sanitizers" "$root/.ci/sanitizers.sh"; fi
if [ -x "$root/.ci/fuzz.sh" ]; then stage "fuzzers" "$root/.ci/fuzz.sh"; fi
echo "all test stages passed"
