// joblog-pin-agent's questions to the user, in the desktop's own dialog:
// KDE's kdialog, GNOME's zenity, else the terminal the agent started at.
// The answer comes back on the dialog's standard output, a pipe, never in
// an argument or an environment variable, into the caller's buffer, which
// the caller wipes.
#ifndef JOBLOG_PINPROMPT_H
#define JOBLOG_PINPROMPT_H

#include <stddef.h>

#include <string>
#include <vector>

enum PromptKind { PROMPT_KDIALOG, PROMPT_ZENITY, PROMPT_TERMINAL, PROMPT_NONE };

constexpr size_t PROMPT_ANSWER_SIZE = 256;

// The desktop's own dialog first (kdialog where XDG_CURRENT_DESKTOP names
// KDE, zenity elsewhere), then the other one, then the terminal.
PromptKind choosePrompt(const char* current_desktop, bool has_kdialog, bool has_zenity,
                        bool at_terminal);

// Which prompt this session has.
PromptKind sessionPrompt();

struct PromptQuestion {
    bool secret;               // the PIN: not shown as typed
    std::string window_title;  // a dialog's
    std::string question;
    std::string offered;  // the answer the field opens with (not for a secret)
};

// Asks, and calls done in the main loop when the user answered (true, the
// answer in answer, at most PROMPT_ANSWER_SIZE - 1 bytes and a NUL) or did
// not (false: cancelled, closed, empty, or with a control character).
void askQuestion(PromptKind kind, const PromptQuestion& question, char* answer,
                 void (*done)(void* context, bool answered), void* context);

#endif
