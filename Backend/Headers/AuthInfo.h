// What cupsd calls a job held for its PIN (the names of what a queue asks
// for are the job options' contract, OptionNames.h).
#ifndef JOBLOG_AUTHINFO_H
#define JOBLOG_AUTHINFO_H

// The job-state-reasons keyword of a job held for its auth-info, and its
// job-hold-until, which outlasts a restart of cupsd (the reason does not).
constexpr const char* REASON_HELD_FOR_AUTHENTICATION = "cups-held-for-authentication";
constexpr const char* HOLD_UNTIL_AUTH_INFO = "auth-info-required";

#endif
