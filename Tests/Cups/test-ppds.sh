#!/usr/bin/env bash
# The PPDs of the four models: the checked-in files are what make-ppds.sh
# writes, cupstestppd passes each with every warning, the "Job Log" group
# offers what the pane offers for the model in the pane's English and German
# texts, and a queue of the private cupsd lists the group's options to lp
# users (lpoptions -l) with the model's choices and its make and model.
source "$(dirname "$0")/cups-test.sh"

ppd_dir=$JOBLOG_SOURCE/Filter/PPD
resources=$JOBLOG_SOURCE/Plugin/Resources
[ -x /usr/bin/python3 ] || cups_fail "/usr/bin/python3 is missing (scripts/install-deps.sh installs it)"
command -v cupstestppd > /dev/null || cups_fail "cupstestppd is missing (Debian package cups-client)"

# Every model of the pane, by the name the printing system reports.
mapfile -t models < <(/usr/bin/python3 -c '
import plistlib, sys
for m in plistlib.load(open(sys.argv[1], "rb"))["Models"]: print(m["ModelName"])
' "$resources/PluginData.plist")
[ "${#models[@]}" -gt 0 ] || cups_fail "no models in $resources/PluginData.plist"

# "Zelvo MF 6200 PS" -> zelvo-mf6200ps.ppd
ppd_of() {
  local name=${1,,}
  name=${name#zelvo }
  echo "$ppd_dir/zelvo-${name// /}.ppd"
}

# The checked-in PPDs are the generator's, and no others.
generated=$(mktemp -d "${TMPDIR:-/tmp}/joblog-ppds.XXXXXX") || exit 1
trap 'rm -rf "$generated"; cups_stop' EXIT
bash "$ppd_dir/make-ppds.sh" "$generated" || check_fail "make-ppds.sh fails"
check_eq "the PPDs make-ppds.sh writes and those checked in" \
  "$(cd "$generated" && ls)" "$(cd "$ppd_dir" && ls -- *.ppd)"
for file in "$generated"/*.ppd; do
  cmp -s "$file" "$ppd_dir/${file##*/}" ||
    check_fail "${file##*/} differs from what make-ppds.sh writes (run it and commit):"$'\n'"$(
      diff "$ppd_dir/${file##*/}" "$file" | head -n 20)"
done

for model in "${models[@]}"; do
  ppd=$(ppd_of "$model")
  [ -f "$ppd" ] || { check_fail "$model: no PPD at $ppd"; continue; }
  # Every rule as a warning at least, and no warning (the filter is not
  # installed here; test-install.sh checks it in the installed tree).
  result=$(cupstestppd -W all -I filters "$ppd" 2>&1)
  status=$?
  [ "$status" -eq 0 ] && ! grep -q WARN <<< "$result" ||
    check_fail "$model: cupstestppd -W all (status $status):"$'\n'"$result"
  /usr/bin/python3 "$here/ppd-pane-texts.py" "$resources" "$ppd" ||
    check_fail "$model: the Job Log group differs from the pane"
done

