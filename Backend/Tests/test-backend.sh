#!/usr/bin/env bash
# joblog run as cupsd runs a backend, wrapping standin-backend (which writes
# down how it was run) in a backend directory of the test's own:
# - on a queue that asks for a password, a job that brought none waits: exit
#   status 2, one INFO line, what cupsd writes to joblog read to its end and
#   passed to no one, the real backend not run; a job with a PIN of its own,
#   or one its owner gave since that the model takes, goes on; one another
#   user gave, a login cupsd kept, or one the model cannot take holds the
#   job again with one ERROR line that says why;
# - such a queue in a scheduler whose policy lets anyone release a job
#   stops, before anyone is asked for a PIN;
# - the real backend gets joblog's arguments, standard input and environment,
#   the real URI as DEVICE_URI and, without its credentials, as argv[0]; it
#   runs in joblog's place, so its exit status and the signals sent to joblog
#   are its own;
# - a device URI that names no backend, or one cupsd would not run, stops
#   the queue before anyone is asked for a PIN;
# - as root: the real backend runs as root or as cupsd's user, as cupsd would
#   run it unwrapped.
set -u
source "$(dirname "$0")/../../Tests/Cups/checks.sh"
: "${JOBLOG_BACKEND:?the built joblog}" "${JOBLOG_STANDIN:?the built standin-backend}"
: "${JOBLOG_FILTER:?the built joblogfilter}"
: "${JOBLOG_POLICY_FILE:?where the policy file is installed}"

