// The value rules of a job: the forms a value comes in, its sources in
// order, and the rules that hang on them (the job type a password makes,
// whether the job waits for its PIN or must be locked).
#include "JobValues.h"

#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <initializer_list>

JobValues jobValuesOf(int num_options, cups_option_t* options, const char* requesting_user) {
    return JobValues{num_options, options, 0, nullptr, requesting_user, nullptr,
                     0,           0,       0, nullptr, nullptr,         PIN_NOT_REFUSED};
}

PrintTimeCredentials printTimeCredentialsOfEnvironment() {
    return PrintTimeCredentials{getenv("DEVICE_URI"), getenv(AUTH_INFO_REQUIRED),
                                getenv(AUTH_USER_NAME), getenv(AUTH_PASSWORD), getenv(AUTH_UID)};
}

void fileNameFromTitle(const char* title, const char* job_id, char* file_name) {
    size_t used = 0;
    for (const char* c = title != nullptr ? title : ""; *c != '\0'; ++c) {
        if (used == FILE_NAME_MAX_LENGTH) break;
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))
            file_name[used++] = *c;
    }
    file_name[used] = '\0';
    if (used == 0)
        snprintf(file_name, FILE_NAME_MAX_LENGTH + 1, "Job%s", job_id != nullptr ? job_id : "");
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

// A choice (a job type name, the switch), an attribute or what was typed at
// printing, as it stands; NULL when absent, empty or only blanks.
static const char* givenValue(const char* value) {
    return value != nullptr && value[strspn(value, " \t")] != '\0' ? value : nullptr;
}

// cupsd names the user who gave a job's answers over its socket (PeerCred)
// by number; the job's owner must be that user.
static int givenByOwner(const char* uid, const char* owner) {
    if (uid == nullptr) return 1;
    const struct passwd* account = owner != nullptr ? getpwnam(owner) : nullptr;
    char* end;
    unsigned long number = strtoul(uid, &end, 10);
    return account != nullptr && *uid != '\0' && *end == '\0' && account->pw_uid == number;
}

// Why answers cupsd handed on are not the user's to the queue. Checked only
// where there is a PIN: an empty one is no answer at all.
static enum PinRefusal refusalOf(const JobValues* values, const PrintTimeCredentials* credentials,
                                 int asks_for_user_name) {
    if (!givenByOwner(credentials->uid, values->requesting_user)) return PIN_NOT_OWNERS;
    // Answers to the queue come in its order and number; a user name on a
    // queue that asks for the password alone is cupsd's record of a login.
    if (!asks_for_user_name && credentials->user_name != nullptr) return PIN_LOGIN;
    if (!isPinForModel(credentials->password, values->pin_min_digits, values->pin_max_digits))
        return PIN_NOT_FOR_MODEL;
    return PIN_NOT_REFUSED;
}

void takePrintTimeCredentials(JobValues* values, const PrintTimeCredentials* credentials) {
    const char* device_uri = credentials->device_uri;
    const char* auth_info_required = credentials->auth_info_required;
    if (device_uri == nullptr || auth_info_required == nullptr ||
        strncmp(device_uri, JOBLOG_BACKEND_SCHEME, strlen(JOBLOG_BACKEND_SCHEME)) != 0 ||
        !authInfoNames(auth_info_required, AUTH_INFO_PASSWORD))
        return;
    values->queue_asks_for_pin = 1;
    if (givenValue(credentials->password) == nullptr) return;
    int asks_for_user_name = authInfoNames(auth_info_required, AUTH_INFO_USERNAME);
    values->pin_refusal = refusalOf(values, credentials, asks_for_user_name);
    if (values->pin_refusal != PIN_NOT_REFUSED) return;
    values->auth_password = credentials->password;
    if (asks_for_user_name) values->auth_user_name = credentials->user_name;
}

void refusePrintTimeCredentials(JobValues* values, enum PinRefusal why) {
    values->auth_password = nullptr;
    values->auth_user_name = nullptr;
    values->pin_refusal = why;
}

// CUPS reads the "Custom." prefix in any letter case.
const char* textValueOf(const char* value) {
    if (givenValue(value) == nullptr || strcasecmp(value, NOT_SET_CHOICE) == 0 ||
        strcasecmp(value, CUSTOM_CHOICE) == 0)
        return nullptr;
    size_t prefix_length = strlen(CUSTOM_VALUE_PREFIX);
    if (strncasecmp(value, CUSTOM_VALUE_PREFIX, prefix_length) != 0) return value;
    return givenValue(value + prefix_length);
}

// The value of an option exactly as the job carries it, or NULL.
static const char* findOption(const JobValues* values, const char* option_name) {
    return cupsGetOption(option_name, values->num_options, values->options);
}

