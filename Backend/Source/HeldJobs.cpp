// The IPP requests of joblog-pin, through libcups.
#include "HeldJobs.h"

#include <string.h>

#include <cups/cups.h>

#include "AuthInfo.h"

static http_t* scheduler = nullptr;

void disconnectFromScheduler(void) {
    httpClose(scheduler);
    scheduler = nullptr;
}

int connectToScheduler(void) {
    scheduler = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             30000, nullptr);
    return scheduler != nullptr ? 0 : -1;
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
static ipp_t* send(ipp_t* request, const char* resource) {
    ipp_t* response = cupsDoRequest(scheduler, request, resource);
    if (response != nullptr && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) return response;
    ippDelete(response);
    return nullptr;
}

// What joblog-pin reads of a job; the strings are the response's.
typedef struct JobView {
    int id;
    int state;
    const char* title;
    const char* printer_uri;
    ipp_attribute_t* reasons;
    const char* hold_until;
} JobView;

// Reads one job's attributes, from the first of its group on; returns the
// attribute after them (NULL at the response's end).
static ipp_attribute_t* readJob(ipp_t* response, ipp_attribute_t* attribute, JobView* job) {
    *job = JobView{0, 0, "", nullptr, nullptr, ""};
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
static int waitsForPIN(const JobView* job) {
    return job->state == IPP_JSTATE_HELD &&
           (ippContainsString(job->reasons, REASON_HELD_FOR_AUTHENTICATION) ||
            strcmp(job->hold_until != nullptr ? job->hold_until : "", HOLD_UNTIL_AUTH_INFO) == 0);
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

// A title from the client, fit for a terminal: control bytes become "?".
static void writeTitle(FILE* out, const char* title) {
    for (const unsigned char* c = (const unsigned char*)title; *c != '\0'; ++c)
        fputc(*c < 0x20 || *c == 0x7F ? '?' : *c, out);
}

static const char* const JOB_ATTRIBUTES[] = {"job-id",    "job-name",          "job-printer-uri",
                                             "job-state", "job-state-reasons", "job-hold-until"};
#define JOB_ATTRIBUTE_COUNT (int)(sizeof(JOB_ATTRIBUTES) / sizeof(JOB_ATTRIBUTES[0]))

int listJobsWaitingForPIN(FILE* out, const char* user) {
    ipp_t* request = newRequest(IPP_OP_GET_JOBS, "printer-uri", "ipp://localhost/", user);
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr,
                 "not-completed");
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  JOB_ATTRIBUTE_COUNT, nullptr, JOB_ATTRIBUTES);
    ipp_t* response = send(request, "/");
    if (response == nullptr) return HELD_JOBS_CUPS_ERROR;

    ipp_attribute_t* attribute = ippFirstAttribute(response);
    while ((attribute = firstOfGroup(response, attribute, IPP_TAG_JOB)) != nullptr) {
        JobView job;
        attribute = readJob(response, attribute, &job);
        if (!waitsForPIN(&job)) continue;
        fprintf(out, "%s-%d ", queueName(job.printer_uri), job.id);
        writeTitle(out, job.title);
        fputc('\n', out);
    }
    ippDelete(response);
    return 0;
}

// The job's queue, when the job waits for its PIN.
static int findWaitingJobQueue(int job_id, const char* user, char* printer_uri, size_t size) {
    char uri[HTTP_MAX_URI];
    jobURI(job_id, uri, sizeof(uri));
    ipp_t* request = newRequest(IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, user);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  JOB_ATTRIBUTE_COUNT, nullptr, JOB_ATTRIBUTES);
    ipp_t* response = send(request, "/");
    if (response == nullptr)
        return cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? HELD_JOBS_NO_SUCH_JOB
                                                             : HELD_JOBS_CUPS_ERROR;
    JobView job;
    readJob(response, firstOfGroup(response, ippFirstAttribute(response), IPP_TAG_JOB), &job);
    int result = waitsForPIN(&job) && job.printer_uri != nullptr ? 0 : HELD_JOBS_NOT_WAITING;
    if (result == 0) snprintf(printer_uri, size, "%s", job.printer_uri);
    ippDelete(response);
    return result;
}

int findAuthInfoRequired(int job_id, const char* user, AuthInfoRequired* required) {
    char printer_uri[HTTP_MAX_URI];
    int result = findWaitingJobQueue(job_id, user, printer_uri, sizeof(printer_uri));
    if (result != 0) return result;

    static const char* const wanted = "auth-info-required";
    ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printer_uri, user);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 wanted);
    ipp_t* response = send(request, "/");
    if (response == nullptr) return HELD_JOBS_CUPS_ERROR;
    ipp_attribute_t* keywords = ippFindAttribute(response, wanted, IPP_TAG_KEYWORD);
    required->count = 0;
    for (int i = 0; i < ippGetCount(keywords) && required->count < AUTH_INFO_MAX; ++i)
        snprintf(required->keywords[required->count++], AUTH_INFO_KEYWORD_SIZE, "%s",
                 ippGetString(keywords, i, nullptr));
    ippDelete(response);
    return 0;
}

int authenticateJob(int job_id, const char* user, const AuthInfoRequired* required,
                    const char* const* answers) {
    char uri[HTTP_MAX_URI];
    jobURI(job_id, uri, sizeof(uri));
    ipp_t* request = newRequest(IPP_OP_CUPS_AUTHENTICATE_JOB, "job-uri", uri, user);
    // libcups encrypts the connection for these when the server is not local.
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_TEXT, "auth-info", required->count, nullptr,
                  answers);
    ipp_t* response = send(request, "/jobs/");
    if (response == nullptr) return HELD_JOBS_CUPS_ERROR;
    ippDelete(response);
    return 0;
}
