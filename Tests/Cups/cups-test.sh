# The start of every test that prints through a private scheduler, sourced
# before anything else:
#   source "$(dirname "$0")/cups-test.sh"            (Tests/Cups)
#   source "$(dirname "$0")/../Cups/cups-test.sh"    (elsewhere)
# Sets `here` to the test script's directory, loads the harness and the
# checks, and stops the scheduler however the test ends: at its exit, and on
# SIGTERM (CTest's timeout) or SIGINT, which would otherwise end bash without
# running the exit trap.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/cups-harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
trap cups_stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
