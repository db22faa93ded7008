#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A program with a pipe on each standard descriptor, for a conversation: the
// test writes a line, reads what comes back, and writes the next. A program
// still running when the object goes is killed.
class Conversation {
  public:
    explicit Conversation(std::vector<std::string> arguments); // argv[0] included
    ~Conversation();
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    // False when the program no longer reads.
    bool send(const std::string& text);
    void closeInput();
    // Reads until standard error holds `text`; false when the program ended
    // (or a minute passed) first.
    bool awaitError(const std::string& text);
    // Reads to the end and answers the exit status (-1 after a minute, or
    // when the program ended by a signal).
    int finish();

    std::string out, err;

  private:
    // One wait for data; false when both pipes are closed.
    bool readSome(int timeoutMs);

    pid_t pid_ = -1;
    int input_ = -1, outFd_ = -1, errFd_ = -1;
    bool outClosed_ = false, errClosed_ = false, exited_ = false;
};
