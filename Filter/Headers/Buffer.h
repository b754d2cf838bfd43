// Line scanning inside one input block: is the marker at this line head,
// where is the next line head that could hold it, where does code begin, and
// where does a line end and with which bytes.
//
// Two kinds of line end matter. The document structuring comments, the marker
// among them, are lines that end in CR, LF or CR LF. PostScript itself ends a
// comment at a form feed too, so wherever the filter tells a comment from
// code, an FF ends a line as CR and LF do.
#ifndef JOBLOG_BUFFER_H
#define JOBLOG_BUFFER_H

#include <stddef.h>

// Results of compareWithSearchString, and of the other comparisons of job
// bytes with what the filter looks for.
#define COMPARE_MISMATCH 0
#define COMPARE_MATCH 1
#define COMPARE_PARTIAL 2

// COMPARE_MATCH when search_str stands whole at compared_str, COMPARE_PARTIAL
// when every byte up to end_of_compare (inclusive) matches its beginning but the
// data ends first, COMPARE_MISMATCH when a byte differs. Never reads past
// end_of_compare.
int compareWithSearchString(const char* compared_str, const char* end_of_compare,
                            const char* search_str);

// The next line head after current_head_of_line whose first byte is
// first_byte, or NULL when the block holds none. A line head follows a CR or
// LF (empty lines are skipped alike); end_of_search is the block's last byte
// (inclusive). Line heads that begin otherwise cannot hold the marker, so the
// search passes them by. first_byte must not be CR or LF.
const char* searchNextCandidateHeadOfLine(const char* current_head_of_line,
                                          const char* end_of_search, char first_byte);

// 1 for a CR or an LF: the line ends of structuring comments.
int isLineEnd(char c);

// 1 for a CR, an LF or an FF: where PostScript ends a comment.
int isPostScriptLineEnd(char c);

// Where a job's code begins in the block: the first PostScript line head
// whose first byte is neither "%" (a comment) nor a line end (a blank line);
// NULL when there is none. at_line_head tells whether the block's first byte
// begins a PostScript line.
const char* searchFirstCodeLine(const char* block, const char* end_of_data, int at_line_head);

// A line end as the job has it: the job's bytes it takes, and the line end a
// snippet written after it, or in its job, takes.
typedef struct LineEnd {
    size_t length;     // 1 (CR, LF, FF) or 2 (CR LF)
    const char* code;  // "\n", "\r" or "\r\n"
} LineEnd;

// The line end that the CR, LF or FF `at` begins; `next` is the byte after
// it, or -1 where the job ends. A CR followed by an LF is a CR LF, else a CR
// of its own. A snippet after an FF takes LF: a form feed is no line end of
// the structuring comments.
LineEnd lineEndAt(char at, int next);

// The first line end of data that arrives piece by piece, with the offset
// just past it.
typedef struct LineEndSearch {
    int with_form_feed;          // an FF ends a line too (PostScript), else only CR and LF do
    unsigned long long scanned;  // bytes searched so far
    int after_cr;                // the last byte searched is a CR that may begin a CR LF
    unsigned long long end;      // offset just past the line end; 0 while none is found
    LineEnd found;
} LineEndSearch;

void startLineEndSearch(LineEndSearch* search, int with_form_feed);

// Searches the next piece of the data.
void searchLineEnd(LineEndSearch* search, const char* piece, size_t length);

// The data ends. A CR as its last byte is a line end of its own when the
// data is the whole job (job_ended); otherwise more could follow, and it ends
// no line that was found.
void endLineEndSearch(LineEndSearch* search, int job_ended);

// The line end of the snippet that goes in front of a marker in the block:
// the block's first CR, LF or CR LF, or LF when it has none. An LF as the
// block's first byte ends no line (it is the tail of a CR LF that the block
// before cut in two), and neither does a CR as its last byte (the next block
// may make it a CR LF).
const char* snippetLineEndInBlock(const char* block, size_t length);

#endif
