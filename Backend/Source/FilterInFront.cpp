// joblogfilter in front of the real backend, for a job that cupsd's filters
// did not see whole: the backend and the filter (once for each copy) as
// children joined by a pipe, and joblog waiting for them, as cupsd waits for
// a job's filters and backend.
#include "FilterInFront.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cups/backend.h>

#include "OptionNames.h"

bool wentThroughFilter() {
    const char* final_type = getenv("FINAL_CONTENT_TYPE");
    return final_type != nullptr && strcmp(final_type, JOBLOG_FILTER_OUTPUT_TYPE) == 0;
}

// The children, for the signal handler: cupsd cancels a job by sending
// SIGTERM to its backend, which is joblog.
static volatile pid_t children[2];

static void passSignalOn(int signal_number) {
    for (pid_t child : children)
        if (child > 0) kill(child, signal_number);
}

// In a child: the signals as cupsd gives them to the programs it starts.
static void resetSignals(const sigset_t* before) {
    signal(SIGTERM, SIG_DFL);
    sigprocmask(SIG_SETMASK, before, nullptr);
}

// The filter's side of the pipe: joblog's job ID, user, title, copies,
// options and job file, as cupsd starts the first filter of a job.
[[noreturn]] static void runFilter(const char* path, char* argv[], int output,
                                   const char* server_root) {
    if (dup2(output, STDOUT_FILENO) < 0) _exit(CUPS_BACKEND_FAILED);
    close(output);
    if (becomeCupsUser(server_root) != REAL_BACKEND_OK) {
        fprintf(stderr, "ERROR: Cannot run %s as CUPS's user\n", path);
        _exit(CUPS_BACKEND_FAILED);
    }
    char* filter_argv[] = {const_cast<char*>("joblogfilter"),
                           argv[1],
                           argv[2],
                           argv[3],
                           argv[4],
                           argv[5],
                           argv[6],
                           nullptr};
    execv(path, filter_argv);
    fprintf(stderr, "ERROR: Cannot run %s: %s\n", path, strerror(errno));
    _exit(CUPS_BACKEND_FAILED);
}

// The backend's side: what the filter writes on its standard input, no job
// file, and the copies the filter wrote (argv[4]).
[[noreturn]] static void runBackend(const RealBackend* backend, char* argv[], int input,
                                    const char* server_root) {
    if (dup2(input, STDIN_FILENO) < 0) _exit(CUPS_BACKEND_FAILED);
    close(input);
    char* backend_argv[] = {nullptr, argv[1], argv[2], argv[3], argv[4], argv[5], nullptr};
    reportRealBackendFailure(runRealBackend(backend, backend_argv, server_root), backend);
    _exit(CUPS_BACKEND_STOP);
}

static int waitFor(pid_t child) {
    int status;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

// What cupsd is told. The backend's failure comes first, as cupsd prefers a
// backend's status to a filter's; a filter that failed ends the job, which
// went to the printer without its request or not at all; one that could
// not be started (-1) fails it.
static int jobStatus(int filter_status, int backend_status) {
    if (!WIFEXITED(backend_status)) {
        fprintf(stderr, "ERROR: The backend ended on signal %d\n", WTERMSIG(backend_status));
        return CUPS_BACKEND_FAILED;
    }
    if (WEXITSTATUS(backend_status) != CUPS_BACKEND_OK) return WEXITSTATUS(backend_status);
    if (filter_status == -1) return CUPS_BACKEND_FAILED;
    if (WIFSIGNALED(filter_status))
        fprintf(stderr, "ERROR: joblogfilter ended on signal %d\n", WTERMSIG(filter_status));
    if (!WIFEXITED(filter_status) || WEXITSTATUS(filter_status) != 0) return CUPS_BACKEND_CANCEL;
    return CUPS_BACKEND_OK;
}

// How many times the filter writes the job. cupsd leaves the copies of a
// job in a file, a raw job's, to its backend, which would send the file as
// many times; from a pipe a backend sends what comes once.
static int copiesToWrite(int argc, char* argv[]) {
    int copies = argc > 6 ? atoi(argv[4]) : 1;
    return copies > 1 ? copies : 1;
}

// One run of the filter into the pipe; its wait status, or -1 when it could
// not be started.
static int filterOnce(const char* filter, char* argv[], int output, int input,
                      const char* server_root, const sigset_t* before) {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        resetSignals(before);
        close(input);
        runFilter(filter, argv, output, server_root);
    }
    children[0] = pid;
    sigprocmask(SIG_SETMASK, before, nullptr);
    if (pid < 0) return -1;
    int status = waitFor(pid);
    children[0] = 0;
    return status;
}

int runBehindFilter(const RealBackend* backend, int argc, char* argv[], const char* serverbin,
                    const char* server_root) {
    char filter[PATH_MAX];
    snprintf(filter, sizeof(filter), "%s/filter/joblogfilter", serverbin);
    if (!isTrustedProgram(filter)) {
        if (errno != 0)
            fprintf(stderr, "ERROR: Cannot find the filter %s: %s\n", filter, strerror(errno));
        else
            fprintf(stderr, "ERROR: %s is not root's or others may write it\n", filter);
        return CUPS_BACKEND_STOP;
    }
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        perror("ERROR: Cannot join joblogfilter to the backend");
        return CUPS_BACKEND_FAILED;
    }
    // The filter's arguments: joblog's, the job file included.
    char* filter_argv[7] = {
        argv[0], argv[1], argv[2], argv[3], argv[4], argv[5], argc > 6 ? argv[6] : nullptr};
    // The backend's: the copies are the filter's to write.
    char one_copy[] = "1";
    int copies = copiesToWrite(argc, argv);
    char* backend_argv[6] = {argv[0], argv[1], argv[2], argv[3], copies > 1 ? one_copy : argv[4],
                             argv[5]};

    // SIGTERM waits until each child is known, then reaches both.
    sigset_t term, before;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, &before);
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = passSignalOn;
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    pid_t backend_pid = fork();
    if (backend_pid == 0) {
        resetSignals(&before);
        close(pipe_ends[1]);
        runBackend(backend, backend_argv, pipe_ends[0], server_root);
    }
    children[1] = backend_pid;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (backend_pid < 0) {
        perror("ERROR: Cannot start the backend");
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        return CUPS_BACKEND_FAILED;
    }
    int filter_status = 0;
    for (int copy = 0; copy < copies && filter_status == 0; ++copy) {
        filter_status =
            filterOnce(filter, filter_argv, pipe_ends[1], pipe_ends[0], server_root, &before);
        if (filter_status < 0) perror("ERROR: Cannot start joblogfilter");
    }
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    int backend_status = waitFor(backend_pid);
    return jobStatus(filter_status, backend_status);
}
