#pragma once

#include <map>
#include <string>
#include <vector>

// Runs a program to completion, feeding `input` on its standard input, and
// collects what it writes. Used by the tests to drive the built binaries.
struct ProgramResult {
    int exitStatus = -1; // -1 when it ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

struct ProgramRun {
    std::vector<std::string> arguments; // argv[0] included
    std::string input;
    std::map<std::string, std::string> environment; // added to (or replacing) ours
    std::string stdoutPath;                         // when set, stdout goes to this file
};

ProgramResult runProgram(const ProgramRun& run);

// Absolute path of a program on PATH or in the sbin directories, "" if none.
std::string findProgram(const std::string& name);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// A fresh private directory, removed with its files when the object goes.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> entries() const;

  private:
    std::string path_;
};
