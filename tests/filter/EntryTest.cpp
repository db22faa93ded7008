/*
 * Runs the built filter as a separate process and checks its exit status, its output, its error
 * text and what it leaves in its spool directory. Simple cases go through runProgram or runFilter;
 * those that need closed descriptors, resource limits or signals fork and exec by hand and collect
 * the end through readErrorsAndWait. Failing jobs are expected to exit with 1 and an "ERROR: "
 * line, and TMPDIR points to a fresh scratch directory so that a leftover file shows. The last
 * tests call the page count, spooling and conversion functions in process.
 */
#include "FileHandle.hpp"
#include "FilterEntry.hpp"
#include "FilterRun.hpp"
#include "FilterVersion.hpp"
#include "MemoryBytes.hpp"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace orv;

namespace {

// One command line and its expected end; standard error must be empty for all rows.
struct DispatchCase {
    std::vector<std::string> arguments; // after the program name
    int status;
    std::string out;
};

// What a started filter wrote on its standard error (read from `errFd` to its
// end) and how it ended.
struct ChildEnd {
    std::string err;
    // Has to be taken apart with WIFEXITED, WEXITSTATUS and WTERMSIG before it is compared with an
    // exit code.
    int status = 0; // as waitpid gives it
};
// Reads to the end before waiting: a child blocked on a full error pipe would never exit if the
// wait came first. The caller must have closed its own write end of the pipe, otherwise the read
// never sees the end. The function closes errFd, so the caller must not use it again.
ChildEnd readErrorsAndWait(pid_t pid, int errFd) {
    ChildEnd end;
    char buf[512];
    // Ends on 0, when the last writer has closed the pipe, and on -1, a read error.
    for (ssize_t n; (n = read(errFd, buf, sizeof buf)) > 0;)
        end.err.append(buf, static_cast<std::size_t>(n));
    close(errFd);
    waitpid(pid, &end.status, 0);
    return end;
}

// A job needs five arguments: id, user, title, copies and options; a file may follow as the sixth.
// Four or fewer end with 255 and no message, and "--version" counts only when it stands alone.
TEST(FilterEntry, ArgumentDispatch) {
    const DispatchCase cases[] = {
        {{"--version"}, 0, std::string(kFilterVersion) + "\n"},
        {{"--help"}, 255, ""},
        {{}, 255, ""},
        {{"1", "u"}, 255, ""},
        {{"1", "u", "t"}, 255, ""},
        {{"1", "u", "t", "1"}, 255, ""},
        {{"--version", "x"}, 255, ""},
    };
    for (const auto& c : cases) {
        ProgramRun run;
        run.arguments = {ORVFILTER_PATH};
        run.arguments.insert(run.arguments.end(), c.arguments.begin(), c.arguments.end());
        ProgramResult r = runProgram(run);
        EXPECT_EQ(r.exitStatus, c.status) << c.arguments.size() << " arguments";
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

// The empty argument before the path is the option list. It must be passed even when empty, or the
// path would be taken for the options.
TEST(FilterEntry, UnreadableFileArgumentReadsStandardInput) {
    ScratchDirectory tmp;
    ProgramRun run;
    run.arguments = {ORVFILTER_PATH, "1", "u", "t", "1", "", tmp.file("missing.ps")};
    run.input = "some job\n";
    run.environment["TMPDIR"] = tmp.path();
    ProgramResult r = runProgram(run);
    EXPECT_EQ(r.exitStatus, 0);
    // Searches instead of comparing, because the filter may write text of its own around the job.
    EXPECT_NE(r.out.find("some job\n"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

// The same missing file, but nothing on standard input to fall back on: now the unopened file is
// the error to report.
TEST(FilterEntry, UnreadableFileArgumentWithoutInputFailsTheJob) {
    ScratchDirectory tmp;
    ProgramRun run;
    run.arguments = {ORVFILTER_PATH, "1", "u", "t", "1", "", tmp.file("missing.ps")};
    run.environment["TMPDIR"] = tmp.path();
    ProgramResult r = runProgram(run);
    EXPECT_EQ(r.exitStatus, 1);
    // rfind with start position 0 can match only at the beginning, so this is a "starts with"
    // test; the system's reason may follow the file name.
    EXPECT_EQ(r.err.rfind("ERROR: cannot open the job file " + tmp.file("missing.ps"), 0), 0u)
        << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(tmp.entries().empty());
}

// File and standard input carry different texts, so the output tells which one was read. The file
// must win, and nothing of the other may be mixed in.
TEST(FilterEntry, FileArgumentIsRead) {
    ScratchDirectory tmp;
    writeFile(tmp.file("job.ps"), "from the file\n");
    ProgramRun run;
    run.arguments = {ORVFILTER_PATH, "1", "u", "t", "1", "", tmp.file("job.ps")};
    run.input = "from stdin\n";
    run.environment["TMPDIR"] = tmp.path();
    ProgramResult r = runProgram(run);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_NE(r.out.find("from the file\n"), std::string::npos);
    EXPECT_EQ(r.out.find("from stdin"), std::string::npos);
}

// Covers the normal end of a job; the failing and cancelled ends are checked in the tests further
// down.
TEST(FilterEntry, NoSpoolFileRemains) {
    ScratchDirectory tmp;
    ProgramResult r = runFilter(job("%!PS-Adobe-3.0\nshowpage\n"), tmp.path());
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_TRUE(tmp.entries().empty());
}

// Every write to /dev/full fails with ENOSPC, as on a full disk.
TEST(FilterEntry, OutputThatCannotBeWrittenFailsTheJob) {
    ScratchDirectory tmp;
    ProgramRun run;
    run.arguments = {ORVFILTER_PATH, "1", "u", "t", "1", ""};
    run.input = std::string(20000, 'x') + "\n";
    run.environment["TMPDIR"] = tmp.path();
    run.stdoutPath = "/dev/full";
    ProgramResult r = runProgram(run);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err.rfind("ERROR: ", 0), 0u) << r.err;
    // Exactly one line: a failing write must not be reported again by a later flush or while the
    // filter cleans up.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(tmp.entries().empty());
}

// TMPDIR names a directory that was never made, so the spool file cannot be created and no output
// may have been started.
TEST(FilterEntry, SpoolDirectoryThatCannotBeUsedFailsTheJob) {
    ScratchDirectory tmp;
    ProgramResult r = runFilter(job("x\n"), tmp.file("no-such-directory"));
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err.rfind("ERROR: cannot create a spool file", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(FilterEntry, ClosedBackEndFailsTheJob) {
    // The reader of our output goes away: the write fails with EPIPE, which
    // must be reported instead of killing the filter with SIGPIPE.
    ScratchDirectory tmp;
    int toFilter[2], fromFilter[2];
    ASSERT_EQ(pipe(toFilter), 0);
    ASSERT_EQ(pipe(fromFilter), 0);
    int errPipe[2];
    ASSERT_EQ(pipe(errPipe), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(toFilter[0], 0);
        dup2(fromFilter[1], 1);
        dup2(errPipe[1], 2);
        // After dup2 the originals must go. A kept toFilter[1] would make the filter its own
        // writer, and its input would never end; a kept fromFilter[0] would leave the output pipe
        // with a reader, and the write would not fail.
        for (int fd :
             {toFilter[0], toFilter[1], fromFilter[0], fromFilter[1], errPipe[0], errPipe[1]})
            close(fd);
        setenv("TMPDIR", tmp.path().c_str(), 1);
        execl(ORVFILTER_PATH, ORVFILTER_PATH, "1", "u", "t", "1", "", nullptr);
        // Reached only if exec fails. _exit leaves without running the exit handlers and buffers
        // copied from the test process, and 127 cannot be mistaken for the expected 1.
        _exit(127);
    }
    close(toFilter[0]);
    close(fromFilter[1]);
    close(errPipe[1]);
    close(fromFilter[0]); // the back end is gone before anything is written
    std::string job(100000, 'x');
    job += "\n";
    (void)!write(toFilter[1], job.data(), job.size());
    // Ends the filter's input, without which it would go on waiting and readErrorsAndWait would
    // never return.
    close(toFilter[1]);
    auto [err, status] = readErrorsAndWait(pid, errPipe[0]);
    // A SIGPIPE death shows up here; WEXITSTATUS has a meaning only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(err.rfind("ERROR: ", 0), 0u) << err;
    EXPECT_TRUE(tmp.entries().empty());
}

struct ClosedDescriptorCase {
    const char* name;
    std::vector<int> closed; // standard descriptors closed before the filter starts
    std::vector<std::string> arguments;
    int status;
    std::string errorStart;
};

// Starts the built filter with some standard descriptors closed, the others on
// /dev/null except standard error, which is read.
ProgramResult runWithClosedDescriptors(const ClosedDescriptorCase& c, const std::string& tmpdir) {
    // The pipe is made before the fork so that both processes share it. Only standard error comes
    // back; the result's out stays as constructed.
    int errPipe[2];
    if (pipe(errPipe) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_RDWR);
        // The three standard descriptors are all given a known target first and the chosen ones
        // closed afterwards, so the result does not depend on what the test program itself was
        // started with.
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(errPipe[1], 2);
        close(devnull);
        close(errPipe[0]);
        close(errPipe[1]);
        for (int fd : c.closed)
            close(fd);
        setenv("TMPDIR", tmpdir.c_str(), 1);
        // execv wants an array of non-const pointers ended by a null pointer but does not change
        // the strings, hence the casts. The pointers stay good because c outlives the call.
        std::vector<char*> argv{const_cast<char*>(ORVFILTER_PATH)};
        for (const auto& a : c.arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ORVFILTER_PATH, argv.data());
        _exit(127);
    }
    close(errPipe[1]);
    ProgramResult r;
    auto [err, status] = readErrorsAndWait(pid, errPipe[0]);
    r.err = err;
    // A filter ended by a signal gives -1, which matches no expected status.
    r.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A new file gets the lowest free descriptor, so with standard output closed a spool file could
// become descriptor 1 and receive the output. The filter must therefore refuse first, even when
// only asked for its version. With both closed the output is the one reported. A closed input does
// no harm when a job file is named.
TEST(FilterEntry, ClosedStandardDescriptors) {
    const std::vector<std::string> jobArgs = {"1", "u", "t", "1", ""};
    const ClosedDescriptorCase cases[] = {
        {"OutputAndInputClosed", {0, 1}, jobArgs, 1, "ERROR: standard output is closed"},
        {"OutputClosed", {1}, jobArgs, 1, "ERROR: standard output is closed"},
        {"OutputClosedAskingTheVersion", {1}, {"--version"}, 1, "ERROR: standard output is closed"},
        {"InputClosedFailsTheJob", {0}, jobArgs, 1, "ERROR: cannot read the job: "},
        {"InputClosedWithAJobFile", {0}, {"1", "u", "t", "1", "", "/dev/null"}, 0, ""},
    };
    for (const auto& c : cases) {
        ScratchDirectory tmp;
        ProgramResult r = runWithClosedDescriptors(c, tmp.path());
        EXPECT_EQ(r.exitStatus, c.status) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.substr(0, std::string(c.errorStart).size()), c.errorStart) << c.name;
        EXPECT_TRUE(tmp.entries().empty()) << c.name;
    }
}

struct FileSizeLimitCase {
    const char* name;
    // Length of the filler only; the header line adds 15 bytes and the final newline 1.
    std::size_t jobBytes;
    bool outputToFile; // else /dev/null, which the limit does not cover
    std::string errorStart;
};

// Under "ulimit -f" a write past the limit raises SIGXFSZ, which would end the
// filter with a core and leave its spool file behind: the write must fail,
// be reported, and the spool file go.
TEST(FilterEntry, FileSizeLimitFailsTheJobCleanly) {
    // 65536 bytes. The first row's 204800 bytes break the limit while spooling. The second row's
    // job is 65436 + 15 + 1 = 65452 bytes, so its spool file fits with 84 bytes to spare, and the
    // output breaks the limit once the filter's own text is added.
    constexpr rlim_t kLimit = 64 * 1024;
    const FileSizeLimitCase cases[] = {
        {"SpoolFileOverTheLimit", 200 * 1024, false, "ERROR: cannot write the spool file "},
        {"OutputOverTheLimit", kLimit - 100, true, "ERROR: cannot write standard output"},
    };
    for (const auto& c : cases) {
        // Job and output lie in a second directory, so tmp can hold nothing but the spool file and
        // must be empty at the end.
        ScratchDirectory tmp, out;
        writeFile(out.file("job.ps"), "%!PS-Adobe-3.0\n" + std::string(c.jobBytes, 'x') + "\n");
        int errPipe[2];
        ASSERT_EQ(pipe(errPipe), 0);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(open(out.file("job.ps").c_str(), O_RDONLY), 0);
            dup2(c.outputToFile ? open(out.file("out.prn").c_str(), O_WRONLY | O_CREAT, 0600)
                                : open("/dev/null", O_WRONLY),
                 1);
            dup2(errPipe[1], 2);
            close(errPipe[0]);
            close(errPipe[1]);
            // Set in the child, so the test program keeps its own limit, and kept across exec. The
            // job file was written by the parent beforehand and is not touched by it.
            rlimit limit{kLimit, kLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            setenv("TMPDIR", tmp.path().c_str(), 1);
            execl(ORVFILTER_PATH, ORVFILTER_PATH, "1", "u", "t", "1", "", nullptr);
            _exit(127);
        }
        close(errPipe[1]);
        auto [err, status] = readErrorsAndWait(pid, errPipe[0]);
        ASSERT_TRUE(WIFEXITED(status)) << c.name << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.name;
        EXPECT_EQ(err.rfind(c.errorStart, 0), 0u) << c.name << ": " << err;
        EXPECT_TRUE(tmp.entries().empty()) << c.name;
    }
}

// Cleaning up must not hide the cancellation: the filter removes its file and still has to end by
// SIGTERM, not by a normal exit.
TEST(FilterEntry, TerminatedJobLeavesNoSpoolFile) {
    // A slow job: the filter is spooling, waiting for more input, when CUPS
    // cancels it.
    ScratchDirectory tmp;
    int toFilter[2];
    ASSERT_EQ(pipe(toFilter), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(toFilter[0], 0);
        close(toFilter[0]);
        close(toFilter[1]);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        setenv("TMPDIR", tmp.path().c_str(), 1);
        execl(ORVFILTER_PATH, ORVFILTER_PATH, "1", "u", "t", "1", "", nullptr);
        _exit(127);
    }
    close(toFilter[0]);
    std::string part = "%!PS-Adobe-3.0\n" + std::string(10000, 'x') + "\n";
    // These 10016 bytes fit in an empty pipe, so the write does not block. The write end stays
    // open, which keeps the filter waiting for more.
    ASSERT_EQ(write(toFilter[1], part.data(), part.size()), static_cast<ssize_t>(part.size()));
    // Polls for at most 200 times 10 ms, about two seconds, since the signal makes sense only once
    // the spool file exists.
    for (int i = 0; i < 200 && tmp.entries().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(tmp.entries().size(), 1u);
    EXPECT_EQ(tmp.entries()[0].rfind("com.orvanta.orvfilter.tmp", 0), 0u);
    struct stat info {};
    ASSERT_EQ(stat(tmp.file(tmp.entries()[0]).c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u); // only the owner may read the job
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // Closed only after the filter has ended; earlier, the end of input could let it finish
    // normally before the signal arrived.
    close(toFilter[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(tmp.entries().empty());
}

// The count is read up to five digits, so 1234567 gives 12345. Without digits, as for "(atend)",
// or without the comment the count is 0. The number may end at a CR, an LF or the end of the
// window.
TEST(FilterEntry, PageCountFromTail) {
    struct Case {
        std::string window;
        int32_t count;
    } cases[] = {
        {"%%Trailer\n%%Pages: 12\n%%EOF", 12},
        {"%%Pages: 1234567\n%%EOF", 12345},
        {"%%Pages: (atend)\n", 0},
        {"%%Pages: 7", 7},
        {"%%Pages: ", 0},
        {"no marker here", 0},
        {"%%Pages: 3\r\n%%EOF", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageCountFromTail(c.window), c.count) << c.window;
}

// Spools `job` through dumpRawPrintableIntoTempFile and returns the page count.
int32_t spoolAndCount(const std::string& job) {
    ScratchDirectory tmp;
    writeFile(tmp.file("in"), job);
    auto in = std::make_shared<FileHandle>(open(tmp.file("in").c_str(), O_RDONLY), true, "in");
    // Opened for reading as well as writing, since a spool file is read back after the copy.
    int fd = open(tmp.file("spool").c_str(), O_RDWR | O_CREAT, 0600);
    auto spool = std::make_shared<FileHandle>(fd, true, "spool");
    const SpoolCopy copy = dumpRawPrintableIntoTempFile(in, spool);
    EXPECT_EQ(copy.size, static_cast<int64_t>(job.size()));
    // The copy must leave the spool at its start, where the next reader begins; without the rewind
    // it would see an empty job.
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0);
    EXPECT_EQ(readFile(tmp.file("spool")), job);
    return copy.pageCount;
}

// Only the job's tail is searched. In the third job 301 bytes follow the count line, which puts it
// out of reach and gives 0; a job shorter than the tail is searched whole, and an empty one gives
// 0.
TEST(FilterEntry, SpoolingCopiesTheJobAndReadsItsTail) {
    std::string body(5000, 'b');
    EXPECT_EQ(spoolAndCount(body + "\n%%Trailer\n%%Pages: 12\n%%EOF\n"), 12);
    EXPECT_EQ(spoolAndCount("%%Pages: 4\n"), 4);                                // short job
    EXPECT_EQ(spoolAndCount("%%Pages: 4\n" + std::string(300, 'x') + "\n"), 0); // too early
    EXPECT_EQ(spoolAndCount(""), 0);
}

// The filter run in process on memory writes what the program writes: the
// seam that fuzzing and tests use is the same conversion.
TEST(FilterEntry, RunInMemoryWritesWhatTheProgramWrites) {
    const std::string sample = fixture("sections/pstops-style-watermark-job.ps");
    const std::string optionLists[] = {
        "",
        "OxWatermarkState=On OxCoverModeValue=5 OxCovermodeRadioButtonState=2",
        "OxTransparencyinterleavingValue=2 Duplex=DuplexNoTumble",
    };
    ScratchDirectory tmp;
    for (const std::string& options : optionLists) {
        ProgramResult program = runFilter(job(sample, options), tmp.path());
        ASSERT_EQ(program.exitStatus, 0) << program.err;
        // Title and user repeat the defaults of FilterJob, so that both runs convert the same job.
        auto printer = std::make_shared<MemoryBytes>("printer");
        convertJob({"job", "alice", options.c_str()}, std::make_shared<MemoryBytes>("job", sample),
                   std::make_shared<MemoryBytes>("spool"), printer);
        // Compared inside EXPECT_TRUE so that a difference does not print two whole jobs.
        EXPECT_TRUE(printer->bytes() == program.out) << options;
    }
}

} // namespace
