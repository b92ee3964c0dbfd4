#!/usr/bin/env bash
# Runs a sample test program with --each-test-alone: its tests that pass only alone in their
# process pass, one that fails and one that crashes are named with the output of their own run and
# make the program fail, a disabled test is left out, the filter chooses the tests, and programs
# side by side share the slots of a named pipe (a missing pipe, or a file that is not one, refused).
# Usage: tests/each-test-alone-test.sh PROGRAM
set -uo pipefail
program=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1

output=$("$program" --each-test-alone 2>&1)
status=$?
((status == 1)) || fail "a run with a failing test ends with status $status: $output"
for line in '4 tests, each alone in its process: 2 failed' 'failed alone: Alone.FailsSayingWhy' \
  'failed alone: Alone.Crashes' "the failing test's own line" 'failed on purpose' \
  '[  FAILED  ] Alone.Crashes, alone in its process (ended by signal 6'; do
  grep -qF -- "$line" <<<"$output" || fail "'$line' is not said: $output"
done
for line in 'failed alone: Alone.FirstInItsProcess' 'failed alone: Alone.AlsoFirstInItsProcess' \
  'NeverRuns'; do
  grep -qF -- "$line" <<<"$output" && fail "'$line' is said: $output"
done

# The tests run in one process: the second to run is not the first.
output=$("$program" --gtest_filter='*InItsProcess' 2>&1) && fail "the tests pass in one process: $output"

mkfifo "$root/slots"
exec 3<>"$root/slots"
printf '  ' >&3
"$program" --each-test-alone="$root/slots" --gtest_filter='*InItsProcess' >"$root/a" 2>&1 &
first=$!
"$program" --each-test-alone="$root/slots" --gtest_filter='-Alone.Fails*:Alone.Crashes' >"$root/b" 2>&1 &
second=$!
wait "$first" || fail "the filtered run fails: $(<"$root/a")"
wait "$second" || fail "the run with a negative filter fails: $(<"$root/b")"
for run in a b; do
  grep -qF '2 tests, each alone in its process: all passed' "$root/$run" ||
    fail "the filtered run does not say it ran two tests: $(<"$root/$run")"
done

output=$("$program" --each-test-alone="$root/none" 2>&1)
status=$?
((status == 2)) && grep -qF "$root/none" <<<"$output" || fail "a missing pipe is not said: $status $output"
touch "$root/file"
output=$(timeout 60 "$program" --each-test-alone="$root/file" 2>&1)
status=$?
((status == 2)) && grep -qF "$root/file is not a named pipe" <<<"$output" ||
  fail "a file that is not a pipe is not refused: $status $output"

((failures == 0)) && echo "each-test-alone: all cases passed"
((failures == 0))
