# The start of every test that prints through a private scheduler, sourced
# before anything else:
#   source "$(dirname "$0")/cups-test.sh"            (Tests/Cups)
#   source "$(dirname "$0")/../Cups/cups-test.sh"    (elsewhere)
# Sets `here` to the test script's directory, loads the harness and the
# checks, and stops the scheduler however the test ends: at its exit, and on
# SIGTERM (CTest's timeout) or SIGINT, which would otherwise end bash without
# running the exit trap. CTest gives the test JOBLOG_FILTER, the built
# joblogfilter, which the scheduler runs (cups_start "$JOBLOG_FILTER").
set -u
here=$(cd "$(dirname "$0")" && pwd)
: "${JOBLOG_FILTER:?the built joblogfilter}"
source "$(dirname "${BASH_SOURCE[0]}")/cups-harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
trap cups_stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# A test whose client runs under a virtual X server fails at once, saying
# what to install, where the X server is missing.
require_xvfb() {
  local tool
  for tool in xvfb-run xauth Xvfb; do
    command -v "$tool" > /dev/null ||
      cups_fail "$tool is missing (scripts/install-deps.sh installs xvfb and xauth)"
  done
}
