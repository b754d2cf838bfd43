// The client's time zone as the job carries it: a POSIX TZ rule, taken only
// when it is one, so that the C library never goes looking for a zone file.
#ifndef JOBLOG_TIMEZONE_H
#define JOBLOG_TIMEZONE_H

// Longer values are no time zone the Job Log pane writes.
#define TIME_ZONE_MAX_LENGTH 64

// 1 when value is wholly a POSIX TZ rule: std offset [dst [offset] [,rule]],
// names of three or more letters or <...> quoted (letters, digits, + and -),
// offsets [+-]hh[:mm[:ss]], rules Jn, n or Mm.w.d with an optional /time.
int isPosixTimeZoneRule(const char* value);

// Sets TZ to time_zone when it is such a rule and returns 1; otherwise
// leaves the filter's own zone and returns 0.
int applyClientTimeZone(const char* time_zone);

#endif
