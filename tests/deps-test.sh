#!/usr/bin/env bash
# Runs scripts/deps against stand-ins of dpkg-query, lslocks, apt-get, sudo and sleep on PATH
# (nothing is installed, no time passes): with the package manager's locks free it installs the
# missing packages at once, apt-get waiting for dpkg's lock itself; with a lock held it says once
# which program holds it and installs after its release; a lock taken while apt-get update ran
# is waited for and the update made again; a lock never released fails it after its bound,
# installing nothing; with nothing missing it does nothing.
# Usage: tests/deps-test.sh [path of deps]
set -uo pipefail
deps=${1:-"$(dirname "$0")/../scripts/deps"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
bin=$work/bin
mkdir -p "$bin"

# dpkg-query: the packages named in $work/installed are installed.
cat >"$bin/dpkg-query" <<EOT
#!/bin/sh
for p; do :; done
grep -qx "\$p" "$work/installed" 2>/dev/null && printf 'install ok installed'
EOT
# lslocks: apt-get holds dpkg's front lock for the number of looks in $work/held.
cat >"$bin/lslocks" <<EOT
#!/bin/sh
n=\$(cat "$work/held" 2>/dev/null || echo 0)
[ "\$n" -gt 0 ] || exit 0
echo \$((n - 1)) >"$work/held"
echo "apt-get 4242 /var/lib/dpkg/lock-frontend"
echo "bash 99 /home/someone/notes.lock"
EOT
# apt-get: writes its arguments and what lslocks still holds then; its first update fails when
# $work/update-fails is there, another program having taken the lock for 2 looks.
cat >"$bin/apt-get" <<EOT
#!/bin/sh
echo "\$* [held \$(cat "$work/held" 2>/dev/null || echo 0)]" >>"$work/apt.log"
case " \$* " in *" update "*)
  if [ -e "$work/update-fails" ]; then rm "$work/update-fails"; echo 2 >"$work/held"; exit 100; fi
esac
exit 0
EOT
printf '#!/bin/sh\nexec "$@"\n' >"$bin/sudo"
printf '#!/bin/sh\n:\n' >"$bin/sleep"
chmod +x "$bin"/*

# run NAME HELD STATUS [SECONDS]: scripts/deps --only pkg-a pkg-b with the lock held for HELD looks
# and its wait bounded to SECONDS (default its own); its exit status must be STATUS. Leaves its
# output in $output and apt-get's calls in $calls.
run() {
  local name=$1 got=0
  echo "$2" >"$work/held"
  rm -f "$work/apt.log"
  output=$(PATH="$bin:$PATH" KORVANE_LOCK_WAIT=${4:-} "$deps" --only pkg-a pkg-b 2>&1) || got=$?
  calls=$(cat "$work/apt.log" 2>/dev/null)
  if ((got != $3)); then
    echo "FAIL $name: exit $got (expected $3), printed: $output"
    failures=$((failures + 1))
  fi
}
# expect NAME TEXT WHERE: TEXT in WHERE (a line of it, or the whole when it holds no newline).
expect() {
  [[ $3 == *"$2"* ]] || { echo "FAIL $1: '$2' not in: $3"; failures=$((failures + 1)); }
}
refuse() {
  [[ $3 != *"$2"* ]] || { echo "FAIL $1: '$2' in: $3"; failures=$((failures + 1)); }
}
waiting="waiting for the package manager's lock, held by apt-get (pid 4242), up to 600 s"
install="-o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends pkg-a pkg-b [held 0]"

run "locks free" 0 0
expect "locks free" "-o DPkg::Lock::Timeout=600 update -q [held 0]" "$calls"
expect "locks free" "$install" "$calls"
refuse "locks free" "waiting" "$output"

run "a lock held" 3 0
expect "a lock held" "$waiting" "$output"
[[ $(grep -c waiting <<<"$output") == 1 ]] || { echo "FAIL a lock held: said more than once: $output"; failures=$((failures + 1)); }
refuse "a lock held" "notes.lock" "$output"
expect "a lock held" "$install" "$calls"
refuse "a lock held" "[held 1]" "$calls"

touch "$work/update-fails"
run "a lock taken during the update" 0 0
expect "a lock taken during the update" "$waiting" "$output"
[[ $(grep -c ' update ' <<<"$calls") == 2 ]] || { echo "FAIL a lock taken during the update: not updated again: $calls"; failures=$((failures + 1)); }
expect "a lock taken during the update" "$install" "$calls"

run "a lock never released" 100000 1 20
expect "a lock never released" "the package manager's lock is still held after 20 s: apt-get (pid 4242)" "$output"
refuse "a lock never released" "install" "$calls"

echo pkg-a >"$work/installed"
echo pkg-b >>"$work/installed"
run "nothing missing" 5 0
[[ -z $output && -z $calls ]] || { echo "FAIL nothing missing: printed: $output; apt-get: $calls"; failures=$((failures + 1)); }

((failures == 0)) || exit 1
echo "deps: every case as expected"
