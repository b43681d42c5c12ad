/*
 * Tests how the launcher's review run writes its output folder when that folder is hostile or the
 * run is disturbed. The cases are names already taken by links, hard links or FIFOs, a rerun that
 * fails, three runs at once, a kill by signal, writes that fail for lack of space, and a current
 * folder that has no absolute path. Each test starts the launcher with reviewArgument, checks its
 * exit status and code, and then checks what entries, brokenEntries and hiddenEntries report for
 * the folder. Exit code 0 is expected for a complete review and 3 for a failed one. The descriptor
 * helpers in the anonymous namespace let the last test start a run in, and read back from, a
 * folder reachable only through an open descriptor.
 */
#include "filesizelimit.h"
#include "launchertest.h"
#include "reviewoutput.h"
#include "reviewrun.h"
#include "unprivilegedrun.h"
#include "writtenfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kind of entry placed at an output name before the run; each data row picks one.
enum class Planted { Link, DanglingLink, HardLink, Fifo };

// Written to the target outside the folder and compared after the run, so any write through a link
// would show as changed content.
const QByteArray foreignContent("not the program's");

// Starts in the folder that a descriptor holds open: the only way into one deeper than PATH_MAX, or one that
// is gone.
class StartedInFolder : public ChildProcess
{
public:
    explicit StartedInFolder(int folder)
        : folder(folder)
    {
    }

protected:
    // Runs in the child between fork and exec, so the working directory is set by descriptor
    // rather than by a path.
    void setupChildProcess() override
    {
        ChildProcess::setupChildProcess();
        // _exit skips the parent's copied cleanup in the forked child; 126 makes the test's
        // exit-code check fail instead of letting the review run somewhere else.
        if (fchdir(folder) != 0)
            _exit(126);
    }

private:
    // Not owned: the caller keeps the descriptor open for the whole run and closes it itself.
    int folder;
};

