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

// The line end at p ("\r\n", "\r", "\n"), or "" for none.
inline std::string lineEndAt(const std::string& job, size_t p) {
    if (job.compare(p, 2, "\r\n") == 0) return "\r\n";
    if (p < job.size() && isLineEnd(job[p])) return std::string(1, job[p]);
    return "";
}

// Moves p past a value as the filter writes it into a snippet, up to its
// closing parenthesis: printable ASCII but ( ) and \, or the escapes \( \)
// \\ and \ooo; a stamp is 12 digits.
inline bool skipValue(const std::string& job, size_t& p, bool stamp) {
    size_t length = 0;
    for (; p < job.size() && job[p] != ')'; ++length) {
        unsigned char c = job[p];
        if (stamp && (c < '0' || c > '9')) return false;
        if (c == '\\' && p + 1 < job.size() &&
            std::string("()\\").find(job[p + 1]) != std::string::npos) {
            p += 2;
        } else if (c == '\\' && p + 3 < job.size() &&
                   std::all_of(job.begin() + p + 1, job.begin() + p + 4,
                               [](char o) { return o >= '0' && o <= '7'; })) {
            p += 4;
        } else if (c < 0x20 || c > 0x7E || c == '(' || c == '\\') {
            return false;
        } else {
            ++p;
        }
    }
    return p < job.size() && (!stamp || length == 12);
}

// Reads a request the filter writes, piece by piece, from `p` on: texts,
// values (a stamp is 12 digits) and line ends, every one the same as the
// first (lf, once known).
struct RequestReader {
    const std::string& job;
    size_t p;
    std::string lf;

    bool text(const std::string& expected) {
        if (job.compare(p, expected.size(), expected) != 0) return false;
        p += expected.size();
        return true;
    }
    bool lineEnd() {
        std::string found = lineEndAt(job, p);
        if (lf.empty()) lf = found;
        return !found.empty() && found == lf && text(found);
    }
    bool value(size_t* length = nullptr) {
        size_t start = p;
        if (!skipValue(job, p, false)) return false;
        if (length != nullptr) *length = p - start;
        return true;
    }
    bool stamp() { return skipValue(job, p, true); }
};

// The length of the user-information request at `at` as the filter writes
// it (values escaped, a 12-digit stamp, one line end throughout); 0 for none.
// Its line end goes to lf.
inline size_t snippetLengthAt(const std::string& job, size_t at, std::string* lf = nullptr) {
    RequestReader r{job, at, ""};
    bool read = r.text("mark") && r.lineEnd() && r.text("  (") && r.value() && r.text(") (") &&
                r.value() && r.text(") (") && r.stamp() && r.text(") {setuserinfo} stopped") &&
                r.lineEnd() && r.text("cleartomark") && r.lineEnd();
    if (lf != nullptr) *lf = r.lf;
    return read ? r.p - at : 0;
}

// The length of a request at `at` that locks the job, with the line end lf:
// Locked Print's, Document Server's, or Saved or Save Document Print's, each
// with a password that is not empty; 0 for none.
inline size_t lockRequestLengthAt(const std::string& job, size_t at, const std::string& lf) {
    size_t password = 0;
    RequestReader locked{job, at, lf};
    if (locked.text("mark") && locked.lineEnd() && locked.text("  (") && locked.value() &&
        locked.text(") (") && locked.stamp() && locked.text(") (") && locked.value(&password) &&
        locked.text(") {secureprint} stopped") && locked.lineEnd() && locked.text("cleartomark") &&
        locked.lineEnd() && password > 0)
        return locked.p - at;
    RequestReader stored{job, at, lf};
    if (stored.text("mark") && stored.lineEnd() && stored.text("  (") && stored.value() &&
        stored.text(") (") && stored.stamp() && stored.text(") (") && stored.value(&password) &&
        stored.text(") (") && stored.value() && stored.text(") {storedprint} stopped") &&
        stored.lineEnd() && stored.text("cleartomark") && stored.lineEnd() && password > 0)
        return stored.p - at;
    RequestReader saved{job, at, lf};
    if (saved.text("mark {") && saved.lineEnd() && saved.text("<<") && saved.lineEnd() &&
        saved.text("\t/JobType 3") && saved.lineEnd() && saved.text("\t/JobInfo <<\t/UserID (") &&
        saved.value() && saved.text(")") && saved.lineEnd() && saved.text("\t\t/Time (") &&
        saved.stamp() && saved.text(")") && saved.lineEnd() && saved.text("\t\t/Password (") &&
        saved.value(&password) && saved.text(")") && saved.lineEnd() &&
        saved.text("\t\t/JobID (") && saved.value() && saved.text(")") && saved.lineEnd() &&
        saved.text("\t>>") && saved.lineEnd() && saved.text("\t/JobAttr <<\t/Save ") &&
        (saved.text("1") || saved.text("2")) && saved.lineEnd() &&
        saved.text("\t\t/Public false") && saved.lineEnd() && saved.text("\t\t>>") &&
        saved.lineEnd() &&
        saved.text(">> /ZDeviceProcSet /ProcSet findresource /SetJobType get exec") &&
        saved.lineEnd() && saved.text("} stopped cleartomark") && saved.lineEnd() && password > 0)
        return saved.p - at;
    return 0;
}

// Whether `length` bytes from `at` are read whole: within one block from
// their start, and, ending in a CR there, where the job ends or the block
// leaves room to tell it from a CR LF.
inline bool wholeWithinABlock(const std::string& job, size_t at, size_t length) {
    if (length == 0 || length > 4096) return false;
    bool cr_at_block_end = length == 4096 && job[at + length - 1] == '\r';
    return !cr_at_block_end || at + length == job.size();
}

// A job that went through the filter before carries its snippet at its first
// line of code, ahead of any marker, whole within a block (and, ending in a
// CR there, where the job ends or the block leaves room to tell it from a CR
// LF). Such a job goes through again unchanged.
inline bool carriesSnippet(const std::string& job) {
    size_t code = firstCodeLine(job);
    if (code == std::string::npos || code > splicePoint(job)) return false;
    return wholeWithinABlock(job, code, snippetLengthAt(job, code));
}

// Whether the snippet a job carries (carriesSnippet) goes on with a request
// that locks the job, the two read whole within one block from the
// snippet's start.
inline bool carriesLock(const std::string& job) {
    size_t code = firstCodeLine(job);
    std::string lf;
    size_t user_info = snippetLengthAt(job, code, &lf);
    size_t lock = lockRequestLengthAt(job, code + user_info, lf);
    return lock > 0 && wholeWithinABlock(job, code, user_info + lock);
}

// A PJL printer ends the job at a UEL wherever it stands.
inline const std::string kUel = "\x1b%-12345X";

// Where the output of a held job (or one that must be locked) stops: at the
// job's first UEL when anything follows it; npos when none does. No snippet
// can make or break a UEL (it holds no ESC, and goes in after a line end), so
// the output is cut at the same byte of the job: a snippet that goes in
// before that byte goes out, one after it does not.
inline size_t uelStop(const std::string& job) {
    size_t at = job.find(kUel);
    return at != std::string::npos && at + kUel.size() < job.size() ? at : std::string::npos;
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
