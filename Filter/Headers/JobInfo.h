// One job's options as CUPS passed them, and the typed lookups the snippet
// builders use. The keys are the ones the Job Log pane writes into the
// print-settings ticket; the printing system hands them over as job options.
#ifndef JOBLOG_JOBINFO_H
#define JOBLOG_JOBINFO_H

#include <stddef.h>

#include <cups/cups.h>

#define OPTION_USER_ID "com.zelvo.pm.UserID"
#define OPTION_PASSWORD "com.zelvo.pm.Password"
#define OPTION_ENABLE_USER_CODE "com.zelvo.pm.EnableUserCode..b."
#define OPTION_USER_CODE "com.zelvo.pm.UserCode"
#define OPTION_FILE_NAME "com.zelvo.pm.FileName"
#define OPTION_JOB_TYPE "com.zelvo.pm.JobType"
#define OPTION_TIME_ZONE "com.zelvo.pm.TimeZone"

// Standard IPP job attributes that CUPS passes on when the queue offers them.
// Clients that do not write the options above (IPP Everywhere clients, phones,
// other desktops) send these for the same purposes; they stand in wherever
// the option of our own is absent.
#define ATTRIBUTE_ACCOUNTING_USER_ID "job-accounting-user-id"
#define ATTRIBUTE_ACCOUNT_ID "job-account-id"
#define ATTRIBUTE_PASSWORD "job-password"
#define ATTRIBUTE_PASSWORD_ENCRYPTION "job-password-encryption"
// The billing field of the Qt and GTK dialogs' job tabs; free text.
#define ATTRIBUTE_BILLING "job-billing"

// What the desktop asks the user for when a queue requires it (the queue's
// auth-info-required): cupsd hands it to the job's filters and backend in
// these environment variables. On a queue that prints through the joblog
// backend they are the Job PIN and the user ID.
#define AUTH_INFO_REQUIRED "AUTH_INFO_REQUIRED"
#define AUTH_USER_NAME "AUTH_USERNAME"
#define AUTH_PASSWORD "AUTH_PASSWORD"
// The keywords of auth-info-required for a password and a user name.
#define AUTH_INFO_PASSWORD "password"
#define AUTH_INFO_USERNAME "username"
// The device URI of a queue whose jobs the joblog backend holds for their
// PIN: "joblog:" and the printer's own URI.
#define JOBLOG_BACKEND_SCHEME "joblog:"
// The type joblogfilter writes: the destination type of its line in the
// model's PPD (*cupsFilter2), which cupsd names as a job's
// FINAL_CONTENT_TYPE when that line ended the job's filters.
#define JOBLOG_FILTER_OUTPUT_TYPE "application/postscript"

#define JOB_TYPE_NORMAL_PRINT 1
#define JOB_TYPE_LOCKED_PRINT 2
#define JOB_TYPE_SAMPLE_PRINT 3
#define JOB_TYPE_DOCUMENT_SERVER 4
#define JOB_TYPE_PAUSED_PRINT 5
#define JOB_TYPE_SAVED_PRINT 6
#define JOB_TYPE_SAVE_DOCUMENT_PRINT 7

// What desktop dialogs send for the text options of the queue's PPD: a typed
// value as "Custom.VALUE", an untouched field as the fixed choice "Not-Set".
#define CUSTOM_VALUE_PREFIX "Custom."
#define NOT_SET_CHOICE "Not-Set"
// The custom choice itself: what a dialog that cannot type a value sends.
#define CUSTOM_CHOICE "Custom"

// A file name made from the job's title: 16 bytes and a NUL.
#define FILE_NAME_FROM_TITLE_SIZE 17