# What a queue of each model shows lp users.
cups_start "$JOBLOG_FILTER"
declare -A queue_of
for model in "${models[@]}"; do
  queue=${model// /_}
  queue_of[$model]=$queue
  cups_add_queue "$queue" "$(ppd_of "$model")"
done

# The Job Log group as lpoptions -l lists it, by what the model can do.
group_lines() {
  local server=$1 digits=$2
  local types="*Normal SamplePrint LockedPrint PausedPrint SavedPrint SaveDocumentPrint"
  [ "$server" = yes ] && types+=" DocumentServer"
  printf '%s\n' \
    "com.zelvo.pm.JobType/Job Type: $types" \
    "com.zelvo.pm.UserID/User ID: *Not-Set Custom.STRING" \
    "com.zelvo.pm.Password/Password ($digits digits): *Not-Set Custom.PASSCODE" \
    "com.zelvo.pm.EnableUserCode..b./Use User Code: True *False" \
    "com.zelvo.pm.UserCode/User Code: *Not-Set Custom.STRING" \
    "com.zelvo.pm.FileName/File Name: *Not-Set Custom.STRING"
}
declare -A expected=(
  ["Zelvo LP 4100 PS"]=$(group_lines no 4)
  ["Zelvo LP 4600 PS"]=$(group_lines no 4-8)
  ["Zelvo MF 5200 PS"]=$(group_lines yes 4)
  ["Zelvo MF 6200 PS"]=$(group_lines yes 4-8)
)
check_eq "the models the test knows and those of the pane" \
  "$(printf '%s\n' "${!expected[@]}" | sort)" "$(printf '%s\n' "${models[@]}" | sort)"

for model in "${models[@]}"; do
  queue=${queue_of[$model]}
  check_eq "$model: printer-make-and-model" "$model" \
    "$(cups_printer_attribute "$queue" printer-make-and-model)"
  check_eq "$model: lpoptions -l, the Job Log group" "${expected[$model]:-}" \
    "$(lpoptions -h "$CUPS_SERVER" -p "$queue" -l | grep '^com\.zelvo\.pm\.')"
done

# The admin's defaults, set with lpadmin in the two ways the administrator's guide shows.
# NAME=VALUE changes the queue's PPD, as the web interface does ...
lpadmin -h "$CUPS_SERVER" -p Zelvo_LP_4600_PS -o com.zelvo.pm.JobType=SavedPrint \
  -o com.zelvo.pm.FileName=Custom.minutes 2>&1 | grep -v 'Printer drivers are deprecated'
check_eq "lpadmin NAME=VALUE: the defaults in the queue's PPD" \
  "*Defaultcom.zelvo.pm.JobType: SavedPrint
*Defaultcom.zelvo.pm.FileName: Custom.minutes" \
  "$(grep -e '^\*Defaultcom.zelvo.pm.JobType' -e '^\*Defaultcom.zelvo.pm.FileName' \
    "$CUPS_DIR/ppd/Zelvo_LP_4600_PS.ppd")"
# ... NAME-default=VALUE makes cupsd add the value to every job without it.
lpadmin -h "$CUPS_SERVER" -p Zelvo_LP_4100_PS -o com.zelvo.pm.JobType-default=SamplePrint \
  -o com.zelvo.pm.UserID-default=Custom.carol -o com.zelvo.pm.EnableUserCode..b.-default=True \
  -o com.zelvo.pm.UserCode-default=Custom.5150 2>&1 | grep -v 'Printer drivers are deprecated'
earliest=$(minute_in "")
plain=$(cups_print Zelvo_LP_4100_PS "$SAMPLE_PS") || exit 1
cups_wait_jobs "$plain"
latest=$(minute_in "")
check_printed "lpadmin NAME-default=VALUE, a plain job" Zelvo_LP_4100_PS "$plain" \
  "$(printer_requests "Sample Print" carol 5150 "" "")" "$earliest" "$latest"

# The group's options leave the document as it was: no value, the password
# least of all, lands in what CUPS's own filters make of the job, only in the
# filter's request in front of it. (A queue passing the job on unchanged.)
make_reference_ppd "$(ppd_of "Zelvo MF 6200 PS")" "$generated/reference.ppd"
cups_add_queue reference "$generated/reference.ppd"
make_sample_pdf "$generated/report.pdf"
job_log_options=(-o com.zelvo.pm.JobType=LockedPrint -o com.zelvo.pm.UserID=Custom.alice
  -o com.zelvo.pm.Password=Custom.24681357 -o com.zelvo.pm.EnableUserCode..b.
  -o com.zelvo.pm.UserCode=Custom.4711 -o com.zelvo.pm.FileName=Custom.report)
plain_ps=$(cups_print reference "$SAMPLE_PS") || exit 1
plain_pdf=$(cups_print reference "$generated/report.pdf") || exit 1
with_ps=$(cups_print reference "$SAMPLE_PS" "${job_log_options[@]}") || exit 1
with_pdf=$(cups_print reference "$generated/report.pdf" "${job_log_options[@]}") || exit 1
cups_wait_jobs "$plain_ps" "$plain_pdf" "$with_ps" "$with_pdf"
for pair in "$plain_ps $with_ps PostScript" "$plain_pdf $with_pdf PDF"; do
  read -r plain with kind <<< "$pair"
  comparable_job "$(captured reference "$plain")" "$generated/plain"
  comparable_job "$(captured reference "$with")" "$generated/with"
  cmp -s "$generated/plain" "$generated/with" ||
    check_fail "$kind job: the Job Log options change the document:"$'\n'"$(
      diff "$generated/plain" "$generated/with" | head -n 20)"
  ! grep -a -q -e alice -e 24681357 "$generated/with" ||
    check_fail "$kind job: a Job Log value is in the document"
done

checks_done
