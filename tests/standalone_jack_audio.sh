#!/usr/bin/env bash
# Plays audio through the standalone program over JACK, as a user would.
#
# A private JACK server (dummy backend, 48 kHz, synchronous, so that every
# client finishes each cycle) carries a metronome into the program's two
# inputs; jack_rec records the metronome and the program's two outputs in the
# same cycles. At default settings each output must equal the input sample for
# sample; with a saved state whose output gain is -6 dB it must be the input
# times 10^(-6/20). The program runs under xvfb-run with a scratch home whose
# settings file selects JACK and does not mute the input, and must quit
# cleanly when asked to.
#
# Every process started here is ended on exit, whatever happens; a missing or
# failing JACK server fails the test with a message instead of hanging.
set -u
exe="${1:?usage: standalone_jack_audio.sh path/to/Velmora}"

rate=48000
period=1024
record_seconds=2
metro_bpm=600        # a 50 ms beep every 100 ms
metro_name=velmora_metro
metro_port="$metro_name:${metro_bpm}_bpm"
client=Velmora       # the JACK client name of the standalone program
server="velmora_test_$$_$RANDOM"

export JACK_DEFAULT_SERVER="$server"
export JACK_NO_START_SERVER=1        # no client may start a server of its own
export JACK_NO_AUDIO_RESERVATION=1   # the dummy backend reserves no sound card

work=$(mktemp -d)
jackd_pid=""
metro_pid=""
app_group=""   # xvfb-run, in a session of its own with Xvfb and the program
app_status=""  # how the program ended (xvfb-run passes its exit status on)

fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        [ -s "$log" ] || continue
        echo "---- ${log##*/} (last lines)"
        tail -n 25 "$log"
    done
    exit 1
}

# True while the process runs (a zombie counts as ended).
alive() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}

# Waits up to the given number of tenths of a second for a process to end.
wait_gone() { # pid tenths
    local i
    for ((i = 0; i < $2; ++i)); do
        alive "$1" || return 0
        sleep 0.1
    done
    ! alive "$1"
}

# need and wait_for; every JACK call in a check given to wait_for has a
# timeout.
# shellcheck source=tests/standalone_support.sh
. "$(dirname "$0")/standalone_support.sh"

# Ends a process and, when it leads one, its process group: TERM, then KILL
# after the given number of tenths of a second.
stop_process() { # pid tenths
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -TERM "$pid" 2>/dev/null
    if ! wait_gone "$pid" "$2"; then
        kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null
        wait_gone "$pid" 20
    fi
    wait "$pid" 2>/dev/null
    return 0
}

stop_standalone() {
    [ -n "$app_group" ] || return 0
    # SIGINT makes a JUCE program quit as from its window: it closes its JACK
    # client (a client that vanishes can leave the server unable to shut
    # down), and xvfb-run then ends its X server and removes its files.
    local app
    app=$(cat "$work/app.pid" 2>/dev/null)
    [ -n "$app" ] && kill -INT "$app" 2>/dev/null
    if wait_gone "$app_group" 150; then
        wait "$app_group" 2>/dev/null
        app_status=$?
    else
        app_status="still running 15 s after SIGINT"
    fi
    stop_process "$app_group" 50
    kill -KILL -- "-$app_group" 2>/dev/null
    rm -f "$work/app.pid"
    app_group=""
}

