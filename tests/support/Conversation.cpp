/*
 * Runs a child program on three pipes and gathers what it writes until a text appears or its
 * output ends. Text is sent straight to the child's input, while awaitError and finish both take
 * data through readSome, which appends to out and err and notes which pipe has closed. Waiting on
 * both pipes at once keeps the child from blocking on a full one.
 */
#include "Conversation.hpp"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

Conversation::Conversation(std::vector<std::string> arguments) {
    int in[2], out[2], err[2];
    // dup2 clears close-on-exec on its copies, so of these pipes the program keeps only 0, 1 and
    // 2.
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        std::vector<char*> argv;
        for (auto& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While the parent held these write ends, out and err would never reach end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input_ = in[1];
    outFd_ = out[0];
    errFd_ = err[0];
}

Conversation::~Conversation() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(outFd_);
    close(errFd_);
}

bool Conversation::send(const std::string& text) {
    // A program that has gone must fail the write, not end the test process.
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    bool written = write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    sigaction(SIGPIPE, &old, nullptr);
    return written;
}

void Conversation::closeInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
}

bool Conversation::awaitError(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Searches all of err since the start, so a text that came earlier matches at once.
    while (err.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || !readSome(1000)) return false;
    }
    return true;
}

int Conversation::finish() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (readSome(1000) || !outClosed_ || !errClosed_)
        if (std::chrono::steady_clock::now() > deadline) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    // The process is reaped, so the destructor must not signal a number that may be in use again.
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Conversation::readSome(int timeoutMs) {
    pollfd fds[2] = {{outClosed_ ? -1 : outFd_, POLLIN, 0}, {errClosed_ ? -1 : errFd_, POLLIN, 0}};
    if (outClosed_ && errClosed_) return false;
    // A time-out also answers true: the pipes are still open, and the callers keep the deadline.
    if (poll(fds, 2, timeoutMs) <= 0) return true;
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0)
            (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(n));
        else
            (i == 0 ? outClosed_ : errClosed_) = true;
    }
    return true;
}
