# An office's print server and a desktop that prints to it: two private
# schedulers on loopback, sourced after cups-test.sh.
#
#   print_server_start FILTER   start the server's scheduler (kept as
#                               "server") and the desktop's (kept as
#                               "desktop", then the current one), both
#                               running FILTER as joblogfilter; SERVER_AT is
#                               the server's 127.0.0.1:PORT, SERVER_OUT where
#                               its capture backend writes; the desktop's
#                               listens on localhost as a desktop's does
#                               where CUPS_LOCALHOST=Yes (cups-harness.sh),
#                               the server's on 127.0.0.1 alone
#   server_queue NAME PPD [lpadmin options]
#                               a shared queue on the server, printing to the
#                               capture backend
#   desktop_queue NAME SETUP SERVER-QUEUE [URI-QUERY]
#                               a queue on the desktop printing to the
#                               server's queue with CUPS's ipp backend; SETUP
#                               is a PPD's path (the classic client queue),
#                               everywhere (driverless, as cups-browsed makes
#                               it) or raw
#   print_server_wait ID...    wait until the desktop's jobs have ended, each
#                               completed (a check), and as many jobs on the
#                               server; then the server is the current
#                               scheduler, its jobs' states in CUPS_JOB_STATE
#                               (CUPS_WAIT_TIMEOUT for each)
#   tagged_job TAG DIR          echoes the path of a copy of the sample job
#                               whose title is TAG (give the job the title
#                               TAG too), made in DIR
#   server_captures             "TAG FILE" for each job the server's printer
#                               received
#   server_job_owners           "ID USER" for each of the server's jobs
#   check_request_first WHAT FILE
#                               fails the check unless the job's first code
#                               is a job-control request
#
# A queue is shared as an office's would be (printer-is-shared); the
# schedulers' Listen lines stay on loopback.

print_server_start() {
  CUPS_LOCALHOST=No cups_start "$1"
  cups_keep server
  SERVER_AT=$CUPS_SERVER
  SERVER_OUT=$CUPS_OUT
  cups_start "$1"
  cups_keep desktop
}

server_queue() {
  local name=$1 ppd=$2
  shift 2
  cups_use server
  cups_add_queue "$name" "$ppd" -o printer-is-shared=true -o printer-error-policy=abort-job "$@"
  cups_use desktop
}

desktop_queue() {
  local name=$1 setup=$2 uri=ipp://$SERVER_AT/printers/$3${4:+?$4} out
  case $setup in
    everywhere | raw)
      # lpadmin asks the server's queue for its IPP attributes to write an
      # everywhere queue's PPD; a raw queue gets none.
      local model=()
      [ "$setup" = raw ] || model=(-m everywhere)
      out=$(lpadmin -h "$CUPS_SERVER" -p "$name" -E -v "$uri" "${model[@]}" 2>&1) ||
        cups_fail "lpadmin cannot add the $setup queue $name for $uri: $out"
      ;;
    *) cups_add_queue_at "$name" "$uri" "$setup" -o printer-error-policy=abort-job ;;
  esac
}

# A fresh server numbers its jobs from 1, in the order they come.
print_server_wait() {
  local id
  cups_wait_jobs "$@"
  for id in "$@"; do
    check_eq "desktop job $id: state" completed "${CUPS_JOB_STATE[$id]:-}"
  done
  cups_use server
  cups_wait_jobs $(seq 1 $#)
}

tagged_job() {
  local job=$2/$1.ps line
  # Plain bash: a load test makes hundreds.
  while IFS= read -r line; do
    [[ $line != "%%Title: "* ]] || line="%%Title: $1"
    printf '%s\n' "$line"
  done < "$SAMPLE_PS" > "$job" || cups_fail "cannot write $job"
  echo "$job"
}

# The title CUPS's filters keep, in parentheses where they made the
# PostScript from PDF; - for a job without one.
server_captures() {
  local files=("$SERVER_OUT"/*.prn)
  [ -f "${files[0]}" ] || return 0
  awk 'FNR == 1 { if (file != "" && !found) print "-", file; file = FILENAME; found = 0 }
    !found && /^%%Title: / {
      title = substr($0, 10); sub(/^\(/, "", title); sub(/\)$/, "", title)
      print title, FILENAME; found = 1
    }
    END { if (file != "" && !found) print "-", file }' "${files[@]}"
}

server_job_owners() {
  ipptool -c "ipp://$SERVER_AT/" "$CUPS_HARNESS_DIR/job-owners.test" 2> /dev/null |
    sed -n 's/^\([0-9]*\),\(.*\)$/\1 \2/p'
}

# A request ahead of any code holds a held job before anything of it prints:
# the job's first line that is neither a comment nor blank opens one.
check_request_first() {
  local what=$1 file=$2 first
  first=$(grep -a -v -m 2 -E '^(%|[[:space:]]*$)' "$file" | tr '\n' ' ')
  [[ $first == "mark "*"{setuserinfo} stopped " ]] ||
    check_fail "$what: the job's first code is not the request but: ${first:0:120}"
}
