// The agent's choices that need no desktop: which prompt a session gets,
// and what its notifications say of text that comes from the scheduler.
#include <gtest/gtest.h>

#include "AgentTexts.h"
#include "PinPrompt.h"

struct PromptCase {
    const char* name;
    const char* desktop;  // XDG_CURRENT_DESKTOP; nullptr: unset
    bool has_kdialog;
    bool has_zenity;
    bool at_terminal;
    PromptKind expected;
};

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
    for (const PromptCase& c : cases)
        EXPECT_EQ(c.expected, choosePrompt(c.desktop, c.has_kdialog, c.has_zenity, c.at_terminal))
            << c.name;
}

// A body is markup to the notification service: a filter's message with
// "<" or "&" in it would be dropped whole, or read as markup, unescaped.
TEST(AgentTexts, TheSchedulersWordsAreEscapedInABody) {
    NotificationText stopped = notPrintedText("Q&A <draft>", "office", "ERROR <b>&</b> x");
    EXPECT_EQ("Q&A <draft> was not printed",
              stopped.summary);  // a summary is plain text
    EXPECT_EQ("ERROR &lt;b&gt;&amp;&lt;/b&gt; x", stopped.body);
    EXPECT_EQ("It stopped on a&amp;b.", notPrintedText("Memo", "a&b", "").body);
    EXPECT_EQ("Not &lt;found&gt;", refusedText("Memo", "Not <found>").body);
}

// A notification's texts are valid UTF-8 without controls, whatever the
// scheduler sent: GDBus and GLib's markup take nothing else.
TEST(AgentTexts, TheSchedulersTextIsFitToShow) {
    NotificationText stopped = notPrintedText("a\x1B[2J\xC2\x9B", "off\xE9", "ERR \xFF<x>");
    EXPECT_EQ("a?[2J? was not printed", stopped.summary);
    EXPECT_EQ("ERR \xEF\xBF\xBD&lt;x&gt;", stopped.body);
    EXPECT_EQ("It stopped on off\xEF\xBF\xBD.", notPrintedText("Memo", "off\xE9", "").body);
    EXPECT_EQ("Report?exe.pdf waits for its PIN on office", waitingText("Report\xE2\x80\xAE"
                                                                        "exe.pdf",
                                                                        "office")
                                                                .summary);
    EXPECT_EQ("Memo still waits for its PIN", refusedText("Memo", "\xC0").summary);
    EXPECT_EQ("\xEF\xBF\xBD", refusedText("Memo", "\xC0").body);
}
