# The ordinary users of an office's desktop, made for one test and removed
# after it, sourced after cups-harness.sh:
#
#   office_users_add N      as root, makes N system users without a home or
#                           a login shell (named jlPIDuK: tests running at
#                           once never share one), and first removes those a
#                           test that died left behind; otherwise the calling
#                           user prints in N names. Sets OFFICE_USERS.
#   office_lp K LP-ARGS...  runs lp as the Kth user (from 1), reaching only
#                           the current scheduler
#   office_users_remove     removes the users made (call it on every exit,
#                           after the processes running as them have ended)
#
# The jobs' user is what the scheduler is told: as root the user's login
# name, otherwise the name lp -U gives (a scheduler on loopback believes it).

OFFICE_USERS=()
OFFICE_USERS_MADE=()
OFFICE_USER_COMMENT="joblog test user of process"

office_users_add() {
  local count=$1 k name
  OFFICE_USERS=()
  if [ "$(id -u)" -ne 0 ]; then
    for ((k = 1; k <= count; k++)); do OFFICE_USERS+=("jl$$u$k"); done
    return 0
  fi
  command -v useradd > /dev/null || PATH=$PATH:/usr/sbin:/sbin
  office_users_remove_stale
  for ((k = 1; k <= count; k++)); do
    name=jl$$u$k
    office_users_try useradd --system --no-create-home --home-dir /nonexistent --no-user-group \
      --gid nogroup --shell /usr/sbin/nologin --comment "$OFFICE_USER_COMMENT $$" "$name" ||
      cups_fail "useradd cannot make the user $name"
    OFFICE_USERS_MADE+=("$name")
    OFFICE_USERS+=("$name")
  done
}

office_lp() {
  local name=${OFFICE_USERS[$1 - 1]}
  shift
  if [ "$(id -u)" -ne 0 ]; then
    lp -h "$CUPS_SERVER" -U "$name" "$@"
  else
    setpriv --reuid="$name" --regid=nogroup --clear-groups \
      env -i PATH=/usr/bin:/bin HOME=/nonexistent LANG=C.UTF-8 CUPS_SERVER="$CUPS_SERVER" lp "$@"
  fi
}

office_users_remove() {
  local name
  for name in "${OFFICE_USERS_MADE[@]}"; do
    office_users_try userdel --force "$name" || echo "cannot remove the test user $name" >&2
  done
  OFFICE_USERS_MADE=()
}

# Users whose test (the process named in the comment) is gone.
office_users_remove_stale() {
  local name comment pid
  while IFS=: read -r name _ _ _ comment _; do
    [[ $comment == "$OFFICE_USER_COMMENT "* ]] || continue
    pid=${comment##* }
    kill -0 "$pid" 2> /dev/null || office_users_try userdel --force "$name"
  done < /etc/passwd
}

# useradd and userdel give up at once while another holds the lock on
# /etc/passwd.
office_users_try() {
  local attempt
  for attempt in 1 2 3 4 5; do
    "$@" && return 0
    sleep 1
  done
  return 1
}
