#!/usr/bin/env bash
# Runs scripts/check-names on small trees: names that may stand in two sources of one target (in
# other folders or fuzz targets, inside classes and functions, an alias declared alike, a printer
# overload of a file's own type, the enumerators of a scoped enum or of one inside a class,
# operators of other types, explicit instantiations of one template) pass; each kind of clash at
# file scope fails with both places named, the enumerators of unscoped enums and operators of the
# same parameter types among them.
# Classes and functions in two folders: those that no program links together, those of internal
# linkage, of other namespaces and overloads for other types (every program's main among them)
# pass; a class, enum or function of one signature that two folders of one program define fails,
# naming the programs and both places.
# Usage: tests/check-names-test.sh [path of check-names]
set -uo pipefail
check=${1:-"$(dirname "$0")/../scripts/check-names"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

clean_tree() {
  local root=$1
  mkdir -p "$root"/src/core "$root"/tests/client "$root"/tests/core
  printf 'namespace {\nstruct Case { int n; };\nint Width(int n) { return n; }\n}  // namespace\n' \
    >"$root/tests/client/LoginTest.cpp"
  # the same names in another program
  printf 'namespace {\nstruct Case { int n; };\nint Width(int n) { return n; }\n}  // namespace\n' \
    >"$root/tests/core/ClockTest.cpp"
  # names inside a class and a function, the same alias, the printer of a type of its own
  cat >"$root/tests/client/LogoutTest.cpp" <<'CPP'
#include <ostream>
#include <string>
#include <vector>
namespace {
using Texts = std::vector<std::string>;
struct LogoutCase { int n; };
void PrintTo(const LogoutCase& c, std::ostream* out) { *out << c.n; }
class Fixture {
    int Width(int n) { return n; }
    struct Case { int n; };
};
int Run() { struct Case { int n; }; return Case{1}.n; }
}  // namespace
CPP
  printf '#include <string>\n#include <vector>\nnamespace {\nusing Texts = std::vector<std::string>;\n}\n' \
    >"$root/tests/client/ReloadTest.cpp"
  printf 'namespace {\nstruct PrintCase { int n; };\nvoid PrintTo(const PrintCase&, void*) {}\n}\n' \
    >"$root/tests/client/PrintTest.cpp"
  # explicit instantiations of one template, in two sources compiled each apart
  printf '#pragma once\ntemplate <class T> struct Box { T value; };\nextern template struct Box<int>;\n' \
    >"$root/src/core/Box.h"
  printf '#include "core/Box.h"\ntemplate struct Box<int>;\n' >"$root/src/core/IntBox.cpp"
  printf '#include "core/Box.h"\ntemplate struct Box<long>;\ntemplate class Box<char>;\n' \
    >"$root/src/core/OtherBoxes.cpp"
  # an unscoped enum and an operator of a type of its own
  cat >"$root/tests/client/KeyTest.cpp" <<'CPP'
namespace {
enum { kName, kFlag };
struct Key { int n; };
bool operator==(const Key& a, const Key& b) { return a.n == b.n; }
}  // namespace
CPP
  # the same enumerators in a scoped enum and in a class, an operator of another type
  cat >"$root/tests/client/ModeTest.cpp" <<'CPP'
namespace {
enum class Mode { kName, kFlag };
struct Holder {
    enum { kName };
};
bool operator==(const Holder&, const Holder&) { return true; }
}  // namespace
CPP
  # each fuzz target is a program of its own
  mkdir -p "$root"/fuzz
  for target in FrameFuzz IniFuzz; do
    printf 'namespace {\nvoid Check(bool) {}\n}\nextern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' \
      >"$root/fuzz/$target.cpp"
  done
  # a header may declare what a source defines
  printf '#pragma once\nint Width(int n);\n' >"$root/src/core/Width.h"
  printf '#include "core/Width.h"\nint Width(int n) { return n; }\n' >"$root/src/core/Width.cpp"
  # the same class in two test programs, in headers
  mkdir -p "$root"/src/{fields,toolkit,client/program} "$root"/tests/{support,guisupport} "$root"/tools/testserver
  printf '#pragma once\nstruct Fixture { int n; };\n' >"$root/tests/core/Fixture.h"
  printf '#pragma once\nstruct Fixture { int n; };\n' >"$root/tests/client/Fixture.h"
  # a layer's overload for its own type
  printf 'void SleepFor(long count) {}\n' >"$root/src/core/Clock.cpp"
  printf 'struct Duration { long n; };\nvoid SleepFor(const Duration& d) { SleepFor(d.n); }\n' \
    >"$root/src/fields/Duration.cpp"
  # names of internal linkage, and the same name in another namespace
  for layer in toolkit client; do
    printf 'namespace {\nclass Rows {};\n}  // namespace\nstatic int Count() { return 0; }\n' \
      >"$root/src/$layer/Rows.cpp"
  done
  printf '#pragma once\nclass Title {};\n' >"$root/src/toolkit/Title.h"
  printf '#pragma once\nnamespace client {\nclass Title {};\n}  // namespace client\n' >"$root/src/client/Title.h"
  # every program has its main
  for main in src/client/program/main.cpp tools/testserver/main.cpp tests/support/TestMain.cpp \
    tests/guisupport/GuiTestMain.cpp; do
    printf 'int main(int argc, char** argv) { return 0; }\n' >"$root/$main"
  done
}

clean_tree "$work/clean"
if ! output=$("$check" "$work/clean" 2>&1); then fail "a clean tree is rejected: $output"; fi
[[ -z $output ]] || fail "a clean tree prints: $output"

# file | its text | the expected report
cases=(
  "tests/client/ShowTest.cpp|namespace {\nstruct Case { int m; };\n}|tests/client: \"Case\" is defined at file scope in more than one source: tests/client/LoginTest.cpp:2 tests/client/ShowTest.cpp:2"
  "tests/client/AuditTest.cpp|namespace {\nint Width(long n) { return 2; }\n}|tests/client: \"Width\" is defined at file scope in more than one source: tests/client/AuditTest.cpp:2 tests/client/LoginTest.cpp:3"
  "tests/client/StaticTest.cpp|static int Width(char c) { return c; }|tests/client: \"Width\" is defined at file scope in more than one source: tests/client/LoginTest.cpp:3 tests/client/StaticTest.cpp:1"
  "src/core/Other.cpp|namespace korvane {\nnamespace {\nint Width(int n) { return -n; }\n}\n}|src/core: \"Width\" is defined at file scope in more than one source: src/core/Other.cpp:3 src/core/Width.cpp:2"
  "tests/client/AliasTest.cpp|using Texts = std::vector<int>;|tests/client: \"Texts\" is defined at file scope in more than one source: tests/client/AliasTest.cpp:1 tests/client/LogoutTest.cpp:5 tests/client/ReloadTest.cpp:4"
  "tests/client/FieldsTest.cpp|namespace {\nenum { kName };\n}|tests/client: \"kName\" is defined at file scope in more than one source: tests/client/FieldsTest.cpp:2 tests/client/KeyTest.cpp:2"
  "tests/client/ColumnTest.cpp|enum Column { kWidth, kFlag };|tests/client: \"kFlag\" is defined at file scope in more than one source: tests/client/ColumnTest.cpp:1 tests/client/KeyTest.cpp:2"
  "tests/client/CompareTest.cpp|namespace {\nbool operator==(const Key& left, const Key& right) { return false; }\n}|tests/client: \"operator ==(const Key&,const Key&)\" is defined at file scope in more than one source: tests/client/CompareTest.cpp:2 tests/client/KeyTest.cpp:4"
  "tests/client/MacroTest.cpp|#define LOGIN_WAIT 5|tests/client: \"LOGIN_WAIT\" is defined at file scope in more than one source: tests/client/LoginTest.cpp:6 tests/client/MacroTest.cpp:1"
)
i=0
for entry in "${cases[@]}"; do
  IFS='|' read -r file text expected <<<"$entry"
  i=$((i + 1))
  root="$work/clash$i"
  clean_tree "$root"
  [[ $file == */MacroTest.cpp ]] && printf '\n#define LOGIN_WAIT 3\n' >>"$root/tests/client/LoginTest.cpp"
  printf '%b\n' "$text" >"$root/$file"
  output=$("$check" "$root" 2>&1)
  status=$?
  [[ $status -ne 0 ]] || fail "$file with '$text' passes the check"
  [[ $output == "$expected" ]] || fail "$file with '$text' reports '$output', expected '$expected'"
done

# file | its text | another file | its text | the expected report
program_cases=(
  "src/toolkit/WindowPlace.h|class WindowPlace {\n  int left_;\n};|src/client/WindowPlace.h|#pragma once\nclass WindowPlace {};|korvane, client_tests, korvane_client_bench: \"WindowPlace\" is defined in more than one folder of the program: src/client/WindowPlace.h:2 src/toolkit/WindowPlace.h:1"
  "src/grid/Bounds.cpp|int Clamp(int value) { return value; }|src/session/Limits.cpp|namespace {\nint Other() { return 0; }\n}\nint Clamp(int n) { return n; }|korvane, session_tests, client_tests, korvane_session_bench, korvane_client_bench: \"Clamp(int)\" is defined in more than one folder of the program: src/grid/Bounds.cpp:1 src/session/Limits.cpp:4"
  "tests/support/Steps.h|namespace steps {\nstruct Step {};\n}|tests/guisupport/Steps.h|namespace steps {\nstruct Step { int n; };\n}|toolkit_tests, grid_tests, session_tests, client_tests: \"steps::Step\" is defined in more than one folder of the program: tests/guisupport/Steps.h:2 tests/support/Steps.h:2"
  "src/toolkit/Mode.h|enum class Mode { kRead };|bench/grid/Mode.h|enum Mode { kWrite };|korvane_grid_bench: \"Mode\" is defined in more than one folder of the program: bench/grid/Mode.h:1 src/toolkit/Mode.h:1"
)
for entry in "${program_cases[@]}"; do
  IFS='|' read -r file text other other_text expected <<<"$entry"
  i=$((i + 1))
  root="$work/clash$i"
  clean_tree "$root"
  mkdir -p "$(dirname "$root/$file")" "$(dirname "$root/$other")"
  printf '%b\n' "$text" >"$root/$file"
  printf '%b\n' "$other_text" >"$root/$other"
  output=$("$check" "$root" 2>&1)
  status=$?
  [[ $status -ne 0 ]] || fail "$file and $other pass the check"
  [[ $output == "$expected" ]] || fail "$file and $other report '$output', expected '$expected'"
done

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "check-names: all cases pass"
