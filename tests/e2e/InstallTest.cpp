// `cmake --install` lays the driver out as CUPS expects it, with the support
// libraries private to it; the installed tree is then checked by cupstestppd
// with its filter check included.
#include "ChainHarness.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string cupsServerBin() {
    ProgramRun run;
    run.arguments = {findProgram("cups-config"), "--serverbin"};
    std::string out = runProgram(run).out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST(Install, PutsTheFilterAndThePpdWhereCupsLooks) {
    if (findProgram("cups-config").empty()) GTEST_SKIP() << "cups-config is not installed";
    ScratchDirectory root;
    ProgramRun install;
    install.arguments = {CMAKE_COMMAND, "--install", BUILD_DIR};
    install.environment["DESTDIR"] = root.path();
    ProgramResult r = runProgram(install);
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;

    struct stat filter {};
    const std::string filterPath = root.path() + cupsServerBin() + "/filter/orvfilter";
    ASSERT_EQ(stat(filterPath.c_str(), &filter), 0) << filterPath << "\n" << r.out;
    EXPECT_EQ(filter.st_mode & 07777, 0755u);
    if (geteuid() == 0) {
        EXPECT_EQ(filter.st_uid, 0u);
    }

    const std::string ppd = root.path() + "/usr/share/ppd/orvanta/orvanta-pell.ppd";
    struct stat ppdStat {};
    ASSERT_EQ(stat(ppd.c_str(), &ppdStat), 0) << r.out;
    EXPECT_EQ(ppdStat.st_mode & 0777, 0644u);

    // Shared objects only in the private folder, as files, never executable;
    // no links (no development links in particular).
    const fs::path privateDir = root.path() + INSTALL_PREFIX "/" ORV_PRIVATE_LIBDIR;
    EXPECT_TRUE(fs::exists(privateDir / "liborvplatform.so"));
    EXPECT_TRUE(fs::exists(privateDir / "liborvpanelcommon.so"));
    for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        EXPECT_FALSE(entry.is_symlink());
        if (entry.path().extension() != ".so") continue;
        EXPECT_EQ(path.rfind(privateDir.string() + "/", 0), 0u);
        EXPECT_EQ(entry.status().permissions() & fs::perms::others_exec, fs::perms::none);
    }

    if (findProgram("cupstestppd").empty()) return;
    ProgramRun test;
    test.arguments = {findProgram("cupstestppd"), "-R", root.path(), ppd};
    ProgramResult checked = runProgram(test);
    EXPECT_EQ(checked.exitStatus, 0) << checked.out << checked.err;
}

} // namespace
