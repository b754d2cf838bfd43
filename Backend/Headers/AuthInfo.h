// What a queue asks of the person who prints, in CUPS's words: the queue's
// auth-info-required keywords (cupsd hands them to the backend as the
// comma-separated AUTH_INFO_REQUIRED), and the reason cupsd gives a job it
// holds until they come.
#ifndef JOBLOG_AUTHINFO_H
#define JOBLOG_AUTHINFO_H

// The keywords joblog and joblog-pin know: the job's PIN and its user ID.
#define AUTH_INFO_PASSWORD "password"
#define AUTH_INFO_USERNAME "username"

// The job-state-reasons keyword of a job held for its auth-info.
#define REASON_HELD_FOR_AUTHENTICATION "cups-held-for-authentication"

// 1 when the comma-separated list (NULL for none) has the keyword as one of
// its items.
int listNamesKeyword(const char* list, const char* keyword);

#endif
