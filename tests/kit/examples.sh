#!/bin/sh
# The examples against the kit as make install puts it: installed from BUILD into a staging
# folder (stripped, as packages are) and moved (an installed tree must work wherever it
# lies), then built and run as a user does (check-examples.sh).
#
#   tests/kit/examples.sh BUILD WORK     BUILD: a built tree; WORK: a scratch folder (emptied)
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
work=$2
rm -rf "$work" && mkdir -p "$work" && work=$(cd "$work" && pwd)
if ! cmake --install "$build" --prefix "$work/stage" --strip >"$work/install.log" 2>&1 ||
  ! mv "$work/stage" "$work/kit"; then
  echo "FAILED  install-and-move"
  sed 's/^/        /' "$work/install.log"
  exit 1
fi
echo "ok      install-and-move"
"$source_dir/tests/kit/check-examples.sh" "$source_dir/examples" "$work/run" "$work/kit"
