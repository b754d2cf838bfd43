// The client's time zone as the pane writes it into the print settings: a
// POSIX TZ rule with no daylight part, which the filter sets as TZ so that
// the job's time stamp is the client's wall clock.
#ifndef JOBLOG_CLIENTTIMEZONE_H
#define JOBLOG_CLIENTTIMEZONE_H

#include "JobLogPlatform.h"

// The zone now: its name (three or more letters, else <quoted>, else made
// of the offset east of UTC, as "<+0530>"), then the offset west of UTC in
// hours, with the minutes (and seconds) when it has them: "JST-9", "PST8",
// "IST-5:30", "NST3:30", "<-03>3". The caller releases it; NULL when the
// local time cannot be had.
CFStringRef CreateClientTimeZoneString();

#endif
