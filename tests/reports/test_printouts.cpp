// A report printed where there is no printer becomes a PDF of the printout folder: always a new file
// of its own, whatever another user planted at its name, saved whole or not at all, and a folder
// that takes nothing is named with the reason. A save killed midway leaves nothing others can read,
// and the next save of the same user into the folder removes what it left.
#include "ReportTestSupport.h"
#include "support/PrintServer.h"

#include "platform/components/frmLabResultViewer.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportFile.h"
#include "platform/reports/ReportPrinting.h"
#include "platform/reports/ReportView.h"
#include "platform/server/ServerClock.h"
#include "record/frmFinal.h"
#include "results/ResultTabsArea.h"
#include "shared/modGlobals.h"
#include "shared/modReport.h"
#include "shell/mdiHemoMenu.h"
#include "support/ProgramSession.h"
#include "support/RunningProgram.h"
#include "support/WindowTeardown.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

const QByteArray& kRegistrations = kRegistrationNumbers;
const char* const kFixture = kTwoRegistrations;

// What a printout made at the pinned time is called: the report's name, the time, and from the
// second on a number.
const QString kFirst = QStringLiteral("Regs 20261216-093015.pdf");
const QString kSecond = QStringLiteral("Regs 20261216-093015 (2).pdf");
const QString kThird = QStringLiteral("Regs 20261216-093015 (3).pdf");

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every name in the folder, hidden ones too, in order.
std::string namesIn(const QString& folder)
{
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
        .join(u'|')
        .toStdString();
}

std::string names(QStringList list)
{
    list.sort();
    return list.join(u'|').toStdString();
}

bool isLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A PDF read back: a regular file (not a link) that begins and ends as a whole PDF does, kept
// from the other users of the computer.
void expectWholePrintout(const QString& path)
{
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    EXPECT_TRUE(S_ISREG(st.st_mode)) << path.toStdString();
    EXPECT_EQ(st.st_mode & 0777, 0600u) << path.toStdString();
    const QByteArray pdf = contentOf(path);
    EXPECT_TRUE(pdf.startsWith("%PDF-")) << path.toStdString();
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF")) << path.toStdString();
}

// A small file system of its own mounted at a folder, gone with this.
class Mounted
{
public:
    // Null when this process may not mount.
    static std::unique_ptr<Mounted> tmpfs(const QString& at, bool readOnly, const char* options = "size=1m")
    {
        QDir().mkpath(at);
        const QByteArray place = QFile::encodeName(at);
        if (::mount("tmpfs", place.constData(), "tmpfs", readOnly ? MS_RDONLY : 0, options) != 0)
            return nullptr;
        return std::unique_ptr<Mounted>(new Mounted(place));
    }
    ~Mounted() { ::umount2(m_place.constData(), MNT_DETACH); }

private:
    explicit Mounted(QByteArray place) : m_place(std::move(place)) {}
    QByteArray m_place;
};

// Fills the disk under the folder with one file, leaving `room` bytes free.
void fillUp(const QString& folder, off_t room)
{
    const int fd = ::open(QFile::encodeName(folder + "/filler").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) == block.size()) {
    }
    struct stat st {};
    ::fstat(fd, &st);
    ASSERT_EQ(::ftruncate(fd, st.st_size - (st.st_size % 4096) - room), 0);
    ::close(fd);
}

// Where no disk can be mounted, a file may not grow past a few bytes for a while; the signal that
// would end the process is ignored, so the write is refused instead.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

// The files of this process are made as a user who may not write the folder (as the superuser,
// whom permissions do not stop, by a user of no rights).
class NoPermission
{
public:
    explicit NoPermission(const QString& folder) : m_folder(QFile::encodeName(folder))
    {
        if (::geteuid() == 0) {
            ::chmod(m_folder.constData(), 0755);
            ::setfsuid(65534);
            m_asNobody = true;
        } else {
            ::chmod(m_folder.constData(), 0555);
        }
    }
    ~NoPermission()
    {
        if (m_asNobody)
            ::setfsuid(0);
        ::chmod(m_folder.constData(), 0700);
    }

private:
    QByteArray m_folder;
    bool m_asNobody = false;
};

