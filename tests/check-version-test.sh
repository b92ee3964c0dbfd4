#!/usr/bin/env bash
# Runs scripts/check-version on small installed trees: one that says its version everywhere passes
# silently, and each place that says another (the program's and the demo server's --version, a
# manual page's header, the metainfo's latest release) is reported and fails the check.
# Usage: tests/check-version-test.sh [path of check-version]
set -uo pipefail
check=${1:-"$(dirname "$0")/../scripts/check-version"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree ROOT PROGRAM_VERSION PAGE_VERSION RELEASE_VERSION [DEMO_SERVER_VERSION]
tree() {
  local root=$1
  rm -rf "$root"
  mkdir -p "$root/usr/bin" "$root/usr/share/man/man1" "$root/usr/share/metainfo"
  printf '#!/bin/sh\necho "Korvane %s"\n' "$2" >"$root/usr/bin/korvane"
  printf '#!/bin/sh\necho "Korvane %s"\n' "${5:-$2}" >"$root/usr/bin/korvane-demo-server"
  chmod +x "$root/usr/bin/korvane" "$root/usr/bin/korvane-demo-server"
  for page in korvane korvane-demo-server; do
    printf '.TH X 1 "December 2026" "Korvane %s" "User Commands"\n' "$3" | gzip >"$root/usr/share/man/man1/$page.1.gz"
  done
  printf '<component>\n  <releases>\n    <release version="%s" date="2026-12-15">\n    <release version="0.9.0.0"/>\n' \
    "$4" >"$root/usr/share/metainfo/com.kelptools.korvane.metainfo.xml"
}

# expect NAME STATUS TEXT: the check's exit status, and TEXT in what it printed (nothing when empty).
expect() {
  local name=$1 code=$2 text=$3 output got=0
  output=$("$check" "$work/root" 1.2.3.4 2>&1) || got=$?
  if ((got != code)) || { [[ -z $text ]] && [[ -n $output ]]; } || [[ $output != *"$text"* ]]; then
    echo "FAIL $name: exit $got (expected $code), printed: $output"
    failures=$((failures + 1))
  fi
}

tree "$work/root" 1.2.3.4 1.2.3.4 1.2.3.4
expect "one version everywhere" 0 ""
tree "$work/root" 1.2.3.3 1.2.3.4 1.2.3.4
expect "the program's version" 1 "korvane --version prints 'Korvane 1.2.3.3', not 'Korvane 1.2.3.4'"
tree "$work/root" 1.2.3.4 1.2.3.4 1.2.3.4 1.2.3.3
expect "the demo server's version" 1 "korvane-demo-server --version prints 'Korvane 1.2.3.3', not 'Korvane 1.2.3.4'"
tree "$work/root" 1.2.3.4 1.2.3.40 1.2.3.4
expect "a manual page's header" 1 "korvane(1) is headed"
tree "$work/root" 1.2.3.4 1.2.3.4 1.0.0.0
expect "the metainfo's release" 1 "the metainfo's latest release is '<release version=\"1.0.0.0\"', not 1.2.3.4"
rm "$work/root/usr/share/man/man1/korvane-demo-server.1.gz"
expect "a manual page missing" 1 "korvane-demo-server(1) is headed ''"

((failures == 0)) || exit 1
echo "check-version: every case as expected"
