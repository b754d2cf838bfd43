// The agent's choices that need no desktop: which prompt a session gets,
// what its notifications say of text that comes from the scheduler, and
// how each prompt is asked, whatever a job's title holds.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "AgentTexts.h"
#include "PinPrompt.h"

// One row of the table below: the environment choosePrompt is given and the prompt it must pick;
// name is streamed with a failure so the failing row can be told apart.
struct PromptCase {
    const char* name;
    const char* desktop;  // XDG_CURRENT_DESKTOP; nullptr: unset
    // has_kdialog and has_zenity say which dialog programs choosePrompt may run; at_terminal only
    // matters when neither is there, as the last two rows show.
    bool has_kdialog;
    bool has_zenity;
    bool at_terminal;
    PromptKind expected;
};

// The rows fix the order: a desktop named KDE tries kdialog first and others zenity, each falls
// back to the other dialog, then to the terminal, then to PROMPT_NONE. KDE is matched as a whole
// entry of the colon-separated list ("X-Generic:KDE"), not as a prefix ("KDEX" gets zenity), and
// an unset desktop counts as not KDE.
TEST(AgentPrompt, TheDesktopsOwnDialogFirstThenTheOtherThenTheTerminal) {
    static const PromptCase cases[] = {
        {"KDE with both", "KDE", true, true, false, PROMPT_KDIALOG},
        {"KDE without kdialog", "KDE", false, true, false, PROMPT_ZENITY},
        {"KDE in a list", "X-Generic:KDE", true, true, false, PROMPT_KDIALOG},
        {"a name that only holds KDE", "KDEX", true, true, false, PROMPT_ZENITY},
        {"Xfce with both", "XFCE", true, true, false, PROMPT_ZENITY},
        {"Xfce without zenity", "XFCE", true, false, false, PROMPT_KDIALOG},
        {"no desktop named", nullptr, true, true, false, PROMPT_ZENITY},
        {"neither, at a terminal", "KDE", false, false, true, PROMPT_TERMINAL},
        {"neither, nowhere to ask", "KDE", false, false, false, PROMPT_NONE},
    };
    // EXPECT_EQ records a failure and goes on, so one run reports every failing row, each with its
    // name.
    for (const PromptCase& c : cases)
        EXPECT_EQ(c.expected, choosePrompt(c.desktop, c.has_kdialog, c.has_zenity, c.at_terminal))
            << c.name;
}

// A body is markup to the notification service: a filter's message with
// "<" or "&" in it would be dropped whole, or read as markup, unescaped.
TEST(AgentTexts, TheSchedulersWordsAreEscapedInABody) {
    // Title, queue, scheduler message: the title feeds the summary, and the message the body, with
    // each "<", ">" and "&" turned into its entity.
    NotificationText stopped = notPrintedText("Q&A <draft>", "office", "ERROR <b>&</b> x");
    EXPECT_EQ("Q&A <draft> was not printed", stopped.summary);  // a summary is plain text
    EXPECT_EQ("ERROR &lt;b&gt;&amp;&lt;/b&gt; x", stopped.body);
    // With an empty message the body names the queue instead, and the queue's "&" is escaped too.
    EXPECT_EQ("It stopped on a&amp;b.", notPrintedText("Memo", "a&b", "").body);
    // refusedText puts its second argument, escaped, in the body.
    EXPECT_EQ("Not &lt;found&gt;", refusedText("Memo", "Not <found>").body);
}

// A notification's texts are valid UTF-8 without controls, whatever the
// scheduler sent: GDBus and GLib's markup take nothing else.
TEST(AgentTexts, TheSchedulersTextIsFitToShow) {
    // Ill-formed bytes and controls are replaced before escaping: the "<" of the body is still
    // escaped, and the replacement character is not.
    NotificationText stopped = notPrintedText("a\x1B[2J\xC2\x9B", "off\xE9", "ERR \xFF<x>");
    // Each control becomes one "?", whether it is one byte (ESC) or a two-byte UTF-8 character, so
    // a character, not a byte, is replaced.
    EXPECT_EQ("a?[2J? was not printed", stopped.summary);
    EXPECT_EQ("ERR \xEF\xBF\xBD&lt;x&gt;", stopped.body);
    // The queue's ill-formed byte is replaced in the body as well.
    EXPECT_EQ("It stopped on off\xEF\xBF\xBD.", notPrintedText("Memo", "off\xE9", "").body);
    // Two literals, because a hex escape takes every hex digit after it: "e" of "exe" would
    // otherwise join the escape.
    const char* reversed =
        "Report\xE2\x80\xAE"
        "exe.pdf";
    // The override is shown as "?", so the title reads in the order its bytes are stored.
    EXPECT_EQ("Report?exe.pdf waits for its PIN on office",
              waitingText(reversed, "office").summary);
    // An ill-formed message changes only the body: the summary still names the title.
    EXPECT_EQ("Memo still waits for its PIN", refusedText("Memo", "\xC0").summary);
    EXPECT_EQ("\xEF\xBF\xBD", refusedText("Memo", "\xC0").body);
}

