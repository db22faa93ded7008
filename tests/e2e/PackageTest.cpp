// The driver as an administrator installs it: the Debian package built with
// cpack, checked by lintian, installed with apt, then used by the README's
// own commands on a private cupsd that runs the system's filter folder and
// reads the system's PPD tree, and at the end removed without a trace.
// The tests run in order in one process and share the installed package.
#include "ChainHarness.hpp"
#include "PrivateCupsd.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const std::string kPackage = "orvanta-printer-driver";

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line.substr(0, line.find(" #")));
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The first README line that starts with `start` and holds `marker`.
std::string readmeLine(const std::string& start, const std::string& marker = "") {
    for (const auto& l : lines(readFile(std::string(SOURCE_DIR) + "/README.md")))
        if (l.rfind(start, 0) == 0 && l.find(marker) != std::string::npos) return l;
    return "";
}

ProgramResult runAs(std::vector<std::string> arguments,
                    std::map<std::string, std::string> environment = {}) {
    ProgramRun run;
    if (arguments[0].find('/') == std::string::npos) arguments[0] = findProgram(arguments[0]);
    run.arguments = std::move(arguments);
    run.environment = std::move(environment);
    return runProgram(run);
}

std::string cupsConfig(const std::string& what) {
    std::string out = runAs({"cups-config", what}).out;
    return out.substr(0, out.find('\n'));
}

bool packageInstalled() {
    ProgramResult r = runAs({"dpkg-query", "-W", "-f=${Status}", kPackage});
    return r.exitStatus == 0 && r.out.find("installed") != std::string::npos &&
           r.out.find("not-installed") == std::string::npos;
}

// "remove" as the README says, "purge" to clean up after a failure.
ProgramResult removePackage(const std::string& how = "purge") {
    return runAs({"apt-get", "-o", "DPkg::Lock::Timeout=600", how, "-y", "-q", kPackage},
                 {{"DEBIAN_FRONTEND", "noninteractive"}});
}

class DebianPackage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!runningAsRoot()) {
            skipReason = "needs root: it installs the Debian package with apt and removes it";
            return;
        }
        for (const char* p : {"dpkg", "apt-get", "cups-config", "cupsd", "lp", "lpadmin", "lpinfo",
                              "lpstat", "cancel", "gs"})
            if (findProgram(p).empty()) {
                setupError = std::string(p) + " is not installed (scripts/bootstrap installs it)";
                return;
            }
        if (std::string(INSTALL_PREFIX) != "/usr") {
            setupError = "this build installs under " + std::string(INSTALL_PREFIX) +
                         "; the package is made from a build configured with "
                         "-DCMAKE_INSTALL_PREFIX=/usr";
            return;
        }
        scratch = new ScratchDirectory;
        chmod(scratch->path().c_str(), 0755); // apt reads the .deb as user _apt; lp runs filters

        // cpack runs the build's install rules into its own staging folder.
        ProgramRun cpack;
        cpack.arguments = {CPACK_COMMAND,
                           "-G",
                           "DEB",
                           "-B",
                           scratch->path() + "/deb",
                           "--config",
                           std::string(BUILD_DIR) + "/CPackConfig.cmake"};
        ProgramResult made = runProgram(cpack);
        for (const auto& entry : fs::directory_iterator(scratch->path() + "/deb"))
            if (entry.path().extension() == ".deb") deb = entry.path();
        if (made.exitStatus != 0 || deb.empty()) {
            setupError = "cpack made no package:\n" + made.out + made.err;
            return;
        }

        if (packageInstalled()) removePackage(); // left over from an interrupted run
        ProgramResult installed = runAs({"apt-get", "-o", "DPkg::Lock::Timeout=600", "install",
                                         "-y", "-q", "--no-install-recommends", deb},
                                        {{"DEBIAN_FRONTEND", "noninteractive"}});
        if (installed.exitStatus != 0 || !packageInstalled()) {
            setupError = "apt-get install failed:\n" + installed.out + installed.err;
            return;
        }
        ProgramResult list = runAs({"dpkg", "-L", kPackage});
        installedPaths = lines(list.out);
    }

    static void TearDownTestSuite() {
        delete cupsd;
        cupsd = nullptr;
        if (!deb.empty() && packageInstalled()) removePackage();
        delete scratch;
        scratch = nullptr;
    }

    void SetUp() override {
        if (!skipReason.empty()) GTEST_SKIP() << skipReason;
        ASSERT_TRUE(setupError.empty()) << setupError;
    }

    // The private cupsd of the README tests: the system's ServerBin and data
    // folder (so its driver list reads the system's PPD tree, where the
    // package put the PPD), the README's JobPrivateValues line in the default
    // policy, and CUPS's stock private values in a second policy "stock".
    static std::string startCupsd() {
        if (cupsd) return "";
        const std::string privateValues = readmeLine("  JobPrivateValues ");
        if (privateValues.empty()) return "the README shows no JobPrivateValues line";
        CupsdSetup setup;
        setup.serverBin = cupsConfig("--serverbin");
        setup.dataDir = cupsConfig("--datadir");
        setup.policies = "<Policy default>\n  JobPrivateAccess default\n" + privateValues +
                         "\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"
                         "<Policy stock>\n  JobPrivateAccess default\n  JobPrivateValues "
                         "default\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
        fs::create_directories(scratch->path() + "/cupsd");
        chmod((scratch->path() + "/cupsd").c_str(), 0755);
        cupsd = new PrivateCupsd;
        return cupsd->start(scratch->path() + "/cupsd", setup);
    }

    static inline std::string skipReason, setupError;
    static inline ScratchDirectory* scratch = nullptr;
    static inline std::string deb;
    static inline std::vector<std::string> installedPaths;
    static inline PrivateCupsd* cupsd = nullptr;
    static inline int printedJob = 0; // the README's job, printed on "pell" as alice
};

