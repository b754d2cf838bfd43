// The values of one job and where each comes from: the job's own options,
// the standard IPP attributes, the queue's defaults, what the user gave at
// printing, the job's own fields. Each value comes from the first of its
// sources that has one; the sources of every value, first to last, are one
// table, VALUE_SOURCES in JobValues.cpp. An empty or blank value, "Not-Set"
// and the bare custom choice are no value, from any source. The lookups
// return what they found and record nothing: what a missing or refused value
// means is the caller's to say.
#ifndef JOBLOG_JOBVALUES_H
#define JOBLOG_JOBVALUES_H

#include <stddef.h>

#include <cups/cups.h>

#include "JobTypes.h"
#include "OptionNames.h"

// Why what cupsd hands a job as the user's answer is not taken for its PIN.
enum PinRefusal {
    PIN_NOT_REFUSED,
    PIN_NOT_OWNERS,     // given over the scheduler's socket by another user than the job's owner
    PIN_LOGIN,          // the login a client authenticated with, which cupsd keeps in its stead
    PIN_NOT_FOR_MODEL,  // not all digits, or not as many as the model takes
    PIN_STALE,          // kept in the spool since before the job was made (joblog tells)
};

// Where a job's values come from. Every pointer is borrowed.
typedef struct JobValues {
    int num_options;
    cups_option_t* options;  // the job's own options (argv[5])
    int num_defaults;
    cups_option_t* defaults;      // the queue's defaults of our options (never the password)
    const char* requesting_user;  // argv[2], the user who printed the job: its owner
    const char* title_file_name;  // argv[3] as a file name (fileNameFromTitle); NULL: none
    int pin_min_digits;           // the model's password length, from its PPD; 0 and 0 when
    int pin_max_digits;           // unknown: any password goes to the printer
    int queue_asks_for_pin;       // the joblog backend holds the job until it has a password
    const char* auth_user_name;   // the user ID given at printing; NULL when none
    const char* auth_password;    // the PIN given at printing; NULL when none
    enum PinRefusal pin_refusal;  // why an answer cupsd handed on is none of the two
} JobValues;

// A job's values from its options alone, as joblog sees them.
JobValues jobValuesOf(int num_options, cups_option_t* options, const char* requesting_user);

// What cupsd hands every filter and the backend of a job, in their
// environment, of the queue's auth-info: the queue's device URI and what it
// asks for, the answers (what the user gave at printing, or later with
// CUPS-Authenticate-Job), and, where they were given over the scheduler's
// socket, the number of the user who gave them.
typedef struct PrintTimeCredentials {
    const char* device_uri;          // DEVICE_URI
    const char* auth_info_required;  // AUTH_INFO_REQUIRED
    const char* user_name;           // AUTH_USERNAME
    const char* password;            // AUTH_PASSWORD
    const char* uid;                 // AUTH_UID
} PrintTimeCredentials;

PrintTimeCredentials printTimeCredentialsOfEnvironment(void);

// The job's title as a file name the printer takes: its ASCII letters and
// digits, at most FILE_NAME_MAX_LENGTH; "Job" and the job ID for a title
// with none. file_name holds FILE_NAME_MAX_LENGTH + 1 bytes.
void fileNameFromTitle(const char* title, const char* job_id, char* file_name);

// A text value in any of its forms: plain, or "Custom.VALUE" as dialogs send
// a typed value (in any letter case); NULL for the forms that carry none: an
// empty or blank value, "Not-Set" (an untouched field), and the custom choice
// without a value, "Custom" or "Custom." (what a dialog that cannot type
// sends for the choice).
const char* textValueOf(const char* value);

// 1 when the comma-separated auth-info-required list (NULL for none) names
// the keyword.
int authInfoNames(const char* auth_info_required, const char* keyword);

// Takes what the user was asked for at printing: on a queue that prints
// through the joblog backend (device_uri) and asks for a password
// (auth_info_required names "password"), the password is the Job PIN, and the
// user name (where it is asked for too) the user ID. Any other backend's
// credentials (an SMB password, say) are never taken for a PIN. Neither is
// taken (pin_refusal says why) when another user than the job's owner gave
// them over the scheduler's socket; when they are the login cupsd keeps for
// a client that authenticated without answering the queue (it writes a user
// name with them, which a queue that asks for the password alone never
// gets); or when the PIN is not one the model takes (pin_min_digits and
// pin_max_digits, set first). The job then waits for its PIN as if it had
// none.
void takePrintTimeCredentials(JobValues* values, const PrintTimeCredentials* credentials);

