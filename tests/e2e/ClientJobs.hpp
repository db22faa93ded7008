#pragma once

#include "ShippedQueue.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// What the tests of standard clients (lp, ipptool, GTK's print dialog) share:
// one private scheduler per suite with queues on the shipped PPD, a job sent
// by the client and waited for, and what the printer-ready job must show.

// What a printer would be told by one printer-ready job; an empty field is
// not looked at, except the watermark: with no text, none may be switched on.
struct PrintedJob {
    std::string hold;                // the hold block, "/HoldType 1 /HoldKey (4711) >> put"
    std::string accountID;           // the management number the printer is given
    std::string watermark;           // the watermark's text, its procedures present and switched on
    std::vector<std::string> sheets; // the tray of every sheet, in order
    std::size_t pages = 0;           // Ghostscript's page count
    std::vector<std::string> texts;  // more that the job must hold

    PrintedJob& heldAs(std::string block) { return hold = std::move(block), *this; }
    PrintedJob& account(std::string id) { return accountID = std::move(id), *this; }
    PrintedJob& watermarked(std::string text) { return watermark = std::move(text), *this; }
    PrintedJob& onSheets(std::vector<std::string> trays) {
        return sheets = std::move(trays), *this;
    }
    PrintedJob& pageCount(std::size_t n) { return pages = n, *this; }
    PrintedJob& holding(std::string text) { return texts.push_back(std::move(text)), *this; }
};

// Checks the printer-ready job at `path` against `expected`.
void expectPrintedJob(const std::string& path, const PrintedJob& expected);

// A job from a client and how it ended.
struct ClientJob {
    std::string queue;
    JobOutcome outcome;
    std::string deviceFile;
    std::string printed; // what the device received
    std::string log;     // the scheduler's error lines about the job
};

// The README's lines that start with `start`, in order.
std::vector<std::string> readmeLines(const std::string& start);

// The option list a filter of job `id` was started with (argv[5], from the
// scheduler's debug log), split into its words as CUPS escapes them.
std::vector<std::string> filterOptionWords(const PrivateCupsd& cupsd, int id);

class ClientQueueTest : public ::testing::Test {
  protected:
    // Starts the suite's scheduler with `policies` and the queues
    // ("name" or "name option=value ..."). The suite skips with the reason
    // when a program it needs is missing, and fails when the scheduler or a
    // queue cannot be set up.
    static void startScheduler(const std::vector<std::string>& programs,
                               const std::vector<std::vector<std::string>>& queues,
                               const std::string& policies = CupsdSetup::permissivePolicy());
    static void TearDownTestSuite();
    void SetUp() override;

    // Empties the queue's device file, so that a stopped job shows that
    // nothing reached it.
    static void clearDevice(const std::string& queue);
    // Waits for job `id` on `queue` and collects what it left.
    static ClientJob collect(const std::string& queue, int id);
    // Sends `file` with lp and collects the job.
    static ClientJob printWithLp(const std::string& queue, const std::vector<std::string>& options,
                                 const std::string& file);

    // The job printed completely.
    static void expectCompleted(const ClientJob& job);
    // The job was stopped with a reason holding `reason`, which never shows
    // `secret`, and nothing reached the device.
    static void expectStopped(const ClientJob& job, const std::string& reason,
                              const std::string& secret = "");

    static inline ShippedQueueScheduler* scheduler = nullptr;
    static inline PrivateCupsd* cupsd = nullptr;
    static inline std::string unavailable; // why the suite is skipped
    static inline std::string broken;      // why the suite fails
};
