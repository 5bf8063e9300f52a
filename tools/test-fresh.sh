#!/bin/sh
# make test-fresh: the README's two commands on a new Debian 12 machine. Makes a minimal
# root with mmdebstrap (apt's sources as this system's apt has them), clones the current
# commit into it and runs, inside it with chroot, `printf 2 | make run` and then
# `CI=true make test`. Prints how long each phase took and, last, one verdict line.
# Runs as root (the Makefile starts it with sudo when needed).
# Usage: tools/test-fresh.sh REPO COMMIT DIR JOBS KEEP   (DIR/root is the root; KEEP=1 keeps it)
set -u
repo=$1
commit=$2
dir=$3
jobs=$4
keep=$5
root=$dir/root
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
unmount_all() {
  for m in dev/shm dev/pts dev sys proc; do
    if mountpoint -q "$root/$m"; then umount "$root/$m" || umount -l "$root/$m"; fi
  done
}
# Removes the root, never across a file system that is still mounted in it.
remove_root() {
  for m in $mounts; do
    if mountpoint -q "$root/$m"; then
      say "$root/$m is still mounted: $root is left in place"
      return 1
    fi
  done
  rm -rf --one-file-system "$root"
}
finish() {
  trap - EXIT
  unmount_all
  if [ "$keep" = 1 ]; then say "the root is kept in $root"; else remove_root; fi
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

mount_all() {
  mount -t proc proc "$root/proc" &&
    mount --bind /sys "$root/sys" && mount --make-private "$root/sys" &&
    mount --bind /dev "$root/dev" && mount --make-private "$root/dev" &&
    mount --bind /dev/pts "$root/dev/pts" && mount --make-private "$root/dev/pts" &&
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
}

# The apt sources of this system, each file as it is, from apt's own configuration.
sources() {
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  [ -s "${list:-}" ] && grep -q '^[[:space:]]*deb' "$list" && echo "$list"
  for f in "${parts:-/nonexistent/}"*.list "${parts:-/nonexistent/}"*.sources; do
    [ -s "$f" ] && echo "$f"
  done
}

make_root() {
  mkdir -p "$dir" && { [ ! -e "$root" ] || remove_root; } || return 1
  # shellcheck disable=SC2046 # one argument per file
  mmdebstrap --variant=apt --include=ca-certificates,git,make,sudo bookworm "$root" $(sources) &&
    cp /etc/resolv.conf "$root/etc/resolv.conf" && mount_all
}

clone() {
  git -c safe.directory="$repo" clone --quiet --no-checkout "$repo" "$root/src/qdvdemo" &&
    git -C "$root/src/qdvdemo" checkout --quiet --detach "$commit"
}

# inside COMMAND: runs a shell command in the clone, in the root, with a plain environment.
inside() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM="${TERM:-dumb}" JOBS="$jobs" /bin/sh -c "cd /src/qdvdemo && $1"
}

say "commit $commit (what is not committed is not tested), JOBS=$jobs"
if check "new root" make_root && check "clone" clone; then
  check "printf 2 | make run" inside 'printf 2 | make run'
  check "CI=true make test" inside 'CI=true make test'
fi
finish
say "$times"
say "$passed passed, $failed failed"
[ $failed -eq 0 ]
