// The PostScript job-control snippet: user information for the printer's
// "setuserinfo", and for held-job types the request that locks, proofs, stores
// or pauses the job.
#ifndef JOBLOG_INSERTSTRING_H
#define JOBLOG_INSERTSTRING_H

#include <stddef.h>

#include "JobInfo.h"

// A snippet buffer large enough for any values that options_argument can
// carry: every value byte may become a four-byte escape and the user ID
// appears twice.
size_t insertStringSize(const char* options_argument);

// The same for a job whose values may also come from the queue's defaults or
// its requesting user.
size_t insertStringSizeForJob(const JobInfo* job_info, const char* options_argument);

// Builds the snippet of the job's type into insert_str (NUL-terminated),
// its lines ending in linefeed_code. 0 on success; 1 (ERR_JOB_INFO, after
// the missing value's own cause) when a value the job type needs is absent
// or refused, or the snippet would not fit.
int getInsertStringWithLinefeed(const JobInfo* job_info, char* insert_str,
                                size_t size_of_insert_str, const char* linefeed_code);

// Whether the bytes from `at` to end_of_data (inclusive) begin with a snippet
// as this filter writes it: its user-information request, with escaped
// values, a 12-digit time stamp and one line end throughout. COMPARE_MATCH,
// COMPARE_PARTIAL when they match so far but end first, COMPARE_MISMATCH.
// job_ends tells that no byte follows end_of_data (a CR there is no CR LF).
// A job that carries one went through this filter before.
int compareWithSnippet(const char* at, const char* end_of_data, int job_ends);

// Whether the snippet at `at` (one compareWithSnippet matches) goes on with a
// request that locks the job: Locked Print's, or a stored job's with a
// password that is not empty, and with password NULL any such one, else
// exactly that password as the snippet writes it (escaped). COMPARE_MATCH
// when it does, COMPARE_MISMATCH when what follows is anything else,
// COMPARE_PARTIAL when the bytes end inside what may yet be one.
int compareWithLockRequest(const char* at, const char* end_of_data, int job_ends,
                           const char* password);

// The local time as 12 digits, year to minute, and a NUL.
void getCurrentTime(char* current_time);

#endif