class Printouts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (ReportPrinting::hasDefaultPrinter())
            GTEST_SKIP() << "this machine has a printer; the reports would print on it";
        regs = writeFile(dir, "Regs.rpt", kRegistrations);
        useFolder(work.filePath("printouts"));
        ServerClock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15)));
    }
    void TearDown() override
    {
        ServerClock::reset();
        closeAllViewers();
        ClearActiveReport();
        qunsetenv("CORVANTA_PRINTOUT_DIR");
    }

    void useFolder(const QString& path)
    {
        folder = path;
        qputenv("CORVANTA_PRINTOUT_DIR", folder.toUtf8());
    }

    // The report printed at once, as a menu item prints it.
    bool print()
    {
        session.boxes().clear();
        return Open_Report(regs, {"X"}) && Show_Report(true, "T", true);
    }

    ProgramSession session{kFixture};
    QTemporaryDir dir;
    QTemporaryDir work;
    QString regs;
    QString folder;
};

// Another user may plant a link at the name the next printout takes (a link that leads nowhere, or
// to a file of someone's), or a printout of that minute may be there: the printout is a new file of
// its own under the next free name, and nothing is written through a link or over a file.
TEST_F(Printouts, APrintoutIsANewFileUnderTheFirstNameNothingHolds)
{
    const struct
    {
        const char* name;
        QStringList links;  // names of the folder that lead elsewhere
        QStringList files;  // names of the folder holding a file already
        bool targetExists;  // the links lead to another user's file
        QString expected;
    } cases[] = {
        {"a link that leads nowhere", {kFirst}, {}, false, kSecond},
        {"a link to another user's file", {kFirst}, {}, true, kSecond},
        {"an earlier printout of that second", {}, {kFirst}, false, kSecond},
        {"the first two names taken", {kFirst}, {kSecond}, true, kThird},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir printouts;
        QTemporaryDir elsewhere;
        useFolder(printouts.path());
        const bool toAFile = c.targetExists;
        const QString target = elsewhere.filePath("planted.pdf");
        if (toAFile)
            writeFile(elsewhere, "planted.pdf", "ANOTHER USER'S");
        for (const QString& link : c.links)
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(printouts.filePath(link)).constData()), 0);
        for (const QString& file : c.files)
            writeFile(printouts, file, "AN EARLIER PRINTOUT");

        ASSERT_TRUE(print()) << session.boxes().texts().join(u'|').toStdString();

        const QString written = printouts.filePath(c.expected);
        expectWholePrintout(written);
        ASSERT_EQ(session.boxes().boxes().size(), 1u);
        EXPECT_EQ(session.boxes().last().text.toStdString(),
                  (noPrintSystemHere() + "\nThe report was saved as a PDF file:\n" +
                   QDir::toNativeSeparators(written))
                      .toStdString());
        // What was planted is as it was, and nothing else is left beside the new file.
        for (const QString& link : c.links) {
            EXPECT_TRUE(isLink(printouts.filePath(link)));
            EXPECT_EQ(QFile::symLinkTarget(printouts.filePath(link)), target);
        }
        for (const QString& file : c.files)
            EXPECT_EQ(contentOf(printouts.filePath(file)), "AN EARLIER PRINTOUT");
        EXPECT_EQ(namesIn(elsewhere.path()), toAFile ? "planted.pdf" : "");
        if (toAFile)
            EXPECT_EQ(contentOf(target), "ANOTHER USER'S");
        EXPECT_EQ(namesIn(printouts.path()), names(c.links + c.files + QStringList{c.expected}));
    }
}

