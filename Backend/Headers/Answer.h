// joblog-pin's questions to the person at the terminal: the PIN without
// echo, the user ID with it. Where standard input is no terminal, each
// answer is its next line, and nothing is asked.
#ifndef JOBLOG_ANSWER_H
#define JOBLOG_ANSWER_H

#include <stddef.h>

// How reading an answer ended, besides with the answer's length.
enum AnswerFailure {
    ANSWER_READ_ERROR = -1,   // errno says why
    ANSWER_TOO_LONG = -2,     // longer than the buffer; read to its end all the same
    ANSWER_CONTROL_BYTE = -3  // a NUL, a tab or another control byte in it
};

// Reads one answer into answer (at most size - 1 bytes and a NUL), without
// its line end. An answer with a control byte in it is refused whole (a NUL
// would cut it short without a word). On a terminal the prompt goes to
// standard error first, and a secret answer is not echoed: the terminal's
// echo is off while it is typed and comes back however the reading ends (an
// interrupt, a hang-up, a termination signal); suspending is ignored
// meanwhile. Returns the answer's length (0 for an empty line or none), or
// an AnswerFailure.
int readAnswer(const char* prompt, bool secret, char* answer, size_t size);

#endif