// A chain of folders below `top`, longer as a path than PATH_MAX allows, made one level at a time; the
// descriptor of the deepest, or -1.
int makeDeepFolder(const QString &top)
{
    // Each level adds 201 bytes to the path, counting the 200-byte name and its slash.
    const QByteArray level(200, 'd');
    int folder = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // With a PATH_MAX of 4096, depths 0 to 20 run (20 × 201 = 4020 ≤ 4096) and depth 21 stops
    // (4221), so 21 levels are made, 4221 bytes in all.
    for (int depth = 0; folder >= 0 && depth * (level.size() + 1) <= PATH_MAX; ++depth) {
        const int parent = folder;
        // Each level is made and opened relative to its parent, so no full path is ever formed; a
        // failure yields -1 and ends the loop.
        folder = mkdirat(parent, level.constData(), 0755) == 0
            ? openat(parent, level.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
            : -1;
        ::close(parent);
    }
    return folder;
}

// The report that a run left below the folder, read through the descriptor; empty when there is none.
QJsonObject reportBelow(int folder)
{
    // The relative path is resolved from the descriptor, so this works below PATH_MAX depth too.
    const int report = openat(folder, "pelldocs-review/runtime.json", O_RDONLY | O_CLOEXEC);
    QFile file;
    // AutoCloseHandle hands the descriptor to the QFile, which closes it when the QFile goes.
    if (report < 0 || !file.open(report, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return QJsonObject();
    // Text that does not parse to an object also yields an empty object.
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// Lets Planted be used as a data column and read back with QFETCH.
Q_DECLARE_METATYPE(Planted)

class TestReviewFiles : public QObject
{
    Q_OBJECT

private slots:
    void namesThatExistAreReplaced_data();
    void namesThatExistAreReplaced();
    void failedRerunLeavesNoReport();
    void concurrentReviewsLeaveWholeFiles();
    void killedReviewLeavesNothingBroken_data();
    void killedReviewLeavesNothingBroken();
    void fullDiskLeavesNoFile_data();
    void fullDiskLeavesNoFile();
    void currentFolderWithoutAbsolutePath_data();
    void currentFolderWithoutAbsolutePath();
};

void TestReviewFiles::namesThatExistAreReplaced_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Planted>("planted");

    QTest::newRow("link to a file outside as a frame") << QStringLiteral("frame-005.png") << Planted::Link;
    QTest::newRow("link to a file outside as the report") << QStringLiteral("runtime.json") << Planted::Link;
    QTest::newRow("link to a file outside as the icon") << QStringLiteral("window-icon.png") << Planted::Link;
    QTest::newRow("dangling link as the snapshot") << QStringLiteral("snapshot.png") << Planted::DanglingLink;
    QTest::newRow("hard link as a frame") << QStringLiteral("frame-007.png") << Planted::HardLink;
    QTest::newRow("FIFO as a frame") << QStringLiteral("frame-009.png") << Planted::Fifo;
}

void TestReviewFiles::namesThatExistAreReplaced()
{
    QFETCH(QString, name);
    QFETCH(Planted, planted);

    QTemporaryDir current;
    QTemporaryDir elsewhere;
    const QString folder = current.filePath(QStringLiteral("review"));
    QVERIFY(QDir().mkpath(folder));
    const QString entry = folder + QLatin1Char('/') + name;
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    // Only these two need a real target; the dangling link's target must stay absent, which is
    // checked after the run.
    if (planted == Planted::Link || planted == Planted::HardLink) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(foreignContent), qint64(foreignContent.size()));
    }
    switch (planted) {
    case Planted::Link:
    case Planted::DanglingLink:
        QVERIFY(QFile::link(target, entry));
        break;
    case Planted::HardLink:
        QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(entry).constData()), 0);
        break;
    case Planted::Fifo:
        QCOMPARE(mkfifo(QFile::encodeName(entry).constData(), 0644), 0);
        break;
    }

    const Run run = runProgram(current.path(), reviewArgument, withOutput(folder));
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    checkCompleteReview(folder);
    // Stops here so that a failed review check is not followed by a run of follow-on mismatches.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(brokenEntries(folder), QStringList());
    QCOMPARE(hiddenEntries(folder), QStringList());

    // A run that followed the dangling link would have created the target.
    if (planted == Planted::DanglingLink) {
        QVERIFY2(!QFileInfo::exists(target), "a file was made where the link pointed");
    } else if (planted != Planted::Fifo) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), foreignContent);
    }
}

void TestReviewFiles::failedRerunLeavesNoReport()
{
    QTemporaryDir current;
    const QString folder = current.filePath(QStringLiteral("review"));
    QCOMPARE(runProgram(current.path(), reviewArgument, withOutput(folder)).exitCode, 0);
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/runtime.json")));

    const QString blocked = folder + QStringLiteral("/frame-005.png");
    // A directory now sits at a frame's name, so the second run cannot place that frame and must
    // fail with 3.
    QVERIFY(QFile::remove(blocked) && QDir().mkdir(blocked));
    QCOMPARE(runProgram(current.path(), reviewArgument, withOutput(folder)).exitCode, 3);

    QVERIFY2(
        !entries(folder).contains(QStringLiteral("runtime.json")), "the earlier run's report vouches for this one");
    // The earlier run's later frames and icon stay beside the new frames; only the folder in the way is not whole.
    QCOMPARE(brokenEntries(folder), QStringList(QStringLiteral("frame-005.png")));
    // With the report gone, the folder holds one entry fewer than a complete review.
    QCOMPARE(entries(folder).size(), completeReviewFiles().size() - 1);
}

