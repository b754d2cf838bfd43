// What a queue asks of the person who prints, in CUPS's words: the queue's
// auth-info-required keywords (JobInfo.h, where the filter and joblog read
// them), and the reason cupsd gives a job it holds until they come.
#ifndef JOBLOG_AUTHINFO_H
#define JOBLOG_AUTHINFO_H

#include "JobInfo.h"

// The job-state-reasons keyword of a job held for its auth-info, and its
// job-hold-until, which outlasts a restart of cupsd (the reason does not).
#define REASON_HELD_FOR_AUTHENTICATION "cups-held-for-authentication"
#define HOLD_UNTIL_AUTH_INFO "auth-info-required"

#endif
