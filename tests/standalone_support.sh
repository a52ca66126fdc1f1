# Sourced by the standalone program's test scripts; each defines fail first.

# Fails the test when a tool is missing, naming the Debian package that has it.
need() { # command debian-package
    command -v "$1" >/dev/null 2>&1 ||
        fail "$1 not found: install Debian's $2 (scripts/install-deps.sh lists it)"
}

# Repeats a check (which may fail the test itself) until it succeeds or the
# given number of seconds has passed.
wait_for() { # seconds check...
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}
