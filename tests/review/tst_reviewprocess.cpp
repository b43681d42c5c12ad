/*
 * Runs the launcher as a separate process with the review switch and checks what it leaves on disk
 * and which exit code it returns. Each test works in its own temporary working directory and
 * passes the output folder through the environment. One test covers how the output variable is
 * resolved, and one covers how the switch is recognised next to the snapshot option. Three create
 * obstacles in advance (a directory where a file should go, or a folder the program may not write)
 * and check the failing exit codes and which files still appear.
 */
#include "launchertest.h"
#include "reviewoutput.h"
#include "reviewrun.h"
#include "unprivilegedrun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

class TestReviewProcess : public QObject
{
    Q_OBJECT

private slots:
    void completeRun();
    void outputFolder_data();
    void outputFolder();
    void switchWithSnapshot_data();
    void switchWithSnapshot();
    void reportCannotBeOpened();
    void laterFrameCannotBeSaved();
    void folderCannotBeWritten();
};

// The run's captured error output becomes the failure message, so a nonzero exit shows why the
// program failed.
void TestReviewProcess::completeRun()
{
    QTemporaryDir current;
    const QString folder = current.filePath(QStringLiteral("review"));
    const Run run = runProgram(current.path(), reviewArgument, withOutput(folder));
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    checkCompleteReview(folder);
}

// Covers the unset and empty cases, which fall back to the same default, plus a relative path
// whose parents must be created and an absolute path with a trailing slash. The non-ASCII names
// check that the path survives the environment intact.
void TestReviewProcess::outputFolder_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expectedUnderCurrent");

    QTest::newRow("unset") << false << QString() << QStringLiteral("pelldocs-review");
    QTest::newRow("empty, as unset") << true << QString() << QStringLiteral("pelldocs-review");
    QTest::newRow("relative with missing parents")
        << true << QStringLiteral("bản/xem lại") << QStringLiteral("bản/xem lại");
    QTest::newRow("absolute ending in a slash") << true << QStringLiteral("@/kết quả/") << QStringLiteral("kết quả");
}

void TestReviewProcess::outputFolder()
{
    QFETCH(bool, set);
    QFETCH(QString, value);
    QFETCH(QString, expectedUnderCurrent);

    QTemporaryDir current;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable is removed first so that one inherited from the test's own environment cannot
    // change the "unset" row.
    env.remove(outputVariable);
    if (set)
        env.insert(outputVariable, value.replace(QLatin1Char('@'), current.path()));

    const Run run = runProgram(current.path(), reviewArgument, env);
    QCOMPARE(run.exitCode, 0);
    const QString folder = current.filePath(expectedUnderCurrent);
    QCOMPARE(entries(folder), completeReviewFiles());
    // The working directory must hold only the first path component, so nothing is written beside
    // the review. For "bản/xem lại", section 0 is "bản".
    QCOMPARE(entries(current.path()), QStringList(expectedUnderCurrent.section(QLatin1Char('/'), 0, 0)));
}

void TestReviewProcess::switchWithSnapshot_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("reviewOn");

    const QString snapshot = QStringLiteral("--snapshot");
    // Only the exact token "--pelldocs-review", in any position and even when repeated, turns the
    // review on. A different case, an attached value or a single hyphen leave it off.
    QTest::newRow("review first") << QStringList({QStringLiteral("--pelldocs-review"), snapshot}) << true;
    QTest::newRow("review last") << QStringList({snapshot, QStringLiteral("x"), QStringLiteral("--pelldocs-review")})
                                 << true;
    QTest::newRow("review twice") << QStringList(
        {QStringLiteral("--pelldocs-review"), snapshot, QStringLiteral("--pelldocs-review")})
                                  << true;
    QTest::newRow("other case") << QStringList({QStringLiteral("--Pelldocs-Review"), snapshot}) << false;
    QTest::newRow("with a value") << QStringList({QStringLiteral("--pelldocs-review=1"), snapshot}) << false;
    QTest::newRow("one hyphen") << QStringList({QStringLiteral("-pelldocs-review"), snapshot}) << false;
    QTest::newRow("snapshot alone") << QStringList({snapshot}) << false;
}

