#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the demo and the benchmark need.
# Idempotent: apt-get runs only when a package is missing.
#   install-deps.sh         what `make demo` and `make test` need
#   install-deps.sh fuzz    that, and clang with its libFuzzer runtime for `make fuzz`
set -euo pipefail

packages=(
  # build
  g++ make cmake pkg-config
  libcups2-dev libplist-dev libgtest-dev libgmock-dev
  # the tree's code style (make format, the format test)
  clang-format
  # the printing system the tests and the demo run against
  cups-daemon cups-client cups-ipp-utils cups-core-drivers cups-filters-core-drivers
  # a real PostScript interpreter to play the printer
  ghostscript
  # /usr/bin/time for the benchmark
  time
  # the real clients of a queue's PPD: the GTK print dialog under a virtual
  # X server, and the CUPS web interface (its CGI programs are in Debian's
  # cups) in headless Chromium driven by Selenium; German for the dialog
  xvfb xauth libgtk-3-dev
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

# `make fuzz` builds with clang; nothing else needs it.
fuzz_packages=(clang libclang-rt-14-dev)
case "${1:-}" in
  "") ;;
  fuzz) packages+=("${fuzz_packages[@]}") ;;
  *) echo "usage: install-deps.sh [fuzz]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}; run as root (or install them) first" >&2
  exit 1
fi

# Installing cups (or cups-daemon) sets up the machine's own scheduler and
# would start it; nothing here needs it running, so while apt runs a
# policy-rc.d keeps every service where it is. One the machine already has
# is left alone.
policy=/usr/sbin/policy-rc.d
remove_policy() { :; }
if [ ${#missing[@]} -gt 0 ] && [ "$(id -u)" -eq 0 ] && [ ! -e "$policy" ]; then
  printf '#!/bin/sh\n# install-deps.sh: no service starts while it installs packages\nexit 101\n' > "$policy"
  chmod 0755 "$policy"
  remove_policy() { rm -f "$policy"; }
  trap remove_policy EXIT
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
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
