/*
 * Runs the launcher binary as a child process, mostly off screen, and checks what its snapshot
 * switch leaves in the working folder: which numbered PNG name it picks, the picture's size and
 * transparency, the exit code when the folder cannot be written or a write fails, and what remains
 * after parallel runs or a kill. Each test makes a fresh temporary folder and starts the program
 * through start(), which sets the environment and folder and can wrap the call in an unprivileged
 * run. It then waits through exitCodeOf() and lists the folder with entries(). A last test checks
 * that a run prints nothing on standard output or error.
 */
#include "filesizelimit.h"
#include "launchertest.h"
#include "unprivilegedrun.h"
#include "writtenfiles.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

namespace {

// snapshotName() fills %1 with a plain decimal number, so number 3 gives the name ending in
// _3.png.
const QString snapshotTemplate = QStringLiteral("KORVATH_ZERELIN_demo_ver_%1.png");

// A copy of the test's own environment with Qt's platform plugin set to offscreen, so the program
// needs no display server.
QProcessEnvironment offscreen()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Environment and working folder are set before start, because QProcess applies both only when the
// process starts. With asNobody the launcher is run through that wrapper's program and arguments
// instead of directly. The default environment is built anew on every call.
void start(ChildProcess &program, const QString &folder, const QStringList &arguments,
    const QProcessEnvironment &environment = offscreen(), const UnprivilegedRun *asNobody = nullptr)
{
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    if (asNobody)
        program.start(asNobody->program(), asNobody->arguments(arguments));
    else
        program.start(QStringLiteral(LAUNCHER_BINARY), arguments);
}

// The exit code once the program has ended, or -1 when it crashed or hung.
int exitCodeOf(ChildProcess &program)
{
    // Waits up to two minutes. A timeout and a crash both give -1, which no test expects, so
    // either one fails the comparison.
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
        return -1;
    return program.exitCode();
}

// Runs the program to its end in `folder`, off screen; its exit code, or -1 when it crashed or hung.
int runProgram(const QString &folder, const QStringList &arguments, const UnprivilegedRun *asNobody = nullptr)
{
    ChildProcess program;
    // Forwarded channels pass the program's output straight to the test's own, so nothing is left
    // to read back. runPrintsNothing therefore starts its program without this mode.
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    start(program, folder, arguments, offscreen(), asNobody);
    return exitCodeOf(program);
}

// The listing is sorted by name, so it can be compared with any list that was sorted the same way.
QStringList entries(const QString &folder)
{
    // System lists dangling symbolic links too.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QString snapshotName(int number)
{
    return snapshotTemplate.arg(number);
}

} // namespace

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void snapshotTakesFirstFreeNumber_data();
    void snapshotTakesFirstFreeNumber();
    void snapshotIsTheWholeTranslucentWindow();
    void unwritableFolderGivesExitOneAndNoFile();
    void failedWriteLeavesNoFile();
    void simultaneousSnapshotsTakeDistinctNumbers();
    void killedSnapshotLeavesNothingBroken();
    void runPrintsNothing_data();
    void runPrintsNothing();
};

// Each row says which numbers are already taken, and by which kind of entry, and gives the number
// the program must pick: the lowest one that no entry of any kind bears. With files 1 and 3 the
// gap at 2 is chosen. The last two rows show that a repeated switch still writes a single file,
// and that unknown arguments, including the switch in another case, change nothing.
void tst_Startup::snapshotTakesFirstFreeNumber_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("takenByFiles");
    QTest::addColumn<QList<int>>("takenByFolders");
    QTest::addColumn<QList<int>>("takenByDanglingLinks");
    QTest::addColumn<int>("expected");

    const QStringList snapshot {QStringLiteral("--snapshot")};
    const QList<int> none;
    QTest::newRow("none yet") << snapshot << none << none << none << 1;
    QTest::newRow("1 and 2 taken") << snapshot << QList<int> {1, 2} << none << none << 3;
    QTest::newRow("gap at 2") << snapshot << QList<int> {1, 3} << none << none << 2;
    QTest::newRow("folder bears the name of 1") << snapshot << none << QList<int> {1} << none << 2;
    QTest::newRow("file 1, folder 2") << snapshot << QList<int> {1} << QList<int> {2} << none << 3;
    QTest::newRow("dangling link at 1") << snapshot << none << none << QList<int> {1} << 2;
    QTest::newRow("switch twice") << QStringList {"--snapshot", "--snapshot"} << none << none << none << 1;
    QTest::newRow("unknown arguments around it")
        << QStringList {"--verbose", "--snapshot", "extra", "--Snapshot"} << QList<int> {1} << none << none << 2;
}

