// A whole-input model of where the filter puts the snippet, for tests that
// check the filter's output against the job it was given.
#ifndef JOBLOG_SPLICEMODEL_H
#define JOBLOG_SPLICEMODEL_H

#include <algorithm>
#include <string>

namespace splice_model {

inline const std::string kMarker = "%%BeginProlog";
inline constexpr size_t kBlock = 4096;

inline bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Where the snippet goes, or npos. Comparison points are each block's first
// byte and every line head inside a block; a marker line cut short by the end
// of a block starts the next block, so it is compared whole.
inline size_t splicePoint(const std::string& job) {
    size_t block_start = 0;
    while (block_start < job.size()) {
        size_t block_end = std::min(block_start + kBlock, job.size());
        size_t rebase = std::string::npos;
        for (size_t p = block_start; p < block_end && rebase == std::string::npos; ++p) {
            bool comparison_point =
                p == block_start || (isLineEnd(job[p - 1]) && !isLineEnd(job[p]));
            if (!comparison_point) continue;
            size_t available = block_end - p;
            if (available >= kMarker.size()) {
                if (job.compare(p, kMarker.size(), kMarker) == 0) return p;
            } else if (job.compare(p, available, kMarker, 0, available) == 0) {
                if (block_end == job.size()) return std::string::npos;
                rebase = p;
            }
        }
        block_start = rebase != std::string::npos ? rebase : block_end;
    }
    return std::string::npos;
}

// The first line's line end ("\r\n", "\r" or "\n") and the length of the
// line with it; 0 when the job has no line end.
inline size_t firstLine(const std::string& job, std::string* line_end) {
    size_t at = job.find_first_of("\r\n");
    if (at == std::string::npos) return 0;
    bool crlf = job[at] == '\r' && at + 1 < job.size() && job[at + 1] == '\n';
    *line_end = crlf ? "\r\n" : std::string(1, job[at]);
    return at + line_end->size();
}

// Where the snippet goes in a held job (every type but Normal): in front of
// the marker as for any job; without a marker, after a first line that begins
// "%!". npos when the job cannot be held: then nothing of it is written.
inline size_t heldSplicePoint(const std::string& job) {
    size_t at = splicePoint(job);
    if (at != std::string::npos) return at;
    std::string line_end;
    size_t length = firstLine(job, &line_end);
    if (job.compare(0, 2, "%!") != 0 || length == 0) return std::string::npos;
    return length;
}

}  // namespace splice_model

#endif