// A folder that takes no printout: the box names the folder and why, and leaves nothing in it, no
// empty file, no part of the report, no file under a passing name.
TEST_F(Printouts, APrintoutThatCannotBeSavedSaysTheFolderAndWhyAndLeavesNothing)
{
    struct Setting
    {
        std::shared_ptr<void> keep;  // what makes the folder so, for as long as the print
        QString folder;
        QString sentence;
        QStringList left;  // what the folder held before and still holds
    };
    const auto saved = [](const QString& folder, const QString& why) {
        return "The report could not be saved as a PDF file in the folder " + QDir::toNativeSeparators(folder) + ": " +
               why + ".";
    };
    // The disk full but for `room` bytes, or where none can be mounted a file size limit that the
    // printout is larger than.
    const auto fullDisk = [&](off_t room) {
        return [&saved, room](const QString& at) {
            Setting s{std::shared_ptr<void>(Mounted::tmpfs(at, false)), at, saved(at, "the disk is full"), {"filler"}};
            if (s.keep) {
                fillUp(at, room);
                return s;
            }
            QDir().mkpath(at);
            return Setting{std::make_shared<FileSizeLimit>(2048), at,
                           saved(at, "the file is larger than this computer lets a file grow"), {}};
        };
    };
    const struct
    {
        const char* name;
        std::function<Setting(const QString& at)> make;
    } cases[] = {
        {"a full disk", fullDisk(0)},
        {"a disk that fills midway", fullDisk(4096)},
        {"a read-only folder",
         [&](const QString& at) {
             return Setting{std::shared_ptr<void>(Mounted::tmpfs(at, true)), at, saved(at, "the disk it is on is read-only"), {}};
         }},
        {"a folder still to be made on a read-only disk",
         [&](const QString& at) {
             const QString inner = at + "/Corvanta Printouts";
             return Setting{std::shared_ptr<void>(Mounted::tmpfs(at, true)), inner,
                            "The folder " + QDir::toNativeSeparators(inner) + " could not be made: the disk it is on is read-only.",
                            {}};
         }},
        {"a folder this user may not write",
         [&](const QString& at) {
             QDir().mkpath(at);
             // The folders above it are open to all, as a home folder's are to its user.
             ::chmod(QFile::encodeName(QFileInfo(at).absolutePath()).constData(), 0755);
             return Setting{std::make_shared<NoPermission>(at), at, saved(at, "this user has no permission to write there"), {}};
         }},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir place;
        session.boxes().clear();
        ASSERT_TRUE(Open_Report(regs, {"X"}));
        bool printed = false;
        Setting s;
        {
            s = c.make(place.filePath("printouts"));
            if (!s.keep) {
                std::cerr << "not run, this process may not mount a disk: " << c.name << '\n';
                ClearActiveReport();
                continue;
            }
            useFolder(s.folder);
            printed = Show_Report(true, "T", true);
            // The folder is read back as it stands, before the mount or the limit goes.
            EXPECT_EQ(namesIn(s.folder), names(s.left));
            s.keep.reset();
        }
        ++run;
        EXPECT_FALSE(printed);
        EXPECT_EQ(ActiveReport, nullptr);
        ASSERT_EQ(session.boxes().boxes().size(), 1u);
        // Why it went to no printer, and why it is in no file either.
        EXPECT_EQ(session.boxes().last().text.toStdString(), (noPrintSystemHere() + "\n" + s.sentence).toStdString());
        EXPECT_EQ(session.boxes().last().title, AppTitle);
    }
    if (run == 0)
        GTEST_SKIP() << "no case could be set up here";
}

// A report the user exports over a file he chose replaces it whole; one that cannot be written
// leaves the file he had.
TEST_F(Printouts, AnExportReplacesTheFileChosenOnlyWithTheWholeReport)
{
    ASSERT_TRUE(Open_Report(regs, {"X"}));
    ASSERT_TRUE(Show_Report(false, "T", false));
    const ReportDocument& doc = *viewers().first()->CRViewer1->ReportSource();
    QTemporaryDir place;
    std::unique_ptr<Mounted> disk = Mounted::tmpfs(place.path(), false);
    if (!disk)
        GTEST_SKIP() << "this process may not mount a disk";
    const QString chosen = place.filePath("chosen.pdf");
    writeFile(place, "chosen.pdf", "THE USER'S EARLIER EXPORT");
    fillUp(place.path(), 0);
    try {
        doc.writePdf(chosen);
        ADD_FAILURE() << "a full disk took the report";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.Description().toStdString(), ("The report could not be saved as a PDF file in the folder " +
                                                  QDir::toNativeSeparators(place.path()) + ": the disk is full.")
                                                     .toStdString());
    }
    EXPECT_EQ(contentOf(chosen), "THE USER'S EARLIER EXPORT");
    EXPECT_EQ(namesIn(place.path()), "chosen.pdf|filler");

    QFile::remove(place.filePath("filler"));
    ASSERT_TRUE(doc.writePdf(chosen));
    EXPECT_TRUE(contentOf(chosen).startsWith("%PDF-"));
    EXPECT_EQ(namesIn(place.path()), "chosen.pdf");
}

// The writing end of the pipe a held save says so on.
int heldSaveTells = -1;

// The file-size limit stops a save at its first byte past the limit; instead of ending the process
// its signal holds the save there, the file open and part of the report in it.
void holdTheSave(int)
{
    const char held = 'h';
    [[maybe_unused]] const ssize_t told = ::write(heldSaveTells, &held, 1);
    for (;;)
        ::pause();
}

// What the test run again as a saving process is told: the case, the pipe's writing end, the folder.
constexpr char kHeldSave[] = "CORVANTA_TEST_HELD_SAVE";

