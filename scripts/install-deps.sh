#!/usr/bin/env bash
# Installs the Debian packages that a make target needs, and no more: a print
# server that builds the filter gets no browser, office suite or Qt.
# Idempotent: apt-get runs only when a package is missing.
#   install-deps.sh [SET...]     (no SET: test, which holds every other but fuzz)
#   install-deps.sh --list [SET...]   names the sets' packages, installs nothing
#     build   make install: what the Debian package holds (the filter, the PPDs,
#             joblog, joblog-pin, the PIN agent), no dialog extension or tests
#     demo    make demo and make release: the whole tree, and the private CUPS
#             scheduler and the Ghostscript printer that the demo prints through
#     bench   make bench: demo, and /usr/bin/time
#     deb     make deb: build, and Debian's package tools
#     test    make test: demo, bench, deb, and every tool and client the tests run
#     fuzz    make fuzz: demo, and clang with its libFuzzer runtime
set -euo pipefail

# Named for a bare (minbase) Debian 12 or 13; make test-bare tries one.
# joblogfilter and the PPDs, joblog and joblog-pin, and the PIN agent, which
# talks to the desktop's notification service through GLib's D-Bus;
# dpkg-buildpackage asks for build-essential by name.
build=(build-essential g++ make cmake pkg-config libcups2-dev libglib2.0-dev)
# The whole tree: the stand-in platform reads property lists, and CMake looks
# for what the tests it registers run (GoogleTest, cupsd, Ghostscript).
tree=(libplist-dev libgtest-dev libgmock-dev)
# The printing system the demo and the tests run against, a real PostScript
# interpreter to play the printer, and the zones the filter's stamps and the
# demo's client are in.
printing=(cups-daemon cups-client cups-ipp-utils cups-core-drivers cups-filters-core-drivers
  ghostscript tzdata)
# Debian's package tools.
deb=(debhelper dpkg-dev fakeroot)
# What only the tests run: clang-format for the code style check; lintian on
# what make deb builds; Debian's cups, whose web interface the browser test
# drives and whose trigger refreshes the queues' PPDs in the upgrade test;
# German for the dialogs.
test_tools=(clang-format lintian cups locales)
# The real clients of a queue's PPD, as a desktop's users meet them (the GUI
# tests, Tests/Gui): the GTK 3 and GTK 4 print dialogs, Qt 5's and Qt 6's
# QPrintDialog (one test program built with each one's headers and QtTest;
# KDE Plasma 6 is Qt 6) and LibreOffice Writer,
# under a virtual X server, with a font to draw and print with; the CUPS web
# interface in headless Chromium driven by Selenium; xdotool to answer the
# PIN prompt Chromium's print service puts up, and pgrep to see that service
# come and go; KDE's print queue window (print-manager), which gives a
# waiting job its PIN, with the session and system buses it needs (dbus),
# read and driven through the accessibility bus (at-spi2-core) from Python
# (python3-gi with AT-SPI's bindings, and GDK's for screenshots); the PIN
# agent's peers: a notification service that draws its notifications
# (notification-daemon) and the two prompts it asks with (kdialog, zenity).
gui=(
  xvfb xauth fonts-dejavu-core
  libgtk-3-dev libgtk-4-dev
  qtbase5-dev qt6-base-dev
  libreoffice-writer
  chromium chromium-driver python3-selenium xdotool procps
  print-manager dbus at-spi2-core python3-gi gir1.2-atspi-2.0 gir1.2-gtk-3.0
  notification-daemon kdialog zenity
)

packages=()
german_locale=no
add_set() {
  case $1 in
    build) packages+=("${build[@]}") ;;
    demo) packages+=("${build[@]}" "${tree[@]}" "${printing[@]}") ;;
    bench) add_set demo; packages+=(time) ;;
    deb) packages+=("${build[@]}" "${deb[@]}") ;;
    test)
      add_set bench
      add_set deb
      packages+=("${test_tools[@]}" "${gui[@]}")
      german_locale=yes
      ;;
    fuzz) add_set demo; packages+=(clang) ;;
    *) echo "usage: install-deps.sh [--list] [build|demo|bench|deb|test|fuzz]..." >&2; exit 2 ;;
  esac
}
list=no
if [ "${1:-}" = --list ]; then list=yes; shift; fi
sets=("$@")
[ ${#sets[@]} -gt 0 ] || sets=(test)
for set in "${sets[@]}"; do add_set "$set"; done
if [ "$list" = yes ]; then
  printf '%s\n' "${packages[@]}" | sort -u
  exit 0
fi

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
  for package in $(printf '%s\n' "$@" | sort -u); do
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
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing "${packages[@]}"

# `make fuzz` builds with clang, and libFuzzer comes with the runtime of
# that clang's release (libclang-rt-14-dev on Debian 12, -19- on 13).
if printf '%s\n' "${packages[@]}" | grep -qx clang; then
  install_missing "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
fi
remove_policy

# The German print dialog runs in de_DE.UTF-8.
if [ "$german_locale" = yes ] && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: the locale de_DE.UTF-8 is missing; run as root (or generate it) first" >&2
    exit 1
  fi
  echo "install-deps: generating the locale de_DE.UTF-8"
  sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen > /dev/null
fi
