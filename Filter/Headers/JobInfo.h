// One job's record in the filter: the options CUPS passed, the queue's
// defaults from its PPD, the model's password length, and the typed lookups
// the snippet builders use. The names and value rules are the job options'
// contract (JobOptions/); this record holds what they are looked up in.
#ifndef JOBLOG_JOBINFO_H
#define JOBLOG_JOBINFO_H

#include <stddef.h>

#include <cups/cups.h>

#include "JobTypes.h"
#include "JobValues.h"
#include "OptionNames.h"

typedef struct JobInfo {
    const char* id;  // argv[1], borrowed
    int num_options;
    cups_option_t* options;  // owned; from cupsParseOptions
    int num_defaults;
    cups_option_t* defaults;  // owned; the queue's defaults of our options (never the password)
    char title_file_name[FILE_NAME_MAX_LENGTH + 1];  // argv[3] as a file name
    JobValues values;  // where each value comes from: the fields above, argv[2] and the
                       // model's password length
} JobInfo;

// A new record for argv[1], argv[2], argv[3] and the options in argv[5]; NULL
// (ERR_MEMORY) when it cannot be allocated. The caller guarantees argv[0] to
// argv[5]. The record has no queue defaults until loadQueueDefaults.
JobInfo* CreateJobInfo(int argc, const char* const* argv);
void DisposeJobInfo(JobInfo* job_info);

// Takes the queue's defaults of our options and the model's password length
// from the PPD at ppd_path (cupsd names it in the PPD environment variable).
// Without a path, or with a PPD that cannot be read, the job has none.
void loadQueueDefaults(JobInfo* job_info, const char* ppd_path);

// Takes what the user gave at printing (takePrintTimeCredentials), once the
// queue's PPD has told the model's password length.
void loadPrintTimeCredentials(JobInfo* job_info, const PrintTimeCredentials* credentials);

// The job type's code (jobTypeCode), and the user code switch
// (switchesUserCodeOn). Neither records an error.
int getJobType(const JobInfo* job_info);
int useUserCode(const JobInfo* job_info);

// The values a snippet needs; NULL when no source has one. None records an
// error: a value the job goes without is the snippet's to report.
const char* getUserID(const JobInfo* job_info);
const char* getUserCode(const JobInfo* job_info);
const char* getFileName(const JobInfo* job_info);
const char* getClientTimeZone(const JobInfo* job_info);

// The password; NULL when no source has one, and NULL with the cause recorded
// when the printer could not take it: a job-password that arrived encrypted
// (ERR_ENCRYPTED_PASSWORD), or one the model cannot take, not all digits or
// not of the length the PPD allows (ERR_BAD_PASSWORD, naming its source).
const char* getPassword(const JobInfo* job_info);

#endif