// Takes back what was given at printing, for the reason given (PIN_STALE:
// joblog finds the answers older than the job).
void refusePrintTimeCredentials(JobValues* values, enum PinRefusal why);

// Whether the PIN is one a model that takes min_digits to max_digits digits
// can take (0 and 0: any model). An empty one is none.
int isPinForModel(const char* pin, int min_digits, int max_digits);

// What a PIN must be on such a model, in words for its user: "The PIN must
// be 4 to 8 digits on this printer".
void describePinForModel(char* text, size_t size, int min_digits, int max_digits);

// Where a value came from (see VALUE_SOURCES).
enum ValueSourceKind {
    SOURCE_END,
    SOURCE_OPTION,                  // a text option in any of its forms (ours, job-password)
    SOURCE_CHOICE,                  // our option as it stands: a job type name, a switch
    SOURCE_ATTRIBUTE,               // a standard IPP attribute, as it stands
    SOURCE_ATTRIBUTE_SWITCH,        // "True" where the attribute has a value
    SOURCE_BILLING_CODE,            // job-billing, when it is 1 to 8 digits
    SOURCE_USER_CODE_FROM_BILLING,  // "True" where the user code comes from job-billing
    SOURCE_QUEUE_DEFAULT,           // the queue's default of our option, from its PPD
    SOURCE_PRINT_TIME,              // what the user gave when the queue asked at printing
    SOURCE_VALUE,                   // the value of another row (the Job PIN)
    SOURCE_REQUESTING_USER,         // the user who printed the job (held jobs only)
    SOURCE_JOB_TITLE,               // the job's title, as a file name (held jobs only)
    SOURCE_EMPTY_OPTION,            // our option sent empty, as the pane sends an empty field
};

typedef struct ValueSource {
    enum ValueSourceKind kind;
    const char* name;  // the option, attribute, variable or row; NULL for the job's own fields
} ValueSource;

// A value and the source it came from; text NULL (and source NULL) when no
// source has one.
typedef struct FoundValue {
    const char* text;
    const ValueSource* source;
} FoundValue;

// The value a row of VALUE_SOURCES names (OPTION_USER_ID, VALUE_JOB_PIN, ...).
#define VALUE_JOB_PIN "Job PIN"
FoundValue lookUpValue(const JobValues* values, const char* value_name);
const char* valueOf(const JobValues* values, const char* value_name);

// The job type's code: Normal when the job and its queue name no known job
// type (a value string such as "Locked Print" or a PPD keyword such as
// LockedPrint, in any letter case). A password locks the job: a named type
// that takes none (Normal, Sample Print, Paused Print) becomes Locked Print
// for a Job PIN, and for the Job Log password on a queue that asks for the
// PIN or on a job that names no type of its own.
int jobTypeCode(const JobValues* values);

// The job type name the job (or its queue) gives when it names no known job
// type; NULL otherwise.
const char* unknownJobTypeName(const JobValues* values);

// 1 when the job carries a password: ours, a Job PIN, or one given at printing.
int carriesPassword(const JobValues* values);

// 1 when the user gave a PIN at printing (a blank one is none).
int pinTypedAtPrinting(const JobValues* values);

// 1 when the queue asks for a PIN at printing and the job has no password
// from any source: the joblog backend holds such a job until it is given.
int waitsForPin(const JobValues* values);

// 1 when the job must reach the printer locked: its queue asks for the PIN,
// or it is a Locked Print job, or a stored job with a password.
int asksForLock(const JobValues* values);

// 1 when the user code goes to the printer: its switch is "True" in any case.
int switchesUserCodeOn(const JobValues* values);

// The password, judged for the model (pin_min_digits to pin_max_digits).
enum PasswordVerdict {
    PASSWORD_NONE,           // no source has one
    PASSWORD_TAKEN,          // text is the password
    PASSWORD_ENCRYPTED,      // a job-password that arrived hashed: no printer can take it
    PASSWORD_NOT_FOR_MODEL,  // not all digits, or not as many as the model takes
};
typedef struct PasswordFound {
    enum PasswordVerdict verdict;
    FoundValue found;
} PasswordFound;
PasswordFound judgePassword(const JobValues* values);

// Bytes the job's values can take beyond its options argument: the queue's
// defaults, the requesting user, the title and what was given at printing.
size_t valuesLengthBeyondOptions(const JobValues* values);

// What the value of an option or attribute is, in words ("a user ID").
const char* optionDescription(const char* option_name);

#endif
