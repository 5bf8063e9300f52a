#!/bin/sh
# The package on a machine that does not have it (make test-fresh runs this in a new
# root): apt installs it with its dependencies, both programs run from any directory,
# and a purge leaves no file of it behind.
# Usage: tools/check-package.sh PATH/qdvdemo_VERSION_ARCH.deb
set -eu
deb=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every file and folder outside the ones that change by themselves (apt's and dpkg's own
# records, caches, logs, temporary files).
files() {
  find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp -o -path /var/tmp \
    -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/cache -o -path /var/log \
    -o -path "$work" -o -path "$(dirname "$deb")" \) -prune -o -print | sort
}

DEBIAN_FRONTEND=noninteractive apt-get update -qq
files >"$work/before"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb"
dpkg -L qdvdemo >"$work/package"
for place in / /tmp "$HOME"; do
  cd "$place"
  version=$(qdvdemo --version)
  echo "in $place: $version"
  [ "$version" = "qdvdemo $(dpkg-query -W -f='${Version}' qdvdemo)" ] || { echo "not the package's version"; exit 1; }
  out=$(printf 2 | qdvdemo)
  printf '%s\n' "$out" | grep -q 'Select graphics mode' || { echo "no mode prompt from qdvdemo in $place:"; echo "$out"; exit 1; }
  qdvdemo-gallery --mode 0 --out "$work/gallery" >/dev/null
  [ -s "$work/gallery/02-status-report-after-initgraph.png" ] || { echo "qdvdemo-gallery wrote no pages in $place"; exit 1; }
  rm -rf "$work/gallery"
done
cd /
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq --autoremove qdvdemo
files >"$work/after"
# A dependency that adds a system user leaves the user database's backups (/etc/shadow-).
left=$(comm -13 "$work/before" "$work/after" | grep -Ev '^/etc/(passwd|group|shadow|gshadow|subuid|subgid)-$' || true)
if [ -n "$left" ]; then
  echo "left behind after the purge:"
  echo "$left"
  exit 1
fi
echo "installed $(wc -l <"$work/package") paths, purged without a trace"
