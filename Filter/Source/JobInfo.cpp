// The job record: argv[5] parsed once by libcups, looked up by name afterwards,
// and the queue's defaults from its PPD for whatever the job leaves out. This
// file is the one place that knows the options' names and the forms their
// values come in.
#include "JobInfo.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "Exception.h"
#include "QueuePPD.h"

// The job's title as a file name the printer takes: its ASCII letters and
// digits, at most FILE_NAME_FROM_TITLE_SIZE - 1; "Job" and the job ID for a
// title with none.
static void fileNameFromTitle(const char* title, const char* id, char* file_name) {
    size_t used = 0;
    for (const char* c = title != nullptr ? title : ""; *c != '\0'; ++c) {
        if (used + 1 == FILE_NAME_FROM_TITLE_SIZE) break;
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))
            file_name[used++] = *c;
    }
    file_name[used] = '\0';
    if (used == 0) snprintf(file_name, FILE_NAME_FROM_TITLE_SIZE, "Job%s", id != nullptr ? id : "");
}

JobInfo* CreateJobInfo(int argc, const char* const* argv) {
    (void)argc;
    JobInfo* job_info = static_cast<JobInfo*>(malloc(sizeof(JobInfo)));
    if (job_info == nullptr) {
        recordError(ERR_MEMORY);
        return nullptr;
    }
    job_info->id = argv[1];
    job_info->user = argv[2];
    fileNameFromTitle(argv[3], argv[1], job_info->title_file_name);
    job_info->options = nullptr;
    job_info->num_options = cupsParseOptions(argv[5], 0, &job_info->options);
    job_info->num_defaults = 0;
    job_info->defaults = nullptr;
    job_info->password_min_digits = 0;
    job_info->password_max_digits = 0;
    job_info->queue_asks_for_pin = 0;
    job_info->auth_user_name = nullptr;
    job_info->auth_password = nullptr;
    return job_info;
}

void DisposeJobInfo(JobInfo* job_info) {
    if (job_info == nullptr) return;
    cupsFreeOptions(job_info->num_options, job_info->options);
    cupsFreeOptions(job_info->num_defaults, job_info->defaults);
    free(job_info);
}

// A choice (a job type name, the switch), an attribute or what was typed at
// printing, as it stands; NULL when absent, empty or only blanks.
static const char* givenValue(const char* value) {
    return value != nullptr && value[strspn(value, " \t")] != '\0' ? value : nullptr;
}

// A text value in any of its forms: plain, or "Custom.VALUE" as dialogs send
// a typed value (CUPS reads the prefix in any letter case); NULL for the forms
// that carry none: an empty or blank value, "Not-Set" (an untouched field),
// and the custom choice without a value, "Custom" or "Custom.", which is what
// a dialog that cannot type sends for the choice.
static const char* textValue(const char* value) {
    if (givenValue(value) == nullptr || strcasecmp(value, NOT_SET_CHOICE) == 0 ||
        strcasecmp(value, CUSTOM_CHOICE) == 0)
        return nullptr;
    size_t prefix_length = strlen(CUSTOM_VALUE_PREFIX);
    if (strncasecmp(value, CUSTOM_VALUE_PREFIX, prefix_length) != 0) return value;
    return givenValue(value + prefix_length);
}

// The options a queue may give defaults for. The password is not among them:
// anyone may download a queue's PPD.
static const char* const OPTIONS_WITH_QUEUE_DEFAULTS[] = {
    OPTION_JOB_TYPE, OPTION_USER_ID, OPTION_ENABLE_USER_CODE, OPTION_USER_CODE, OPTION_FILE_NAME,
};