cleanup() {
    stop_standalone
    stop_process "$metro_pid" 50
    metro_pid=""
    stop_process "$jackd_pid" 100
    jackd_pid=""
    # What a killed server leaves behind under its own name.
    rm -f /dev/shm/jack_sem.*_"${server}"_* /dev/shm/jack_"${server}"_* 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# ------------------------------------------------------------------ tools
need jackd jackd2
for tool in jack_lsp jack_samplerate jack_connect jack_disconnect jack_metro jack_rec; do need "$tool" jackd2; done
need xvfb-run xvfb
need python3 python3
need setsid util-linux
need ps procps
need timeout coreutils
[ -x "$exe" ] || fail "standalone program not found: $exe"

# ------------------------------------------------------------------ server
setsid jackd -n "$server" --no-realtime --sync --timeout 5000 \
    -d dummy -r "$rate" -p "$period" -C 2 -P 2 >"$work/jackd.log" 2>&1 &
jackd_pid=$!
server_answers() {
    alive "$jackd_pid" || fail "jackd could not start a JACK server (dummy backend, $rate Hz)"
    timeout 5 jack_lsp >/dev/null 2>&1
}
wait_for 15 server_answers || fail "the JACK server \"$server\" did not answer within 15 s"

server_rate=$(timeout 5 jack_samplerate 2>/dev/null)
[ "$server_rate" = "$rate" ] || fail "the JACK server runs at ${server_rate:-?} Hz, not $rate Hz"

# ------------------------------------------------------------------ signal
setsid jack_metro -n "$metro_name" -b "$metro_bpm" -f 997 -A 0.5 -D 50 >"$work/metro.log" 2>&1 &
metro_pid=$!
ports_of() { timeout 5 jack_lsp 2>/dev/null | grep "^$1:"; }
metro_ready() {
    alive "$metro_pid" || fail "jack_metro exited"
    ports_of "$metro_name" | grep -qx "$metro_port"
}
wait_for 15 metro_ready || fail "jack_metro registered no port $metro_port within 15 s"

# ------------------------------------------------------------------ one run
# Writes the settings file of a scratch home: JACK's "system" device at 48 kHz,
# the input not muted, and the given plug-in state (base64 as JUCE writes it)
# when there is one.
write_settings() { # home filterState
    mkdir -p "$1/.config"
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo
        echo '<PROPERTIES>'
        echo '  <VALUE name="audioSetup">'
        echo "    <DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"system\""
        echo "                 audioDeviceRate=\"$rate\" audioDeviceBufferSize=\"$period\" audioDeviceInChans=\"11\""
        echo '                 audioDeviceOutChans="11"/>'
        echo '  </VALUE>'
        echo '  <VALUE name="shouldMuteInput" val="0"/>'
        [ -n "$2" ] && echo "  <VALUE name=\"filterState\" val=\"$2\"/>"
        echo '</PROPERTIES>'
    } >"$1/.config/Velmora.settings"
}

connections_of() { timeout 5 jack_lsp -c "$1" 2>/dev/null | sed -n 's/^[[:space:]]\{1,\}//p' | sort; }

# Starts the program with the given state, feeds the metronome into both
# inputs, records 2 s of input and outputs into NAME.wav, ends the program.
run_case() { # name filterState
    local name=$1 home="$work/$1-home"
    write_settings "$home" "$2"

    # The program's own pid goes to app.pid, so that it can be asked to quit;
    # a random first display number keeps clear of other xvfb-run searches.
    # shellcheck disable=SC2016
    HOME="$home" XDG_CONFIG_HOME="$home/.config" TMPDIR="$work" \
        setsid xvfb-run -a -n $((100 + RANDOM % 400)) -s "-screen 0 1280x1024x24" \
        sh -c 'echo $$ >"$0"; exec "$1"' "$work/app.pid" "$exe" >"$work/$name-standalone.log" 2>&1 &
    app_group=$!

    # The device is open once its outputs reach the server's playback ports.
    device_open() {
        alive "$app_group" || fail "$name: the standalone program exited before it opened its JACK device"
        connections_of "$client:out_2" | grep -qx "system:playback_2"
    }
    wait_for 60 device_open || fail "$name: the standalone program opened no JACK device within 60 s"

    local ports
    ports=$(ports_of "$client" | sort | tr '\n' ' ')
    [ "$ports" = "$client:in_1 $client:in_2 $client:out_1 $client:out_2 " ] ||
        fail "$name: expected two inputs and two outputs, the program registered: $ports"
    for p in in_1 in_2; do
        timeout 5 jack_lsp -p "$client:$p" | grep -q 'properties: input' || fail "$name: $client:$p is no input port"
    done
    for p in out_1 out_2; do
        timeout 5 jack_lsp -p "$client:$p" | grep -q 'properties: output' || fail "$name: $client:$p is no output port"
    done

    # The metronome first, then away with the (silent) capture ports, so that
    # the inputs never go unconnected and the device never restarts.
    for n in 1 2; do
        timeout 5 jack_connect "$metro_port" "$client:in_$n" || fail "$name: cannot connect $metro_port to $client:in_$n"
    done
    for n in 1 2; do
        timeout 5 jack_disconnect "system:capture_$n" "$client:in_$n" 2>/dev/null
    done
    for n in 1 2; do
        [ "$(connections_of "$client:in_$n")" = "$metro_port" ] ||
            fail "$name: $client:in_$n is connected to: $(connections_of "$client:in_$n" | tr '\n' ' ')"
    done
    # Lets the connection changes reach the program; a gain from the saved
    # state has long settled by then.
    sleep 1

    timeout 30 jack_rec -f "$work/$name.wav" -d "$record_seconds" -b 32 -B 262144 \
        "$metro_port" "$client:out_1" "$client:out_2" >"$work/$name-rec.log" 2>&1 ||
        fail "$name: jack_rec failed or timed out"
    grep -qi overrun "$work/$name-rec.log" && fail "$name: jack_rec lost samples (overruns)"
    alive "$app_group" || fail "$name: the standalone program exited while recording"

    stop_standalone
    [ "$app_status" = 0 ] || fail "$name: the standalone program did not quit cleanly (exit status: $app_status)"
}