void TestReviewFiles::concurrentReviewsLeaveWholeFiles()
{
    // Three at once, into the default folder of one current folder, as CI jobs sharing a checkout would.
    QTemporaryDir current;
    QProcessEnvironment environment = withOutput(QString());
    // Without the output variable each run uses its default folder, checked below as
    // pelldocs-review.
    environment.remove(outputVariable);
    ChildProcess reviews[3];
    for (ChildProcess &review : reviews) {
        review.setProcessEnvironment(environment);
        review.setWorkingDirectory(current.path());
        review.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        review.start(QStringLiteral(LAUNCHER_BINARY), reviewArgument);
    }
    for (ChildProcess &review : reviews) {
        // Waits in start order; each of the three runs gets up to 120 s.
        QVERIFY(review.waitForFinished(120000));
        QCOMPARE(review.exitStatus(), QProcess::NormalExit);
        QCOMPARE(review.exitCode(), 0);
    }

    // Each file is whole, though not all of them need come from the same run.
    const QString folder = current.filePath(QStringLiteral("pelldocs-review"));
    QCOMPARE(entries(folder), completeReviewFiles());
    QCOMPARE(brokenEntries(folder), QStringList());
    QCOMPARE(hiddenEntries(folder), QStringList());
}

void TestReviewFiles::killedReviewLeavesNothingBroken_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestReviewFiles::killedReviewLeavesNothingBroken()
{
    QFETCH(int, signal);

    QTemporaryDir current;
    const QString folder = current.filePath(QStringLiteral("review"));
    QVERIFY(QDir().mkpath(folder));
    ChildProcess review;
    review.setProcessEnvironment(withOutput(folder));
    review.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    review.start(QStringLiteral(LAUNCHER_BINARY), reviewArgument);

    // The signal is sent as soon as a name shows in the folder, so the run is cut off mid-write;
    // false means nothing appeared.
    QVERIFY2(signalWhenNameAppears(review, folder, signal), "the review wrote nothing");
    QVERIFY(review.waitForFinished(20000));
    // Qt reports death by signal as CrashExit.
    QCOMPARE(review.exitStatus(), QProcess::CrashExit);
    QVERIFY(!entries(folder).isEmpty());
    QCOMPARE(brokenEntries(folder), QStringList());
    // At most one hidden entry may remain; the failure message lists them.
    QVERIFY2(hiddenEntries(folder).size() <= 1, qPrintable(hiddenEntries(folder).join(QLatin1Char(' '))));
}

void TestReviewFiles::fullDiskLeavesNoFile_data()
{
    QTest::addColumn<bool>("smallFileSystem");
    // Writes fail part-way; needs nothing special.
    QTest::newRow("file size limit") << false;
    // The last bytes of the first frame fail only when the file is closed; needs root to mount it.
    QTest::newRow("208 KiB file system") << true;
}

void TestReviewFiles::fullDiskLeavesNoFile()
{
    QFETCH(bool, smallFileSystem);

    QTemporaryDir current;
    QTemporaryDir left;
    const QString folder = current.filePath(QStringLiteral("review"));
    // Stays -1 unless one of the two branches below records a real exit code.
    int exitCode = -1;
    if (smallFileSystem) {
        if (geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        // In a mount namespace of its own, the file system goes with the run; what the run left is copied out.
        const QString script
            = QStringLiteral("mount -t tmpfs -o size=208k tmpfs \"$1\" || exit 99; \"$2\" --pelldocs-review; code=$?; "
                             "cp -a \"$1\"/. \"$3\"; exit $code");
        ChildProcess review;
        review.setProcessEnvironment(withOutput(folder));
        review.setProcessChannelMode(QProcess::ForwardedChannels);
        // The lone "sh" after the script becomes $0, so the three paths land in $1 to $3.
        review.start(QStringLiteral("unshare"),
            {QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
                current.path(), QStringLiteral(LAUNCHER_BINARY), left.path()});
        QVERIFY(review.waitForFinished(60000));
        exitCode = review.exitCode();
        // 99 comes from the script's failed mount, and 1 is taken as unshare itself failing;
        // neither says anything about the review.
        if (exitCode == 1 || exitCode == 99)
            QSKIP("no small file system could be mounted here (is this a container without CAP_SYS_ADMIN?)");
    } else {
        // 40 << 10 is 40960 bytes, so writes past 40 KiB fail.
        FileSizeLimitedProcess review(40 << 10);
        review.setProcessEnvironment(withOutput(folder));
        review.setProcessChannelMode(QProcess::ForwardedChannels);
        review.start(QStringLiteral(LAUNCHER_BINARY), reviewArgument);
        QVERIFY(review.waitForFinished(60000));
        exitCode = review.exitCode();
        // Moved to where the other branch copies to, so both branches are checked in one place.
        QVERIFY(QDir().rename(folder, left.filePath(QStringLiteral("review"))));
    }

    QCOMPARE(exitCode, 3);
    const QString leftFolder = left.filePath(QStringLiteral("review"));
    QVERIFY(QFileInfo(leftFolder).isDir());
    // A failed run must leave not even the files it finished.
    QCOMPARE(entries(leftFolder), QStringList());
    QCOMPARE(hiddenEntries(leftFolder), QStringList());
}

void TestReviewFiles::currentFolderWithoutAbsolutePath_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<int>("expectedExitCode");
    QTest::newRow("deeper than PATH_MAX") << false << 0;
    QTest::newRow("deleted") << true << 3;
}

