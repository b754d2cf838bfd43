// Text from outside made fit to show: a job's title, a queue's name, a
// message of the scheduler's or a filter's. Whoever prints chooses the title
// (lp -t, a web page's title, a mail attachment's name), so it may hold
// anything, bytes that are no UTF-8 at all among them. joblog-pin's list,
// the agent's terminal question, its notifications and its dialogs show
// such text only through here. The rule:
// - it is valid UTF-8: each ill-formed part (a stray or cut sequence, an
//   overlong one, a surrogate, one past U+10FFFF) becomes U+FFFD, once for
//   each maximal ill-formed part, as Unicode and the browsers do;
// - each control character becomes "?": C0 (U+0000 to U+001F), DEL and
//   C1 (U+0080 to U+009F), which a terminal acts on (ESC; CSI is U+009B);
//   the line and paragraph separators (U+2028, U+2029), which break a
//   dialog's line as a line feed would; and the bidirectional embeddings,
//   overrides and isolates (U+202A to U+202E, U+2066 to U+2069), which turn
//   round what follows them on the line ("PIN for ... on QUEUE" would read
//   otherwise).
// U+FFFD for bytes that were no character, as GTK and Qt show them; "?" for a
// character that was there but may not act, which reads the same in every
// charset and is what joblog-pin always made of a control byte.
// What is fit to show stays so through here again.
#ifndef JOBLOG_SHOWNTEXT_H
#define JOBLOG_SHOWNTEXT_H

#include <stddef.h>

#include <string>

std::string shownText(const char* text);

// The same into copy (size bytes with its NUL), cut at a character's end.
void copyShownText(const char* text, char* copy, size_t size);

// Text for a terminal: shown as above and, where the terminal is not UTF-8,
// ASCII alone (every other character "?"): an 8-bit terminal takes the
// bytes 0x80 to 0x9F inside UTF-8 ("Û" is C3 9B) for C1 controls.
std::string terminalText(const char* text, bool utf8_terminal);

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG), which the terminal
// follows, is UTF-8; the process's own locale is left as it is.
bool terminalIsUtf8();

#endif
