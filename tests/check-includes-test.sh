#!/usr/bin/env bash
# Runs scripts/check-includes on a small project whose sources are compiled a few to a unit: the
# sources that include what they use pass (a fuzz target among them, with the fuzzer's flag that
# only clang knows); a test and a tool that use a class without its header, and that compile in
# their unity batch after a source that includes it, fail, each named, also where a build that
# compiles the sources a few to a unit is given, whose sources first in their unit are left to it,
# and beside sources checked after their precompiled first header.
# Usage: tests/check-includes-test.sh [path of check-includes]
set -uo pipefail
check=${1:-"$(dirname "$0")/../scripts/check-includes"}
check=$(realpath "$check")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0

mkdir -p "$root"/src/core "$root"/tests/core "$root"/tools/server "$root"/fuzz
cat >"$root/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(Small CXX)
set(CMAKE_CXX_STANDARD 20)
option(KORVANE_UNITY "a few sources to a unit" ON)
option(KORVANE_FUZZ "the fuzz targets" OFF)
if(KORVANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
add_library(core STATIC src/core/Box.cpp)
target_include_directories(core PUBLIC src)
file(GLOB tests CONFIGURE_DEPENDS tests/core/*.cpp)
add_executable(core_tests ${tests})
file(GLOB tools CONFIGURE_DEPENDS tools/server/*.cpp)
add_executable(server ${tools})
target_link_libraries(core_tests PRIVATE core)
target_link_libraries(server PRIVATE core)
if(KORVANE_UNITY)
  set_target_properties(core core_tests server PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 4)
endif()
if(KORVANE_FUZZ)
  add_executable(box_fuzz fuzz/BoxFuzz.cpp)
  target_link_libraries(box_fuzz PRIVATE core)
  target_compile_options(box_fuzz PRIVATE -fsanitize=fuzzer)
endif()
CMAKE
printf '#pragma once\n#include <string>\nclass Box {\npublic:\n    std::string Name() const;\n};\n' \
  >"$root/src/core/Box.h"
printf '#include "core/Box.h"\n\n#include <string>\n\nstd::string Box::Name() const { return "box"; }\n' \
  >"$root/src/core/Box.cpp"
printf '#include <vector>\n\n#include "core/Box.h"\n\nint main() { return std::vector<Box>(2).size() == 2 ? 0 : 1; }\n' \
  >"$root/tests/core/BoxTest.cpp"
printf '#include "core/Box.h"\n\nint main() { return Box().Name().empty(); }\n' >"$root/tools/server/AMain.cpp"
printf '#include <cstddef>\n#include <cstdint>\n\n#include "core/Box.h"\n\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return Box().Name().empty(); }\n' \
  >"$root/fuzz/BoxFuzz.cpp"

if ! output=$("$check" "$root" 2>&1); then
  echo "FAILED: sources that include what they use are refused: $output"
  failures=$((failures + 1))
fi

# Each compiles in its unity batch, after a source that includes what it uses: the check (given
# its arguments, and what its case is said as) fails naming both.
expect_refused() {
  local case=$1 line
  shift
  if output=$("$check" "$@" 2>&1); then
    echo "FAILED: $case, sources that use what they do not include pass: $output"
    failures=$((failures + 1))
    return
  fi
  for line in 'check-includes: tests/core/OtherTest.cpp does not compile on its own' \
    'check-includes: tools/server/Width.cpp does not compile on its own'; do
    grep -qxF "$line" <<<"$output" || {
      echo "FAILED: $case, '$line' is not said: $output"
      failures=$((failures + 1))
    }
  done
}
printf 'std::vector<Box> Boxes() { return std::vector<Box>(3); }\n' >"$root/tests/core/OtherTest.cpp"
printf 'int Width() { return static_cast<int>(Box().Name().size()); }\n' >"$root/tools/server/Width.cpp"
expect_refused "alone" "$root"

# Given the unity build, the sources second in their unit are still checked and refused.
cmake -S "$root" -B "$root/unity" -G Ninja -DKORVANE_UNITY=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
expect_refused "with a unity build" "$root" "$root/unity"
# The library's, the test's and the tool's first sources are the build's; the fuzz target, which
# it does not build, is checked here.
rm "$root/tests/core/OtherTest.cpp" "$root/tools/server/Width.cpp"
cmake -S "$root" -B "$root/unity" >/dev/null
expected="check-includes: 1 sources compile on their own; 3 more compile alone or first in their unit in $root/unity"
output=$("$check" "$root" "$root/unity" 2>&1)
[[ $output == "$expected" ]] || {
  echo "FAILED: with a unity build, '$expected' is not said: $output"
  failures=$((failures + 1))
}

# Three tests that begin, after blank lines and comments, with one library header are checked
# after it precompiled once with their target's flags; a source that begins with another, or is
# alone with its first header, is checked as it is. A source among them that uses what it does not
# include is still refused.
printf '// The first.\n\n/* Its header\n   comes next. */\n#include <vector>\n\nint First() { return static_cast<int>(std::vector<int>(1).size()); }\n' \
  >"$root/tests/core/FirstTest.cpp"
printf '#include <string>\n#include <vector>\n\nint Second() { return static_cast<int>(std::vector<std::string>(2).size()); }\n' \
  >"$root/tests/core/SecondTest.cpp"
printf '#include <vector>\n\nint Third() { return static_cast<int>(std::vector<char>(3).size()); }\n' \
  >"$root/tests/core/ThirdTest.cpp"
printf '#include <string>\n\nint Fourth() { return static_cast<int>(std::string(4, 0).size()); }\n' \
  >"$root/tests/core/FourthTest.cpp"
expected="check-includes: 8 sources compile on their own (3 of them after their target's precompiled first header)"
output=$("$check" "$root" 2>&1)
[[ $output == "$expected" ]] || {
  echo "FAILED: with a precompiled first header, '$expected' is not said: $output"
  failures=$((failures + 1))
}
printf '#include <string>\n\nint Second() { return static_cast<int>(std::vector<std::string>(2).size()); }\n' \
  >"$root/tests/core/SecondTest.cpp"
line='check-includes: tests/core/SecondTest.cpp does not compile on its own'
if output=$("$check" "$root" 2>&1) || ! grep -qxF "$line" <<<"$output"; then
  echo "FAILED: beside sources with a precompiled first header, '$line' is not said: $output"
  failures=$((failures + 1))
fi

((failures == 0)) && echo "check-includes: all cases pass"
exit $((failures > 0))
