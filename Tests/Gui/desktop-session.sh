# A desktop session of the desktop user's (ordinary-user.sh) for a GUI test
# on a private scheduler with CUPS_SYSTEM_BUS=Yes, sourced after both:
#   desktop_session_start SCRIPT [VAR=VALUE...] [-- ARGUMENT...]
#                  runs the session script (kde-session.sh,
#                  agent-session.sh) as that user under xvfb-run and
#                  dbus-run-session, with the desktop's system bus at
#                  CUPS_SYSTEM_BUS_ADDRESS and the VAR=VALUEs in its
#                  environment, as SCRIPT ENV-FILE BUS-CONFIG ARGUMENT...;
#                  returns once it wrote ENV-FILE (write_session_env), read
#                  into SESSION_ENV; fails the test when it does not within
#                  a minute. Its output goes to SESSION_LOG, its process
#                  group is SESSION_GROUP.
#   desktop_session_stop
#                  ends the session and waits until every process of it has
#                  gone; for the test's exit trap
desktop_session_start() {
  local script=$1 name session env_file deadline=$((SECONDS + 60)) environment=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    environment+=("$1")
    shift
  done
  [ $# -eq 0 ] || shift
  name=$(basename "$script" .sh)
  env_file=$DESKTOP_HOME/$name.env
  SESSION_LOG=$CUPS_DIR/$name.log
  session=$(user_copy "$script") || exit 1
  user_copy "$DESKTOP_DRIVERS_DIR/session-scripts.sh" > /dev/null || exit 1
  sed "s|@ADDRESS@|$CUPS_SYSTEM_BUS_ADDRESS|" "$DESKTOP_DRIVERS_DIR/system-bus.conf.in" \
    > "$CUPS_DIR/bus/system-bus.conf"
  chown "$DESKTOP_USER" "$CUPS_DIR/bus"
  setsid "${AS_USER[@]}" xvfb-run -a -s '-screen 0 1280x1024x24' env "${environment[@]}" \
    DBUS_SYSTEM_BUS_ADDRESS="$CUPS_SYSTEM_BUS_ADDRESS" \
    dbus-run-session -- bash "$session" "$env_file" "$CUPS_DIR/bus/system-bus.conf" "$@" \
    > "$SESSION_LOG" 2>&1 &
  SESSION_GROUP=$!
  until [ -s "$env_file" ]; do
    kill -0 "$SESSION_GROUP" 2> /dev/null && [ "$SECONDS" -lt "$deadline" ] ||
      cups_fail "the session $name did not start: $(cat "$SESSION_LOG")"
    sleep 0.2
  done
  mapfile -t SESSION_ENV < "$env_file"
}

desktop_session_stop() {
  [ -n "${SESSION_GROUP:-}" ] || return 0
  kill -TERM -- "-$SESSION_GROUP" 2> /dev/null
  local i
  for ((i = 0; i < 100; i++)); do
    kill -0 -- "-$SESSION_GROUP" 2> /dev/null || break
    sleep 0.1
  done
  kill -KILL -- "-$SESSION_GROUP" 2> /dev/null
  wait "$SESSION_GROUP" 2> /dev/null
  SESSION_GROUP=
}
