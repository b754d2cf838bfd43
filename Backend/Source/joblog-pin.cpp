// joblog-pin: gives a held job its PIN, for those who print with lp or whose
// desktop offers no prompt. Without a job ID it lists the user's jobs that
// wait for their PIN; with one it asks for what the job's queue wants (the
// PIN without echo, the user ID offering the login name) and hands it to the
// scheduler, which releases the job. The PIN is never an argument: any local
// user can read a process's arguments.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cups/cups.h>

#include "Answer.h"
#include "AuthInfo.h"
#include "HeldJobs.h"

#define ANSWER_SIZE 256

// Failures, each reported by one line in reportFailure.
#define PIN_CUPS_ERROR 1
#define PIN_NO_SUCH_JOB 2
#define PIN_NOT_WAITING 3
#define PIN_UNKNOWN_QUESTION 4
#define PIN_NOTHING_TYPED 5
#define PIN_TOO_LONG 6
#define PIN_READ_ERROR 7
#define PIN_WRITE_ERROR 8
#define PIN_NO_SCHEDULER 9
#define PIN_CONTROL_BYTE 10

typedef struct Request {
    int job_id;           // 0: list the waiting jobs
    const char* user_id;  // -u, or NULL
} Request;

static void openStandardDescriptors(void);
static int parseArguments(int argc, char* argv[], Request* request);
static int answerQuestion(const Request* request, const char* keyword, char* answer);
static int failureOfHeldJobs(int result);
static void reportFailure(int failure, const Request* request, const char* subject);

int main(int argc, char* argv[]) {
    Request request;
    AuthInfoRequired required;
    char answers[AUTH_INFO_MAX][ANSWER_SIZE];
    const char* answer_pointers[AUTH_INFO_MAX];
    const char* subject = nullptr;
    int failure = 0;

    openStandardDescriptors();
    if (!parseArguments(argc, argv, &request)) {
        fputs("Usage: joblog-pin [-u user-id] [job-id]\n", stderr);
        return 2;
    }

    if (connectToScheduler() != 0) {
        failure = PIN_NO_SCHEDULER;
        goto exit;
    }
    if (request.job_id == 0) {
        failure = failureOfHeldJobs(listJobsWaitingForPIN(stdout, cupsUser()));
        if (failure == 0 && fflush(stdout) != 0) failure = PIN_WRITE_ERROR;
        goto exit;
    }

    failure = failureOfHeldJobs(findAuthInfoRequired(request.job_id, cupsUser(), &required));
    // One answer for each question of the queue, in the queue's order.
    for (int i = 0; failure == 0 && i < required.count; ++i) {
        subject = required.keywords[i];
        failure = answerQuestion(&request, required.keywords[i], answers[i]);
        answer_pointers[i] = answers[i];
    }
    if (failure == 0)
        failure = failureOfHeldJobs(
            authenticateJob(request.job_id, cupsUser(), &required, answer_pointers));
    if (failure == 0) printf("Job %d goes on with its PIN\n", request.job_id);

exit:
    if (failure != 0) reportFailure(failure, &request, subject);
    explicit_bzero(answers, sizeof(answers));
    disconnectFromScheduler();
    return failure != 0;
}

// A descriptor of 0 to 2 that was closed when joblog-pin started would go
// to the scheduler's connection: the "PIN" read from the socket, the
// prompt written into it. Each closed one is /dev/null instead, so a PIN is
// read from the real standard input or from nothing.
static void openStandardDescriptors(void) {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null != fd) _exit(2);  // the lowest free descriptor is fd, or nothing is free
    }
}

// A job ID as lp and lpstat show it, "12" or "office-12".
static int parseJobID(const char* text) {
    const char* dash = strrchr(text, '-');
    const char* digits = dash != nullptr ? dash + 1 : text;
    if (*digits == '\0' || strspn(digits, "0123456789") != strlen(digits) || strlen(digits) > 9)
        return 0;
    return atoi(digits);
}

static int parseArguments(int argc, char* argv[], Request* request) {
    int option;
    request->job_id = 0;
    request->user_id = nullptr;
    opterr = 0;  // one usage line says it all
    while ((option = getopt(argc, argv, "u:")) != -1) {
        if (option != 'u' || *optarg == '\0') return 0;
        request->user_id = optarg;
    }
    if (optind == argc) return request->user_id == nullptr;
    request->job_id = parseJobID(argv[optind]);
    return optind + 1 == argc && request->job_id > 0;
}

