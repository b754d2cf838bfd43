// Running the prompt: a dialog as a child with its standard output on a
// pipe, read once it has ended; or Answer.cpp's question at the terminal.
#include "PinPrompt.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <glib.h>

#include "Answer.h"
#include "ShownText.h"

PromptKind choosePrompt(const char* current_desktop, bool has_kdialog, bool has_zenity,
                        bool at_terminal) {
    bool kde = false;
    // XDG_CURRENT_DESKTOP is a list: "KDE", "ubuntu:GNOME".
    gchar** desktops = g_strsplit(current_desktop != nullptr ? current_desktop : "", ":", -1);
    for (gchar** desktop = desktops; *desktop != nullptr; ++desktop)
        kde = kde || strcmp(*desktop, "KDE") == 0;
    g_strfreev(desktops);
    if (has_kdialog && (kde || !has_zenity)) return PROMPT_KDIALOG;
    if (has_zenity) return PROMPT_ZENITY;
    return at_terminal ? PROMPT_TERMINAL : PROMPT_NONE;
}

static bool onPath(const char* program) {
    gchar* path = g_find_program_in_path(program);
    g_free(path);
    return path != nullptr;
}

PromptKind sessionPrompt() {
    return choosePrompt(g_getenv("XDG_CURRENT_DESKTOP"), onPath("kdialog"), onPath("zenity"),
                        isatty(STDIN_FILENO));
}

struct Dialog {
    int output;
    char* answer;
    void (*done)(void*, bool);
    void* context;
};

// The dialog's answer: what it wrote, without the line end; refused when
// too long or with a control byte (the user sees the job still waiting).
static bool readDialogAnswer(int fd, char* answer) {
    size_t used = 0;
    bool fits = true;
    for (;;) {
        char spill[64];
        char* into = used + 1 < PROMPT_ANSWER_SIZE ? answer + used : spill;
        size_t room = into == spill ? sizeof(spill) : PROMPT_ANSWER_SIZE - 1 - used;
        ssize_t n = read(fd, into, room);
        if (n <= 0) {
            explicit_bzero(spill, sizeof(spill));
            break;
        }
        if (into == spill) {
            fits = false;
            explicit_bzero(spill, sizeof(spill));
        } else {
            used += static_cast<size_t>(n);
        }
    }
    if (used > 0 && answer[used - 1] == '\n') --used;
    answer[used] = '\0';
    for (size_t i = 0; i < used; ++i)
        if (static_cast<unsigned char>(answer[i]) < 0x20 || answer[i] == 0x7F) fits = false;
    return fits;
}

static void dialogEnded(GPid pid, gint status, gpointer data) {
    Dialog* dialog = static_cast<Dialog*>(data);
    g_spawn_close_pid(pid);
    // The dialog has ended: what it wrote is in the pipe, and the pipe
    // ends where it does (O_NONBLOCK in case a child of its keeps it open).
    fcntl(dialog->output, F_SETFL, O_NONBLOCK);
    bool answered = readDialogAnswer(dialog->output, dialog->answer) &&
                    g_spawn_check_wait_status(status, nullptr);
    close(dialog->output);
    if (!answered) explicit_bzero(dialog->answer, PROMPT_ANSWER_SIZE);
    dialog->done(dialog->context, answered);
    delete dialog;
}

// Each character of text that is in from, as two of it.
static std::string doubled(const std::string& text, const char* from) {
    std::string result;
    for (char c : text) {
        if (strchr(from, c) != nullptr) result += c;
        result += c;
    }
    return result;
}

static std::string qtWindowTitle(const std::string& text) {
    std::string result;
    for (size_t at = 0; at < text.size();) {
        if (text.compare(at, 3, "[*]") == 0) {
            result += "[*][*]";
            at += 3;
        } else {
            result += text[at++];
        }
    }
    return result;
}

// Qt's rich text, taken as such by QLabel's guess (Qt::mightBeRichText
// knows <qt>); white-space:pre-wrap keeps runs of spaces as they are.
// mnemonic: the label has a buddy, where Qt takes "&" for a mnemonic even
// in rich text.
static std::string qtRichText(const std::string& text, bool mnemonic) {
    std::string html = "<qt><span style=\"white-space:pre-wrap\">";
    for (char c : text) {
        if (c == '<')
            html += "&lt;";
        else if (c == '>')
            html += "&gt;";
        else if (c == '&')
            html += mnemonic ? "&amp;&amp;" : "&amp;";
        else if (c == '"')
            html += "&quot;";
        else
            html += c;
    }
    // kdialog reads "\\" and "\n" in a text as escapes.
    return doubled(html + "</span></qt>", "\\");
}

std::vector<std::string> dialogArguments(PromptKind kind, const PromptQuestion& q) {
    if (kind == PROMPT_KDIALOG) {
        std::string title = "--title=" + qtWindowTitle(q.window_title);
        if (q.secret) return {"kdialog", title, "--password=" + qtRichText(q.question, false)};
        return {"kdialog", title, "--inputbox=" + qtRichText(q.question, true), "--", q.offered};
    }
    std::string text = "--text=" + doubled(q.question, "_\\");
    if (q.secret) return {"zenity", "--entry", "--hide-text", "--title=" + q.window_title, text};
    return {"zenity", "--entry", "--title=" + q.window_title, text, "--entry-text=" + q.offered};
}

static void askInDialog(PromptKind kind, const PromptQuestion& question, char* answer,
                        void (*done)(void*, bool), void* context) {
    std::vector<std::string> arguments = dialogArguments(kind, question);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    GPid pid;
    int output = -1;
    GError* error = nullptr;
    if (!g_spawn_async_with_pipes(
            nullptr, argv.data(), nullptr,
            static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                     G_SPAWN_STDIN_FROM_DEV_NULL),
            nullptr, nullptr, &pid, nullptr, &output, nullptr, &error)) {
        fprintf(stderr, "joblog-pin-agent: Cannot ask with %s: %s\n", argv[0], error->message);
        g_error_free(error);
        done(context, false);
        return;
    }
    g_child_watch_add(pid, dialogEnded, new Dialog{output, answer, done, context});
}

std::string terminalPrompt(const PromptQuestion& question, bool utf8_terminal) {
    std::string prompt = question.question + " ";
    if (!question.secret && !question.offered.empty()) prompt += "[" + question.offered + "] ";
    return terminalText(prompt.c_str(), utf8_terminal);
}

void askQuestion(PromptKind kind, const PromptQuestion& question, char* answer,
                 void (*done)(void*, bool), void* context) {
    if (kind == PROMPT_KDIALOG || kind == PROMPT_ZENITY) {
        askInDialog(kind, question, answer, done, context);
        return;
    }
    if (kind == PROMPT_NONE) {
        done(context, false);
        return;
    }
    std::string prompt = terminalPrompt(question, terminalIsUtf8());
    int length = readAnswer(prompt.c_str(), question.secret, answer, PROMPT_ANSWER_SIZE);
    if (length == 0 && !question.secret)
        length = snprintf(answer, PROMPT_ANSWER_SIZE, "%s", question.offered.c_str());
    if (length <= 0) explicit_bzero(answer, PROMPT_ANSWER_SIZE);
    done(context, length > 0);
}
