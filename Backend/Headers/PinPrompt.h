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

// Plain text, fit to show (ShownText.h); each dialog gets it escaped for
// its own markup.
struct PromptQuestion {
    bool secret;               // the PIN: not shown as typed
    std::string window_title;  // a dialog's
    std::string question;
    std::string offered;  // the answer the field opens with (not for a secret)
};

// The dialog's command line, each text shown as it stands whatever it
// holds:
//   kdialog --title=TITLE --password=QUESTION
//   kdialog --title=TITLE --inputbox=QUESTION -- OFFERED
//     the question escaped as Qt's rich text and opened with "<qt>", so
//     that Qt takes it as such (a label guesses, and would show "&lt;" of
//     a text it guessed plain as it stands), its runs of spaces kept
//     (white-space:pre-wrap); its backslashes doubled for kdialog's own
//     escapes ("\n"); the input box's label has a buddy, where Qt takes
//     "&" for a mnemonic even in rich text, so its "&"s are doubled too;
//     "[*]" in a window title is doubled, Qt's mark of a modified document;
//   zenity --entry --hide-text --title=TITLE --text=QUESTION
//   zenity --entry --title=TITLE --text=QUESTION --entry-text=OFFERED
//     zenity 3 and 4 alike; the text's "_" (mnemonics) and backslashes
//     (g_strcompress) doubled; it is never markup, nor is a title.
std::vector<std::string> dialogArguments(PromptKind kind, const PromptQuestion& question);

// The question at the terminal, the answer offered in brackets, in the
// terminal's character set (ShownText.h).
std::string terminalPrompt(const PromptQuestion& question, bool utf8_terminal);

// Asks, and calls done in the main loop when the user answered (true, the
// answer in answer, at most PROMPT_ANSWER_SIZE - 1 bytes and a NUL) or did
// not (false: cancelled, closed, empty, or with a control character).
void askQuestion(PromptKind kind, const PromptQuestion& question, char* answer,
                 void (*done)(void* context, bool answered), void* context);

#endif
