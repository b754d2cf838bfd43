// The IPP requests of joblog-pin and joblog-pin-agent, through libcups. A
// request that fails says so where it failed, with libcups's word for why,
// as CUPS's own lp and cancel do.
#include "HeldJobs.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <cups/cups.h>

#include "AuthInfo.h"
#include "ShownText.h"

static http_t* scheduler = nullptr;

// Each line names the program that says it (joblog-pin, joblog-pin-agent).
#define PROGRAM program_invocation_short_name

bool connectToScheduler() {
    scheduler = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             30000, nullptr);
    if (scheduler != nullptr) return true;
    // A local scheduler may be a socket's path, which has no port.
    if (cupsServer()[0] == '/')
        fprintf(stderr, "%s: Cannot reach the scheduler at %s\n", PROGRAM, cupsServer());
    else
        fprintf(stderr, "%s: Cannot reach the scheduler at %s:%d\n", PROGRAM, cupsServer(),
                ippPort());
    return false;
}

void disconnectFromScheduler() {
    httpClose(scheduler);
    scheduler = nullptr;
}

// A job's URI as cupsd reads it: only the resource counts, the host may be any.
static void jobURI(int job_id, char* uri, size_t size) {
    snprintf(uri, size, "ipp://localhost/jobs/%d", job_id);
}

static ipp_t* newRequest(ipp_op_t operation, const char* uri_name, const char* uri,
                         const char* user) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uri_name, nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, user);
    return request;
}

// The response, or NULL when the request failed (cupsLastError says how).
static ipp_t* sendRequest(ipp_t* request, const char* resource) {
    ipp_t* response = cupsDoRequest(scheduler, request, resource);
    if (response != nullptr && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) return response;
    ippDelete(response);
    return nullptr;
}

// What joblog-pin reads of a job; the strings are the response's.
struct JobView {
    int id = 0;
    int state = 0;
    const char* title = "";
    const char* printer_uri = nullptr;
    ipp_attribute_t* reasons = nullptr;
    const char* hold_until = "";
};

// Reads one job's attributes, from the first of its group on; returns the
// attribute after them (NULL at the response's end).
static ipp_attribute_t* readJob(ipp_t* response, ipp_attribute_t* attribute, JobView* job) {
    *job = JobView();
    for (; attribute != nullptr && ippGetGroupTag(attribute) == IPP_TAG_JOB;
         attribute = ippNextAttribute(response)) {
        const char* name = ippGetName(attribute);
        if (strcmp(name, "job-id") == 0) job->id = ippGetInteger(attribute, 0);
        if (strcmp(name, "job-state") == 0) job->state = ippGetInteger(attribute, 0);
        if (strcmp(name, "job-name") == 0) job->title = ippGetString(attribute, 0, nullptr);
        if (strcmp(name, "job-printer-uri") == 0)
            job->printer_uri = ippGetString(attribute, 0, nullptr);
        if (strcmp(name, "job-state-reasons") == 0) job->reasons = attribute;
        if (strcmp(name, "job-hold-until") == 0)
            job->hold_until = ippGetString(attribute, 0, nullptr);
    }
    return attribute;
}

// Held for its auth-info. A restarted cupsd gives such a job the reason of
// any held job, job-hold-until-specified; its job-hold-until still says why.
static bool isHeldForPin(const JobView& job) {
    return job.state == IPP_JSTATE_HELD &&
           (ippContainsString(job.reasons, REASON_HELD_FOR_AUTHENTICATION) ||
            strcmp(job.hold_until != nullptr ? job.hold_until : "", HOLD_UNTIL_AUTH_INFO) == 0);
}

static ipp_attribute_t* firstOfGroup(ipp_t* response, ipp_attribute_t* attribute, ipp_tag_t group) {
    while (attribute != nullptr && ippGetGroupTag(attribute) != group)
        attribute = ippNextAttribute(response);
    return attribute;
}

// The queue's name: the last part of its URI.
static const char* queueName(const char* printer_uri) {
    const char* slash = printer_uri != nullptr ? strrchr(printer_uri, '/') : nullptr;
    return slash != nullptr ? slash + 1 : "?";
}

static const char* const JOB_ATTRIBUTES[] = {"job-id",    "job-name",          "job-printer-uri",
                                             "job-state", "job-state-reasons", "job-hold-until"};
constexpr int JOB_ATTRIBUTE_COUNT = sizeof(JOB_ATTRIBUTES) / sizeof(JOB_ATTRIBUTES[0]);

bool forEachJobWaitingForPin(const char* user, void (*found)(const WaitingJob&, void*),
                             void* context) {
    ipp_t* request = newRequest(IPP_OP_GET_JOBS, "printer-uri", "ipp://localhost/", user);
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr,
                 "not-completed");
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  JOB_ATTRIBUTE_COUNT, nullptr, JOB_ATTRIBUTES);
    ipp_t* response = sendRequest(request, "/");
    if (response == nullptr) {
        fprintf(stderr, "%s: Cannot list the jobs: %s\n", PROGRAM, cupsLastErrorString());
        return false;
    }
    ipp_attribute_t* attribute = ippFirstAttribute(response);
    while ((attribute = firstOfGroup(response, attribute, IPP_TAG_JOB)) != nullptr) {
        JobView job;
        attribute = readJob(response, attribute, &job);
        if (!isHeldForPin(job)) continue;
        WaitingJob waiting;
        waiting.id = job.id;
        copyShownText(job.title, waiting.title, sizeof(waiting.title));
        copyShownText(queueName(job.printer_uri), waiting.queue, sizeof(waiting.queue));
        found(waiting, context);
    }
    ippDelete(response);
    return true;
}

