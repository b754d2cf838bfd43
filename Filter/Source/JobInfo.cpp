// The job record: argv[5] parsed once by libcups, and the queue's defaults
// from its PPD for whatever the job leaves out; the job options' value rules
// (JobOptions/) look values up in it.
#include "JobInfo.h"

#include <stdlib.h>
#include <string.h>

#include "Exception.h"
#include "QueuePPD.h"

JobInfo* CreateJobInfo(int argc, const char* const* argv) {
    (void)argc;
    JobInfo* job_info = static_cast<JobInfo*>(malloc(sizeof(JobInfo)));
    if (job_info == nullptr) {
        recordError(ERR_MEMORY);
        return nullptr;
    }
    job_info->id = argv[1];
    job_info->options = nullptr;
    job_info->num_options = cupsParseOptions(argv[5], 0, &job_info->options);
    job_info->num_defaults = 0;
    job_info->defaults = nullptr;
    fileNameFromTitle(argv[3], argv[1], job_info->title_file_name);
    job_info->values = jobValuesOf(job_info->num_options, job_info->options, argv[2]);
    job_info->values.title_file_name = job_info->title_file_name;
    return job_info;
}

void DisposeJobInfo(JobInfo* job_info) {
    if (job_info == nullptr) return;
    cupsFreeOptions(job_info->num_options, job_info->options);
    cupsFreeOptions(job_info->num_defaults, job_info->defaults);
    free(job_info);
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
        if (value != nullptr && textValueOf(value) == nullptr) value = NOT_SET_CHOICE;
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
        const char* value = textValueOf(markedValue(ppd, name));
        if (value != nullptr)
            job_info->num_defaults =
                cupsAddOption(name, value, job_info->num_defaults, &job_info->defaults);
    }
    job_info->values.num_defaults = job_info->num_defaults;
    job_info->values.defaults = job_info->defaults;
    passcodeLength(ppd, OPTION_PASSWORD, &job_info->values.pin_min_digits,
                   &job_info->values.pin_max_digits);
    closeQueuePPD(ppd);
}

void loadPrintTimeCredentials(JobInfo* job_info, const PrintTimeCredentials* credentials) {
    takePrintTimeCredentials(&job_info->values, credentials);
}

int getJobType(const JobInfo* job_info) {
    return jobTypeCode(&job_info->values);
}

int useUserCode(const JobInfo* job_info) {
    return switchesUserCodeOn(&job_info->values);
}

const char* getUserID(const JobInfo* job_info) {
    return valueOf(&job_info->values, OPTION_USER_ID);
}

const char* getUserCode(const JobInfo* job_info) {
    return valueOf(&job_info->values, OPTION_USER_CODE);
}

const char* getFileName(const JobInfo* job_info) {
    return valueOf(&job_info->values, OPTION_FILE_NAME);
}

const char* getClientTimeZone(const JobInfo* job_info) {
    return valueOf(&job_info->values, OPTION_TIME_ZONE);
}

const char* getPassword(const JobInfo* job_info) {
    PasswordFound password = judgePassword(&job_info->values);
    switch (password.verdict) {
        case PASSWORD_TAKEN: return password.found.text;
        // A hashed PIN cannot unlock the job at the printer; printing the job
        // unlocked instead would leave a confidential job in the open tray.
        case PASSWORD_ENCRYPTED: recordError(ERR_ENCRYPTED_PASSWORD); return nullptr;
        case PASSWORD_NOT_FOR_MODEL:
            recordErrorAbout(ERR_BAD_PASSWORD, password.found.source->name);
            return nullptr;
        default: return nullptr;
    }
}
