#!/usr/bin/env bash
# The editor's settings survive the standalone program, used as a person would.
#
# On a virtual display of its own (1920 x 1200, no window manager) the program
# starts with a scratch home and no settings file. Real X input (xdotool)
# picks "75 %" from the header's size menu and collapses the harmonic orbit;
# the program is closed with its window's close button. Its settings file must
# then hold "uiScaleB2" = 0.750 and "orbitCollapsed" = 1 beside the keys of
# JUCE's standalone holder. Started again, the window opens at 75 % with the
# orbit collapsed (its part of the screen matches the picture taken after the
# collapse and not the one before), and a second close keeps both keys.
#
# The program is ended on exit, whatever happens.
set -u
exe="${1:?usage: standalone_editor_settings.sh path/to/Velmora}"

fail() {
    echo "FAIL: $*"
    [ -n "${work:-}" ] && for log in "$work"/*.log; do
        [ -s "$log" ] || continue
        echo "---- ${log##*/} (last lines)"
        tail -n 25 "$log"
    done
    exit 1
}

# need and wait_for.
# shellcheck source=tests/standalone_support.sh
. "$(dirname "$0")/standalone_support.sh"
need xvfb-run xvfb
need xdotool xdotool
need xwd x11-apps
need xwininfo x11-utils
need python3 python3
[ -x "$exe" ] || fail "standalone program not found: $exe"

# A display of its own: no other test's windows or pointer get in the way.
if [ -z "${VELMORA_OWN_DISPLAY:-}" ]; then
    VELMORA_OWN_DISPLAY=1 exec xvfb-run -a -n $((100 + RANDOM % 400)) \
        -s "-screen 0 1920x1200x24" "$0" "$@"
fi

work=$(mktemp -d)
home="$work/home"
settings="$home/.config/Velmora.settings"
mkdir -p "$home"
app=""

cleanup() {
    [ -n "$app" ] && kill -KILL "$app" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# JUCE's document window without a native title bar: a 4 px resizable border
# around a 26 px title bar (close button at its right end, 31 px wide) and the
# content, whose bottom part is the editor (a notice bar may sit above it).
border=4
title_bar=26

window_shown() {
    kill -0 "$app" 2>/dev/null || fail "the standalone program exited early"
    win=$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | head -n 1)
    [ -n "$win" ]
}

# Reads the window's geometry and from it the editor's place and width.
measure() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$win")"
    win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
    editor_w=$((win_w - 2 * border))
    editor_h=$((editor_w * 3 / 4))
    editor_x=$((win_x + border))
    editor_y=$((win_y + win_h - border - editor_h))
}

editor_width_is() { measure; [ "$editor_w" = "$1" ]; }

start_app() { # name
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$exe" >"$work/$1.log" 2>&1 &
    app=$!
    wait_for 20 window_shown || fail "$1: no Velmora window appeared within 20 s"
    sleep 1.5 # the first frames
    measure
}

# A click at a point of the editor's own 1200 x 900 space.
click_view() { # x y
    xdotool mousemove $((editor_x + $1 * editor_w / 1200)) $((editor_y + $2 * editor_w / 1200))
    sleep 0.2
    xdotool click 1
}

close_by_button() { # name
    measure
    xdotool mousemove $((win_x + win_w - border - 15)) $((win_y + border + title_bar / 2))
    sleep 0.2
    xdotool click 1
    local i
    for ((i = 0; i < 150; ++i)); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app" 2>/dev/null && fail "$1: the program was still running 15 s after its close button"
    wait "$app"
    local status=$?
    app=""
    [ "$status" = 0 ] || fail "$1: the program quit with status $status"
}

screenshot() { # file
    xwd -root -silent >"$1" || fail "xwd could not take a picture of the screen"
    echo "$editor_x $editor_y $editor_w" >"$1.place"
}

# The stored text of a key of the settings file ("" when missing); without a
# key, the names of all keys.
setting() { # [key]
    python3 - "$settings" "$@" <<'EOF'
import sys
import xml.etree.ElementTree as ET
try:
    root = ET.parse(sys.argv[1]).getroot()
except (OSError, ET.ParseError):
    sys.exit(0)
values = {v.get("name"): v.get("val", "") for v in root.iter("VALUE")}
print(values.get(sys.argv[2], "") if len(sys.argv) > 2 else " ".join(sorted(values)))
EOF
}