// In the terminal's character set (ShownText.h).
static void writeWaitingJob(const WaitingJob& job, void* utf8_terminal) {
    bool utf8 = *static_cast<bool*>(utf8_terminal);
    printf("%s-%d %s\n", terminalText(job.queue, utf8).c_str(), job.id,
           terminalText(job.title, utf8).c_str());
}

bool listJobsWaitingForPin(const char* user) {
    bool utf8_terminal = terminalIsUtf8();
    if (!forEachJobWaitingForPin(user, writeWaitingJob, &utf8_terminal)) return false;
    if (fflush(stdout) == 0) return true;
    fprintf(stderr, "%s: Cannot write the list: %s\n", PROGRAM, strerror(errno));
    return false;
}

// The job's queue, when the job waits for its PIN.
static bool findWaitingJobQueue(int job_id, const char* user, char* printer_uri, size_t size) {
    char uri[HTTP_MAX_URI];
    jobURI(job_id, uri, sizeof(uri));
    ipp_t* request = newRequest(IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, user);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  JOB_ATTRIBUTE_COUNT, nullptr, JOB_ATTRIBUTES);
    ipp_t* response = sendRequest(request, "/");
    if (response == nullptr && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        fprintf(stderr, "%s: There is no job %d\n", PROGRAM, job_id);
        return false;
    }
    if (response == nullptr) {
        fprintf(stderr, "%s: Cannot release job %d: %s\n", PROGRAM, job_id, cupsLastErrorString());
        return false;
    }
    JobView job;
    readJob(response, firstOfGroup(response, ippFirstAttribute(response), IPP_TAG_JOB), &job);
    bool waits = isHeldForPin(job) && job.printer_uri != nullptr;
    if (waits)
        snprintf(printer_uri, size, "%s", job.printer_uri);
    else
        fprintf(stderr, "%s: Job %d does not wait for a PIN\n", PROGRAM, job_id);
    ippDelete(response);
    return waits;
}

bool findAuthInfoRequired(int job_id, const char* user, AuthInfoRequired* required) {
    char printer_uri[HTTP_MAX_URI];
    if (!findWaitingJobQueue(job_id, user, printer_uri, sizeof(printer_uri))) return false;

    static const char* const wanted = "auth-info-required";
    ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printer_uri, user);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 wanted);
    ipp_t* response = sendRequest(request, "/");
    if (response == nullptr) {
        fprintf(stderr, "%s: Cannot release job %d: %s\n", PROGRAM, job_id, cupsLastErrorString());
        return false;
    }
    ipp_attribute_t* keywords = ippFindAttribute(response, wanted, IPP_TAG_KEYWORD);
    required->count = 0;
    for (int i = 0; i < ippGetCount(keywords) && required->count < AUTH_INFO_MAX; ++i)
        snprintf(required->keywords[required->count++], AUTH_INFO_KEYWORD_SIZE, "%s",
                 ippGetString(keywords, i, nullptr));
    ippDelete(response);
    return true;
}

bool authenticateJob(int job_id, const char* user, const AuthInfoRequired& required,
                     const char* const* answers) {
    char uri[HTTP_MAX_URI];
    jobURI(job_id, uri, sizeof(uri));
    ipp_t* request = newRequest(IPP_OP_CUPS_AUTHENTICATE_JOB, "job-uri", uri, user);
    // libcups encrypts the connection for these when the server is not local.
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_TEXT, "auth-info", required.count, nullptr,
                  answers);
    ipp_t* response = sendRequest(request, "/jobs/");
    if (response == nullptr) {
        fprintf(stderr, "%s: Cannot release job %d: %s\n", PROGRAM, job_id, cupsLastErrorString());
        return false;
    }
    ippDelete(response);
    return true;
}

// The queue's message, where the job has none of its own.
static void readQueueMessage(const char* printer_uri, const char* user, char* message,
                             size_t size) {
    static const char* const wanted = "printer-state-message";
    ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printer_uri, user);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 wanted);
    ipp_t* response = sendRequest(request, "/");
    const char* text = ippGetString(ippFindAttribute(response, wanted, IPP_TAG_TEXT), 0, nullptr);
    snprintf(message, size, "%s", text != nullptr ? text : "");
    ippDelete(response);
}

bool findJobOutcome(int job_id, const char* user, JobOutcome* outcome) {
    char uri[HTTP_MAX_URI];
    jobURI(job_id, uri, sizeof(uri));
    static const char* const wanted[] = {"job-state", "job-printer-state-message",
                                         "job-printer-uri"};
    ipp_t* request = newRequest(IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, user);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                  wanted);
    ipp_t* response = sendRequest(request, "/");
    if (response == nullptr) {
        fprintf(stderr, "%s: Cannot read job %d: %s\n", PROGRAM, job_id, cupsLastErrorString());
        return false;
    }
    outcome->state = ippGetInteger(ippFindAttribute(response, "job-state", IPP_TAG_ENUM), 0);
    const char* message = ippGetString(
        ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT), 0, nullptr);
    snprintf(outcome->message, sizeof(outcome->message), "%s", message != nullptr ? message : "");
    // The queue's message tells why a job ended there; a job still on its
    // way needs none.
    bool ended_there = outcome->state == IPP_JSTATE_STOPPED || outcome->state == IPP_JSTATE_ABORTED;
    const char* printer_uri =
        ippGetString(ippFindAttribute(response, "job-printer-uri", IPP_TAG_URI), 0, nullptr);
    if (ended_there && outcome->message[0] == '\0' && printer_uri != nullptr)
        readQueueMessage(printer_uri, user, outcome->message, sizeof(outcome->message));
    ippDelete(response);
    return true;
}
