#!/bin/sh
# The examples against an installed kit, as a user builds and runs them: configured with
# find_package(qdv) and built with CMake, hello_c.c and hello.cpp built once more with
# `cc`/`c++ ... $(pkg-config --cflags --libs qdv)`; each program then runs
#   - with --gallery on a virtual clock (the keys below on its standard input), ends with
#     exit code 0, and its pages must match golden/NAME/ pixel for pixel (qdv-compare-pictures
#     writes NAME-ACTUAL.png and NAME-DIFF.png otherwise);
#   - in a window on an Xvfb display of its own and in a pseudo-terminal (run_on_host.py): a
#     Ctrl+F5 screenshot must equal its first golden page (the animated ones: only a start and
#     an end), and Esc must end it with exit code 0.
#
#   check-examples.sh EXAMPLES WORK [PREFIX]
# EXAMPLES: the examples' folder (their sources and golden/); WORK: a scratch folder (emptied);
# PREFIX: where the kit is installed (none: the system's, where the libqdv-dev package puts it).
set -u
here=$(cd "$(dirname "$0")" && pwd)
examples=$(cd "$1" && pwd)
work=$2
prefix=${3:-}
rm -rf "$work" && mkdir -p "$work" && work=$(cd "$work" && pwd)
compare=qdv-compare-pictures
if [ -n "$prefix" ]; then
  compare=$prefix/bin/qdv-compare-pictures
  PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name qdv.pc -path '*/pkgconfig/*' | head -n 1)")
  export PKG_CONFIG_PATH
fi
passed=0
failed=0
check() {  # check NAME COMMAND...: one case, its verdict on a line of its own
  name=$1
  shift
  if "$@" >"$work/$name.log" 2>&1; then
    passed=$((passed + 1))
    echo "ok      $name"
  else
    failed=$((failed + 1))
    echo "FAILED  $name"
    sed 's/^/        /' "$work/$name.log"
  fi
}

build_with_cmake() {
  cmake -S "$examples" -B "$work/examples" ${prefix:+-DCMAKE_PREFIX_PATH="$prefix"} \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" &&
    cmake --build "$work/examples" -j "${JOBS:-2}"
}
build_with_pkg_config() {
  # shellcheck disable=SC2046 # pkg-config's words are the compiler's arguments
  cc -std=c99 -Wall -Wextra -pedantic -Werror "$examples/hello_c.c" $(pkg-config --cflags --libs qdv) \
     -o "$work/examples/hello_c-pkg-config" &&
    c++ -std=c++17 -Wall -Wextra -Werror "$examples/hello.cpp" $(pkg-config --cflags --libs qdv) \
        -o "$work/examples/hello-pkg-config"
}
# gallery NAME BINARY KEYS: its pages into WORK/pages/NAME, then compared
gallery() {
  printf "$3" | "$2" --gallery "$work/pages/$1" >"$work/pages-$1.txt" || { cat "$work/pages-$1.txt"; return 1; }
  "$compare" "$examples/golden/$1" "$work/pages/$1"
}
# on_host HOST NAME: in the window or the terminal, its first golden page on the screen
on_host() {
  page=-
  case $2 in hello | hello_c | sketch) page=$(ls "$examples/golden/$2"/01-*.png) ;; esac
  python3 "$here/run_on_host.py" "$1" "$work/examples/$2" "$page" "$work/$1-$2" "$compare"
}

check cmake-build build_with_cmake
check pkg-config-build build_with_pkg_config
bin=$work/examples
check gallery-hello gallery hello "$bin/hello" ''
check gallery-hello-pkg-config gallery hello "$bin/hello-pkg-config" ''
check gallery-bounce gallery bounce "$bin/bounce" ''
check gallery-plasma gallery plasma "$bin/plasma" ''
# Up twice, right twice, colour 2, down twice, pen up, left, colour 5, pen down, left, Esc.
check gallery-sketch gallery sketch "$bin/sketch" '\0H\0H\0M\0M2\0P\0P \0K5 \0K\033'
check gallery-hello_c gallery hello_c "$bin/hello_c" ''
check gallery-hello_c-pkg-config gallery hello_c "$bin/hello_c-pkg-config" ''
for host in window terminal; do
  for example in hello bounce plasma sketch hello_c; do
    check "$host-$example" on_host "$host" "$example"
  done
done
echo "examples: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
