// joblog-pin: gives a held job its PIN, for those who print with lp or whose
// desktop offers no prompt. Without a job ID it lists the user's jobs that
// wait for their PIN; with one it asks for what the job's queue wants (the
// PIN without echo, the user ID offering the login name) and hands it to the
// scheduler, which releases the job. The PIN is never an argument: any local
// user can read a process's arguments. A failure is said where it happens,
// in one line, and ends the command with status 1.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cups/cups.h>

#include "Answer.h"
#include "HeldJobs.h"
#include "JobValues.h"
#include "OptionNames.h"

constexpr size_t ANSWER_SIZE = 256;

struct Request {
    int job_id = 0;                 // 0: list the waiting jobs
    const char* user_id = nullptr;  // -u
};

static void openStandardDescriptors();
static bool parseArguments(int argc, char* argv[], Request* request);
static const char* askLoginPassword(const char* prompt, http_t* http, const char* method,
                                    const char* resource, void* context);
static bool releaseJob(const Request& request);

// The user's password at the scheduler, asked for where it asks who gives a
// PIN and cannot tell by itself (over the network); wiped once used.
static char login_password[ANSWER_SIZE];

int main(int argc, char* argv[]) {
    Request request;
    openStandardDescriptors();
    if (!parseArguments(argc, argv, &request)) {
        fputs("Usage: joblog-pin [-u user-id] [job-id]\n", stderr);
        return 2;
    }
    cupsSetPasswordCB2(askLoginPassword, nullptr);
    if (!connectToScheduler()) return 1;
    bool done = request.job_id == 0 ? listJobsWaitingForPin(cupsUser()) : releaseJob(request);
    disconnectFromScheduler();
    explicit_bzero(login_password, sizeof(login_password));
    return done ? 0 : 1;
}

// libcups's question when the scheduler asks the user to log in: a local
// scheduler knows its users through its socket and never asks; a print
// server over the network does (it keeps a job's owner to herself). Asked
// at the terminal alone, without echo: from a pipe, the PIN's line would be
// taken for the password.
static const char* askLoginPassword(const char*, http_t*, const char*, const char*, void*) {
    if (!isatty(STDIN_FILENO)) {
        fprintf(stderr,
                "joblog-pin: The scheduler at %s asks for %s's password there; run "
                "joblog-pin at a terminal\n",
                cupsServer(), cupsUser());
        return nullptr;
    }
    char prompt[256];
    snprintf(prompt, sizeof(prompt), "Password of %s at %s (your login there): ", cupsUser(),
             cupsServer());
    int length = readAnswer(prompt, true, login_password, sizeof(login_password));
    return length > 0 ? login_password : nullptr;
}

// A descriptor of 0 to 2 that was closed when joblog-pin started would go
// to the scheduler's connection: the "PIN" read from the socket, the
// prompt written into it. Each closed one is /dev/null instead, so a PIN is
// read from the real standard input or from nothing.
static void openStandardDescriptors() {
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

static bool parseArguments(int argc, char* argv[], Request* request) {
    int option;
    opterr = 0;  // one usage line says it all
    while ((option = getopt(argc, argv, "u:")) != -1) {
        if (option != 'u' || *optarg == '\0') return false;
        request->user_id = optarg;
    }
    if (optind == argc) return request->user_id == nullptr;
    request->job_id = parseJobID(argv[optind]);
    return optind + 1 == argc && request->job_id > 0;
}

// Reads one answer; false, said, when there is none to take. An empty
// answer is taken only where it may be (the user ID offered).
static bool readAnswerOf(int job_id, const char* what, const char* prompt, bool secret,
                         bool may_be_empty, char* answer) {
    int result = readAnswer(prompt, secret, answer, ANSWER_SIZE);
    if (result > 0 || (result == 0 && may_be_empty)) return true;
    if (result == 0)
        fprintf(stderr, "joblog-pin: No %s given; job %d still waits\n", what, job_id);
    else if (result == ANSWER_TOO_LONG)
        fprintf(stderr, "joblog-pin: The %s is longer than %zu bytes; job %d still waits\n", what,
                ANSWER_SIZE - 1, job_id);
    else if (result == ANSWER_CONTROL_BYTE)
        fprintf(stderr,
                "joblog-pin: The %s holds a control character (a NUL, a tab, ...); job %d still "
                "waits\n",
                what, job_id);
    else
        perror("joblog-pin: Cannot read the answer");
    return false;
}

// The user ID: the one given with -u; else, at a terminal, what is typed,
// the login name when nothing is; elsewhere the login name. The PIN: what
// is typed or read, never nothing.
static bool answerQuestion(const Request& request, const char* keyword, char* answer) {
    char prompt[64];
    if (strcmp(keyword, AUTH_INFO_USERNAME) == 0) {
        const char* login = cupsUser();
        answer[0] = '\0';
        if (request.user_id == nullptr && isatty(STDIN_FILENO)) {
            snprintf(prompt, sizeof(prompt), "User ID [%s]: ", login);
            if (!readAnswerOf(request.job_id, "user ID", prompt, false, true, answer)) return false;
        }
        if (answer[0] == '\0')
            snprintf(answer, ANSWER_SIZE, "%s",
                     request.user_id != nullptr ? request.user_id : login);
        return true;
    }
    if (strcmp(keyword, AUTH_INFO_PASSWORD) == 0) {
        snprintf(prompt, sizeof(prompt), "PIN for job %d: ", request.job_id);
        return readAnswerOf(request.job_id, "PIN", prompt, true, false, answer);
    }
    fprintf(stderr, "joblog-pin: The queue of job %d asks for a %s, which joblog-pin cannot give\n",
            request.job_id, keyword);
    return false;
}

// The PIN, checked before it goes: one the queue's model cannot take would
// only hold the job again.
static bool isPinForQueue(const PinQueue& queue, const char* pin, int job_id) {
    if (isPinForModel(pin, queue.pin_min_digits, queue.pin_max_digits)) return true;
    char rule[128];
    describePinForModel(rule, sizeof(rule), queue.pin_min_digits, queue.pin_max_digits);
    fprintf(stderr, "joblog-pin: %s; job %d still waits\n", rule, job_id);
    return false;
}

// One answer for each question of the job's queue, in the queue's order,
// then the job released with them, if it still waits there. The answers
// are wiped however it ends.
static bool releaseJob(const Request& request) {
    PinQueue queue;
    if (!findPinQueue(request.job_id, cupsUser(), &queue)) return false;
    char answers[AUTH_INFO_MAX][ANSWER_SIZE];
    const char* answer_pointers[AUTH_INFO_MAX];
    bool done = true;
    for (int i = 0; done && i < queue.required.count; ++i) {
        done = answerQuestion(request, queue.required.keywords[i], answers[i]);
        answer_pointers[i] = answers[i];
        if (done && strcmp(queue.required.keywords[i], AUTH_INFO_PASSWORD) == 0)
            done = isPinForQueue(queue, answers[i], request.job_id);
    }
    char moved_to[128];
    done = done && authenticateJob(request.job_id, cupsUser(), queue, answer_pointers, moved_to) ==
                       RELEASE_DONE;
    explicit_bzero(answers, sizeof(answers));
    if (done) printf("Job %d goes on with its PIN\n", request.job_id);
    return done;
}