#define MAX_VALUE_SOURCES 6

// Every value the filter takes from a job, and its sources, first to last.
// An empty value, "Not-Set" and a bare "Custom" are no value from any source;
// an empty option of ours stands only where its row ends in it, when no
// source before has a value.
static const struct {
    const char* value;  // our option, or a name of the rules' own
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
    // The Job PIN: a standard client's job-password, or what the user gave
    // when the queue asked for it at printing. It holds the job (see
    // jobTypeCode).
    {VALUE_JOB_PIN, {{SOURCE_OPTION, ATTRIBUTE_PASSWORD}, {SOURCE_PRINT_TIME, AUTH_PASSWORD}}},
    {OPTION_TIME_ZONE, {{SOURCE_OPTION, OPTION_TIME_ZONE}}},
};

// A billing field of 1 to 8 digits is a user code; anything else (an empty
// field, a project's name) is not.
static const char* billingCode(const char* billing) {
    if (billing == nullptr) return nullptr;
    size_t digits = strspn(billing, "0123456789");
    return digits >= 1 && digits <= USER_CODE_MAX_LENGTH && billing[digits] == '\0' ? billing
                                                                                    : nullptr;
}

static int isHeldJob(const JobValues* values) {
    return jobTypeCode(values) != JOB_TYPE_NORMAL_PRINT;
}

// An empty value stands only where no source has one; a locked job cannot be
// unlocked with an empty password.
static const char* emptyOption(const JobValues* values, const char* option_name) {
    const char* value = findOption(values, option_name);
    if (value == nullptr || *value != '\0') return nullptr;
    if (strcmp(option_name, OPTION_PASSWORD) == 0 && !jobTypeOfCode(jobTypeCode(values))->is_stored)
        return nullptr;
    return value;
}

static const char* valueFromSource(const JobValues* values, const ValueSource& source) {
    switch (source.kind) {
        case SOURCE_OPTION: return textValueOf(findOption(values, source.name));
        case SOURCE_CHOICE:
        case SOURCE_ATTRIBUTE: return givenValue(findOption(values, source.name));
        case SOURCE_ATTRIBUTE_SWITCH:
            return givenValue(findOption(values, source.name)) != nullptr ? "True" : nullptr;
        case SOURCE_BILLING_CODE: return billingCode(findOption(values, source.name));
        case SOURCE_USER_CODE_FROM_BILLING: {
            FoundValue user_code = lookUpValue(values, source.name);
            return user_code.text != nullptr && user_code.source->kind == SOURCE_BILLING_CODE
                       ? "True"
                       : nullptr;
        }
        case SOURCE_QUEUE_DEFAULT:
            return cupsGetOption(source.name, values->num_defaults, values->defaults);
        case SOURCE_PRINT_TIME:
            return givenValue(strcmp(source.name, AUTH_PASSWORD) == 0 ? values->auth_password
                                                                      : values->auth_user_name);
        case SOURCE_REQUESTING_USER:
            return givenValue(values->requesting_user) != nullptr && isHeldJob(values)
                       ? values->requesting_user
                       : nullptr;
        case SOURCE_JOB_TITLE: return isHeldJob(values) ? values->title_file_name : nullptr;
        case SOURCE_EMPTY_OPTION: return emptyOption(values, source.name);
        default: return nullptr;
    }
}

// The one walk over VALUE_SOURCES.
FoundValue lookUpValue(const JobValues* values, const char* value_name) {
    for (const auto& row : VALUE_SOURCES) {
        if (strcmp(row.value, value_name) != 0) continue;
        for (const ValueSource& source : row.sources) {
            if (source.kind == SOURCE_END) break;
            // A value of another row names the source it came from there.
            FoundValue found = source.kind == SOURCE_VALUE
                                   ? lookUpValue(values, source.name)
                                   : FoundValue{valueFromSource(values, source), &source};
            if (found.text != nullptr) return found;
        }
    }
    return FoundValue{nullptr, nullptr};
}

const char* valueOf(const JobValues* values, const char* value_name) {
    return lookUpValue(values, value_name).text;
}

// The job type the job names; Normal for none and for an unknown name.
static const JobType* namedJobType(const JobValues* values) {
    const char* name = valueOf(values, OPTION_JOB_TYPE);
    const JobType* job_type = name != nullptr ? jobTypeOfName(name) : nullptr;
    return job_type != nullptr ? job_type : jobTypeOfCode(JOB_TYPE_NORMAL_PRINT);
}

