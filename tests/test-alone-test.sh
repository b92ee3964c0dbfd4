#!/usr/bin/env bash
# Runs scripts/test-alone over a build holding one test program (the sample of
# each-test-alone-test.sh): it fails naming the failed tests, which ran alone without the
# allocation stacks, and runs each of them once more in a process of its own with them.
# Usage: tests/test-alone-test.sh SCRIPT PROGRAM
set -uo pipefail
script=$1
program=$(realpath "$2")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

mkdir -p "$root/build/tests/sample"
ln -s "$program" "$root/build/tests/sample/sample_tests"
output=$("$script" "$root/build" 2 1 2>&1)
status=$?
((status == 1)) || fail "a run with failing tests ends with status $status: $output"
sample=$root/build/tests/sample/sample_tests
again="Again in a process of its own, with the allocation stacks: $sample"
for line in 'failed alone: Alone.FailsSayingWhy' 'failed alone: Alone.Crashes' \
  "$again --gtest_filter=Alone.FailsSayingWhy" "$again --gtest_filter=Alone.Crashes" \
  'scripts/test-alone: a test failed (above)'; do
  grep -qF -- "$line" <<<"$output" || fail "'$line' is not said: $output"
done
grep -qF "$again --gtest_filter=Alone.FirstInItsProcess" <<<"$output" &&
  fail "a test that passed alone is run again: $output"
# The failing test's own line: alone without the stacks, then again with them.
own_line() {  # of the run before the failing test's second run (1), or of that run (2)
  awk -v run="$1" 'index($0, "Again in a process") { now = index($0, "=Alone.FailsSayingWhy") ? 2 : 3 }
    (now ? now : 1) == run && index($0, "the failing test'"'"'s own line")' <<<"$output"
}
alone=$(own_line 1)
again_run=$(own_line 2)
grep -qF 'malloc_context_size=0' <<<"$alone" || fail "the test alone kept the allocation stacks: $alone"
[[ -n $again_run ]] && ! grep -qF 'malloc_context_size=0' <<<"$again_run" ||
  fail "the test run again did not have the allocation stacks: $again_run"

((failures == 0)) && echo "test-alone: all cases passed"
((failures == 0))
