#!/usr/bin/env bash
# Runs scripts/check-conflicts on small trees: one without the marks of a merge (a text whose
# '=' lines and quoted arrows are its own) passes; a script that holds an unresolved merge fails,
# with the file and line of each mark named.
# Usage: tests/check-conflicts-test.sh [path of check-conflicts]
set -uo pipefail
check=${1:-"$(dirname "$0")/../scripts/check-conflicts"}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0

mkdir -p "$root/scripts" "$root/docs"
printf 'Title\n=======\n\n    >>>>>>>> not a mark: eight of them, indented\n' >"$root/docs/notes.md"
printf '#!/bin/sh\necho "<<<<<<<<"\n' >"$root/scripts/ok"
if ! output=$("$check" "$root" 2>&1); then
  echo "FAILED: a tree without marks is refused: $output"
  failures=$((failures + 1))
fi

printf '#!/bin/sh\n<<<<<<< HEAD\nmake a\n=======\nmake b\n>>>>>>> main\n' >"$root/scripts/package"
if output=$("$check" "$root" 2>&1); then
  echo "FAILED: an unresolved merge in a script passes"
  failures=$((failures + 1))
else
  for line in 'scripts/package:2:<<<<<<< HEAD' 'scripts/package:6:>>>>>>> main'; do
    grep -qF "$line" <<<"$output" || {
      echo "FAILED: '$line' is not named: $output"
      failures=$((failures + 1))
    }
  done
fi

((failures == 0)) && echo "check-conflicts: all cases pass"
exit $((failures > 0))