void TestReviewProcess::switchWithSnapshot()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, reviewOn);

    QTemporaryDir current;
    const QString folder = current.filePath(QStringLiteral("review"));
    const Run run = runProgram(current.path(), arguments, withOutput(folder));

    // The snapshot decides the exit code; the review is created (its folder exists) but never starts.
    QCOMPARE(run.exitCode, 0);
    // The snapshot image is written into the working directory in every row, whether or not the
    // review switch is present.
    QVERIFY(QFileInfo(current.filePath(QStringLiteral("KORVATH_ZERELIN_demo_ver_1.png"))).isFile());
    // The folder is expected to exist exactly when the switch is recognised, and to hold no files
    // in every row.
    QCOMPARE(QFileInfo(folder).isDir(), reviewOn);
    QCOMPARE(entries(folder), QStringList());
}

void TestReviewProcess::reportCannotBeOpened()
{
    QTemporaryDir current;
    const QString folder = current.filePath(QStringLiteral("review"));
    // A directory placed at the report's path makes the report impossible to open as a file.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/runtime.json")));

    // Exit code 4 is expected when the report fails, yet every other review file is still written,
    // and the directory is left in place.
    QCOMPARE(runProgram(current.path(), reviewArgument, withOutput(folder)).exitCode, 4);
    QCOMPARE(entries(folder), completeReviewFiles());
    QVERIFY(QFileInfo(folder + QStringLiteral("/runtime.json")).isDir());
}

void TestReviewProcess::laterFrameCannotBeSaved()
{
    QTemporaryDir current;
    const QString folder = current.filePath(QStringLiteral("review"));
    // A directory at frame 5's path makes that frame impossible to save.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/frame-005.png")));

    // Exit code 3 is expected. Frames 0 to 4 and the snapshot remain, and no frame after 5 is
    // written, so the run stops at the first frame that fails.
    QCOMPARE(runProgram(current.path(), reviewArgument, withOutput(folder)).exitCode, 3);
    const QStringList expected = {QStringLiteral("frame-000.png"), QStringLiteral("frame-001.png"),
        QStringLiteral("frame-002.png"), QStringLiteral("frame-003.png"), QStringLiteral("frame-004.png"),
        QStringLiteral("frame-005.png"), QStringLiteral("snapshot.png")};
    QCOMPARE(entries(folder), expected);
    QVERIFY(QFileInfo(folder + QStringLiteral("/frame-005.png")).isDir());
}

void TestReviewProcess::folderCannotBeWritten()
{
    // Root writes anywhere, so the program has to run as somebody who cannot.
    if (geteuid() != 0)
        QSKIP("needs root to run the program as an unprivileged user");
    // The program is started through the unprivileged wrapper, and a failure to set the wrapper up
    // is reported together with its error string.
    const UnprivilegedRun asNobody(QStringLiteral(LAUNCHER_BINARY));
    QVERIFY2(asNobody.isValid(), qPrintable(asNobody.errorString()));

    QTemporaryDir current;
    // Mode 0755 lets the unprivileged user enter and read the directory but not write to it. A
    // QTemporaryDir is created with owner-only access, which would block the unprivileged user
    // from reaching it at all.
    QVERIFY(QFile::setPermissions(current.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
            | QFile::ExeGroup));
    const QString folder = current.filePath(QStringLiteral("review"));
    QVERIFY(QDir().mkpath(folder));

    QProcessEnvironment env = withOutput(folder);
    // Pointing HOME at the same read-only directory leaves the program no writable home to fall
    // back on.
    env.insert(QStringLiteral("HOME"), current.path());
    const Run run = runProgram(current.path(), asNobody.arguments(reviewArgument), env, asNobody.program());
    // Exit code 3 is expected. The pre-made review folder must stay empty, and nothing else may
    // appear beside it.
    QVERIFY2(run.exitCode == 3, run.errors.constData());
    QCOMPARE(entries(folder), QStringList());
    QCOMPARE(entries(current.path()), QStringList(QStringLiteral("review")));
}

LAUNCHER_TEST_MAIN(TestReviewProcess)

#include "tst_reviewprocess.moc"