// In the test run again by SaveKilledMidway: the save of the case named, held once `written` bytes
// of it are on the disk. Never returns there.
void saveUntilHeld(off_t written, const std::function<void(int which, const QString& folder)>& save)
{
    const QStringList asked = qEnvironmentVariable(kHeldSave).split(u' ');
    if (asked.size() < 3)
        return;
    heldSaveTells = asked[1].toInt();
    struct sigaction hold {};
    hold.sa_handler = holdTheSave;
    ::sigaction(SIGXFSZ, &hold, nullptr);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(written);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
        save(asked[0].toInt(), asked.mid(2).join(u' '));
    } catch (...) {
    }
    const char ended = 'e';
    [[maybe_unused]] const ssize_t told = ::write(heldSaveTells, &ended, 1);
    ::_exit(0);
}

// A save in a process of its own (this test run again, as a program whose painting has its own
// threads cannot go on in a copy of itself), held by saveUntilHeld with part of the file written,
// then killed as the system ends a program: nothing of it runs after the kill.
class SaveKilledMidway
{
public:
    SaveKilledMidway(int which, const QString& folder)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "GTEST_", 6) != 0)
                environment.emplace_back(*e);
        environment.push_back(std::string(kHeldSave) + "=" + std::to_string(which) + " " + std::to_string(ends[1]) + " " +
                              folder.toStdString());
        std::vector<char*> env;
        for (std::string& e : environment)
            env.push_back(e.data());
        env.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, const_cast<char*>(filter.c_str()), nullptr};
        m_child = ::fork();
        if (m_child == 0) {
            ::fcntl(ends[1], F_SETFD, 0);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execve(self, argv, env.data());
            ::_exit(127);
        }
        ::close(ends[1]);
        pollfd told{ends[0], POLLIN, 0};
        char said = 0;
        m_held = m_child > 0 && ::poll(&told, 1, 60000) == 1 && ::read(ends[0], &said, 1) == 1 && said == 'h';
        ::close(ends[0]);
    }
    ~SaveKilledMidway() { kill(); }

    // The save is under way, part of it written.
    bool held() const { return m_held; }
    void kill()
    {
        if (m_child <= 0)
            return;
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    bool m_held = false;
};

// The files of the folder under a passing name, with their permissions.
std::map<std::string, mode_t> passingFiles(const QString& folder)
{
    std::map<std::string, mode_t> out;
    for (const QString& name : QDir(folder).entryList({".corvanta-*.part"}, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        struct stat st {};
        ::lstat(QFile::encodeName(QDir(folder).filePath(name)).constData(), &st);
        out[name.toStdString()] = st.st_mode & 07777;
    }
    return out;
}

// An export over a file the user had, and a printout, each killed with part of the report written:
// what they leave is readable by its owner alone, a live save's passing file is left to it, and the
// next save into the folder removes what the killed one left, but never another user's file or a
// link under such a name.
TEST_F(Printouts, ASaveKilledMidwayLeavesNothingOthersReadAndTheNextSaveRemovesIt)
{
    ASSERT_TRUE(Open_Report(regs, {"X"}));
    ASSERT_TRUE(Show_Report(false, "T", false));
    const ReportDocument& doc = *viewers().first()->CRViewer1->ReportSource();
    // Files are saved for others to read where the user's umask lets them.
    struct Umask
    {
        mode_t before = ::umask(022);
        ~Umask() { ::umask(before); }
    } umaskKept;
    constexpr off_t kWritten = 4096;

    const struct Case
    {
        const char* name;
        QStringList before;  // the user's files in the folder
        std::function<void(const QString& folder)> save;
        QStringList after;  // the folder's files once the killed save is followed by two more
        mode_t mode;        // the permissions of a file saved
    } cases[] = {
        {"an export over the user's file",
         {"chosen.pdf"},
         [&doc](const QString& folder) { ASSERT_TRUE(ReportPrinting::exportPdf(doc, folder + "/chosen.pdf")); },
         {"chosen.pdf"},
         0644},
        {"a printout",
         {},
         [&doc, this](const QString& folder) {
             useFolder(folder);
             ASSERT_FALSE(ReportPrinting::writePrintout(doc, regs).isEmpty());
         },
         {kFirst, kSecond},
         0600},
    };
    saveUntilHeld(kWritten, [&cases](int which, const QString& folder) { cases[which].save(folder); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir place;
        QTemporaryDir elsewhere;
        const QString folder = place.path();
        for (const QString& file : c.before) {
            writeFile(place, file, "THE USER'S EARLIER EXPORT");
            ::chmod(QFile::encodeName(place.filePath(file)).constData(), 0644);
        }

        SaveKilledMidway killed(int(&c - cases), folder);
        ASSERT_TRUE(killed.held()) << "the save ended before it had written " << kWritten << " bytes";
        const auto left = passingFiles(folder);
        ASSERT_EQ(left.size(), 1u);
        const std::string passing = left.begin()->first;
        EXPECT_EQ(left.begin()->second, 0600u);
        EXPECT_EQ(QFileInfo(place.filePath(QString::fromStdString(passing))).size(), kWritten);
        for (const QString& file : c.before)
            EXPECT_EQ(contentOf(place.filePath(file)), "THE USER'S EARLIER EXPORT");

        // A save beside the live one leaves its passing file to it.
        c.save(folder);
        EXPECT_EQ(passingFiles(folder), left);

        killed.kill();
        EXPECT_EQ(passingFiles(folder), left) << "a killed save's file stays until a save removes it";

        // Names of the same shape that are not this user's leftovers: a link, another user's file.
        const QString target = elsewhere.filePath("kept.pdf");
        writeFile(elsewhere, "kept.pdf", "THE USER'S OWN");
        const QString link = ".corvanta-1234abcd.part";
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(place.filePath(link)).constData()), 0);
        QStringList planted{link};
        if (::geteuid() == 0) {
            const QString others = ".corvanta-5678ef.part";
            writeFile(place, others, "ANOTHER USER'S");
            ::chmod(QFile::encodeName(place.filePath(others)).constData(), 0600);
            ASSERT_EQ(::chown(QFile::encodeName(place.filePath(others)).constData(), 65534, 65534), 0);
            planted << others;
        }

        c.save(folder);
        EXPECT_EQ(namesIn(folder), names(c.after + planted));
        EXPECT_EQ(contentOf(target), "THE USER'S OWN");
        EXPECT_EQ(QFile::symLinkTarget(place.filePath(link)), target);
        for (const QString& file : c.after) {
            SCOPED_TRACE(file.toStdString());
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(place.filePath(file)).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.mode);
            EXPECT_TRUE(contentOf(place.filePath(file)).trimmed().endsWith("%%EOF"));
        }
    }
}

