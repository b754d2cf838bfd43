// Pipes on the program's standard streams (or a file for its output): the
// program is spawned, its pipes pumped together until it has closed them,
// then waited for.
#include "ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace {

bool IsUnset(const char* entry, const std::vector<std::string>& unset) {
    for (const std::string& name : unset) {
        if (std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=')
            return true;
    }
    return false;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(&s[0]);
    pointers.push_back(nullptr);
    return pointers;
}

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// The parent's ends of a running program's streams; -1 once closed.
struct Child {
    pid_t pid = -1;
    int input = -1;
    int output = -1;
    int errors = -1;
};

// The test's own environment, less the names it leaves out, plus its own.
std::vector<std::string> Environment(const ProcessSetup& setup) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!IsUnset(*entry, setup.unset)) entries.push_back(*entry);
    }
    entries.insert(entries.end(), setup.environment.begin(), setup.environment.end());
    return entries;
}

Child Spawn(const std::string& path, std::vector<std::string> arguments,
            const ProcessSetup& setup) {
    std::vector<std::string> environment = Environment(setup);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0 ||
        pipe2(errPipe, O_CLOEXEC) != 0)
        Fail("pipe");
    int outFile = -1;
    if (!setup.outputPath.empty()) {
        outFile = open(setup.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (outFile < 0) Fail(setup.outputPath.c_str());
    }
    const pid_t pid = fork();
    if (pid < 0) Fail("fork");
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outFile >= 0 ? outFile : outPipe[1], 1);
        dup2(errPipe[1], 2);
        execve(path.c_str(), argv.data(), envp.data());
        dprintf(2, "cannot run %s: %s\n", path.c_str(), std::strerror(errno));
        _exit(127);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    if (outFile >= 0) close(outFile);
    return Child{pid, inPipe[1], outPipe[0], errPipe[0]};
}

void CloseInput(Child* child) {
    close(child->input);
    child->input = -1;
}

// Writes what the program's input can take now; closes it when all of it
// is written or the program stopped reading.
void FeedInput(Child* child, const std::string& input, size_t* written) {
    const ssize_t n = write(child->input, input.data() + *written, input.size() - *written);
    if (n > 0) *written += static_cast<size_t>(n);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n < 0 || *written == input.size()) CloseInput(child);
}

// Reads what one of the program's outputs holds now; closes it at its end.
void Drain(int* fd, std::string* text) {
    char buffer[65536];
    const ssize_t n = read(*fd, buffer, sizeof buffer);
    if (n > 0) {
        text->append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        close(*fd);
        *fd = -1;
    }
}

// Feeds the input and drains both outputs together, so that neither side
// can block the other, until the program has closed its outputs.
void Pump(Child* child, const std::string& input, ProcessResult* result) {
    // A program that stops reading early must not kill the test.
    signal(SIGPIPE, SIG_IGN);
    // Never more than the pipe takes at once: a blocking write of a large
    // input would wait for the program, which may itself wait for its output
    // to be read.
    fcntl(child->input, F_SETFL, fcntl(child->input, F_GETFL) | O_NONBLOCK);
    if (input.empty()) CloseInput(child);
    size_t written = 0;
    while (child->output >= 0 || child->errors >= 0) {
        pollfd fds[3] = {
            {child->output, POLLIN, 0}, {child->errors, POLLIN, 0}, {child->input, POLLOUT, 0}};
        // poll passes over a negative descriptor.
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            Fail("poll");
        }
        if (fds[2].revents != 0) FeedInput(child, input, &written);
        if (fds[0].revents != 0) Drain(&child->output, &result->out);
        if (fds[1].revents != 0) Drain(&child->errors, &result->err);
    }
    if (child->input >= 0) CloseInput(child);
}

// The exit status; -1 when the program did not exit normally.
int Wait(const Child& child) {
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProcessResult RunProcess(const std::string& path, const std::vector<std::string>& arguments,
                         const ProcessSetup& setup) {
    Child child = Spawn(path, arguments, setup);
    ProcessResult result;
    Pump(&child, setup.input, &result);
    result.status = Wait(child);
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
