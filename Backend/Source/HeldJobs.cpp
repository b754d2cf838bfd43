// The IPP requests of joblog-pin and joblog-pin-agent, through libcups. A
// request that fails says so where it failed, with libcups's word for why,
// as CUPS's own lp and cancel do.
#include "HeldJobs.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <string>

#include <cups/cups.h>

#include "AuthInfo.h"
#include "OptionNames.h"
#include "QueuePPD.h"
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

// What the queue asks for; false when it cannot be asked.
static bool askAuthInfoRequired(const char* printer_uri, const char* user,
                                AuthInfoRequired* required) {
    static const char* const wanted = "auth-info-required";
    ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printer_uri, user);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 wanted);
    ipp_t* response = sendRequest(request, "/");
    if (response == nullptr) return false;
    ipp_attribute_t* keywords = ippFindAttribute(response, wanted, IPP_TAG_KEYWORD);
    required->count = 0;
    for (int i = 0; i < ippGetCount(keywords) && required->count < AUTH_INFO_MAX; ++i)
        snprintf(required->keywords[required->count++], AUTH_INFO_KEYWORD_SIZE, "%s",
                 ippGetString(keywords, i, nullptr));
    ippDelete(response);
    return true;
}

// The same, said where it fails.
static bool readAuthInfoRequired(int job_id, const char* printer_uri, const char* user,
                                 AuthInfoRequired* required) {
    if (askAuthInfoRequired(printer_uri, user, required)) return true;
    fprintf(stderr, "%s: Cannot release job %d: %s\n", PROGRAM, job_id, cupsLastErrorString());
    return false;
}

static bool asksForPin(const AuthInfoRequired& required) {
    for (int i = 0; i < required.count; ++i)
        if (strcmp(required.keywords[i], AUTH_INFO_PASSWORD) == 0) return true;
    return false;
}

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
    // A job moved off a queue that asks for a PIN may still be held for one,
    // which no PIN given there releases. A queue that cannot be asked counts
    // as one that asks: giving the PIN looks again.
    std::map<std::string, bool> queue_asks;
    ipp_attribute_t* attribute = ippFirstAttribute(response);
    while ((attribute = firstOfGroup(response, attribute, IPP_TAG_JOB)) != nullptr) {
        JobView job;
        attribute = readJob(response, attribute, &job);
        if (!isHeldForPin(job) || job.printer_uri == nullptr) continue;
        if (queue_asks.count(job.printer_uri) == 0) {
            AuthInfoRequired required;
            queue_asks[job.printer_uri] =
                !askAuthInfoRequired(job.printer_uri, user, &required) || asksForPin(required);
        }
        if (!queue_asks[job.printer_uri]) continue;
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

// A job as it stands: its state and queue; false (said) when there is no
// such job or the scheduler cannot be asked.
static bool readJobState(int job_id, const char* user, ipp_t** response, JobView* job) {
    char uri[HTTP_MAX_URI];
    jobURI(job_id, uri, sizeof(uri));
    ipp_t* request = newRequest(IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, user);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  JOB_ATTRIBUTE_COUNT, nullptr, JOB_ATTRIBUTES);
    *response = sendRequest(request, "/");
    if (*response == nullptr && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        fprintf(stderr, "%s: There is no job %d\n", PROGRAM, job_id);
        return false;
    }
    if (*response == nullptr) {
        fprintf(stderr, "%s: Cannot release job %d: %s\n", PROGRAM, job_id, cupsLastErrorString());
        return false;
    }
    readJob(*response, firstOfGroup(*response, ippFirstAttribute(*response), IPP_TAG_JOB), job);
    return true;
}

bool findPinQueue(int job_id, const char* user, PinQueue* queue) {
    ipp_t* response;
    JobView job;
    if (!readJobState(job_id, user, &response, &job)) return false;
    bool waits = isHeldForPin(job) && job.printer_uri != nullptr;
    if (waits) {
        snprintf(queue->printer_uri, sizeof(queue->printer_uri), "%s", job.printer_uri);
        copyShownText(queueName(job.printer_uri), queue->name, sizeof(queue->name));
    } else {
        fprintf(stderr, "%s: Job %d does not wait for a PIN\n", PROGRAM, job_id);
    }
    ippDelete(response);
    if (!waits || !readAuthInfoRequired(job_id, queue->printer_uri, user, &queue->required))
        return false;
    // The model's PIN length, from the queue's PPD as the scheduler serves it.
    queue->pin_min_digits = queue->pin_max_digits = 0;
    QueuePPD* ppd = openSchedulerQueuePPD(scheduler, queueName(queue->printer_uri));
    if (ppd != nullptr) {
        passcodeLength(ppd, OPTION_PASSWORD, &queue->pin_min_digits, &queue->pin_max_digits);
        closeQueuePPD(ppd);
    }
    return true;
}

// Whether the job still waits for its PIN on the queue it was asked for,
// and that queue still asks for one; RELEASE_DONE when it does.
static ReleaseOutcome stillWaits(int job_id, const char* user, const PinQueue& queue,
                                 char* moved_to) {
    ipp_t* response;
    JobView job;
    if (!readJobState(job_id, user, &response, &job)) return RELEASE_REFUSED;
    ReleaseOutcome outcome = RELEASE_DONE;
    if (!isHeldForPin(job) || job.printer_uri == nullptr) {
        outcome = RELEASE_NOT_WAITING;
    } else if (strcmp(job.printer_uri, queue.printer_uri) != 0) {
        copyShownText(queueName(job.printer_uri), moved_to, 128);
        outcome = RELEASE_MOVED;
    }
    ippDelete(response);
    AuthInfoRequired required;
    if (outcome == RELEASE_DONE &&
        (!readAuthInfoRequired(job_id, queue.printer_uri, user, &required) ||
         !asksForPin(required)))
        outcome = RELEASE_NOT_WAITING;
    if (outcome == RELEASE_MOVED)
        fprintf(stderr, "%s: Job %d is on %s now; its PIN was not sent\n", PROGRAM, job_id,
                moved_to);
    if (outcome == RELEASE_NOT_WAITING)
        fprintf(stderr, "%s: Job %d no longer waits for a PIN on %s; its PIN was not sent\n",
                PROGRAM, job_id, queue.name);
    return outcome;
}

ReleaseOutcome authenticateJob(int job_id, const char* user, const PinQueue& queue,
                               const char* const* answers, char* moved_to) {
    ReleaseOutcome outcome = stillWaits(job_id, user, queue, moved_to);
    if (outcome != RELEASE_DONE) return outcome;
    char uri[HTTP_MAX_URI];
    jobURI(job_id, uri, sizeof(uri));
    ipp_t* request = newRequest(IPP_OP_CUPS_AUTHENTICATE_JOB, "job-uri", uri, user);
    // libcups encrypts the connection for these when the server is not local.
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_TEXT, "auth-info", queue.required.count,
                  nullptr, answers);
    ipp_t* response = sendRequest(request, "/jobs/");
    if (response == nullptr) {
        fprintf(stderr, "%s: Cannot release job %d: %s\n", PROGRAM, job_id, cupsLastErrorString());
        return RELEASE_REFUSED;
    }
    ippDelete(response);
    return RELEASE_DONE;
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
