#!/usr/bin/env bash
# Runs a command as root in a system of its own made from this machine's: its
# root file system under an overlay whose changes stay in memory, in private
# mount, PID, network, IPC and UTS namespaces, with /run and /tmp of its own.
# Packages installed there, a cupsd started there, the queues made there
# never reach this machine: not its dpkg, not its CUPS (whose socket is in
# this machine's /run, and whose port is on another network). When the
# command ends, or this script is killed, every process in there ends and the
# mounts go with the namespace.
#   isolated-root.sh [--host-network] KEEP COMMAND [ARG...]
# KEEP is a directory of this machine that the command may write to; it is
# at the same path in there. The command runs with KEEP as its directory.
# --host-network keeps this machine's network, for a private cupsd on a
# loopback port (this machine's cupsd stays out of reach by its socket).
set -euo pipefail

usage="usage: isolated-root.sh [--host-network] KEEP COMMAND [ARG...]"
network=(--net)
if [ "${1:-}" = --host-network ]; then network=(); shift; fi
keep=${1:?$usage}
shift
[ "$#" -gt 0 ] || { echo "$usage" >&2; exit 2; }
keep=$(cd "$keep" && pwd)

if [ -z "${ISOLATED_ROOT_INSIDE:-}" ]; then
  # unshare makes every mount of the new namespace private, "/" first.
  mountpoint -q / || { echo "isolated-root: / is no mount point (a chroot?); bind-mount" \
    "the chroot's directory onto itself before entering it, as scripts/test-bare.sh does" >&2; exit 1; }
  # The namespaces' first process dies with unshare (--kill-child), and
  # unshare with whoever started this script (--pdeathsig), so that nothing
  # outlives a test that is killed.
  exec setpriv --pdeathsig KILL -- unshare --mount --pid "${network[@]}" --ipc --uts --fork --kill-child \
    env ISOLATED_ROOT_INSIDE=1 bash "$0" "$keep" "$@"
fi

# In the namespaces now, whose mounts unshare made private: no mount made
# here shows outside.
mounts=$keep/.isolated-root
mkdir -p "$mounts"
mount -t tmpfs -o mode=0700,size=2g isolated-root "$mounts"
mkdir "$mounts/changes" "$mounts/work" "$mounts/root"
root=$mounts/root
mount -t overlay overlay -o "lowerdir=/,upperdir=$mounts/changes,workdir=$mounts/work" "$root"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=0755 run "$root/run"
mount -t tmpfs -o mode=1777 tmp "$root/tmp"
mkdir -p "$root$keep"
mount --bind "$keep" "$root$keep"

status=0
chroot "$root" /usr/bin/env -C "$keep" "$@" || status=$?
exit "$status"