// The job's own options among those, to mark over the queue's defaults. Only
// these matter here, and libcups leaks a little for others (its PPD cache).
static int ownOptionsWithQueueDefaults(const JobInfo* job_info, cups_option_t** options) {
    int num_options = 0;
    *options = nullptr;
    for (const char* name : OPTIONS_WITH_QUEUE_DEFAULTS) {
        const char* value = cupsGetOption(name, job_info->num_options, job_info->options);
        // A custom choice without a value counts as the untouched field. (No
        // job type or switch takes those forms; marking them marks nothing.)
        if (value != nullptr && textValue(value) == nullptr) value = NOT_SET_CHOICE;
        if (value != nullptr) num_options = cupsAddOption(name, value, num_options, options);
    }
    return num_options;
}

void loadQueueDefaults(JobInfo* job_info, const char* ppd_path) {
    if (ppd_path == nullptr || *ppd_path == '\0') return;
    cups_option_t* own_options;
    int num_own_options = ownOptionsWithQueueDefaults(job_info, &own_options);
    QueuePPD* ppd = openQueuePPD(ppd_path, num_own_options, own_options);
    cupsFreeOptions(num_own_options, own_options);
    if (ppd == nullptr) return;
    for (const char* name : OPTIONS_WITH_QUEUE_DEFAULTS) {
        const char* value = textValue(markedValue(ppd, name));
        if (value != nullptr && *value != '\0')
            job_info->num_defaults =
                cupsAddOption(name, value, job_info->num_defaults, &job_info->defaults);
    }
    passcodeLength(ppd, OPTION_PASSWORD, &job_info->password_min_digits,
                   &job_info->password_max_digits);
    closeQueuePPD(ppd);
}

int authInfoNames(const char* auth_info_required, const char* keyword) {
    size_t length = strlen(keyword);
    for (const char* item = auth_info_required; item != nullptr; item = strchr(item, ',')) {
        if (*item == ',') ++item;
        if (strncmp(item, keyword, length) == 0 && (item[length] == ',' || item[length] == '\0'))
            return 1;
    }
    return 0;
}

void loadPrintTimeCredentials(JobInfo* job_info, const char* device_uri,
                              const char* auth_info_required, const char* auth_user_name,
                              const char* auth_password) {
    if (device_uri == nullptr || auth_info_required == nullptr ||
        strncmp(device_uri, JOBLOG_BACKEND_SCHEME, strlen(JOBLOG_BACKEND_SCHEME)) != 0 ||
        !authInfoNames(auth_info_required, AUTH_INFO_PASSWORD))
        return;
    job_info->queue_asks_for_pin = 1;
    job_info->auth_password = auth_password;
    if (authInfoNames(auth_info_required, AUTH_INFO_USERNAME))
        job_info->auth_user_name = auth_user_name;
}

size_t valuesLengthBeyondOptions(const JobInfo* job_info) {
    size_t length = job_info->user != nullptr ? strlen(job_info->user) : 0;
    length += strlen(job_info->title_file_name);
    if (job_info->auth_user_name != nullptr) length += strlen(job_info->auth_user_name);
    if (job_info->auth_password != nullptr) length += strlen(job_info->auth_password);
    for (int i = 0; i < job_info->num_defaults; ++i) length += strlen(job_info->defaults[i].value);
    return length;
}

// The value of an option exactly as the job carries it, or NULL; no error is
// recorded.
static const char* findOption(const JobInfo* job_info, const char* option_name) {
    return cupsGetOption(option_name, job_info->num_options, job_info->options);
}

static const char* findQueueDefault(const JobInfo* job_info, const char* option_name) {
    return cupsGetOption(option_name, job_info->num_defaults, job_info->defaults);
}

const char* getCupsOption(const JobInfo* job_info, const char* option_name) {
    const char* value = findOption(job_info, option_name);
    if (value == nullptr) recordErrorAbout(ERR_NO_OPTION, option_name);
    return value;
}

