# shellcheck shell=bash
# Sourced by the window tests that play the real game on a virtual X display: their verdicts,
# the display, the leak suppressions and a scratch folder, written once.
#
#   source "$(dirname "$0")/virtual_display.sh"
#   need_virtual_display [TOOL...]   # skips unless Xvfb starts here and each TOOL is installed
#   make_work_directory              # $work, removed when the test exits
#   env LSAN_OPTIONS="$window_lsan_options" "${on_virtual_display[@]}" GAME ...

# Exit 77 is what CTest counts as skipped.
skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*"
    exit 1
}

# COMMAND from Debian's PACKAGE, or the test is skipped.
need_command() {
    command -v "$1" >/dev/null 2>&1 || skip "$1 is not installed (package $2)"
}

# Sets on_virtual_display, the words that run a command on a display of its own: xvfb-run
# picks a free display number (-a), waits until the server is ready, and stops it when the
# command ends. A machine where the server does not start skips the test; so does one
# without xvfb-run or any TOOL named (each from the package of its name).
# shellcheck disable=SC2120  # the tools are optional
need_virtual_display() {
    need_command xvfb-run xvfb
    local tool
    for tool in "$@"; do need_command "$tool" "$tool"; done
    on_virtual_display=(xvfb-run -a -s "-screen 0 1024x768x24")
    "${on_virtual_display[@]}" true >/dev/null 2>&1 || skip "Xvfb does not start on this machine"
}

# Sets work to a fresh folder, removed however the test ends.
make_work_directory() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

# Under AddressSanitizer, leaks of the system libraries the window loads are not ours.
# shellcheck disable=SC2034  # read by the scripts that source this one
window_lsan_options="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp"
