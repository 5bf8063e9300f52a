#!/bin/sh
# The packages on a machine that does not have them (make test-fresh runs this in a new
# root): apt installs qdvdemo and libqdv-dev with their dependencies, both programs run from
# any directory, the kit's pkg-config file gives the package's version, and a purge leaves no
# file of them behind. When the examples lie beside this script (examples/ with
# check-examples.sh and run_on_host.py), they are built against the installed kit outside
# any source tree, with CMake and with pkg-config, and run in a window, in a terminal and
# headless (check-examples.sh); the compiler, CMake and the virtual display it needs are
# installed first, as a user of the kit has them.
# Usage: tools/check-package.sh FOLDER    (FOLDER: qdvdemo_*.deb and libqdv-dev_*.deb)
set -eu
folder=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DEBIAN_FRONTEND=noninteractive

# Every file and folder outside the ones that change by themselves (apt's and dpkg's own
# records, caches, logs, temporary files).
files() {
  find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp -o -path /var/tmp \
    -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/cache -o -path /var/log \
    -o -path "$work" -o -path "$folder" -o -path "$here" \) -prune -o -print | sort
}

apt-get update -qq
examples=""
if [ -f "$here/examples/CMakeLists.txt" ] && [ -x "$here/check-examples.sh" ]; then
  examples=$here/examples
  apt-get install -y -qq cmake g++ xvfb xauth xdotool
fi
files >"$work/before"
apt-get install -y -qq "$folder"/qdvdemo_*.deb "$folder"/libqdv-dev_*.deb
version=$(dpkg-query -W -f='${Version}' qdvdemo)
# The libraries the program loads only when first wanted (so not in its shared-library
# dependencies) come with it.
for soname in libSDL2-2.0.so.0 libX11.so.6 libchafa.so.0; do
  ldconfig -p | grep -q "$soname (" || { echo "$soname is not installed with qdvdemo"; exit 1; }
done
dpkg -L qdvdemo libqdv-dev >"$work/package"
for place in / /tmp "$HOME"; do
  cd "$place"
  shown=$(qdvdemo --version)
  echo "in $place: $shown"
  [ "$shown" = "qdvdemo $version" ] || { echo "not the package's version"; exit 1; }
  out=$(printf 2 | qdvdemo)
  printf '%s\n' "$out" | grep -q 'Select graphics mode' || { echo "no mode prompt from qdvdemo in $place:"; echo "$out"; exit 1; }
  qdvdemo-gallery --mode 0 --out "$work/gallery" >/dev/null
  [ -s "$work/gallery/02-status-report-after-initgraph.png" ] || { echo "qdvdemo-gallery wrote no pages in $place"; exit 1; }
  rm -rf "$work/gallery"
done
cd /
[ "$(pkg-config --modversion qdv)" = "$version" ] || { echo "pkg-config's qdv is $(pkg-config --modversion qdv), not $version"; exit 1; }
echo "pkg-config: qdv $version"
if [ -n "$examples" ]; then
  JOBS=${JOBS:-2} "$here/check-examples.sh" "$examples" "$work/examples"
fi
apt-get purge -y -qq --autoremove qdvdemo libqdv-dev
files >"$work/after"
# A dependency that adds a system user leaves the user database's backups (/etc/shadow-).
left=$(comm -13 "$work/before" "$work/after" | grep -Ev '^/etc/(passwd|group|shadow|gshadow|subuid|subgid)-$' || true)
if [ -n "$left" ]; then
  echo "left behind after the purge:"
  echo "$left"
  exit 1
fi
echo "installed $(wc -l <"$work/package") paths, purged without a trace"
