# Sourced by the CI stage scripts: the build parallelism and the stage runner.
# VELMORA_JOBS caps the parallelism (default: nproc, at most 8).
jobs=${VELMORA_JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8

failed=()
# Runs one stage and prints its duration; a failing stage is remembered (in
# failed) and the caller's remaining stages still run, so one CI run
# reports them all.
stage() {
  local name=$1; shift
  local start=$SECONDS
  echo "---- $name"
  local rc=0
  "$@" || rc=$?
  if [ "$rc" -eq 0 ]; then
    echo "---- $name: $((SECONDS - start)) s"
  else
    echo "---- $name: $((SECONDS - start)) s, FAILED (exit $rc)"
    failed+=("$name")
  fi
  return "$rc"
}