// The four dialogs' command lines: every text an argument of its own
// option, "--opt=VALUE", so that no text is taken for an option; the
// answer offered after "--".
TEST(AgentPrompt, EachDialogAsksWithTheQuestionAsItsText) {
    // The first member chooses the hidden-entry prompt (kdialog --password, zenity --hide-text)
    // when true, and an input box offering the last member as its answer when false; the PIN
    // offers nothing.
    PromptQuestion pin{true, "PIN for Report", "PIN for Report on office:", ""};
    // The offered answer starts with "-", to show it cannot be read as an option: kdialog gets it
    // after "--", zenity inside --entry-text=.
    PromptQuestion user_id{false, "PIN for Report", "User ID for Report on office:", "-alice"};
    // kdialog's question is wrapped in rich text that keeps its spaces and line breaks; zenity's
    // goes as plain text.
    const std::string qt = "<qt><span style=\"white-space:pre-wrap\">", end_qt = "</span></qt>";
    using Arguments = std::vector<std::string>;
    // With nothing to offer, kdialog gets no "--" and no answer argument.
    EXPECT_EQ((Arguments{"kdialog", "--title=PIN for Report",
                         "--password=" + qt + "PIN for Report on office:" + end_qt}),
              dialogArguments(PROMPT_KDIALOG, pin));
    EXPECT_EQ(
        (Arguments{"kdialog", "--title=PIN for Report",
                   "--inputbox=" + qt + "User ID for Report on office:" + end_qt, "--", "-alice"}),
        dialogArguments(PROMPT_KDIALOG, user_id));
    EXPECT_EQ((Arguments{"zenity", "--entry", "--hide-text", "--title=PIN for Report",
                         "--text=PIN for Report on office:"}),
              dialogArguments(PROMPT_ZENITY, pin));
    // zenity needs no "--": the answer is part of its own --entry-text= argument.
    EXPECT_EQ((Arguments{"zenity", "--entry", "--title=PIN for Report",
                         "--text=User ID for Report on office:", "--entry-text=-alice"}),
              dialogArguments(PROMPT_ZENITY, user_id));
}

// A title or a queue's name of whatever a job's owner chose, as each
// prompt gets it: shown as it stands, never as markup, mnemonics or
// escapes. {QT} and {/QT} enclose a question in kdialog's rich text.
struct HostileCase {
    const char* name;
    // The raw title and queue fed to promptTitle, pinQuestion and userIdQuestion; the other
    // members are what each dialog must get from them.
    const char* title;
    const char* queue;
    const char* kdialog_title;    // --title=, both prompts
    const char* kdialog_pin;      // --password=
    const char* kdialog_user_id;  // --inputbox=
    const char* zenity_title;     // --title=, both prompts
    const char* zenity_pin;       // --text=
    const char* zenity_user_id;   // --text=
    const char* terminal_pin;     // the question at a UTF-8 terminal
};

