# Sourced first by the end-to-end scripts (bash): a scratch folder `work`,
# removed at exit with the program (`program_pid`) and the processes in
# `helpers` (X server, window manager, compositor) ended first, and fail(),
# which shows what the program said in $work/program.log, less the lines
# that match $program_log_noise if set.
work="$(mktemp -d)"
helpers=()
program_pid=""

# A script with more to end after the program and before the helpers (a
# Wine server, say) defines end_first().
cleanup() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    if declare -F end_first >/dev/null; then end_first; fi
    for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/program.log" ]; then
        grep -v -e "${program_log_noise:-^\$}" "$work/program.log" | sed 's/^/program: /' >&2 || true
    fi
    exit 1
}
