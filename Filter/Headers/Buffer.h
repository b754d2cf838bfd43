// Line scanning inside one input block: is the marker at this line head,
// where is the next line head that could hold it, where does code begin, and
// which bytes make a line end.
#ifndef JOBLOG_BUFFER_H
#define JOBLOG_BUFFER_H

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

// 1 for a CR or an LF.
int isLineEnd(char c);

// Where a job's code begins in the block: the first line head whose first
// byte is neither "%" (a comment) nor a line end (a blank line); NULL when
// there is none. at_line_head tells whether the block's first byte begins a
// line.
const char* searchFirstCodeLine(const char* block, const char* end_of_data, int at_line_head);

// The line end that the CR or LF `line_end` begins: "\r\n" for a CR that
// `next` (the byte after it, or -1 where the data ends) is an LF, else the
// byte alone. The one rule for a line end's bytes, for the snippet's line
// ending and a held job's first line alike.
const char* lineEndCode(char line_end, int next);

#endif
