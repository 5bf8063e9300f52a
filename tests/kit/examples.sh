#!/bin/sh
# The examples against an installed kit, as a user builds them: the kit is installed from
# BUILD into a staging folder (stripped, as packages are) and moved (an installed tree must
# work wherever it lies), the examples are configured with find_package(qdv) and the C one
# is built once more with pkg-config; each runs with --gallery on a virtual clock (the keys
# below on its standard input), ends with exit code 0, and its pages must match
# examples/golden/NAME/ pixel for pixel (the installed qdv-compare-pictures writes
# NAME-ACTUAL.png and NAME-DIFF.png otherwise).
#
#   tests/kit/examples.sh BUILD WORK     BUILD: a built tree; WORK: a scratch folder (emptied)
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
work=$2
rm -rf "$work" && mkdir -p "$work" && work=$(cd "$work" && pwd)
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

install_kit() {
  cmake --install "$build" --prefix "$work/stage" --strip && mv "$work/stage" "$work/kit"
}
build_with_cmake() {
  cmake -S "$source_dir/examples" -B "$work/examples" -DCMAKE_PREFIX_PATH="$work/kit" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" &&
    cmake --build "$work/examples" -j "${JOBS:-2}"
}
build_with_pkg_config() {
  # shellcheck disable=SC2046
  PKG_CONFIG_PATH="$work/kit/lib/pkgconfig" sh -c \
    'cc -std=c99 -Wall -Wextra -pedantic -Werror "$1" $(pkg-config --cflags --libs qdv) -o "$2"' \
    sh "$source_dir/examples/hello_c.c" "$work/examples/hello_c-pkg-config"
}
# run_example NAME BINARY KEYS: its pages into WORK/pages/NAME, then compared
run_example() {
  printf "$3" | "$2" --gallery "$work/pages/$1" >"$work/pages-$1.txt" || { cat "$work/pages-$1.txt"; return 1; }
  "$work/kit/bin/qdv-compare-pictures" "$source_dir/examples/golden/$1" "$work/pages/$1"
}

check install-and-move install_kit
check cmake-build build_with_cmake
check pkg-config-build build_with_pkg_config
bin=$work/examples
check hello run_example hello "$bin/hello" ''
check bounce run_example bounce "$bin/bounce" ''
check plasma run_example plasma "$bin/plasma" ''
# Up twice, right twice, colour 2, down twice, pen up, left, colour 5, pen down, left, Esc.
check sketch run_example sketch "$bin/sketch" '\0H\0H\0M\0M2\0P\0P \0K5 \0K\033'
check hello_c run_example hello_c "$bin/hello_c" ''
check hello_c-pkg-config run_example hello_c "$bin/hello_c-pkg-config" ''
echo "test-kit: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