void tst_Startup::snapshotTakesFirstFreeNumber()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, takenByFiles);
    QFETCH(QList<int>, takenByFolders);
    QFETCH(QList<int>, takenByDanglingLinks);
    QFETCH(int, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QDir dir(folder.path());
    // The links point out of the folder, at names that nothing creates but a write through the link.
    QTemporaryDir elsewhere;
    const auto targetOf = [&elsewhere](int number) { return elsewhere.filePath(QString::number(number)); };
    for (int number : takenByDanglingLinks)
        QVERIFY(QFile::link(targetOf(number), dir.filePath(snapshotName(number))));
    for (int number : takenByFiles) {
        QFile taken(dir.filePath(snapshotName(number)));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("taken");
    }
    for (int number : takenByFolders)
        QVERIFY(dir.mkdir(snapshotName(number)));
    // The expected listing is taken before the run, so it holds exactly the prepared entries plus
    // the one new snapshot. Anything else the program leaves behind, such as a temporary file,
    // makes the comparison fail.
    QStringList expectedEntries = entries(folder.path()) << snapshotName(expected);
    expectedEntries.sort();

    QCOMPARE(runProgram(folder.path(), arguments), 0);

    QCOMPARE(entries(folder.path()), expectedEntries);
    QImageReader written(dir.filePath(snapshotName(expected)));
    // format() looks at the file's content, so a file with the right name that is not a PNG fails
    // here.
    QCOMPARE(written.format(), QByteArray("png"));
    QVERIFY2(written.canRead(), qPrintable(written.errorString()));
    // Every taken entry must come through untouched: files keep their content, folders stay empty,
    // and links still dangle, because nothing was written through them.
    for (int number : takenByFiles) {
        QFile taken(dir.filePath(snapshotName(number)));
        QVERIFY(taken.open(QIODevice::ReadOnly));
        QCOMPARE(taken.readAll(), QByteArray("taken"));
    }
    for (int number : takenByFolders)
        QVERIFY(entries(dir.filePath(snapshotName(number))).isEmpty());
    for (int number : takenByDanglingLinks) {
        QVERIFY(QFileInfo(dir.filePath(snapshotName(number))).isSymLink());
        QVERIFY2(!QFileInfo::exists(targetOf(number)), "the snapshot was written through the link");
    }
}

void tst_Startup::snapshotIsTheWholeTranslucentWindow()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QCOMPARE(runProgram(folder.path(), {QStringLiteral("--snapshot")}), 0);

    // In an empty folder the first snapshot is number 1, at the 960x640 design size.
    const QImage picture(QDir(folder.path()).filePath(snapshotName(1)));
    QCOMPARE(picture.size(), QSize(960, 640));
    // The desktop shows through beside the picture's outline; the start button is solid.
    QCOMPARE(qAlpha(picture.pixel(930, 600)), 0);
    QCOMPARE(qAlpha(picture.pixel(679, 449)), 255);
}