expect_keys() { # when
    [ -f "$settings" ] || fail "$1: no settings file $settings"
    [ "$(setting orbitCollapsed)" = 1 ] ||
        fail "$1: \"orbitCollapsed\" is \"$(setting orbitCollapsed)\", expected 1 (keys: $(setting))"
    [ "$(setting uiScaleB2)" = 0.750 ] ||
        fail "$1: \"uiScaleB2\" is \"$(setting uiScaleB2)\", expected 0.750 (keys: $(setting))"
    [ -n "$(setting filterState)" ] || fail "$1: the holder's \"filterState\" is missing"
}

# Mean difference (0..255) of the part of the editor that only an expanded
# orbit covers: x 28..268, y 132..228 of the editor's space, below the
# collapsed orbit's bar.
orbit_difference() { # picture-a picture-b
    python3 - "$1" "$2" <<'EOF'
import struct, sys

def region(path):
    data = open(path, "rb").read()
    h = struct.unpack(">25I", data[:100])
    header, width, height, bits, line, colours = h[0], h[4], h[5], h[11], h[12], h[19]
    pixels = data[header + 12 * colours:]
    step = bits // 8
    x0, y0, w = map(int, open(path + ".place").read().split())
    s = w / 1200.0
    out = []
    for y in range(int(y0 + 132 * s), int(y0 + 228 * s)):
        row = pixels[y * line:(y + 1) * line]
        for x in range(int(x0 + 28 * s), int(x0 + 268 * s)):
            out.extend(row[x * step:x * step + 3])
    return out

a, b = region(sys.argv[1]), region(sys.argv[2])
if len(a) != len(b) or not a:
    sys.exit("the two pictures show editors of different sizes")
print(f"{sum(abs(p - q) for p, q in zip(a, b)) / len(a):.2f}")
EOF
}

less_than() { python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) < float(sys.argv[2]) else 1)" "$1" "$2"; }

# ------------------------------------------------------------------ first run
start_app first
[ "$editor_w" = 1200 ] || fail "first run: the editor opened $editor_w px wide, expected 1200"

# The header's size button, then "75 %", the first of the menu's five items.
click_view 1095 30
menu_shown() { xwininfo -root -children 2>/dev/null | grep -q '"menu"'; }
wait_for 5 menu_shown || fail "the size menu did not open"
read -r menu_w menu_h menu_x menu_y < <(xwininfo -root -children | sed -n 's/.*"menu".* \([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\) .*/\1 \2 \3 \4/p' | head -n 1)
xdotool mousemove $((menu_x + menu_w / 2)) $((menu_y + menu_h / 10))
sleep 0.3
xdotool click 1
wait_for 5 editor_width_is 900 || fail "picking 75 % left the editor $editor_w px wide"
sleep 0.5
screenshot "$work/expanded.xwd"

# The orbit's collapse button (the minus at the orbit's top right).
click_view 243 111
sleep 0.8
screenshot "$work/collapsed.xwd"
shown=$(orbit_difference "$work/expanded.xwd" "$work/collapsed.xwd") || fail "cannot compare pictures: $shown"
less_than 3 "$shown" || fail "the click on the orbit's button did not collapse it (difference $shown)"

close_by_button first
expect_keys "after the first run"

# ------------------------------------------------------------------ second run
start_app second
[ "$editor_w" = 900 ] || fail "second run: the editor opened $editor_w px wide, expected 900 (75 %)"
screenshot "$work/reopened.xwd"
to_collapsed=$(orbit_difference "$work/reopened.xwd" "$work/collapsed.xwd") || fail "$to_collapsed"
to_expanded=$(orbit_difference "$work/reopened.xwd" "$work/expanded.xwd") || fail "$to_expanded"
echo "orbit region: difference $to_collapsed to the collapsed picture, $to_expanded to the expanded one"
less_than "$to_collapsed" 1 && less_than 3 "$to_expanded" ||
    fail "second run: the orbit did not open collapsed (difference $to_collapsed to the collapsed picture, $to_expanded to the expanded one)"

close_by_button second
expect_keys "after the second run"

echo "editor settings kept by the standalone program: 75 % and the collapsed orbit survive two closes"