void TestReviewFiles::currentFolderWithoutAbsolutePath()
{
    QFETCH(bool, deleted);
    QFETCH(int, expectedExitCode);

    // Root could write at the root of the file system, where such a run used to go; nobody cannot.
    const UnprivilegedRun nobody(QStringLiteral(LAUNCHER_BINARY));
    const bool root = geteuid() == 0;
    QVERIFY2(!root || nobody.isValid(), qPrintable(nobody.errorString()));
    // Compared after the run, so a folder already at the root does not count against it.
    const bool atRootBefore = QFileInfo::exists(QStringLiteral("/pelldocs-review"));

    QTemporaryDir top;
    QVERIFY(top.isValid());
    // Too deep for QDir to remove.
    const auto removeTop = qScopeGuard([&top] {
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), top.path()});
    });
    int folder = -1;
    if (deleted) {
        const QString gone = top.filePath(QStringLiteral("gone"));
        QVERIFY(QDir().mkdir(gone));
        // Opened before rmdir, so the descriptor keeps a directory that then has no path at all.
        folder = ::open(QFile::encodeName(gone).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(QDir().rmdir(gone));
    } else {
        folder = makeDeepFolder(top.path());
    }
    QVERIFY(folder >= 0);
    const auto closeFolder = qScopeGuard([folder] { ::close(folder); });
    // Lets the unprivileged user write in the folder when run as root.
    QCOMPARE(fchmod(folder, 0777), 0);

    StartedInFolder review(folder);
    QProcessEnvironment environment = withOutput(QString());
    environment.remove(outputVariable);
    review.setProcessEnvironment(environment);
    review.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (root)
        review.start(nobody.program(), nobody.arguments(reviewArgument));
    else
        review.start(QStringLiteral(LAUNCHER_BINARY), reviewArgument);
    QVERIFY(review.waitForFinished(60000));
    QCOMPARE(review.exitStatus(), QProcess::NormalExit);
    // The deep folder still accepts a full review (0), while a deleted one must fail (3).
    QCOMPARE(review.exitCode(), expectedExitCode);

    QCOMPARE(QFileInfo::exists(QStringLiteral("/pelldocs-review")), atRootBefore);
    if (deleted) {
        // Nothing may be made beside where the deleted folder was.
        QCOMPARE(QDir(top.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    } else {
        const QJsonObject report = reportBelow(folder);
        // A full review reports 24 frames, numbered 000 to 023, so frame-023.png is the last one.
        QCOMPARE(report.value(QStringLiteral("frames")).toInt(), 24);
        QVERIFY(faccessat(folder, "pelldocs-review/frame-023.png", F_OK, 0) == 0);
    }
}

LAUNCHER_TEST_MAIN(TestReviewFiles)

#include "tst_reviewfiles.moc"
