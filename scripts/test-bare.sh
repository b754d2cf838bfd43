#!/usr/bin/env bash
# The README's two commands as a new user meets them: a bare Debian
# (debootstrap minbase, then make and git only), a clone of this tree's
# committed HEAD, `make test` and `make demo` run there as root in a chroot.
#   test-bare.sh RELEASE [TARGET...]    RELEASE: bookworm or trixie; TARGETs: test demo (or any other)
# Prints each target's result and time, and how many packages it installed.
# The fresh system is kept as a tarball in build/bare and unpacked anew for
# every run; apt's downloads are kept beside it, so a second run fetches
# nothing but starts as bare.
set -euo pipefail

release=${1:?usage: test-bare.sh RELEASE [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(test demo)
mirror=http://deb.debian.org/debian

root=$(cd "$(dirname "$0")/.." && pwd)
bare=$root/build/bare
system=$bare/$release
pristine=$bare/$release.tar
debs=$bare/$release-debs
logs=$bare/logs
say() { echo "test-bare($release): $*"; }
fail() { say "$*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot, mounts)"
mkdir -p "$bare" "$debs" "$logs"
# One run per release at a time: a second would unpack over the first's system.
exec 9> "$bare/$release.lock"
flock -n 9 || fail "another run for $release is still going"

# Mounts and processes of a run, undone on any exit.
mounted=()
undo() {
  local pid link i
  for link in /proc/[0-9]*/root; do
    pid=${link#/proc/}; pid=${pid%/root}
    [ "$(readlink "$link" 2>/dev/null)" = "$system" ] && kill -KILL "$pid" 2>/dev/null
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
  done
  mounted=()
}
trap undo EXIT
trap 'exit 130' INT TERM
mount_in() {  # mount_in POINT MOUNT-ARGS...
  mkdir -p "$system$1"
  mount "${@:2}" "$system$1"
  mounted+=("$system$1")
}
assert_unmounted() {
  ! grep -q " $1[/ ]" /proc/mounts || fail "something is still mounted under $1"
}

# debootstrap from this machine's apt, when it has none.
if ! command -v debootstrap > /dev/null; then
  say "installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

# The bare system, made once: minbase with make and git and nothing else.
if [ ! -s "$pristine" ]; then
  fresh=$bare/$release.debootstrap
  assert_unmounted "$fresh"
  rm -rf "$fresh"
  say "debootstrap --variant=minbase (log: $logs/$release-debootstrap.log)"
  debootstrap --variant=minbase --include=make,git "$release" "$fresh" "$mirror" \
    > "$logs/$release-debootstrap.log" 2>&1 || fail "debootstrap failed; see its log"
  tar -C "$fresh" --numeric-owner -cf "$pristine.part" . && mv "$pristine.part" "$pristine"
  rm -rf "$fresh"
fi

assert_unmounted "$system"
rm -rf "$system"
mkdir -p "$system"
tar -C "$system" --numeric-owner -xpf "$pristine"

# What a freshly installed machine has and a chroot does not: a resolver, a
# /dev, /proc and /sys; and no service is to start (cups would).
cp -L /etc/resolv.conf "$system/etc/resolv.conf"
# Debian's installer adds the release's security and updates suites, and
# debootstrap only the release: Chromium, for one, is updated through the
# security suite alone, and the one of Debian 12's release now and then
# loses a kiosk print (its print service misses the queue in GTK's list).
printf 'deb %s %s main\n' "$mirror" "$release" "$mirror-security" "$release-security" \
  "$mirror" "$release-updates" > "$system/etc/apt/sources.list"
printf '#!/bin/sh\n# test-bare.sh: no service starts in this chroot\nexit 101\n' > "$system/usr/sbin/policy-rc.d"
chmod 0755 "$system/usr/sbin/policy-rc.d"
# The system's own directory as a mount point of its own, a private one:
# what is mounted in there stays in there, and a mount namespace made in the
# chroot (package.upgrade makes one) can make its "/" private.
mount --bind "$system" "$system"
mounted+=("$system")
mount --make-private "$system"
mount_in /proc -t proc proc
mount_in /sys -t sysfs sysfs
# Bind mounts made private, so that what is mounted on them stays in here.
mount_in /dev --bind /dev
mount --make-private "$system/dev"
mount_in /dev/pts --bind /dev/pts
mount --make-private "$system/dev/pts"
mount_in /dev/shm -t tmpfs -o mode=1777,size=1g shm
mount_in /var/cache/apt/archives --bind "$debs"
mount --make-private "$system/var/cache/apt/archives"

# The tree as a user clones it: what is committed, nothing else.
head=$(git -C "$root" rev-parse HEAD)
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] \
  || say "note: uncommitted changes are not part of the test"
git clone -q "$root" "$system/root/joblog"
git -C "$system/root/joblog" checkout -q --detach "$head"

# The packages the system has, one a line.
installed() { chroot "$system" dpkg-query -W -f='${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p'; }

status=0
say "$(git -C "$root" log -1 --format='%h %s' "$head")"
for target in "${targets[@]}"; do
  log=$logs/$release-$target.log
  before=$(installed)
  start=$(date +%s)
  if chroot "$system" /usr/bin/env -i HOME=/root TERM=dumb \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      bash -c "cd /root/joblog && make $target" > "$log" 2>&1; then
    result=passed
  else
    result=FAILED
    status=1
  fi
  elapsed=$(($(date +%s) - start))
  say "make $target $result in $((elapsed / 60))m$((elapsed % 60))s (log: $log)"
  added=$(comm -13 <(sort <<< "$before") <(installed | sort))
  say "  it installed $(grep -c . <<< "$added") packages (list: $logs/$release-$target.packages)"
  printf '%s\n' "$added" > "$logs/$release-$target.packages"
  grep -E 'tests passed|tests failed out of|Total Test time' "$log" | sed 's/^/  /' || true
  if [ "$result" = FAILED ]; then
    grep -E -A200 'The following tests FAILED' "$log" | sed 's/^/  /' || tail -n 30 "$log" | sed 's/^/  /'
  fi
done
exit "$status"