// Whether the Job Log password locks a job whose type takes none. On a
// queue that asks for the PIN every password locks. Elsewhere a job that
// names its type keeps it, as the pane's jobs do (the pane writes the
// password field whatever the type, and greys it out for these types); a
// password on a job that names no type was given to lock it.
static int jobLogPasswordLocks(const JobValues* values) {
    if (textValueOf(findOption(values, OPTION_PASSWORD)) == nullptr) return 0;
    if (values->queue_asks_for_pin) return 1;
    FoundValue type = lookUpValue(values, OPTION_JOB_TYPE);
    return type.text == nullptr || type.source->kind != SOURCE_CHOICE;
}

// A password holds the job: where the named type takes none (Normal, Sample
// Print, Paused Print), a Job PIN (wherever the type came from) and the Job
// Log password (where jobLogPasswordLocks says so) make the job a Locked
// Print job. Printing it otherwise would put a job its user meant to lock in
// the open tray.
int jobTypeCode(const JobValues* values) {
    const JobType* job_type = namedJobType(values);
    if (job_type->takes_password) return job_type->code;
    if (valueOf(values, VALUE_JOB_PIN) != nullptr || jobLogPasswordLocks(values))
        return JOB_TYPE_LOCKED_PRINT;
    return job_type->code;
}

const char* unknownJobTypeName(const JobValues* values) {
    const char* name = valueOf(values, OPTION_JOB_TYPE);
    return name != nullptr && jobTypeOfName(name) == nullptr ? name : nullptr;
}

int carriesPassword(const JobValues* values) {
    FoundValue password = lookUpValue(values, OPTION_PASSWORD);
    return password.text != nullptr && password.source->kind != SOURCE_EMPTY_OPTION;
}

int pinTypedAtPrinting(const JobValues* values) {
    return givenValue(values->auth_password) != nullptr;
}

int waitsForPin(const JobValues* values) {
    return values->queue_asks_for_pin && !carriesPassword(values);
}

int asksForLock(const JobValues* values) {
    const JobType* job_type = jobTypeOfCode(jobTypeCode(values));
    return values->queue_asks_for_pin || job_type->code == JOB_TYPE_LOCKED_PRINT ||
           (job_type->is_stored && carriesPassword(values));
}

int switchesUserCodeOn(const JobValues* values) {
    const char* value = valueOf(values, OPTION_ENABLE_USER_CODE);
    return value != nullptr && strcasecmp(value, "True") == 0;
}

// A password the model takes: digits only, as many as the PPD allows.
// Without a PPD the model is unknown and any password goes to the printer.
int isPinForModel(const char* pin, int min_digits, int max_digits) {
    if (pin == nullptr || *pin == '\0') return 0;
    if (max_digits <= 0) return 1;
    size_t digits = strspn(pin, "0123456789");
    return pin[digits] == '\0' && digits >= static_cast<size_t>(min_digits) &&
           digits <= static_cast<size_t>(max_digits);
}

void describePinForModel(char* text, size_t size, int min_digits, int max_digits) {
    if (min_digits == max_digits)
        snprintf(text, size, "The PIN must be %d digits on this printer", min_digits);
    else
        snprintf(text, size, "The PIN must be %d to %d digits on this printer", min_digits,
                 max_digits);
}

// A stored job's empty password (the pane lets it go without one) is taken.
static int isPasswordForModel(const char* password, int min_digits, int max_digits) {
    return *password == '\0' || isPinForModel(password, min_digits, max_digits);
}

PasswordFound judgePassword(const JobValues* values) {
    int min_digits = values->pin_min_digits, max_digits = values->pin_max_digits;
    FoundValue password = lookUpValue(values, OPTION_PASSWORD);
    if (password.text == nullptr) return PasswordFound{PASSWORD_NONE, password};
    // A hashed PIN cannot unlock the job at the printer. An empty encryption
    // is none, as an empty value is no value.
    const char* encryption = givenValue(findOption(values, ATTRIBUTE_PASSWORD_ENCRYPTION));
    if (strcmp(password.source->name, ATTRIBUTE_PASSWORD) == 0 && encryption != nullptr &&
        strcmp(encryption, "none") != 0)
        return PasswordFound{PASSWORD_ENCRYPTED, password};
    if (!isPasswordForModel(password.text, min_digits, max_digits))
        return PasswordFound{PASSWORD_NOT_FOR_MODEL, password};
    return PasswordFound{PASSWORD_TAKEN, password};
}

size_t valuesLengthBeyondOptions(const JobValues* values) {
    size_t length = 0;
    for (const char* text : {values->requesting_user, values->title_file_name,
                             values->auth_user_name, values->auth_password})
        length += text != nullptr ? strlen(text) : 0;
    for (int i = 0; i < values->num_defaults; ++i) length += strlen(values->defaults[i].value);
    return length;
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