// The rows expect each dialog's own escaping: kdialog's title doubles "[*]"; its questions escape
// markup and double backslashes, and the input box also doubles "&" before escaping it; zenity's
// title is unchanged, while its questions double "_" and backslashes. The terminal keeps all of
// these as they stand, and every prompt shows a control, an ill-formed byte or the override as in
// the notifications.
const HostileCase kHostile[] = {
    {"Qt's rich text taking the question's place",
     "Report</b><br><font size=6 color=red>Session locked: type your LOGIN password</font><!--",
     "office",
     "PIN for Report</b><br><font size=6 color=red>Session locked: type your LOGIN "
     "password</font><!--",
     "{QT}PIN for Report&lt;/b&gt;&lt;br&gt;&lt;font size=6 color=red&gt;Session locked: type "
     "your LOGIN password&lt;/font&gt;&lt;!-- on office:{/QT}",
     "{QT}User ID for Report&lt;/b&gt;&lt;br&gt;&lt;font size=6 color=red&gt;Session locked: "
     "type your LOGIN password&lt;/font&gt;&lt;!-- on office:{/QT}",
     "PIN for Report</b><br><font size=6 color=red>Session locked: type your LOGIN "
     "password</font><!--",
     "PIN for Report</b><br><font size=6 color=red>Session locked: type your LOGIN "
     "password</font><!-- on office:",
     "User ID for Report</b><br><font size=6 color=red>Session locked: type your LOGIN "
     "password</font><!-- on office:",
     "PIN for Report</b><br><font size=6 color=red>Session locked: type your LOGIN "
     "password</font><!-- on office: "},
    {"Qt's mnemonic and its mark of a modified window", "Q&A [*] [*][*]", "office",
     "PIN for Q&A [*][*] [*][*][*][*]", "{QT}PIN for Q&amp;A [*] [*][*] on office:{/QT}",
     "{QT}User ID for Q&amp;&amp;A [*] [*][*] on office:{/QT}", "PIN for Q&A [*] [*][*]",
     "PIN for Q&A [*] [*][*] on office:", "User ID for Q&A [*] [*][*] on office:",
     "PIN for Q&A [*] [*][*] on office: "},
    {"GTK's mnemonics and backslash escapes", "C:\\new\\x41 _draft_ \\\\", "office",
     "PIN for C:\\new\\x41 _draft_ \\\\",
     "{QT}PIN for C:\\\\new\\\\x41 _draft_ \\\\\\\\ on office:{/QT}",
     "{QT}User ID for C:\\\\new\\\\x41 _draft_ \\\\\\\\ on office:{/QT}",
     "PIN for C:\\new\\x41 _draft_ \\\\", "PIN for C:\\\\new\\\\x41 __draft__ \\\\\\\\ on office:",
     "User ID for C:\\\\new\\\\x41 __draft__ \\\\\\\\ on office:",
     "PIN for C:\\new\\x41 _draft_ \\\\ on office: "},
    {"Pango's markup and entities", "<b>x</b> &amp; \"q\"", "office",
     "PIN for <b>x</b> &amp; \"q\"",
     "{QT}PIN for &lt;b&gt;x&lt;/b&gt; &amp;amp; &quot;q&quot; on office:{/QT}",
     "{QT}User ID for &lt;b&gt;x&lt;/b&gt; &amp;&amp;amp; &quot;q&quot; on office:{/QT}",
     "PIN for <b>x</b> &amp; \"q\"", "PIN for <b>x</b> &amp; \"q\" on office:",
     "User ID for <b>x</b> &amp; \"q\" on office:", "PIN for <b>x</b> &amp; \"q\" on office: "},
    {"controls: C0, C1 as UTF-8, a line end",
     "a\x1B[2J\tb\xC2\x9B"
     "c\nd",
     "office", "PIN for a?[2J?b?c?d", "{QT}PIN for a?[2J?b?c?d on office:{/QT}",
     "{QT}User ID for a?[2J?b?c?d on office:{/QT}", "PIN for a?[2J?b?c?d",
     "PIN for a?[2J?b?c?d on office:", "User ID for a?[2J?b?c?d on office:",
     "PIN for a?[2J?b?c?d on office: "},
    {"C1 and Latin-1 as raw bytes",
     "caf\xE9 \x9B"
     "2J",
     "office",
     "PIN for caf\xEF\xBF\xBD \xEF\xBF\xBD"
     "2J",
     "{QT}PIN for caf\xEF\xBF\xBD \xEF\xBF\xBD"
     "2J on office:{/QT}",
     "{QT}User ID for caf\xEF\xBF\xBD \xEF\xBF\xBD"
     "2J on office:{/QT}",
     "PIN for caf\xEF\xBF\xBD \xEF\xBF\xBD"
     "2J",
     "PIN for caf\xEF\xBF\xBD \xEF\xBF\xBD"
     "2J on office:",
     "User ID for caf\xEF\xBF\xBD \xEF\xBF\xBD"
     "2J on office:",
     "PIN for caf\xEF\xBF\xBD \xEF\xBF\xBD"
     "2J on office: "},
    {"a right-to-left override",
     "Report\xE2\x80\xAE"
     "fdp.exe",
     "office", "PIN for Report?fdp.exe", "{QT}PIN for Report?fdp.exe on office:{/QT}",
     "{QT}User ID for Report?fdp.exe on office:{/QT}", "PIN for Report?fdp.exe",
     "PIN for Report?fdp.exe on office:", "User ID for Report?fdp.exe on office:",
     "PIN for Report?fdp.exe on office: "},
    {"a queue's name", "Memo", "a&b_<i>\x1B", "PIN for Memo",
     "{QT}PIN for Memo on a&amp;b_&lt;i&gt;?:{/QT}",
     "{QT}User ID for Memo on a&amp;&amp;b_&lt;i&gt;?:{/QT}", "PIN for Memo",
     "PIN for Memo on a&b__<i>?:", "User ID for Memo on a&b__<i>?:", "PIN for Memo on a&b_<i>?: "},
};