static const struct {
    const char* value;    // what the Job Log pane writes
    const char* keyword;  // the choice of the queue's PPD
    int job_type;
} JOB_TYPES[] = {
    {"Normal", "Normal", JOB_TYPE_NORMAL_PRINT},
    {"Locked Print", "LockedPrint", JOB_TYPE_LOCKED_PRINT},
    {"Sample Print", "SamplePrint", JOB_TYPE_SAMPLE_PRINT},
    {"Document Server", "DocumentServer", JOB_TYPE_DOCUMENT_SERVER},
    {"Paused Print", "PausedPrint", JOB_TYPE_PAUSED_PRINT},
    {"Saved Print", "SavedPrint", JOB_TYPE_SAVED_PRINT},
    {"Save Document Print", "SaveDocumentPrint", JOB_TYPE_SAVE_DOCUMENT_PRINT},
};

// The job type a name stands for, in any letter case; 0 for none.
static int jobTypeOfName(const char* name) {
    for (const auto& job_type : JOB_TYPES) {
        if (strcasecmp(name, job_type.value) == 0 || strcasecmp(name, job_type.keyword) == 0)
            return job_type.job_type;
    }
    return 0;
}

const char* jobTypeName(int job_type) {
    for (const auto& known : JOB_TYPES) {
        if (known.job_type == job_type && job_type != JOB_TYPE_NORMAL_PRINT) return known.value;
    }
    return "Normal Print";
}

const char* optionDescription(const char* option_name) {
    static const struct {
        const char* name;
        const char* description;
    } descriptions[] = {
        {OPTION_USER_ID, "a user ID"},     {ATTRIBUTE_ACCOUNTING_USER_ID, "a user ID"},
        {OPTION_PASSWORD, "a password"},   {ATTRIBUTE_PASSWORD, "a password"},
        {OPTION_USER_CODE, "a user code"}, {ATTRIBUTE_ACCOUNT_ID, "a user code"},
        {OPTION_FILE_NAME, "a file name"},
    };
    for (const auto& known : descriptions) {
        if (option_name != nullptr && strcmp(option_name, known.name) == 0)
            return known.description;
    }
    return "a value";
}

// Where a value can come from. The filter asks a value's sources in the order
// of its row in VALUE_SOURCES and takes the first that has one.
enum ValueSourceKind {
    SOURCE_END,
    SOURCE_OPTION,                  // a text option in any of its forms (ours, job-password)
    SOURCE_CHOICE,                  // our option as it stands: a job type name, a switch
    SOURCE_ATTRIBUTE,               // a standard IPP attribute, as it stands
    SOURCE_ATTRIBUTE_SWITCH,        // "True" where the attribute has a value
    SOURCE_BILLING_CODE,            // job-billing, when it is 1 to 8 digits
    SOURCE_USER_CODE_FROM_BILLING,  // "True" where the user code comes from job-billing
    SOURCE_QUEUE_DEFAULT,           // the queue's default of our option, from its PPD
    SOURCE_PRINT_TIME,              // what the user typed when the desktop asked at printing
    SOURCE_VALUE,                   // the value of another row (the Job PIN)
    SOURCE_REQUESTING_USER,         // the user who printed the job (held jobs only)
    SOURCE_JOB_TITLE,               // the job's title, as a file name (held jobs only)
    SOURCE_EMPTY_OPTION,            // our option sent empty, as the pane sends an empty field
};

typedef struct ValueSource {
    ValueSourceKind kind;
    const char* name;  // the option, attribute or row; NULL for the job's own fields
} ValueSource;

#define MAX_VALUE_SOURCES 6

// The Job PIN: a standard client's job-password, or what the user typed when
// the desktop asked for it at printing. It holds the job (see getJobType).
#define VALUE_JOB_PIN "Job PIN"