void tst_Startup::unwritableFolderGivesExitOneAndNoFile()
{
    // Root writes anywhere, so as root the program runs as nobody; anyone else is kept out by the mode.
    const bool root = geteuid() == 0;
    const UnprivilegedRun nobody(QStringLiteral(LAUNCHER_BINARY));
    QVERIFY2(!root || nobody.isValid(), qPrintable(nobody.errorString()));
    const UnprivilegedRun *asNobody = root ? &nobody : nullptr;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QDir dir(folder.path());
    QVERIFY(dir.mkdir(QStringLiteral("open")) && dir.mkdir(QStringLiteral("locked")));
    // The owner may read, write and enter; everyone else may only read and enter. This mode goes
    // on the temporary folder so that an unprivileged account can reach both subfolders.
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(folder.path(), everyone));
    // open adds write permission for group and others, so whichever account runs the program can
    // create files there.
    QVERIFY(
        QFile::setPermissions(dir.filePath(QStringLiteral("open")), everyone | QFile::WriteGroup | QFile::WriteOther));
    // locked has no write bit for anyone, so creating a file fails for every account except root.
    // That is why a root test runs the program as nobody.
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));

    // The same user in a folder it may write: proves that the lock, not the account, makes the difference.
    QVERIFY2(runProgram(dir.filePath(QStringLiteral("open")), {QStringLiteral("--snapshot")}, asNobody) == 0,
        "the program does not save a snapshot as this user even where it may write (can it reach the binary?)");
    QCOMPARE(entries(dir.filePath(QStringLiteral("open"))), QStringList(snapshotName(1)));

    // An unwritable folder must end the run with exit code 1 and leave the folder empty.
    QCOMPARE(runProgram(dir.filePath(QStringLiteral("locked")), {QStringLiteral("--snapshot")}, asNobody), 1);
    QCOMPARE(entries(dir.filePath(QStringLiteral("locked"))), QStringList());
}

void tst_Startup::failedWriteLeavesNoFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The process is built with 40 << 10, that is 40960. The run must end with exit code 1 and
    // leave no entry at all, not even a partly written file.
    FileSizeLimitedProcess program(40 << 10);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    start(program, folder.path(), {QStringLiteral("--snapshot")});

    QCOMPARE(exitCodeOf(program), 1);
    QCOMPARE(entries(folder.path()), QStringList());
}

void tst_Startup::simultaneousSnapshotsTakeDistinctNumbers()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // All four programs are started before any is waited for, so their runs overlap. Success means
    // four distinct names, 1 to 4, each holding a complete 960x640 picture.
    ChildProcess programs[4];
    for (ChildProcess &program : programs) {
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        start(program, folder.path(), {QStringLiteral("--snapshot")});
    }
    for (ChildProcess &program : programs)
        QCOMPARE(exitCodeOf(program), 0);

    QCOMPARE(entries(folder.path()), QStringList({snapshotName(1), snapshotName(2), snapshotName(3), snapshotName(4)}));
    for (int number = 1; number <= 4; ++number) {
        QImageReader written(QDir(folder.path()).filePath(snapshotName(number)));
        const QImage picture = written.read();
        QVERIFY2(!picture.isNull(), qPrintable(snapshotName(number) + QStringLiteral(": ") + written.errorString()));
        QCOMPARE(picture.size(), QSize(960, 640));
    }
}

void tst_Startup::killedSnapshotLeavesNothingBroken()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    ChildProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    start(program, folder.path(), {QStringLiteral("--snapshot")});

    // SIGTERM is sent through signalWhenNameAppears; a false result fails the test with the
    // message that the snapshot never showed. After the program ends, brokenEntries must list
    // nothing and hiddenEntries at most one name, which is printed on failure.
    QVERIFY2(signalWhenNameAppears(program, folder.path(), SIGTERM), "the snapshot never showed");
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(brokenEntries(folder.path()), QStringList());
    QVERIFY2(hiddenEntries(folder.path()).size() <= 1, qPrintable(hiddenEntries(folder.path()).join(QLatin1Char(' '))));
}

void tst_Startup::runPrintsNothing_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("snapshot") << QStringLiteral("--snapshot");
    QTest::newRow("review") << QStringLiteral("--pelldocs-review");
}

void tst_Startup::runPrintsNothing()
{
    QFETCH(QString, mode);

    QTemporaryDir folder;
    QTemporaryDir runtime;
    QVERIFY(folder.isValid() && runtime.isValid());
    QProcessEnvironment environment = offscreen();
    // Both variables point at fresh temporary paths and are set only in the child's environment.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("PELLDOCS_REVIEW_OUTPUT"), folder.filePath(QStringLiteral("review")));
    // Unlike runProgram, this keeps QProcess's default separate channels, so readAllStandardError
    // and readAllStandardOutput afterwards hold anything the program printed.
    ChildProcess program;
    start(program, folder.path(), {mode}, environment);

    QCOMPARE(exitCodeOf(program), 0);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), QString());
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), QString());
}

LAUNCHER_TEST_MAIN(tst_Startup)

#include "tst_startup.moc"