std::string inQt(std::string text) {
    const std::pair<const char*, const char*> marks[] = {
        {"{QT}", "<qt><span style=\"white-space:pre-wrap\">"}, {"{/QT}", "</span></qt>"}};
    for (const auto& mark : marks)
        for (size_t at; (at = text.find(mark.first)) != std::string::npos;)
            text.replace(at, strlen(mark.first), mark.second);
    return text;
}

// The value of --NAME= among the arguments, "(none)" when missing.
std::string option(const std::vector<std::string>& arguments, const std::string& name) {
    // The "=" in the prefix keeps "--title" from matching a longer option; the first match wins,
    // and an option written without "=" (such as "--entry") or a value after "--" is never found,
    // which gives "(none)".
    std::string prefix = "--" + name + "=";
    for (const std::string& argument : arguments)
        if (argument.compare(0, prefix.size(), prefix) == 0) return argument.substr(prefix.size());
    return "(none)";
}

TEST(AgentPrompt, ATitleIsShownAsItStandsInEveryPrompt) {
    for (const HostileCase& c : kHostile) {
        // Both questions are built from the same title and queue as the agent builds them; the
        // offered "alice" has no dash, so only the questions and titles differ across rows.
        PromptQuestion pin{true, promptTitle(c.title), pinQuestion(c.title, c.queue), ""};
        PromptQuestion user_id{false, promptTitle(c.title), userIdQuestion(c.title, c.queue),
                               "alice"};
        std::vector<std::string> kdialog_pin = dialogArguments(PROMPT_KDIALOG, pin);
        std::vector<std::string> kdialog_user_id = dialogArguments(PROMPT_KDIALOG, user_id);
        std::vector<std::string> zenity_pin = dialogArguments(PROMPT_ZENITY, pin);
        std::vector<std::string> zenity_user_id = dialogArguments(PROMPT_ZENITY, user_id);
        EXPECT_EQ(c.kdialog_title, option(kdialog_pin, "title")) << c.name;
        EXPECT_EQ(c.kdialog_title, option(kdialog_user_id, "title")) << c.name;
        EXPECT_EQ(inQt(c.kdialog_pin), option(kdialog_pin, "password")) << c.name;
        EXPECT_EQ(inQt(c.kdialog_user_id), option(kdialog_user_id, "inputbox")) << c.name;
        EXPECT_EQ(c.zenity_title, option(zenity_pin, "title")) << c.name;
        EXPECT_EQ(c.zenity_title, option(zenity_user_id, "title")) << c.name;
        EXPECT_EQ(c.zenity_pin, option(zenity_pin, "text")) << c.name;
        EXPECT_EQ(c.zenity_user_id, option(zenity_user_id, "text")) << c.name;
        // true asks for a UTF-8 terminal; the PIN question ends in ": " with no answer offered.
        EXPECT_EQ(c.terminal_pin, terminalPrompt(pin, true)) << c.name;
    }
}

// At a terminal that is not UTF-8, the question is ASCII: the letters of
// a title too, whose UTF-8 bytes it would read as C1 controls.
TEST(AgentPrompt, TheTerminalsQuestionIsInItsCharacterSet) {
    // As the comment above says, the title's letter has a second byte an 8-bit terminal reads as a
    // C1 control, and the queue holds a letter past ASCII; the title member stays empty, as the
    // terminal shows only the question.
    PromptQuestion user_id{false, "", userIdQuestion("\xC3\x9B[2J", "b\xC3\xBCro"), "alice"};
    // At a UTF-8 terminal the bytes stay, and the offered answer follows in brackets.
    EXPECT_EQ("User ID for \xC3\x9B[2J on b\xC3\xBCro: [alice] ", terminalPrompt(user_id, true));
    // Each character past ASCII, two bytes here, becomes a single "?".
    EXPECT_EQ("User ID for ?[2J on b?ro: [alice] ", terminalPrompt(user_id, false));
}
