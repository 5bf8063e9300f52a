#!/bin/sh
# The examples against the kit as make install and make install-web put it: installed from
# BUILD (and the web side from WEB_BUILD) into a staging folder (stripped, as packages are)
# and moved (an installed tree must work wherever it lies), then built and run as a user does
# (check-examples.sh); then their web pages, built with emscripten against the moved kit
# (find_package(qdv) and qdv_add_web_page), are opened in headless Chromium
# (tests/web/page_test.py: each titled for its program, its first golden picture on the
# canvas, Esc ends it with 0).
#
#   tests/kit/examples.sh BUILD WORK [WEB_BUILD]   BUILD: a built tree; WORK: a scratch folder
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
work=$2
web_build=${3:+$(cd "$3" && pwd)}
rm -rf "$work" && mkdir -p "$work" && work=$(cd "$work" && pwd)
failed=0
step() {  # step NAME COMMAND...: its verdict on a line of its own, its output when it fails
  name=$1
  shift
  if "$@" >"$work/$name.log" 2>&1; then
    echo "ok      $name"
  else
    failed=1
    echo "FAILED  $name"
    sed 's/^/        /' "$work/$name.log"
  fi
}
install_kit() {
  cmake --install "$build" --prefix "$work/stage" --strip &&
    { [ -z "$web_build" ] || cmake --install "$web_build" --prefix "$work/stage"; } &&
    mv "$work/stage" "$work/kit"
}
web_pages() {
  NODE_PATH=/usr/share/nodejs emcmake cmake -S "$source_dir/examples" -B "$work/web" \
    -DCMAKE_FIND_ROOT_PATH="$work/kit" -DCMAKE_BUILD_TYPE=Release &&
    NODE_PATH=/usr/share/nodejs cmake --build "$work/web" -j "${JOBS:-2}" &&
    /usr/bin/python3 "$source_dir/tests/web/page_test.py" --page "$web_build/page" \
      --gallery "$build/bin/qdvdemo-gallery" --kit-pages "$work/web" PageTest.test_pages_of_the_kits_examples
}

step install-and-move install_kit
[ "$failed" -eq 0 ] || exit 1
"$source_dir/tests/kit/check-examples.sh" "$source_dir/examples" "$work/run" "$work/kit" || failed=1
[ -z "$web_build" ] || step web-pages web_pages
[ "$failed" -eq 0 ]