work=$(mktemp -d "${TMPDIR:-/tmp}/joblog-backend.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
# The real backend may run as lp, and must reach what is in here.
chmod 0755 "$work"
serverbin=$work/serverbin
serverroot=$work/serverroot
mkdir -p "$serverbin/backend" "$serverroot"
# The scheduler set up as the administrator's guide says: the package's
# policy, the queue "office" under it.
cp "$JOBLOG_SOURCE/Backend/joblog-policy.conf" "$serverroot/cupsd.conf"
printf '<Printer office>\nOpPolicy joblog\n</Printer>\n' > "$serverroot/printers.conf"
install -m 0755 "$JOBLOG_STANDIN" "$serverbin/backend/standin"
install -m 0755 "$JOBLOG_STANDIN" "$serverbin/backend/other"
ln -s standin "$serverbin/backend/alias"
job=$work/job.ps
printf '%%!PS\nshowpage\n' > "$job"
job_size=$(stat -c %s "$job")
HELD_LINE="INFO: The job waits for its PIN; give it with: joblog-pin 42"

# run [NAME=value...] [ARGUMENT...]: joblog with the environment cupsd gives
# a backend (each NAME=value added, NAME=- leaving NAME out) and the job file
# on standard input, opened here so that its offset tells how much of the job
# was read. Without arguments, those of job 42. Sets STATUS, OUT (without the
# line of user and groups, which is in USER_LINE), ERR and READ.
run() {
  local env=(PATH=/usr/bin:/bin CUPS_SERVERBIN="$serverbin" CUPS_SERVERROOT="$serverroot"
    DEVICE_URI=joblog:standin://printer.example PRINTER=office
    FINAL_CONTENT_TYPE=application/postscript) unset=()
  while [[ $# -gt 0 && $1 == *=* ]]; do
    if [[ $1 == *=- ]]; then unset+=(-u "${1%%=*}"); else env+=("$1"); fi
    shift
  done
  [ $# -gt 0 ] || set -- 42 alice report 1 ''
  exec 3< "$job"
  env -i "${env[@]}" env "${unset[@]}" "$JOBLOG_BACKEND" "$@" <&3 > "$work/out" 2> "$work/err"
  STATUS=$?
  READ=$(sed -n 's/^pos:[[:space:]]*//p' "/proc/$$/fdinfo/3")
  exec 3<&-
  OUT=$(grep -v '^uid=' "$work/out")
  USER_LINE=$(grep '^uid=' "$work/out")
  ERR=$(cat "$work/err")
}

# check_held WHAT [LINE]: the job waits, joblog says LINE (the INFO line by
# default), and read what came to its end without passing any of it on.
check_held() {
  check_eq "$1: exit status" 2 "$STATUS"
  check_eq "$1: what joblog says" "${2:-$HELD_LINE}" "$ERR"
  check_eq "$1: bytes of the job read" "$job_size" "$READ"
  check_eq "$1: the real backend's output (it must not run)" "" "$OUT"
}

check_ran() {
  check_eq "$1: exit status" 0 "$STATUS"
  check_eq "$1: what joblog says" "" "$ERR"
  check_eq "$1: bytes of the job the real backend read" "$job_size" "$READ"
  check_eq "$1: the job as the real backend read it" "job=$(cat "$job")" "$(grep -A9 '^job=' <<< "$OUT")"
}

# Device discovery: a wrapper lists nothing. Wrong argument counts: usage.
env -i "$JOBLOG_BACKEND" > "$work/out" 2> "$work/err"
check_eq "without arguments: exit status" 0 "$?"
check_eq "without arguments: output" "" "$(cat "$work/out" "$work/err")"
for count in 3 8; do
  run $(seq "$count")
  check_eq "$count arguments: exit status" 1 "$STATUS"
  check_eq "$count arguments: what joblog says" "Usage: joblog job-id user title copies options [file]" "$ERR"
  check_eq "$count arguments: bytes read" 0 "$READ"
done

# Whether the job waits: what the queue asks for (AUTH_INFO_REQUIRED), the
# PIN given since (AUTH_PASSWORD), the job's own options, and more of
# cupsd's environment (the model's PPD, who gave the PIN, a user name with
# it); an ERROR line where joblog says why the PIN it was given is none.
# "-" leaves the variable out.
install -m 0644 "$PPD_MF6200" "$work/queue.ppd"
nobody_uid=$(id -u nobody)
rule="The PIN must be 4 to 8 digits on this printer"
hold_cases=(
  "password|-||held"
  "username,password|-||held"
  "domain,username,password|-||held"
  "password||com.zelvo.pm.UserID=alice|held"
  "password|-|com.zelvo.pm.Password=1234|runs"
  "password|-|com.zelvo.pm.Password=Custom.1234|runs"
  "password|-|job-password=1234|runs"
  "password|-|com.zelvo.pm.Password=Not-Set|held"
  "password|-|com.zelvo.pm.Password=Custom|held"
  "password|-|com.zelvo.pm.Password=Custom.|held"
  "password|-|com.zelvo.pm.Password=|held"
  "password|-|com.zelvo.pm.Password=''|held"
  "password|-|com.zelvo.pm.UserID=1234 media=A4|held"
  "username,password|4711||runs"
  "password|4711|com.zelvo.pm.Password=Not-Set|runs"
  "none|-||runs"
  "-|-||runs"
  "username|-||runs"
  "passwords,username|-||runs"
  "username,password|12ab||held|PPD=$work/queue.ppd|ERROR: $rule; the job waits for it: joblog-pin 42"
  "username,password|123456789||held|PPD=$work/queue.ppd|ERROR: $rule; the job waits for it: joblog-pin 42"
  "username,password|1234||runs|PPD=$work/queue.ppd"
  "username,password|4711||held|AUTH_UID=$nobody_uid|ERROR: Only the job's owner can give its PIN; the job waits for it: joblog-pin 42"
  "password|4711||held|AUTH_USERNAME=alice|ERROR: The scheduler handed on a login, not a PIN; the job waits for its PIN: joblog-pin 42"
)
for row in "${hold_cases[@]}"; do
  IFS='|' read -r required pin options expected environment line <<< "$row"
  what="AUTH_INFO_REQUIRED=$required AUTH_PASSWORD=$pin options '$options' $environment"
  # shellcheck disable=SC2086
  run AUTH_INFO_REQUIRED="$required" AUTH_PASSWORD="$pin" $environment 42 alice report 1 "$options"
  if [ "$expected" = held ]; then check_held "$what" "$line"; else check_ran "$what"; fi
done
# The owner of job 42 gives its PIN over the scheduler's socket: taken.
run AUTH_INFO_REQUIRED=username,password AUTH_PASSWORD=4711 AUTH_UID="$nobody_uid" 42 nobody report 1 ''
check_ran "the PIN given by the job's owner"

# A queue that asks for the PIN where the scheduler lets anyone who names a
# job's owner release the job (Debian's stock policy): the queue stops, and
# nothing is read or held.
cp "$serverroot/cupsd.conf" "$work/cupsd.conf"
{ cat /usr/share/cups/cupsd.conf.default; echo 'DirtyCleanInterval 0'; } > "$serverroot/cupsd.conf"
printf '<Printer office>\nOpPolicy default\n</Printer>\n' > "$serverroot/printers.conf"
run AUTH_INFO_REQUIRED=password
check_eq "the stock policy: exit status" 4 "$STATUS"
check_eq "the stock policy: what joblog says" \
  "ERROR: The queue's policy default lets CUPS-Authenticate-Job go without authentication; give the queue printer-op-policy joblog ($JOBLOG_POLICY_FILE)" \
  "$ERR"
check_eq "the stock policy: bytes read" 0 "$READ"
run AUTH_INFO_REQUIRED=none
check_ran "the stock policy, on a queue that asks for no PIN"
cp "$work/cupsd.conf" "$serverroot/cupsd.conf"
printf '<Printer office>\nOpPolicy joblog\n</Printer>\n' > "$serverroot/printers.conf"

# Everything passes through to the real backend, as it would reach it
# unwrapped, but the PIN and its user ID: they are the filter's, and a
# backend would answer a server's login challenge with them. The
# credentials of the real URI stay out of argv[0], which any user can read.
run AUTH_INFO_REQUIRED=username,password AUTH_USERNAME=alice AUTH_PASSWORD=4711 \
  AUTH_DOMAIN=OFFICE STANDIN_TAG='a "b"  c' \
  DEVICE_URI='joblog:standin://bob:s3cret@printer.example:9100/q?x=1' \
  42 alice 'Q3 report.odt' 2 'com.zelvo.pm.UserID=alice media=A4'
check_eq "pass-through: exit status" 0 "$STATUS"
check_eq "pass-through: what the real backend was run with" "argv[0]=standin://printer.example:9100/q?x=1
argv[1]=42
argv[2]=alice
argv[3]=Q3 report.odt
argv[4]=2
argv[5]=com.zelvo.pm.UserID=alice media=A4
DEVICE_URI=standin://bob:s3cret@printer.example:9100/q?x=1
AUTH_INFO_REQUIRED=username,password
PRINTER=office
STANDIN_TAG=a \"b\"  c
job=$(cat "$job")" "$OUT"
# argv[0] as libcups reads the URI: only "user:password@" goes, wherever
# an @ stands; a URI libcups cannot read (an @ in a password, unescaped)
# stops the queue rather than show what may be a password.
argv0_cases=(
  "standin://u:p@printer.example/q?x@y|argv[0]=standin://printer.example/q?x@y"
  "standin://printer.example/q?x@y|argv[0]=standin://printer.example/q?x@y"
  "standin://u%40x:p%40ss@printer.example:9100/q|argv[0]=standin://printer.example:9100/q"
  "standin:/dev/usb/lp0|argv[0]=standin:/dev/usb/lp0"
)
for row in "${argv0_cases[@]}"; do
  IFS='|' read -r uri expected <<< "$row"
  run DEVICE_URI="joblog:$uri"
  check_eq "joblog:$uri: exit status" 0 "$STATUS"
  check_eq "joblog:$uri: the real backend's argv[0]" "$expected" "$(head -n 1 <<< "$OUT")"
done
# The job in a file (argv[6]): the real backend opens it, standard input stays unread.
run 42 alice report 1 '' "$job"
check_eq "job file: argv[6]" "argv[6]=$job" "$(grep '^argv\[6\]=' <<< "$OUT")"
check_eq "job file: the job the real backend read" "job=$(cat "$job")" "$(grep -A9 '^job=' <<< "$OUT")"
check_eq "job file: bytes of standard input read" 0 "$READ"

# Any other backend, by its scheme; a link as CUPS's http -> ipp.
for uri in other:anything alias://printer.example; do
  run DEVICE_URI="joblog:$uri"
  check_eq "joblog:$uri: exit status" 0 "$STATUS"
  check_eq "joblog:$uri: the real backend's argv[0]" "argv[0]=$uri" "$(head -n 1 <<< "$OUT")"
done

# The real backend's exit status is joblog's.
for status in 0 1 2 3 4 5 6 7 9; do
  run STANDIN_STATUS="$status"
  check_eq "the real backend exits with $status" "$status" "$STATUS"
done

# A queue set up wrongly stops (CUPS_BACKEND_STOP), even for a job that
# would wait for its PIN, and nothing is read.
no_uri="ERROR: The device URI names no printer after joblog:; set it to joblog: followed by the printer's own URI"
uri_cases=(
  "-|$no_uri"
  "|$no_uri"
  "joblog:|$no_uri"
  "joblog:standin|$no_uri"
  "standin://printer.example|$no_uri"
  "joblog:../backend/standin:x|$no_uri"
  "joblog:a/b:x|$no_uri"
  "joblog:9p://x|$no_uri"
  "joblog:missing://printer.example|ERROR: Cannot find the backend $serverbin/backend/missing: No such file or directory"
  "joblog:standin://user:pass@word@printer.example/x|ERROR: The printer's URI after joblog: is no URI libcups can read (an @ in a password is written %40)"
  "joblog:standin://printer.example/$(printf '%01030d' 0)|ERROR: The device URI is longer than 1023 bytes; CUPS keeps none such"
)
for row in "${uri_cases[@]}"; do
  IFS='|' read -r uri line <<< "$row"
  run AUTH_INFO_REQUIRED=password DEVICE_URI="$uri"
  check_eq "DEVICE_URI '$uri': exit status" 4 "$STATUS"
  check_eq "DEVICE_URI '$uri': what joblog says" "$line" "$ERR"
  check_eq "DEVICE_URI '$uri': bytes read" 0 "$READ"
  check_eq "DEVICE_URI '$uri': the real backend's output" "" "$OUT"
done

# cupsd's SIGTERM (a job canceled) reaches the real backend, which is
# joblog's process itself, and its status is the one cupsd sees. A job that
# joblogfilter reads in joblog's place (below): the SIGTERM reaches the
# backend all the same, and its status is joblog's.
mkdir -p "$serverbin/filter"
install -m 0755 "$JOBLOG_FILTER" "$serverbin/filter/joblogfilter"
for final in application/postscript application/octet-stream; do
  env -i PATH=/usr/bin:/bin CUPS_SERVERBIN="$serverbin" DEVICE_URI=joblog:standin://printer.example \
    FINAL_CONTENT_TYPE=$final STANDIN_AWAIT_SIGTERM=1 STANDIN_STATUS=7 "$JOBLOG_BACKEND" 42 alice \
    report 1 '' < "$job" > "$work/signal" 2>&1 &
  pid=$!
  for ((i = 0; i < 100; i++)); do
    grep -q '^ready' "$work/signal" && break
    sleep 0.1
  done
  ready=$(grep '^ready' "$work/signal")
  if [ "$final" = application/postscript ]; then
    check_eq "SIGTERM: the real backend runs in joblog's process" "ready pid=$pid" "$ready"
  else
    [ -n "$ready" ] && [ "$ready" != "ready pid=$pid" ] ||
      check_fail "SIGTERM, $final: the real backend is not a child of joblog's ($ready)"
  fi
  kill -TERM "$pid"
  wait "$pid"
  check_eq "SIGTERM, $final: the exit status of the real backend's handler" 7 "$?"
  check_eq "SIGTERM, $final: the real backend's handler ran" SIGTERM "$(tail -n 1 "$work/signal")"
done

# A job that no filter of the queue saw goes through joblogfilter on its way
# to the real backend: cupsd runs no filter for a raw job (CONTENT_TYPE
# application/vnd.cups-raw), for one whose type it cannot tell
# (application/octet-stream), nor on a queue without a PPD (no
# FINAL_CONTENT_TYPE). The printer then receives the job's request (what a
# printer of this line reports of it); a held job that is not PostScript
# reaches it as nothing, and the job is canceled (status 5) with the
# filter's line. The PIN given at printing reaches the filter, never the
# backend.
printf '%%!PS-Adobe-3.0\n%%%%BeginProlog\n%%%%EndProlog\nshowpage\n' > "$work/raw.ps"
printf 'Dear colleagues,\nthe figures of the quarter.\n' > "$work/raw.txt"
raw="CONTENT_TYPE=application/vnd.cups-raw FINAL_CONTENT_TYPE=application/octet-stream"
octet="CONTENT_TYPE=application/octet-stream FINAL_CONTENT_TYPE=application/octet-stream"
# The filter runs as lp and reads the queue's PPD, as cupsd's copy of it in
# /etc/cups/ppd; the tree's may be in a home that lp cannot enter.
pin_queue="PPD=$work/queue.ppd AUTH_INFO_REQUIRED=username,password"
not_holdable="ERROR: A Locked Print job must be PostScript with a first line beginning %! to be held; nothing was printed"
locked_request=$(printer_requests "Locked Print" alice "" 1234 "")
locked_request=${locked_request//$'\n'/;}
# Name | environment | options | job (a file of $work) | "file" when the
# job is argv[6] | exit status | what joblog says | what the printer
# reports, a ";" between lines ("nothing": no byte reached it)
raw_cases=(
  "a raw Normal job|$raw|com.zelvo.pm.UserID=alice|raw.ps||0||$(printer_requests Normal alice "" "" "")"
  "a raw Locked Print job|$raw|com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.UserID=alice com.zelvo.pm.Password=1234|raw.ps||0||$locked_request"
  "a raw job in a file|$raw|com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.Password=1234|raw.ps|file|0||$locked_request"
  "a password alone, of a type CUPS cannot tell|$octet|com.zelvo.pm.Password=1234|raw.ps||0||$locked_request"
  "a Job PIN on a queue without a PPD|CONTENT_TYPE=application/postscript|job-password=1234|raw.ps|file|0||$locked_request"
  "a raw held job that is not PostScript|$raw|com.zelvo.pm.JobType=LockedPrint com.zelvo.pm.Password=1234|raw.txt||5|$not_holdable|nothing"
  "the PIN given at printing, raw|$raw $pin_queue AUTH_USERNAME=alice AUTH_PASSWORD=1234||raw.ps||0||$locked_request"
  "a PIN of letters given at printing, raw|$raw $pin_queue AUTH_PASSWORD=abcd||raw.ps||2|ERROR: $rule; the job waits for it: joblog-pin 42|nothing"
)
# run gives joblog no TZ: the filter stamps in the machine's zone.
earliest=$(minute_in :/etc/localtime)
for row in "${raw_cases[@]}"; do
  IFS='|' read -r name environment options file as_file status line expected <<< "$row"
  arguments=(42 alice report 1 "$options")
  [ "$as_file" != file ] || arguments+=("$work/$file")
  cp "$work/$file" "$job"
  # shellcheck disable=SC2086
  run DEVICE_URI=joblog:standin://printer.example FINAL_CONTENT_TYPE=- $environment "${arguments[@]}"
  check_eq "$name: exit status" "$status" "$STATUS"
  check_eq "$name: what joblog says" "$line" "$ERR"
  check_eq "$name: the real backend's job file" "" "$(grep '^argv\[6\]' <<< "$OUT")"
  check_eq "$name: the PIN in the real backend's environment" "" "$(grep '^AUTH_[UP]' <<< "$OUT")"
  sed -n '/^job=/,$p' <<< "$OUT" | sed '1s/^job=//' > "$work/received"
  if [ "$expected" = nothing ]; then
    check_eq "$name: what reached the printer" "" "$(cat "$work/received")"
  else
    check_printer_received "$name" "$work/received" "${expected//;/$'\n'}" "$earliest" \
      "$(minute_in :/etc/localtime)"
  fi
done
printf '%%!PS\nshowpage\n' > "$job"
# Without joblogfilter where it should be, the queue stops.
mv "$serverbin/filter/joblogfilter" "$work/joblogfilter"
run CONTENT_TYPE=application/vnd.cups-raw FINAL_CONTENT_TYPE=application/octet-stream
check_eq "raw, no filter: exit status" 4 "$STATUS"
check_eq "raw, no filter: what joblog says" \
  "ERROR: Cannot find the filter $serverbin/filter/joblogfilter: No such file or directory" "$ERR"
check_eq "raw, no filter: the real backend's output" "" "$OUT"
mv "$work/joblogfilter" "$serverbin/filter/joblogfilter"

# As root, the real backend runs as cupsd would run it unwrapped: as root
# when neither its group nor others may write it and others may not execute
# it, else as the User and Group of cups-files.conf (lp without one); never
# a backend another user could change.
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the real backend's user and the backends cupsd refuses (needs root)"
  checks_done
  exit
fi
install -m 0700 "$JOBLOG_STANDIN" "$serverbin/backend/private"
install -m 0744 "$JOBLOG_STANDIN" "$serverbin/backend/readable"
install -m 0775 "$JOBLOG_STANDIN" "$serverbin/backend/groupwritable"
install -m 0755 -o nobody "$JOBLOG_STANDIN" "$serverbin/backend/foreign"
lp_line="uid=$(id -u lp) gid=$(id -g lp) groups=$(id -g lp)"
nobody_uid=$(id -u nobody) nogroup_gid=$(getent group nogroup | cut -d: -f3)
nobody_line="uid=$nobody_uid gid=$nogroup_gid groups=$nogroup_gid"
user_cases=(
  "standin||$lp_line"
  "standin|User nobody\nGroup nogroup|$nobody_line"
  "standin|# cupsd's own\nLogLevel warn\nuser nobody\ngroup nogroup|$nobody_line"
  "standin|User $nobody_uid\nGroup $nogroup_gid|$nobody_line"
  "private|User nobody|uid=0"
  "readable|User nobody|uid=0"
)
# run_with SCHEME CONF: joblog wrapping SCHEME, with CONF as cups-files.conf
# (none when empty; "\n" between lines).
run_with() {
  rm -f "$serverroot/cups-files.conf"
  [ -z "$2" ] || printf "$2\n" > "$serverroot/cups-files.conf"
  run DEVICE_URI="joblog:$1://printer.example"
}
for row in "${user_cases[@]}"; do
  IFS='|' read -r scheme conf expected <<< "$row"
  run_with "$scheme" "$conf"
  check_eq "$scheme with '$conf': exit status" 0 "$STATUS"
  # Run as root, it keeps joblog's group, which cupsd chose.
  [ "$expected" = uid=0 ] && USER_LINE=${USER_LINE%% *}
  check_eq "$scheme with '$conf': the real backend's user, group and groups" "$expected" "$USER_LINE"
done
# The filter joblog runs in front of the backend runs as cupsd runs a
# filter: as its User and Group, whoever the backend runs as.
printf '#!/bin/sh\necho "filter: $(id -u) $(id -g)" >&2\ncat\n' > "$work/id-filter"
install -m 0755 "$work/id-filter" "$serverbin/filter/joblogfilter"
printf 'User nobody\nGroup nogroup\n' > "$serverroot/cups-files.conf"
run CONTENT_TYPE=application/vnd.cups-raw FINAL_CONTENT_TYPE=application/octet-stream \
  DEVICE_URI=joblog:private://printer.example
check_eq "raw, as root: exit status" 0 "$STATUS"
check_eq "raw, as root: the filter's user and group" "filter: $nobody_uid $nogroup_gid" "$ERR"
check_eq "raw, as root: the backend's user" uid=0 "${USER_LINE%% *}"
install -m 0755 "$JOBLOG_FILTER" "$serverbin/filter/joblogfilter"
refused_cases=(
  "groupwritable||ERROR: $serverbin/backend/groupwritable is not root's or others may write it; CUPS runs no such backend"
  "foreign||ERROR: $serverbin/backend/foreign is not root's or others may write it; CUPS runs no such backend"
  "standin|User joblog-no-such-user|ERROR: No user to run the backend as: the User or Group of cups-files.conf is unknown"
  "standin|Group joblog-no-such-group|ERROR: No user to run the backend as: the User or Group of cups-files.conf is unknown"
  "standin|User 0|ERROR: No user to run the backend as: the User or Group of cups-files.conf is unknown"
)
for row in "${refused_cases[@]}"; do
  IFS='|' read -r scheme conf line <<< "$row"
  run_with "$scheme" "$conf"
  check_eq "$scheme with '$conf': exit status" 4 "$STATUS"
  check_eq "$scheme with '$conf': what joblog says" "$line" "$ERR"
  check_eq "$scheme with '$conf': the real backend's output" "" "$OUT"
done

checks_done
