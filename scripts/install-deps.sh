#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the demo and the benchmark need.
# Idempotent: apt-get runs only when a package is missing.
#   install-deps.sh         what `make demo` and `make test` need
#   install-deps.sh fuzz    that, and clang with its libFuzzer runtime for `make fuzz`
set -euo pipefail

# Named for a bare (minbase) Debian 12 or 13; make test-bare tries one.
packages=(
  # build; dpkg-buildpackage asks for build-essential by name
  build-essential g++ make cmake pkg-config
  libcups2-dev libplist-dev libgtest-dev libgmock-dev
  # the tree's code style (make format, the format test)
  clang-format
  # the printing system the tests and the demo run against
  cups-daemon cups-client cups-ipp-utils cups-core-drivers cups-filters-core-drivers
  # a real PostScript interpreter to play the printer
  ghostscript
  # /usr/bin/time for the benchmark
  time
  # the zones the filter's stamps and the demo's client are tested in
  tzdata
  # the real clients of a queue's PPD: the GTK print dialog under a virtual
  # X server, and the CUPS web interface (its CGI programs are in Debian's
  # cups) in headless Chromium driven by Selenium; German for the dialog
  xvfb xauth libgtk-3-dev libgtk-4-dev
  cups chromium chromium-driver python3-selenium
  locales
  # make deb: Debian's package tools, and lintian to check what they build
  debhelper dpkg-dev fakeroot lintian
  # the other print dialogs of a desktop, as their users meet the queues:
  # Qt 5's QPrintDialog (a test program built with its headers and QtTest,
  # run under Xvfb on Qt's xcb plugin) and LibreOffice Writer printing
  # headless to a CUPS queue; a font for both to draw and print with
  qtbase5-dev fonts-dejavu-core
  libreoffice-writer
)

case "${1:-}" in
  "" | fuzz) ;;
  *) echo "usage: install-deps.sh [fuzz]" >&2; exit 2 ;;
esac

# Installing cups (or cups-daemon) sets up the machine's own scheduler and
# would start it; nothing here needs it running, so while apt runs a
# policy-rc.d keeps every service where it is. One the machine already has
# is left alone.
policy=/usr/sbin/policy-rc.d
remove_policy() { :; }
trap 'remove_policy' EXIT
hold_services() {
  [ "$(id -u)" -eq 0 ] && [ ! -e "$policy" ] || return 0
  printf '#!/bin/sh\n# install-deps.sh: no service starts while it installs packages\nexit 101\n' > "$policy"
  chmod 0755 "$policy"
  remove_policy() { rm -f "$policy"; }
}

# Installs those of the packages named that are not installed yet.
install_missing() {
  local missing=() package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing packages: ${missing[*]}; run as root (or install them) first" >&2
    exit 1
  fi
  hold_services
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing "${packages[@]}"

# `make fuzz` builds with clang, and libFuzzer comes with the runtime of
# that clang's release (libclang-rt-14-dev on Debian 12, -19- on 13).
if [ "${1:-}" = fuzz ]; then
  install_missing clang
  install_missing "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
fi
remove_policy

# The German print dialog runs in de_DE.UTF-8.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: the locale de_DE.UTF-8 is missing; run as root (or generate it) first" >&2
    exit 1
  fi
  echo "install-deps: generating the locale de_DE.UTF-8"
  sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen > /dev/null
fi