// Every value the filter takes from a job, and its sources, first to last.
// An empty value, "Not-Set" and a bare "Custom" are no value from any source;
// an empty option of ours stands only where its row ends in it, when no
// source before has a value.
static const struct {
    const char* value;  // our option, or a name of the filter's own
    ValueSource sources[MAX_VALUE_SOURCES];
} VALUE_SOURCES[] = {
    {OPTION_JOB_TYPE, {{SOURCE_CHOICE, OPTION_JOB_TYPE}, {SOURCE_QUEUE_DEFAULT, OPTION_JOB_TYPE}}},
    {OPTION_USER_ID,
     {{SOURCE_OPTION, OPTION_USER_ID},
      {SOURCE_ATTRIBUTE, ATTRIBUTE_ACCOUNTING_USER_ID},
      {SOURCE_PRINT_TIME, AUTH_USER_NAME},
      {SOURCE_QUEUE_DEFAULT, OPTION_USER_ID},
      {SOURCE_REQUESTING_USER, nullptr},
      {SOURCE_EMPTY_OPTION, OPTION_USER_ID}}},
    {OPTION_USER_CODE,
     {{SOURCE_OPTION, OPTION_USER_CODE},
      {SOURCE_ATTRIBUTE, ATTRIBUTE_ACCOUNT_ID},
      {SOURCE_BILLING_CODE, ATTRIBUTE_BILLING},
      {SOURCE_QUEUE_DEFAULT, OPTION_USER_CODE},
      {SOURCE_EMPTY_OPTION, OPTION_USER_CODE}}},
    // A billing code typed into a dialog's billing field switches the user
    // code on (an untouched Job Log section sends the switch off).
    {OPTION_ENABLE_USER_CODE,
     {{SOURCE_USER_CODE_FROM_BILLING, OPTION_USER_CODE},
      {SOURCE_CHOICE, OPTION_ENABLE_USER_CODE},
      {SOURCE_ATTRIBUTE_SWITCH, ATTRIBUTE_ACCOUNT_ID},
      {SOURCE_QUEUE_DEFAULT, OPTION_ENABLE_USER_CODE}}},
    {OPTION_FILE_NAME,
     {{SOURCE_OPTION, OPTION_FILE_NAME},
      {SOURCE_QUEUE_DEFAULT, OPTION_FILE_NAME},
      {SOURCE_JOB_TITLE, nullptr},
      {SOURCE_EMPTY_OPTION, OPTION_FILE_NAME}}},
    // Never from the queue's default: anyone may read a queue's PPD. An empty
    // one only for a stored job, which the pane lets go without one.
    {OPTION_PASSWORD,
     {{SOURCE_OPTION, OPTION_PASSWORD},
      {SOURCE_VALUE, VALUE_JOB_PIN},
      {SOURCE_EMPTY_OPTION, OPTION_PASSWORD}}},
    {VALUE_JOB_PIN, {{SOURCE_OPTION, ATTRIBUTE_PASSWORD}, {SOURCE_PRINT_TIME, AUTH_PASSWORD}}},
    {OPTION_TIME_ZONE, {{SOURCE_OPTION, OPTION_TIME_ZONE}}},
};

// A value and the source it came from (for an error line about it, and for
// the rules that depend on where a value came from).
typedef struct FoundValue {
    const char* text;  // NULL when no source has one
    const ValueSource* source;
} FoundValue;

static FoundValue lookUpValue(const JobInfo* job_info, const char* value_name);

// A billing field of 1 to 8 digits is a user code; anything else (an empty
// field, a project's name) is not.
static const char* billingCode(const char* billing) {
    if (billing == nullptr) return nullptr;
    size_t digits = strspn(billing, "0123456789");
    return digits >= 1 && digits <= 8 && billing[digits] == '\0' ? billing : nullptr;
}

static int takesPassword(int job_type) {
    return job_type == JOB_TYPE_LOCKED_PRINT || job_type == JOB_TYPE_DOCUMENT_SERVER ||
           job_type == JOB_TYPE_SAVED_PRINT || job_type == JOB_TYPE_SAVE_DOCUMENT_PRINT;
}

// The stored job types, which the pane lets go without a password.
static int isStoredJobType(int job_type) {
    return job_type == JOB_TYPE_DOCUMENT_SERVER || job_type == JOB_TYPE_SAVED_PRINT ||
           job_type == JOB_TYPE_SAVE_DOCUMENT_PRINT;
}