// The laboratory's viewer prints an exam's results at once from the record, in the program as it
// starts: a link planted at the printout's name sends nothing elsewhere, and a printout folder on a
// read-only disk is named with the reason.
TEST(PrintoutsInTheProgram, TheLaboratoryPrintIsANewFileOfItsFolderOrSaysWhyNot)
{
    if (ReportPrinting::hasDefaultPrinter())
        GTEST_SKIP() << "this machine has a printer; the results would print on it";
    RunningProgram program;
    ASSERT_TRUE(program.started()) << program.boxes().texts().join(u'|').toStdString();
    openLaboratoryResults(program, QStringLiteral("100109"));
    if (HasFatalFailure())
        return;
    ResultTabsArea& area = *frmFinal::Get().results;

    const QDateTime at(QDate::currentDate(), QTime::currentTime().addMSecs(-QTime::currentTime().msec()));
    ServerClock::setFixed(at);
    const QString stamp = at.toString("yyyyMMdd-HHmmss");
    const QString folder = program.printoutFolder();
    QDir().mkpath(folder);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("results.pdf");
    const QString first = folder + "/LaboratoryResult " + stamp + ".pdf";
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(first).constData()), 0);
    const auto printExam = [&] {
        program.boxes().clear();
        QTest::mouseClick(area.cmdLabView[0], Qt::LeftButton);
        settleEvents(6, 5);
        for (QWidget* w : QApplication::allWidgets())
            if (auto* v = qobject_cast<frmLabResultViewer*>(w); v && v->isVisible())
                v->close();
        settleEvents(6, 5);
    };
    printExam();

    const QString written = folder + "/LaboratoryResult " + stamp + " (2).pdf";
    expectWholePrintout(written);
    ASSERT_EQ(program.boxes().boxes().size(), 1u) << program.boxes().texts().join(u'|').toStdString();
    EXPECT_TRUE(program.boxes().last().text.endsWith(QDir::toNativeSeparators(written)))
        << program.boxes().last().text.toStdString();
    EXPECT_TRUE(isLink(first));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(namesIn(elsewhere.path()), "");

    // The printout folder on a read-only disk: the box says which folder and why.
    {
        std::unique_ptr<Mounted> disk = Mounted::tmpfs(folder, true);
        if (disk) {
            printExam();
            ASSERT_EQ(program.boxes().boxes().size(), 1u) << program.boxes().texts().join(u'|').toStdString();
            EXPECT_EQ(program.boxes().last().text.toStdString(),
                      (noPrintSystemHere() + "\nThe report could not be saved as a PDF file in the folder " +
                       QDir::toNativeSeparators(folder) +
                       ": the disk it is on is read-only.")
                          .toStdString());
            EXPECT_EQ(namesIn(folder), "");
        }
    }
    ServerClock::reset();
}

} // namespace
