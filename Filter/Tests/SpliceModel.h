// A whole-input model of where the filter puts the snippet, for tests that
// check the filter's output against the job it was given.
#ifndef JOBLOG_SPLICEMODEL_H
#define JOBLOG_SPLICEMODEL_H

#include <algorithm>
#include <string>

namespace splice_model {

inline const std::string kMarker = "%%BeginProlog";

// The line ends of structuring comments, where a marker can stand.
inline bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Where PostScript ends a comment: at a form feed too.
inline bool isPostScriptLineEnd(char c) {
    return isLineEnd(c) || c == '\f';
}

inline bool isLineHead(const std::string& job, size_t p) {
    return p == 0 || isLineEnd(job[p - 1]);
}

// Where the snippet goes, or npos: in front of the first line that begins
// with the marker. However the job falls into blocks, a marker line is found
// whole and nothing in the middle of a line is taken for one.
inline size_t splicePoint(const std::string& job) {
    for (size_t p = job.find(kMarker); p != std::string::npos; p = job.find(kMarker, p + 1))
        if (isLineHead(job, p)) return p;
    return std::string::npos;
}

// The first PostScript line that is neither a comment nor blank, or npos.
inline size_t firstCodeLine(const std::string& job) {
    for (size_t p = 0; p < job.size(); ++p)
        if ((p == 0 || isPostScriptLineEnd(job[p - 1])) && job[p] != '%' &&
            !isPostScriptLineEnd(job[p]))
            return p;
    return std::string::npos;
}

// The line end a held job's request takes after its first line ("\r\n",
// "\r" or "\n"; "\n" after a form feed) and the length of the line with its
// line end; 0 when the job has no line end.
inline size_t firstLine(const std::string& job, std::string* line_end) {
    size_t at = job.find_first_of("\r\n\f");
    if (at == std::string::npos) return 0;
    bool crlf = job[at] == '\r' && at + 1 < job.size() && job[at + 1] == '\n';
    *line_end = crlf ? "\r\n" : job[at] == '\r' ? "\r" : "\n";
    return at + (crlf ? 2 : 1);
}

// Where the snippet goes in a held job (every type but Normal): in front of
// the marker when only comments and blank lines come before it; otherwise
// after a first line that begins "%!". npos when the job cannot be held: then
// nothing of it is written.
inline size_t heldSplicePoint(const std::string& job) {
    size_t at = splicePoint(job);
    if (at != std::string::npos && at <= firstCodeLine(job)) return at;
    std::string line_end;
    size_t length = firstLine(job, &line_end);
    if (job.compare(0, 2, "%!") != 0 || length == 0) return std::string::npos;
    return length;
}

}  // namespace splice_model

#endif
