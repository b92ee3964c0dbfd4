#!/usr/bin/env bash
# Runs scripts/unit-memory on small commands under a bound of 64 MB: a unit within it passes and
# is logged with its output file; a unit that passes it fails, named with its memory, and its
# output is removed so that the next build makes it again; a failing unit keeps its exit status.
# Usage: tests/unit-memory-test.sh [path of unit-memory]
set -uo pipefail
launcher=${1:-"$(dirname "$0")/../scripts/unit-memory"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVANE_UNIT_MEMORY_MB=64
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The memory that the unit's process takes, in MB: a text of that many MB held in bash.
unit() {  # unit MB OUTPUT: a compile-like command line that writes OUTPUT
  echo "text=\$(head -c $(($1 * 1024 * 1024)) /dev/zero | tr '\\0' x); : >$2"
}

log=$work/units.log
if ! output=$("$launcher" "$log" bash -c "$(unit 1 "$work/small.o")" -o "$work/small.o" 2>&1); then
  fail "a unit within the bound is refused: $output"
fi
[[ -e $work/small.o ]] || fail "the output of a unit within the bound is gone"
grep -qE "^[0-9]+ $work/small.o\$" "$log" || fail "a unit within the bound is not logged: $(cat "$log")"

if output=$("$launcher" "$log" bash -c "$(unit 200 "$work/heavy.o")" -o "$work/heavy.o" 2>&1); then
  fail "a unit of more than 64 MB passes"
fi
[[ $output == *"$work/heavy.o took "*" MB, more than the 64 MB a unit may take"* ]] ||
  fail "the refusal does not name the unit and its memory: $output"
[[ ! -e $work/heavy.o ]] || fail "the output of a refused unit is left for the next build to take as built"
kb=$(awk -v out="$work/heavy.o" '$2 == out { print $1 }' "$log")
((${kb:-0} > 64 * 1024)) || fail "the refused unit is not logged with its memory: $(cat "$log")"

"$launcher" "$log" bash -c 'exit 3' -o "$work/broken.o" >/dev/null 2>&1
status=$?
((status == 3)) || fail "a failing unit ends with $status, not its own exit status 3"
grep -q " $work/broken.o\$" "$log" || fail "a failing unit is not logged"

((failures == 0)) && echo "unit-memory: all cases passed"
exit $((failures > 0))
