#!/usr/bin/env bash
# Starts the standalone program, waits until its window is mapped and checks
# that it is still running a few seconds later.
set -u
exe="$1"
if [ -z "${DISPLAY:-}" ]; then echo "no DISPLAY: run under xvfb-run"; exit 1; fi
home=$(mktemp -d)
HOME="$home" "$exe" >"$home/out.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$home"' EXIT
found=0
for _ in $(seq 1 40); do
  sleep 0.25
  if ! kill -0 $pid 2>/dev/null; then echo "standalone exited early"; cat "$home/out.log"; exit 1; fi
  if xwininfo -root -tree 2>/dev/null | grep -q '"Velmora"'; then found=1; break; fi
done
[ $found = 1 ] || { echo "no Velmora window appeared"; exit 1; }
sleep 3
kill -0 $pid 2>/dev/null || { echo "standalone died after showing its window"; cat "$home/out.log"; exit 1; }
echo "standalone window shown and running"
