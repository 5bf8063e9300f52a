#!/bin/sh
# make test-fresh: the README's two commands on a new Debian 12 machine, and the package.
# Makes a minimal root with mmdebstrap (apt's sources as this system's apt has them),
# clones the current commit into it and runs, inside it with chroot, `printf 2 | make run`
# and then `CI=true make test`; then `make deb` there, and the packages in a second new
# root, a copy of the first as mmdebstrap made it (tools/check-package.sh: qdvdemo, and
# libqdv-dev with the kit's examples built and run outside the tree). Prints how long each
# phase took and, last, one verdict line.
# Runs as root (the Makefile starts it with sudo when needed).
# Usage: tools/test-fresh.sh REPO COMMIT DIR JOBS KEEP   (the roots in DIR; KEEP=1 keeps them)
set -u
repo=$1
commit=$2
dir=$3
jobs=$4
keep=$5
root=$dir/root      # the project's machine
clean=$dir/clean    # the package's machine
passed=0
failed=0
times=""

say() { echo "test-fresh: $*"; }
# check NAME COMMAND...: runs a check, counts it and notes how long it took.
check() {
  name=$1
  shift
  start=$(date +%s)
  say "$name ..."
  if "$@"; then verdict=passed; passed=$((passed + 1)); else verdict=FAILED; failed=$((failed + 1)); fi
  seconds=$(($(date +%s) - start))
  times="$times${times:+, }$name $seconds s"
  say "$name $verdict ($seconds s)"
  [ $verdict = passed ]
}

mounts="proc sys dev dev/pts dev/shm"
# mount_all ROOT, unmount_all ROOT: what a chroot needs of the running system.
mount_all() {
  mount -t proc proc "$1/proc" &&
    mount --bind /sys "$1/sys" && mount --make-private "$1/sys" &&
    mount --bind /dev "$1/dev" && mount --make-private "$1/dev" &&
    mount --bind /dev/pts "$1/dev/pts" && mount --make-private "$1/dev/pts" &&
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$1/dev/shm"
}
unmount_all() {
  # What still runs in the root (a server a test left behind) would hold its mounts.
  [ -d "$1" ] && for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$(realpath "$1")" ] && kill -9 "${p#/proc/}" 2>/dev/null
  done
  for m in dev/shm dev/pts dev sys proc; do
    if mountpoint -q "$1/$m"; then umount "$1/$m" || umount -l "$1/$m"; fi
  done
}
# remove ROOT: never across a file system that is still mounted in it.
remove() {
  for m in $mounts; do
    if mountpoint -q "$1/$m"; then
      say "$1/$m is still mounted: $1 is left in place"
      return 1
    fi
  done
  rm -rf --one-file-system "$1"
}
finish() {
  trap - EXIT
  for r in "$root" "$clean"; do
    unmount_all "$r"
    if [ "$keep" = 1 ]; then [ ! -d "$r" ] || say "kept: $r"; else remove "$r"; fi
  done
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The apt sources of this system, each file as it is, from apt's own configuration.
sources() {
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  [ -s "${list:-}" ] && grep -q '^[[:space:]]*deb' "$list" && echo "$list"
  for f in "${parts:-/nonexistent/}"*.list "${parts:-/nonexistent/}"*.sources; do
    [ -s "$f" ] && echo "$f"
  done
}

make_roots() {
  mkdir -p "$dir" && { [ ! -e "$root" ] || remove "$root"; } && { [ ! -e "$clean" ] || remove "$clean"; } || return 1
  # shellcheck disable=SC2046 # one argument per file
  mmdebstrap --variant=apt --include=ca-certificates,git,make,sudo bookworm "$root" $(sources) &&
    cp /etc/resolv.conf "$root/etc/resolv.conf" && cp -a --one-file-system "$root" "$clean" &&
    mount_all "$root" && mount_all "$clean"
}

clone() {
  git -c safe.directory="$repo" clone --quiet --no-checkout "$repo" "$root/src/qdvdemo" &&
    git -C "$root/src/qdvdemo" checkout --quiet --detach "$commit"
}

# inside ROOT FOLDER COMMAND: runs a shell command in FOLDER of ROOT with a plain environment.
inside() {
  chroot "$1" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM="${TERM:-dumb}" JOBS="$jobs" /bin/sh -c "cd $2 && $3"
}

# The packages built in the first root, checked in the second, with the kit's examples
# (their sources, golden pictures and checks, nothing else of the tree).
check_package() {
  tree=$root/src/qdvdemo
  mkdir -p "$clean/root/package" &&
    cp "$tree"/build-deb/qdvdemo_*.deb "$tree"/build-deb/libqdv-dev_*.deb "$tree/tools/check-package.sh" \
       "$tree/tests/kit/check-examples.sh" "$tree/tests/kit/run_on_host.py" "$clean/root/package/" &&
    cp -r "$tree/examples" "$clean/root/package/examples" &&
    inside "$clean" /root 'package/check-package.sh package'
}

say "commit $commit (what is not committed is not tested), JOBS=$jobs"
if check "new roots" make_roots && check "clone" clone; then
  check "printf 2 | make run" inside "$root" /src/qdvdemo 'printf 2 | make run'
  check "CI=true make test" inside "$root" /src/qdvdemo 'CI=true make test'
  check "make deb" inside "$root" /src/qdvdemo 'make deb' && check "the packages" check_package
fi
finish
say "$times"
say "$passed passed, $failed failed"
[ $failed -eq 0 ]
