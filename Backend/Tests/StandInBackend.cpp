// A backend for joblog's tests to wrap: it writes to standard output what it
// was run with (its arguments, process, user and group, the environment
// variables a backend reads, the job's bytes) and exits with STANDIN_STATUS.
// With STANDIN_AWAIT_SIGTERM set it says "ready" with its process ID instead
// of reading the job, and waits for SIGTERM, on which it exits with that
// status.
#include <grp.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static const char* const ENVIRONMENT[] = {"DEVICE_URI",    "AUTH_INFO_REQUIRED", "AUTH_USERNAME",
                                          "AUTH_PASSWORD", "AUTH_DOMAIN",        "PRINTER",
                                          "STANDIN_TAG"};

static int status_on_exit = 0;

static void exitOnTerm(int) {
    static const char line[] = "SIGTERM\n";
    write(STDOUT_FILENO, line, sizeof(line) - 1);
    _exit(status_on_exit);
}

static void writeJob(const char* path) {
    FILE* job = path != nullptr ? fopen(path, "rb") : stdin;
    if (job == nullptr) return;
    fputs("job=", stdout);
    int c;
    while ((c = getc(job)) != EOF) putchar(c);
    putchar('\n');
    if (job != stdin) fclose(job);
}

int main(int argc, char* argv[]) {
    const char* status = getenv("STANDIN_STATUS");
    status_on_exit = status != nullptr ? atoi(status) : 0;
    for (int i = 0; i < argc; ++i) printf("argv[%d]=%s\n", i, argv[i]);
    gid_t groups[16];
    int group_count = getgroups(16, groups);
    printf("uid=%d gid=%d groups=", (int)getuid(), (int)getgid());
    for (int i = 0; i < group_count; ++i) printf(i == 0 ? "%d" : ",%d", (int)groups[i]);
    putchar('\n');
    for (const char* name : ENVIRONMENT)
        if (getenv(name) != nullptr) printf("%s=%s\n", name, getenv(name));

    if (getenv("STANDIN_AWAIT_SIGTERM") != nullptr) {
        signal(SIGTERM, exitOnTerm);
        printf("ready pid=%d\n", (int)getpid());
        fflush(stdout);
        for (;;) pause();
    }
    writeJob(argc > 6 ? argv[6] : nullptr);
    return status_on_exit;
}