static int failureOfAnswer(int result) {
    if (result == ANSWER_TOO_LONG) return PIN_TOO_LONG;
    if (result == ANSWER_CONTROL_BYTE) return PIN_CONTROL_BYTE;
    if (result < 0) return PIN_READ_ERROR;
    return result == 0 ? PIN_NOTHING_TYPED : 0;
}

// The user ID: the one given with -u; else, at a terminal, what is typed,
// the login name when nothing is; elsewhere the login name. The PIN: what
// is typed or read, never nothing.
static int answerQuestion(const Request* request, const char* keyword, char* answer) {
    char prompt[64];
    if (strcmp(keyword, AUTH_INFO_USERNAME) == 0) {
        const char* login = cupsUser();
        if (request->user_id == nullptr && isatty(STDIN_FILENO)) {
            snprintf(prompt, sizeof(prompt), "User ID [%s]: ", login);
            int result = readAnswer(prompt, 0, answer, ANSWER_SIZE);
            if (result != 0) return failureOfAnswer(result);
        }
        snprintf(answer, ANSWER_SIZE, "%s", request->user_id != nullptr ? request->user_id : login);
        return 0;
    }
    if (strcmp(keyword, AUTH_INFO_PASSWORD) == 0) {
        snprintf(prompt, sizeof(prompt), "PIN for job %d: ", request->job_id);
        return failureOfAnswer(readAnswer(prompt, 1, answer, ANSWER_SIZE));
    }
    return PIN_UNKNOWN_QUESTION;
}

static int failureOfHeldJobs(int result) {
    switch (result) {
        case 0: return 0;
        case HELD_JOBS_NO_SUCH_JOB: return PIN_NO_SUCH_JOB;
        case HELD_JOBS_NOT_WAITING: return PIN_NOT_WAITING;
        default: return PIN_CUPS_ERROR;
    }
}

// What the person is asked for, in words.
static const char* questionName(const char* keyword) {
    return strcmp(keyword, AUTH_INFO_PASSWORD) == 0 ? "PIN" : "user ID";
}

static void reportFailure(int failure, const Request* request, const char* subject) {
    int job = request->job_id;
    switch (failure) {
        case PIN_NO_SUCH_JOB: fprintf(stderr, "joblog-pin: There is no job %d\n", job); break;
        case PIN_NOT_WAITING:
            fprintf(stderr, "joblog-pin: Job %d does not wait for a PIN\n", job);
            break;
        case PIN_UNKNOWN_QUESTION:
            fprintf(stderr,
                    "joblog-pin: The queue of job %d asks for a %s, which joblog-pin cannot give\n",
                    job, subject);
            break;
        case PIN_NOTHING_TYPED:
            fprintf(stderr, "joblog-pin: No PIN given; job %d still waits\n", job);
            break;
        case PIN_TOO_LONG:
            fprintf(stderr, "joblog-pin: The %s is longer than %d bytes; job %d still waits\n",
                    questionName(subject), ANSWER_SIZE - 1, job);
            break;
        case PIN_CONTROL_BYTE:
            fprintf(stderr,
                    "joblog-pin: The %s holds a control character (a NUL, a tab, ...); job %d "
                    "still waits\n",
                    questionName(subject), job);
            break;
        case PIN_READ_ERROR: perror("joblog-pin: Cannot read the answer"); break;
        case PIN_WRITE_ERROR: perror("joblog-pin: Cannot write the list"); break;
        case PIN_NO_SCHEDULER:
            // A local scheduler may be a socket's path, which has no port.
            if (cupsServer()[0] == '/')
                fprintf(stderr, "joblog-pin: Cannot reach the scheduler at %s\n", cupsServer());
            else
                fprintf(stderr, "joblog-pin: Cannot reach the scheduler at %s:%d\n", cupsServer(),
                        ippPort());
            break;
        default:
            if (job == 0)
                fprintf(stderr, "joblog-pin: Cannot list the jobs: %s\n", cupsLastErrorString());
            else
                fprintf(stderr, "joblog-pin: Cannot release job %d: %s\n", job,
                        cupsLastErrorString());
            break;
    }
}
