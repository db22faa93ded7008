/*
 * Turns a PDF, text or PostScript document into a PostScript file at `output` by running pdftops,
 * enscript or Ghostscript as a child process and waiting for it. The format picks the branch, and
 * PostScript that already has a DSC header is copied without any tool. Errors travel as strings
 * through all the helpers: an empty one means success, anything else is the message for the
 * caller.
 */
#include "DocumentConversion.hpp"

#include "Utf8Text.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace orv {

namespace {

// Runs a program with standard output to `output` (when given) and no
// input; "" when it exits with status 0.
std::string runTool(const std::vector<std::string>& arguments, const std::string& output = "") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Standard output is discarded by default, since the converters are given their output path as
    // an argument. A file created here is readable and writable by its owner only.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                     output.empty() ? "/dev/null" : output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers refer to the strings in `arguments`, which outlive the spawn call. No shell is
    // involved, so spaces in a file name need no quoting.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns its error number instead of setting errno, so strerror gets `spawned`
    // below.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return arguments[0] + ": " + std::strerror(spawned);
    int status = 0;
    // A signal handled by this process can interrupt the wait; it is then repeated, so that the
    // child is still reaped.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return arguments[0] + ": " + std::strerror(errno);
    // A child ended by a signal fails this test too.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    return arguments[0] + " could not convert the document";
}

bool hasDscHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[11] = {};
    // A file shorter than the 11 bytes gives a smaller gcount and counts as having no header.
    in.read(head, sizeof head);
    return in.gcount() == sizeof head && std::memcmp(head, "%!PS-Adobe-", sizeof head) == 0;
}

std::string copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    // Inserting an empty buffer would set the fail bit of `out`; the header check before the call
    // means there are at least 11 bytes to copy.
    out << in.rdbuf();
    return in && out ? "" : "cannot copy the document";
}

// enscript reads ISO Latin 1. UTF-8 text is written in it, a character
// beyond it as "?"; other text is taken to be Latin 1 already.
std::string latin1Copy(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string out;
    if (!isValidUtf8(text)) {
        out = std::move(text);
    } else {
        for (std::size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            const std::size_t length = utf8SequenceLength(lead);
            if (length == 1) {
                out += text[i];
            } else {
                // Two-byte sequences from C2 80 to C3 BF are U+0080 to U+00FF.
                const bool latin1 = length == 2 && (lead == 0xC2 || lead == 0xC3);
                // "é" is C3 A9: the low two bits of C3 shifted left give C0, and with the 29 from
                // A9 the result is E9. The euro sign, three bytes long, becomes a single "?".
                out += latin1 ? static_cast<char>(((lead & 0x03) << 6) |
                                                  (static_cast<unsigned char>(text[i + 1]) & 0x3F))
                              : '?';
            }
            i += length;
        }
    }
    std::ofstream write(to, std::ios::binary | std::ios::trunc);
    write << out;
    return in.bad() || !write ? "cannot read the text" : "";
}

} // namespace

std::string convertToPostScript(const std::string& input, std::string_view format,
                                const PageGeometry& page, const std::string& output) {
    // The page size is passed in points, and -expand enlarges pages smaller than the paper to fill
    // it.
    if (format == mimeType::pdf)
        return runTool({"pdftops", "-level3", "-paperw", std::to_string(page.widthPoints),
                        "-paperh", std::to_string(page.heightPoints), "-expand", "-q", input,
                        output});
    if (format == mimeType::text) {
        // The Latin 1 copy lies beside the output and is removed whether or not the conversion
        // worked.
        const std::string latin1 = output + ".txt";
        std::string failed = latin1Copy(input, latin1);
        // enscript knows the common sizes by the PPD's names; others print on its default.
        if (failed.empty() &&
            !runTool({"enscript", "-q", "-B", "-M", page.ppdName, "-p", output, latin1}).empty())
            failed = runTool({"enscript", "-q", "-B", "-p", output, latin1});
        ::unlink(latin1.c_str());
        return failed;
    }
    if (format == mimeType::postScript) {
        // Without the header, Ghostscript interprets the file and writes it anew through ps2write;
        // -dSAFER restricts the file access of the PostScript program while it runs.
        if (hasDscHeader(input)) return copyFile(input, output);
        return runTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ps2write",
                        "-sOutputFile=" + output, input});
    }
    return "unsupported document format";
}

} // namespace orv