typedef struct JobInfo {
    const char* id;  // argv[1], borrowed
    int num_options;
    cups_option_t* options;                           // owned; from cupsParseOptions
    const char* user;                                 // argv[2], the requesting user, borrowed
    char title_file_name[FILE_NAME_FROM_TITLE_SIZE];  // argv[3] as a file name
    int num_defaults;
    cups_option_t* defaults;  // owned; the queue's defaults of our options (never the password)
    int password_min_digits;  // the model's password length from the PPD; 0 when unknown
    int password_max_digits;
    int queue_asks_for_pin;      // the joblog backend holds the job until it has a password
    const char* auth_user_name;  // the user ID typed at printing; borrowed, NULL when none
    const char* auth_password;   // the PIN typed at printing; borrowed, NULL when none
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

// Takes what the user was asked for at printing, from the environment cupsd
// gives the job: on a queue that prints through the joblog backend
// (device_uri) and asks for a password (auth_info_required names
// "password"), the password is the Job PIN, and the user name (where it is
// asked for too) the user ID. Any other backend's credentials (an SMB
// password, say) are never taken for a PIN.
void loadPrintTimeCredentials(JobInfo* job_info, const char* device_uri,
                              const char* auth_info_required, const char* auth_user_name,
                              const char* auth_password);

// 1 when the comma-separated auth-info-required list (NULL for none) names
// the keyword.
int authInfoNames(const char* auth_info_required, const char* keyword);

// 1 when the user typed a PIN at printing (an empty one is none).
int pinTypedAtPrinting(const JobInfo* job_info);

// 1 when the queue asks for a PIN at printing and the job has no password
// from any source: the joblog backend holds such a job until it is given.
int waitsForPin(const JobInfo* job_info);

// Bytes the job's values can take beyond its options argument: the queue's
// defaults, the requesting user and what was typed at printing, which can
// stand in for a value.
size_t valuesLengthBeyondOptions(const JobInfo* job_info);

// The option's value, or NULL (recording ERR_NO_OPTION) when the job has none.
const char* getCupsOption(const JobInfo* job_info, const char* option_name);

// Every value below comes from the first of its sources that has one: the
// job's own option, the standard IPP attributes, the queue's default, the
// job's own fields. The sources of each value, first to last, are one table,
// VALUE_SOURCES in JobInfo.cpp (the README shows it). None of these lookups
// records an error: a value the job goes without is no failure.

// The job type code: Normal when the job and its queue name no known job type
// (a value string such as "Locked Print" or a PPD keyword such as LockedPrint,
// in any letter case). A password locks the job: a named type that takes
// none (Normal, Sample Print, Paused Print) becomes Locked Print for a Job
// PIN, and for the Job Log password on a queue that asks for the PIN or on a
// job that names no type of its own.
int getJobType(const JobInfo* job_info);

// 1 when the job must reach the printer locked: its queue asks for the PIN,
// or it is a Locked Print job, or a stored job with a password.
int asksForLock(const JobInfo* job_info);

// The job type name the job (or its queue) gives when it names no known job
// type; NULL otherwise.
const char* unknownJobTypeName(const JobInfo* job_info);

// 1 when the job carries a password: ours or a Job PIN.
int carriesPassword(const JobInfo* job_info);

// "Locked Print" and so on; "Normal Print" for any code outside 2 to 7.
const char* jobTypeName(int job_type);

// What the value of an option is, in words for an error line ("a user ID").
const char* optionDescription(const char* option_name);

// 1 when the user code goes to the printer: its switch is "True" in any case.
int useUserCode(const JobInfo* job_info);

// The values a snippet needs; NULL when no source has one.
const char* getUserID(const JobInfo* job_info);
const char* getUserCode(const JobInfo* job_info);
const char* getFileName(const JobInfo* job_info);

// The password; NULL when no source has one, and NULL with the cause recorded
// when the printer could not take it: a job-password that arrived encrypted
// (ERR_ENCRYPTED_PASSWORD), or one the model cannot take, not all digits or
// not of the length the PPD allows (ERR_BAD_PASSWORD, naming its source).
const char* getPassword(const JobInfo* job_info);

// The time zone as the job carries it; NULL when absent.
const char* getClientTimeZone(const JobInfo* job_info);

#endif
