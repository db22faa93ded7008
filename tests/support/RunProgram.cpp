/*
 * Starts a child process with given arguments, environment and input, and gathers its output and
 * the way it ended; small helpers for files, temporary directories and program lookup stand beside
 * it. The parent prepares everything, forks, then feeds input and drains output in a single poll
 * loop, and reaps the child last. Failing to create a pipe or fork throws, while a program that
 * cannot be executed shows up as exit status 127.
 */
#include "RunProgram.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ProgramResult runProgram(const ProgramRun& run) {
    // A program that exits before reading all its input closes the pipe: the
    // write fails with EPIPE, which ends the feeding, instead of the signal
    // ending the test.
    static const bool pipeSignalIgnored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)pipeSignalIgnored;
    int in[2], out[2], err[2];
    // Close-on-exec removes the child's original pipe ends at execve, while the dup2 copies stay
    // open. Otherwise the program would hold the write end of its own input and never see it end.
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
        throw std::runtime_error("pipe failed");
    // Keyed by name, so an entry from the run replaces the inherited one instead of appearing
    // twice.
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        env[entry.substr(0, eq)] = eq == std::string::npos ? "" : entry.substr(eq + 1);
    }
    for (const auto& [k, v] : run.environment)
        env[k] = v;
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : env)
        envStrings.push_back(k + "=" + v);
    // These pointers refer into envStrings and args, which must stay unchanged until execve.
    std::vector<char*> envp, argv;
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = run.arguments;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(in[0], 0);
        if (!run.stdoutPath.empty()) {
            // With output sent to a file, no process keeps the pipe's write end after execve, so
            // the parent sees it end and result.out stays empty.
            int fd = open(run.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
        } else {
            dup2(out[1], 1);
        }
        dup2(err[1], 2);
        // An ignored signal stays ignored across execve, so the default is restored for the
        // program.
        signal(SIGPIPE, SIG_DFL);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. Unlike exit, _exit does not run exit handlers or flush
        // stdio buffers copied from the parent.
        _exit(127);
    }
    // The parent must drop its copies of the child's ends: a read reports end of file only once no
    // write end is open, and the loop below waits for that.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    ProgramResult result;
    std::size_t written = 0;
    int inFd = in[1];
    if (run.input.empty()) {
        close(inFd);
        inFd = -1;
    } else {
        // Input may be larger than the pipe holds. A blocking write could then wait on a child
        // that is itself waiting for its output to be read.
        fcntl(inFd, F_SETFL, O_NONBLOCK);
    }
    bool outOpen = true, errOpen = true;
    char buffer[65536];
    while (outOpen || errOpen || inFd >= 0) {
        pollfd fds[3];
        int n = 0;
        if (outOpen) fds[n++] = {out[0], POLLIN, 0};
        if (errOpen) fds[n++] = {err[0], POLLIN, 0};
        if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
        if (poll(fds, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == inFd) {
                ssize_t put = write(inFd, run.input.data() + written, run.input.size() - written);
                if (put > 0) written += static_cast<std::size_t>(put);
                // Errors other than a full pipe, such as EPIPE, count as everything written, so
                // the descriptor is closed and the loop can finish.
                if (put < 0 && errno != EAGAIN) written = run.input.size();
                if (written == run.input.size()) {
                    close(inFd);
                    inFd = -1;
                }
                continue;
            }
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            bool isOut = fds[i].fd == out[0];
            if (got <= 0) {
                (isOut ? outOpen : errOpen) = false;
            } else {
                (isOut ? result.out : result.err).append(buffer, static_cast<std::size_t>(got));
            }
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // After a normal exit signal stays 0; after a fatal signal exitStatus keeps its -1.
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened yields an empty string, not an error.
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

ScratchDirectory::ScratchDirectory() {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/orvtest.XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    path_ = name.data();
}

ScratchDirectory::~ScratchDirectory() {
    // The overload taking an error code reports failure without throwing, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDirectory::entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_))
        names.push_back(e.path().filename().string());
    return names;
}

std::string findProgram(const std::string& name) {
    std::string path = getenv("PATH") ? getenv("PATH") : "";
    path += ":/usr/sbin:/sbin:/usr/bin:/bin";
    std::stringstream dirs(path);
    // The first match wins, so PATH takes precedence over the fixed directories. Empty entries are
    // skipped; they would otherwise search the root directory.
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}