TEST_F(DebianPackage, IsLintianClean) {
    if (findProgram("lintian").empty()) GTEST_SKIP() << "lintian is not installed";
    ProgramResult r = runAs({"lintian", "--fail-on", "error,warning", "--display-info", deb});
    // The full report goes to the test log for the release notes.
    std::cout << "lintian " << fs::path(deb).filename().string() << ":\n" << r.out << r.err;
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
}

TEST_F(DebianPackage, HoldsNoDevelopmentFilesAndKeepsItsLibrariesPrivate) {
    const std::string privateDir = std::string(INSTALL_PREFIX) + "/" + ORV_PRIVATE_LIBDIR;
    for (const auto& path : installedPaths) {
        SCOPED_TRACE(path);
        // dpkg lists the folders too; /lib is the system's own link to
        // /usr/lib on a merged /usr (the systemd unit goes below it).
        if (fs::is_directory(path)) continue;
        EXPECT_EQ(path.find("/include/"), std::string::npos);
        EXPECT_EQ(path.find("/pkgconfig"), std::string::npos);
        EXPECT_EQ(path.find("/cmake/"), std::string::npos);
        EXPECT_FALSE(path.ends_with(".a"));
        EXPECT_FALSE(fs::is_symlink(path)) << "a link in the runtime package";
        if (path.ends_with(".so") || path.find(".so.") != std::string::npos) {
            EXPECT_EQ(path.rfind(privateDir + "/", 0), 0u)
                << "a shared object outside " << privateDir;
            struct stat st {};
            stat(path.c_str(), &st);
            EXPECT_EQ(st.st_mode & 0111, 0u) << "shared objects are not executable";
        }
    }
    EXPECT_TRUE(fs::exists(privateDir + "/liborvpanelcommon.so"));
    EXPECT_TRUE(fs::exists(privateDir + "/liborvplatform.so"));
}