# ------------------------------------------------------------------ checks
# The recording (metronome, left, right) against the input: exactly equal at
# 0 dB; within 1e-6 of the expected gain and 2 LSB otherwise, from skip_frames
# on (0.2 s: the 10 ms gain smoother snaps onto its target well before). As
# 32-bit PCM the recording keeps every float sample from 2^-8 up exactly
# (x 2^31) and smaller ones to 2^-31.
compare() { # wav gain-dB skip-frames
    python3 - "$@" <<'EOF'
import struct, sys, wave

path, gain_db, skip = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
with wave.open(path) as w:
    channels, width, rate, frames = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
    data = w.readframes(frames)
if (channels, width, rate) != (3, 4, 48000) or frames < 90000:
    sys.exit(f"unexpected recording: {channels} channels, {width} bytes, {rate} Hz, {frames} frames")
samples = struct.unpack(f"<{frames * channels}i", data)
source, left, right = (samples[c::channels] for c in range(channels))

def onset(s):
    """The first sample of the first beep that starts inside the recording."""
    return next((i for i in range(1, len(s)) if s[i - 1] == 0 and s[i] != 0), None)

start = onset(source)
if start is None:
    sys.exit("the metronome's beeps did not reach the recording")
gain = 10.0 ** (gain_db / 20.0)
full_scale = 2.0 ** 31
for label, out in (("left", left), ("right", right)):
    if max(map(abs, out)) == 0:
        sys.exit(f"{label} output is silent (input muted or not connected?)")
    out_start = onset(out)
    if out_start is None:
        sys.exit(f"{label} output holds no beep onset")
    lag = out_start - start
    if abs(lag) >= 2400:
        sys.exit(f"{label} output is {lag} samples away from the input")
    first = max(skip, -lag)
    last = min(len(source), len(out) - lag)
    pairs = [(source[n], out[n + lag]) for n in range(first, last)]
    if sum(1 for x, _ in pairs if x != 0) < 20000:
        sys.exit(f"{label}: too few signal samples to compare")
    if gain == 1.0:
        bad = [(n + first, x, y) for n, (x, y) in enumerate(pairs) if x != y]
        if bad:
            n, x, y = bad[0]
            sys.exit(f"{label} differs from the input in {len(bad)} of {len(pairs)} samples, "
                     f"first at {n}: {x / full_scale!r} in, {y / full_scale!r} out")
        print(f"{label}: {len(pairs)} samples equal to the input (lag {lag})")
    else:
        worst = 0.0
        for n, (x, y) in enumerate(pairs):
            expected = x * gain
            error = abs(y - expected)
            if error > 1e-6 * abs(expected) + 2.0:
                sys.exit(f"{label} at {n + first}: {y / full_scale!r} out, "
                         f"{expected / full_scale!r} expected ({gain_db} dB)")
            worst = max(worst, error / full_scale)
        measured = sum(x * y for x, y in pairs) / sum(x * x for x, _ in pairs)
        if abs(measured / gain - 1.0) > 1e-6:
            sys.exit(f"{label} gain {measured!r}, expected {gain!r}")
        print(f"{label}: gain {measured:.9f} (expected {gain:.9f}), largest error {worst:.3g}, lag {lag}")
EOF
}

# The plug-in state with an output gain of -6 dB, in the stored form the
# processor reads (JUCE's XML-in-memory-block of a "VelmoraState" element) and
# base64-encoded the way JUCE's MemoryBlock writes it for "filterState".
state_minus_6db=$(python3 - <<'EOF'
import struct
text = ('<?xml version="1.0" encoding="UTF-8"?> <VelmoraState version="1" preset="Init">'
        '<PARAMS preset_name="Init"><PARAM id="output_gain" value="-6.0"/></PARAMS></VelmoraState>').encode()
block = struct.pack("<II", 0x21324356, len(text)) + text + b"\0"
table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
bits = int.from_bytes(block, "little")
print(f"{len(block)}." + "".join(table[(bits >> (6 * i)) & 63] for i in range((len(block) * 8 + 5) // 6)))
EOF
) || fail "could not build the -6 dB state"

run_case default ""
compare "$work/default.wav" 0 0 || fail "default settings: the recording does not equal the input"

run_case minus6db "$state_minus_6db"
compare "$work/minus6db.wav" -6 9600 || fail "output gain -6 dB: the recording is not 6 dB below the input"

echo "audio through the standalone program over JACK: bit-transparent at defaults, -6 dB with the saved state"
