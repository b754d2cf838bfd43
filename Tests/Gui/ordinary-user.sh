# A desktop user for the clients of the private scheduler, sourced after
# cups-harness.sh once cupsd runs: as root the clients run as nobody, else as
# the calling user; either way with a home of their own in CUPS_DIR (where
# lpoptions keeps the user's defaults and LibreOffice its profile), removed
# with the scheduler.
#
#   user_setup [USER]   sets DESKTOP_USER (USER, as root: nobody where none
#                       is given), DESKTOP_HOME and AS_USER, the
#                       command words that run what follows them as that
#                       user in that home, reaching only the private
#                       scheduler (for cups_run_client), at CUPS_SERVER or,
#                       where the test sets it, CUPS_USER_SERVER
#   as_user COMMAND...  runs COMMAND so
#   user_copy FILE      copies FILE (a program of the build tree, a document
#                       of the source tree) into the home, where that user
#                       reaches it wherever the trees are; echoes its path
#   user_copy_driver SCRIPT
#                       copies a desktop driver (Python reading the session
#                       through AT-SPI) into the home with the module it
#                       imports, atspi_reader.py; echoes its path
#   require_atspi_python  fails the test where Debian's python3 cannot load
#                       AT-SPI and GDK, which the drivers need
#   user_screenshots PATTERN
#                       SHOTS ($JOBLOG_ARTIFACTS/screenshots), where the
#                       test's screenshots are kept, without the old ones
#                       matching PATTERN (a glob), and USER_SHOTS in the
#                       home, where that user's programs take them
#   keep_user_screenshots [PREFIX]
#                       copies each screenshot from USER_SHOTS to SHOTS,
#                       its name after PREFIX
#   user_print QUEUE FILE [lp options...]
#                       that user prints FILE (in the home) with lp; echoes
#                       the job ID
#
# The jobs' user is what libcups says the user is: the login name, never an
# option of ours.

user_setup() {
  DESKTOP_HOME=$CUPS_DIR/home
  mkdir -p "$DESKTOP_HOME/tmp"
  if [ "$(id -u)" -eq 0 ]; then
    DESKTOP_USER=${1:-nobody}
    command -v setpriv > /dev/null || cups_fail "setpriv is missing (Debian package util-linux)"
    chown -R "$DESKTOP_USER": "$DESKTOP_HOME"
  else
    DESKTOP_USER=$(id -un)
  fi
  chmod 0700 "$DESKTOP_HOME"
  # No client.conf of the machine's, nor a server named elsewhere: only ours,
  # at CUPS_USER_SERVER where the test names one (the scheduler's socket).
  local server=${CUPS_USER_SERVER:-$CUPS_SERVER}
  mkdir -p "$DESKTOP_HOME/.cups"
  printf 'ServerName %s\n' "$server" > "$DESKTOP_HOME/.cups/client.conf"
  [ "$(id -u)" -ne 0 ] || chown -R "$DESKTOP_USER": "$DESKTOP_HOME/.cups"

  AS_USER=()
  if [ "$(id -u)" -eq 0 ]; then
    AS_USER=(setpriv --reuid="$DESKTOP_USER" --regid="$(id -g "$DESKTOP_USER")" --init-groups
      --reset-env)
  fi
  AS_USER+=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$DESKTOP_HOME" USER="$DESKTOP_USER"
    LOGNAME="$DESKTOP_USER" TMPDIR="$DESKTOP_HOME/tmp" CUPS_SERVER="$server" LANG=C.UTF-8)
  # In the home: the test's own directory may be closed to that user, and
  # some programs change back into where they started (Debian 13's soffice).
  AS_USER+=(sh -c 'cd "$HOME" && exec "$@"' as-user)
}

# Where the desktop drivers and their module live.
DESKTOP_DRIVERS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

as_user() {
  "${AS_USER[@]}" "$@"
}

user_copy() {
  local copy
  copy=$DESKTOP_HOME/$(basename "$1")
  install -m 0755 "$1" "$copy" || cups_fail "cannot copy $1 into $DESKTOP_HOME"
  [ "$(id -u)" -ne 0 ] || chown "$DESKTOP_USER": "$copy"
  echo "$copy"
}

user_copy_driver() {
  user_copy "$DESKTOP_DRIVERS_DIR/atspi_reader.py" > /dev/null || return 1
  user_copy "$1"
}

require_atspi_python() {
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); gi.require_version("Gdk", "3.0")' ||
    cups_fail "/usr/bin/python3 cannot load AT-SPI and GDK (scripts/install-deps.sh installs" \
      "python3-gi, gir1.2-atspi-2.0, gir1.2-gtk-3.0)"
}

user_screenshots() {
  SHOTS=$JOBLOG_ARTIFACTS/screenshots
  USER_SHOTS=$DESKTOP_HOME/screenshots
  mkdir -p "$SHOTS"
  # shellcheck disable=SC2086 # PATTERN is a glob
  rm -f "$SHOTS"/$1
  as_user mkdir -p "$USER_SHOTS"
}

keep_user_screenshots() {
  local shot
  for shot in "$USER_SHOTS"/*.png; do
    [ -e "$shot" ] && cp "$shot" "$SHOTS/${1:-}$(basename "$shot")"
  done
}

user_print() {
  local queue=$1 file=$2 answer
  shift 2
  answer=$(as_user lp -d "$queue" "$@" "$file") ||
    cups_fail "lp as $DESKTOP_USER refused: lp -d $queue $*"
  # "request id is QUEUE-ID (1 file(s))"
  answer=${answer#request id is "$queue"-}
  echo "${answer%% *}"
}