// pdehost must find panels in the installed panel folder. The panels the
// package ships each load there; the tests' own panel, put there for the
// moment (with the folder, while the package ships no panel), shows that the
// folder is searched by name.
TEST_F(DebianPackage, PdehostLoadsPanelsFromTheInstalledFolder) {
    const std::string pdehost = std::string(INSTALL_PREFIX) + "/bin/pdehost";
    const std::string pdeDir = std::string(INSTALL_PREFIX) + "/" + ORV_PDE_DIR;
    const std::string ppd = std::string(ORV_PPD_DIR) + "/orvanta-pell.ppd";
    ASSERT_TRUE(fs::exists(pdehost));
    const bool shipsPanels = fs::is_directory(pdeDir);
    if (shipsPanels)
        for (const auto& entry : fs::directory_iterator(pdeDir)) {
            if (entry.path().extension() != ".so") continue;
            SCOPED_TRACE(entry.path().string());
            ProgramRun run;
            ScratchDirectory prefs;
            run.arguments = {pdehost, "--ppd", ppd, "--prefs", prefs.path(), entry.path().stem()};
            run.input = "summary\nsave\n";
            ProgramResult r = runProgram(run);
            EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
        }

    const std::string testPanel = std::string(TEST_PLUGIN_DIR) + "/TestPanel.so";
    if (!fs::exists(testPanel)) GTEST_SKIP() << "the tests' panel is not built: " << testPanel;
    fs::create_directories(pdeDir);
    fs::copy_file(testPanel, pdeDir + "/TestPanel.so");
    fs::copy(std::string(TEST_PLUGIN_DIR) + "/TestPanel.bundle", pdeDir + "/TestPanel.bundle",
             fs::copy_options::recursive);
    ProgramRun run;
    ScratchDirectory prefs;
    run.arguments = {pdehost, "--ppd", ppd, "--prefs", prefs.path(), "TestPanel"};
    run.input = "help TestPanel\nsave\n";
    ProgramResult r = runProgram(run);
    if (shipsPanels) {
        fs::remove(pdeDir + "/TestPanel.so");
        fs::remove_all(pdeDir + "/TestPanel.bundle");
    } else {
        fs::remove_all(pdeDir);
    }
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    // What the commands show goes to standard error; standard output holds
    // only the accepted option list.
    EXPECT_NE(r.err.find("help: " + pdeDir + "/TestPanel.bundle/"), std::string::npos) << r.err;
}

// The README's queue setup, command by command, against the installed package.
TEST_F(DebianPackage, TheReadmesQueueSetupPrintsAPrivateWatermarkedJobWithACover) {
    ASSERT_EQ(startCupsd(), "");
    const std::string listLine = readmeLine("lpinfo -m", "orvanta");
    const auto listed = listLine.find("# ");
    ASSERT_NE(listed, std::string::npos) << "the README shows no lpinfo -m line";
    const std::string expectedListing = listLine.substr(listed + 2);
    ProgramResult list = cupsd->run({"lpinfo", "-h", cupsd->host, "-m"});
    bool found = false;
    for (const auto& l : lines(list.out))
        found = found || l == expectedListing;
    EXPECT_TRUE(found) << "README: " << expectedListing << "\nlpinfo -m:\n" << list.out;

    std::vector<std::string> lpadmin = words(readmeLine("sudo lpadmin -p pell -E"));
    auto m = std::find(lpadmin.begin(), lpadmin.end(), "-m");
    ASSERT_TRUE(m != lpadmin.end() && m + 1 != lpadmin.end()) << "the README shows no lpadmin -m";
    const std::string ppdName = *(m + 1);
    EXPECT_EQ(expectedListing.rfind(ppdName + " ", 0), 0u) << "lpadmin -m takes the listed name";
    const std::string out = cupsd->dir + "/out/pell.prn";
    for (const auto& [queue, policy] : std::vector<std::pair<std::string, std::string>>{
             {"pell", "default"}, {"pell-stock", "stock"}}) {
        ProgramResult made = cupsd->run({"lpadmin", "-h", cupsd->host, "-p", queue, "-E", "-v",
                                         "file://" + cupsd->dir + "/out/" + queue + ".prn", "-m",
                                         ppdName, "-o", "printer-op-policy=" + policy});
        ASSERT_EQ(made.exitStatus, 0) << made.out << made.err;
    }

    std::vector<std::string> lp = words(readmeLine("lp -d pell", "OxCoverModeValue=16"));
    ASSERT_FALSE(lp.empty()) << "the README shows no test job";
    std::vector<std::string> options;
    for (std::size_t i = 0; i + 1 < lp.size(); ++i)
        if (lp[i] == "-o") options.push_back(lp[i + 1]);
    printedJob = cupsd->submit("pell", samplePostScript(), "Quarterly Report Q3", options, "alice");
    ASSERT_GT(printedJob, 0);
    JobOutcome outcome = cupsd->waitFor("pell", printedJob, std::chrono::seconds(180));
    ASSERT_EQ(outcome.state, IPP_JSTATE_COMPLETED) << outcome.message << "\n"
                                                   << cupsd->errorLogFor(printedJob);

    const std::string job = readFile(out);
    for (const std::string text : {"@PJL USERNAME=\"alice\"\n", "/HoldType 1 /HoldKey (4711)",
                                   "/DrawWatermark{", "/WMTEXT (DRAFT) def", "%%front cover\n"})
        EXPECT_NE(job.find(text), std::string::npos) << "missing: " << text;
    GhostscriptReading gs = interpretWithGhostscript(out);
    EXPECT_EQ(gs.exitStatus, 0) << gs.messages;
    EXPECT_EQ(gs.pages.size(), 5u) << "the 4 pages behind a blank cover\n" << gs.messages;
}

