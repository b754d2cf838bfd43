// The oracle of a fuzz target beyond the sanitizers: a property that must hold
// for every input. A failed check names itself on stderr and aborts, which
// libFuzzer reports as a crash (keeping the input) and the replay as a failure.
#ifndef JOBLOG_FUZZCHECK_H
#define JOBLOG_FUZZCHECK_H

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                           \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s (%s)\n", __FILE__, __LINE__, \
                         what, #condition);                                                   \
            std::abort();                                                                     \
        }                                                                                     \
    } while (false)

#endif
