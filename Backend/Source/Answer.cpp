// Reading an answer from standard input, unbuffered so that nothing beyond
// the answer's line is taken, with the terminal's echo off for a secret.
#include "Answer.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

// The terminal as it was before the echo went off, for the signal handler.
static struct termios terminal_before;

// The signals that end a program at the terminal; each one first gives the
// terminal its echo back.
static const int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr size_t ENDING_SIGNAL_COUNT = sizeof(ENDING_SIGNALS) / sizeof(ENDING_SIGNALS[0]);

static void restoreTerminalAndEnd(int signal_number) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminal_before);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

struct HiddenEcho {
    struct sigaction ending[ENDING_SIGNAL_COUNT];
    struct sigaction suspend;
};

static void showEcho(const HiddenEcho* hidden) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &terminal_before);
    for (size_t i = 0; i < ENDING_SIGNAL_COUNT; ++i)
        sigaction(ENDING_SIGNALS[i], &hidden->ending[i], nullptr);
    sigaction(SIGTSTP, &hidden->suspend, nullptr);
}

// Echo off, the newline still shown so the cursor moves on.
static bool hideEcho(HiddenEcho* hidden) {
    if (tcgetattr(STDIN_FILENO, &terminal_before) != 0) return false;
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = restoreTerminalAndEnd;
    for (size_t i = 0; i < ENDING_SIGNAL_COUNT; ++i)
        sigaction(ENDING_SIGNALS[i], &action, &hidden->ending[i]);
    action.sa_handler = SIG_IGN;
    sigaction(SIGTSTP, &action, &hidden->suspend);

    struct termios quiet = terminal_before;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    // TCSAFLUSH drops what was typed ahead, which the terminal echoed.
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0) return true;
    showEcho(hidden);
    return false;
}

static bool isControlByte(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// One line, byte by byte; a line too long is read to its end all the same,
// so that it cannot become the next answer. A CR before the line end is
// the line end's.
static int readLine(char* answer, size_t size) {
    size_t used = 0;
    bool too_long = false, control = false, pending_cr = false;
    for (;;) {
        char c;
        ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ANSWER_READ_ERROR;
        if (n == 0 || c == '\n') break;
        if (pending_cr) control = true;
        pending_cr = c == '\r';
        if (isControlByte(c) && !pending_cr) control = true;
        if (used + 1 < size)
            answer[used++] = c;
        else
            too_long = true;
    }
    if (pending_cr && used > 0 && answer[used - 1] == '\r') --used;
    answer[used] = '\0';
    if (too_long) return ANSWER_TOO_LONG;
    return control ? ANSWER_CONTROL_BYTE : static_cast<int>(used);
}

int readAnswer(const char* prompt, bool secret, char* answer, size_t size) {
    if (!isatty(STDIN_FILENO)) return readLine(answer, size);
    // The echo goes off before the prompt shows: what is typed after the
    // prompt is never echoed, nor dropped as typed ahead.
    HiddenEcho hidden;
    if (secret && !hideEcho(&hidden)) return ANSWER_READ_ERROR;
    fputs(prompt, stderr);
    fflush(stderr);
    int result = readLine(answer, size);
    if (secret) showEcho(&hidden);
    return result;
}