static int isHeldJob(const JobInfo* job_info) {
    return getJobType(job_info) != JOB_TYPE_NORMAL_PRINT;
}

// An empty value stands only where no source has one; a locked job cannot be
// unlocked with an empty password.
static const char* emptyOption(const JobInfo* job_info, const char* option_name) {
    const char* value = findOption(job_info, option_name);
    if (value == nullptr || *value != '\0') return nullptr;
    if (strcmp(option_name, OPTION_PASSWORD) == 0 && !isStoredJobType(getJobType(job_info)))
        return nullptr;
    return value;
}

static const char* valueFromSource(const JobInfo* job_info, const ValueSource& source) {
    switch (source.kind) {
        case SOURCE_OPTION: return textValue(findOption(job_info, source.name));
        case SOURCE_CHOICE:
        case SOURCE_ATTRIBUTE: return givenValue(findOption(job_info, source.name));
        case SOURCE_ATTRIBUTE_SWITCH:
            return givenValue(findOption(job_info, source.name)) != nullptr ? "True" : nullptr;
        case SOURCE_BILLING_CODE: return billingCode(findOption(job_info, source.name));
        case SOURCE_USER_CODE_FROM_BILLING: {
            FoundValue user_code = lookUpValue(job_info, source.name);
            return user_code.text != nullptr && user_code.source->kind == SOURCE_BILLING_CODE
                       ? "True"
                       : nullptr;
        }
        case SOURCE_QUEUE_DEFAULT: return findQueueDefault(job_info, source.name);
        case SOURCE_PRINT_TIME:
            return givenValue(strcmp(source.name, AUTH_PASSWORD) == 0 ? job_info->auth_password
                                                                      : job_info->auth_user_name);
        case SOURCE_REQUESTING_USER:
            return givenValue(job_info->user) != nullptr && isHeldJob(job_info) ? job_info->user
                                                                                : nullptr;
        case SOURCE_JOB_TITLE: return isHeldJob(job_info) ? job_info->title_file_name : nullptr;
        case SOURCE_EMPTY_OPTION: return emptyOption(job_info, source.name);
        default: return nullptr;
    }
}

// The value from the first of its sources that has one. The one walk over
// VALUE_SOURCES; it records no error.
static FoundValue lookUpValue(const JobInfo* job_info, const char* value_name) {
    for (const auto& row : VALUE_SOURCES) {
        if (strcmp(row.value, value_name) != 0) continue;
        for (const ValueSource& source : row.sources) {
            if (source.kind == SOURCE_END) break;
            // A value of another row names the source it came from there.
            FoundValue found = source.kind == SOURCE_VALUE
                                   ? lookUpValue(job_info, source.name)
                                   : FoundValue{valueFromSource(job_info, source), &source};
            if (found.text != nullptr) return found;
        }
    }
    return FoundValue{nullptr, nullptr};
}

static const char* valueOf(const JobInfo* job_info, const char* value_name) {
    return lookUpValue(job_info, value_name).text;
}

// The job type the job names; Normal for none and for an unknown name.
static int namedJobType(const JobInfo* job_info) {
    const char* name = valueOf(job_info, OPTION_JOB_TYPE);
    int job_type = name != nullptr ? jobTypeOfName(name) : 0;
    return job_type != 0 ? job_type : JOB_TYPE_NORMAL_PRINT;
}

// Whether the Job Log password locks a job whose type takes none. On a
// queue that asks for the PIN every password locks. Elsewhere a job that
// names its type keeps it, as the pane's jobs do (the pane writes the
// password field whatever the type, and greys it out for these types); a
// password on a job that names no type was given to lock it.
static int jobLogPasswordLocks(const JobInfo* job_info) {
    if (textValue(findOption(job_info, OPTION_PASSWORD)) == nullptr) return 0;
    if (job_info->queue_asks_for_pin) return 1;
    FoundValue type = lookUpValue(job_info, OPTION_JOB_TYPE);
    return type.text == nullptr || type.source->kind != SOURCE_CHOICE;
}

