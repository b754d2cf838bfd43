// joblogfilter in front of the real backend, for a job cupsd filtered not:
// two children joined by a pipe, and joblog waiting for both, as cupsd waits
// for a job's filters and backend.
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
[[noreturn]] static void runFilter(const char* path, int argc, char* argv[], int output,
                                   const char* server_root) {
    if (dup2(output, STDOUT_FILENO) < 0) _exit(CUPS_BACKEND_FAILED);
    close(output);
    if (becomeCupsUser(server_root) != REAL_BACKEND_OK) {
        fprintf(stderr, "ERROR: Cannot run %s as CUPS's user\n", path);
        _exit(CUPS_BACKEND_FAILED);
    }
    char* filter_argv[] = {
        const_cast<char*>("joblogfilter"), argv[1], argv[2], argv[3], argv[4], argv[5],
        argc > 6 ? argv[6] : nullptr,      nullptr};
    execv(path, filter_argv);
    fprintf(stderr, "ERROR: Cannot run %s: %s\n", path, strerror(errno));
    _exit(CUPS_BACKEND_FAILED);
}

// The backend's side: what the filter writes on its standard input, and no
// job file.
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
// went to the printer without its request or not at all.
static int jobStatus(int filter_status, int backend_status) {
    if (!WIFEXITED(backend_status)) {
        fprintf(stderr, "ERROR: The backend ended on signal %d\n", WTERMSIG(backend_status));
        return CUPS_BACKEND_FAILED;
    }
    if (WEXITSTATUS(backend_status) != CUPS_BACKEND_OK) return WEXITSTATUS(backend_status);
    if (WIFSIGNALED(filter_status))
        fprintf(stderr, "ERROR: joblogfilter ended on signal %d\n", WTERMSIG(filter_status));
    if (!WIFEXITED(filter_status) || WEXITSTATUS(filter_status) != 0) return CUPS_BACKEND_CANCEL;
    return CUPS_BACKEND_OK;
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

    // SIGTERM waits until both children are known, then reaches both.
    sigset_t term, before;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_BLOCK, &term, &before);
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = passSignalOn;
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    pid_t filter_pid = fork();
    if (filter_pid == 0) {
        resetSignals(&before);
        close(pipe_ends[0]);
        runFilter(filter, argc, argv, pipe_ends[1], server_root);
    }
    children[0] = filter_pid;
    pid_t backend_pid = filter_pid > 0 ? fork() : -1;
    if (backend_pid == 0) {
        resetSignals(&before);
        close(pipe_ends[1]);
        runBackend(backend, argv, pipe_ends[0], server_root);
    }
    children[1] = backend_pid;
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (backend_pid < 0) {
        perror("ERROR: Cannot start joblogfilter and the backend");
        if (filter_pid > 0) {
            kill(filter_pid, SIGTERM);
            waitFor(filter_pid);
        }
        return CUPS_BACKEND_FAILED;
    }
    int filter_status = waitFor(filter_pid);
    int backend_status = waitFor(backend_pid);
    return jobStatus(filter_status, backend_status);
}
