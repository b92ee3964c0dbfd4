#!/usr/bin/env bash
# Runs scripts/check-conflicts on small trees: one without the marks of a merge (a text whose
# '=' lines and quoted arrows are its own) passes; a script that holds an unresolved merge fails,
# with the file and line of each mark named, both in a plain folder and in a git work tree where
# the script is not yet added (git's own search, which must look at untracked files too), while
# what git ignores is left out.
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

# A git work tree: a tracked file, an ignored one and an untracked script, each holding marks in
# turn.
repo=$(mktemp -d)
trap 'rm -rf "$root" "$repo"' EXIT
git -C "$repo" init -q
mkdir -p "$repo/scripts" "$repo/build"
printf 'build/\n' >"$repo/.gitignore"
printf '#!/bin/sh\nmake\n' >"$repo/scripts/build"
git -C "$repo" add .gitignore scripts/build
printf '<<<<<<< HEAD\n>>>>>>> main\n' >"$repo/build/stale.txt"
if ! output=$("$check" "$repo" 2>&1); then
  echo "FAILED: a git tree whose only marks are in an ignored folder is refused: $output"
  failures=$((failures + 1))
fi
printf '#!/bin/sh\n<<<<<<< HEAD\nmake a\n=======\nmake b\n>>>>>>> main\n' >"$repo/scripts/package"
if output=$("$check" "$repo" 2>&1); then
  echo "FAILED: an unresolved merge in an untracked script of a git tree passes"
  failures=$((failures + 1))
else
  for line in 'scripts/package:2:<<<<<<< HEAD' 'scripts/package:6:>>>>>>> main'; do
    grep -qF "$line" <<<"$output" || {
      echo "FAILED: '$line' is not named in the git tree: $output"
      failures=$((failures + 1))
    }
  done
fi

((failures == 0)) && echo "check-conflicts: all cases pass"
exit $((failures > 0))