// A password holds the job: where the named type takes none (Normal, Sample
// Print, Paused Print), a Job PIN (wherever the type came from) and the Job
// Log password (where jobLogPasswordLocks says so) make the job a Locked
// Print job. Printing it otherwise would put a job its user meant to lock in
// the open tray.
int getJobType(const JobInfo* job_info) {
    int job_type = namedJobType(job_info);
    if (takesPassword(job_type)) return job_type;
    if (valueOf(job_info, VALUE_JOB_PIN) != nullptr || jobLogPasswordLocks(job_info))
        return JOB_TYPE_LOCKED_PRINT;
    return job_type;
}

int asksForLock(const JobInfo* job_info) {
    int job_type = getJobType(job_info);
    return job_info->queue_asks_for_pin || job_type == JOB_TYPE_LOCKED_PRINT ||
           (isStoredJobType(job_type) && carriesPassword(job_info));
}

const char* unknownJobTypeName(const JobInfo* job_info) {
    const char* name = valueOf(job_info, OPTION_JOB_TYPE);
    return name != nullptr && jobTypeOfName(name) == 0 ? name : nullptr;
}

int carriesPassword(const JobInfo* job_info) {
    FoundValue password = lookUpValue(job_info, OPTION_PASSWORD);
    return password.text != nullptr && password.source->kind != SOURCE_EMPTY_OPTION;
}

int pinTypedAtPrinting(const JobInfo* job_info) {
    return givenValue(job_info->auth_password) != nullptr;
}

int waitsForPin(const JobInfo* job_info) {
    return job_info->queue_asks_for_pin && !carriesPassword(job_info);
}

int useUserCode(const JobInfo* job_info) {
    const char* value = valueOf(job_info, OPTION_ENABLE_USER_CODE);
    return value != nullptr && strcasecmp(value, "True") == 0;
}

const char* getUserID(const JobInfo* job_info) {
    return valueOf(job_info, OPTION_USER_ID);
}

const char* getUserCode(const JobInfo* job_info) {
    return valueOf(job_info, OPTION_USER_CODE);
}

const char* getFileName(const JobInfo* job_info) {
    return valueOf(job_info, OPTION_FILE_NAME);
}

// A password the model takes: digits only, as many as the PPD allows. A
// stored job's empty password (the pane lets it go without one) is taken.
// Without a PPD the model is unknown and any password goes to the printer.
static int isPasswordForModel(const JobInfo* job_info, const char* password) {
    if (job_info->password_max_digits <= 0 || *password == '\0') return 1;
    size_t digits = strspn(password, "0123456789");
    return password[digits] == '\0' &&
           digits >= static_cast<size_t>(job_info->password_min_digits) &&
           digits <= static_cast<size_t>(job_info->password_max_digits);
}

const char* getPassword(const JobInfo* job_info) {
    FoundValue password = lookUpValue(job_info, OPTION_PASSWORD);
    if (password.text == nullptr) return nullptr;
    // A hashed PIN cannot unlock the job at the printer; printing the job
    // unlocked instead would leave a confidential job in the open tray.
    // An empty encryption is none, as an empty value is no value.
    const char* encryption = givenValue(findOption(job_info, ATTRIBUTE_PASSWORD_ENCRYPTION));
    if (strcmp(password.source->name, ATTRIBUTE_PASSWORD) == 0 && encryption != nullptr &&
        strcmp(encryption, "none") != 0) {
        recordError(ERR_ENCRYPTED_PASSWORD);
        return nullptr;
    }
    if (isPasswordForModel(job_info, password.text)) return password.text;
    recordErrorAbout(ERR_BAD_PASSWORD, password.source->name);
    return nullptr;
}

const char* getClientTimeZone(const JobInfo* job_info) {
    return valueOf(job_info, OPTION_TIME_ZONE);
}