// Job options are job attributes. Under CUPS's stock policy every user can
// read a held job's access code and box password; the README's policy line
// shows them to the owner (and root) only, also once the job is printed.
TEST_F(DebianPackage, TheReadmesPolicyHidesAccessCodesAndBoxPasswordsFromOtherUsers) {
    ASSERT_EQ(startCupsd(), "");
    ASSERT_GT(printedJob, 0) << "needs the README's queue and job from the test before";
    const std::vector<std::string> secrets = {"ZRCollate=CustomBox", "BoxNumberValue=12",
                                              "BoxPasswordValue=secret77", "AccessCodeValue=4711"};
    struct Held {
        std::string queue;
        bool hidden;
        int id = 0;
    } held[] = {{"pell", true}, {"pell-stock", false}};
    for (auto& h : held) {
        std::vector<std::string> options = secrets;
        options.push_back("job-hold-until=indefinite");
        h.id = cupsd->submit(h.queue, samplePostScript(), "held", options, "alice");
        ASSERT_GT(h.id, 0);
    }

    struct Look {
        std::string queue;
        int id;
        std::string user;
        bool seesSecrets;
    };
    const Look looks[] = {
        {"pell", held[0].id, "mallory", false}, {"pell", held[0].id, "alice", true},
        {"pell", printedJob, "mallory", false}, {"pell", printedJob, "alice", true},
        {"pell", printedJob, "root", true},     {"pell-stock", held[1].id, "mallory", true},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.queue + " job " + std::to_string(look.id) + " asked by " + look.user);
        auto attributes = cupsd->jobAttributes(look.queue, look.id, look.user);
        ASSERT_TRUE(attributes.count("job-state")) << "no answer";
        const bool printed = look.id == printedJob;
        const std::string code =
            attributes.count("AccessCodeValue") ? attributes["AccessCodeValue"] : "";
        const std::string password =
            attributes.count("BoxPasswordValue") ? attributes["BoxPasswordValue"] : "";
        EXPECT_EQ(code, look.seesSecrets ? "4711" : "");
        if (!printed) {
            EXPECT_EQ(password, look.seesSecrets ? "secret77" : "");
        }
    }
    cupsd->run({"cancel", "-h", cupsd->host, "-a"});
}

TEST_F(DebianPackage, RemovingItLeavesNothingBehind) {
    delete cupsd; // stops it
    cupsd = nullptr;
    ASSERT_FALSE(installedPaths.empty());
    ProgramResult r = removePackage("remove");
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_FALSE(packageInstalled());
    // Nothing for a purge to take: no configuration files stay behind.
    EXPECT_NE(runAs({"dpkg-query", "-W", kPackage}).exitStatus, 0)
        << runAs({"dpkg-query", "-W", "-f=${Status}", kPackage}).out;
    // What remains of the package's paths are folders of the system that
    // other packages own too (/usr/share/ppd, /usr/lib/cups/filter, ...).
    std::vector<std::string> left = {"dpkg", "-S"};
    for (const auto& path : installedPaths)
        if (path != "/." && fs::exists(path)) {
            EXPECT_TRUE(fs::is_directory(path)) << path << " is left";
            left.push_back(path);
        }
    const std::string owners = runAs(left).out + "\n";
    for (std::size_t i = 2; i < left.size(); ++i)
        EXPECT_NE(owners.find(": " + left[i] + "\n"), std::string::npos)
            << left[i] << " is left, owned by no package";
    for (const std::string& dir :
         {std::string(ORV_PPD_DIR), std::string(INSTALL_PREFIX) + "/" + ORV_PRIVATE_LIBDIR,
          std::string(INSTALL_PREFIX) + "/share/doc/" + kPackage})
        EXPECT_FALSE(fs::exists(dir)) << dir << " is left";
}

} // namespace
