#!/usr/bin/env bash
# Renders the editor's reference scenes with the snapshot program of a build
# and compares each with the picture of the same name in a reference folder:
#   bench/compare-snapshots.sh render OUTDIR [BUILD_DIR]
#   bench/compare-snapshots.sh compare REFDIR OUTDIR [BUILD_DIR]
# The scenes: "Crunchy Mids" with band 3 selected and the programme signal
# running, and "Init" in silence, each at the scales 0.5, 1 and 2. A scene
# matches when at least 98 % of its pixels lie within 8 levels per channel
# and at least 99.9 % within 32: the second rule catches a thin layer (a
# grid, a curve) drawn a few pixels off, which moves too few pixels for the
# first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:?render or compare}

render() {
  local out=$1 build=$2
  mkdir -p "$out"
  for scale in 0.5 1 2; do
    xvfb-run -a "$build/bench/velmora_snapshot" --scale "$scale" --preset "Crunchy Mids" --band 3 "$out/crunchy-$scale.png"
    xvfb-run -a "$build/bench/velmora_snapshot" --scale "$scale" --preset Init --silent "$out/init-$scale.png"
  done
}

case "$mode" in
  render)
    render "${2:?output folder}" "${3:-$root/build-bench}" ;;
  compare)
    ref=${2:?reference folder}; out=${3:?output folder}; build=${4:-$root/build-bench}
    render "$out" "$build"
    status=0
    for picture in "$ref"/*.png; do
      name=$(basename "$picture")
      "$build/bench/velmora_compare_pictures" --diff "$out/diff-$name" "$picture" "$out/$name" || status=1
      "$build/bench/velmora_compare_pictures" --levels 32 --share 0.999 "$picture" "$out/$name" || status=1
    done
    exit $status ;;
  *)
    echo "usage: $0 render OUTDIR [BUILD_DIR] | compare REFDIR OUTDIR [BUILD_DIR]" >&2; exit 2 ;;
esac
