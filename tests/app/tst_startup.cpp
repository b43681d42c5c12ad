#include "launchertest.h"
#include "unprivilegedrun.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

const QString snapshotTemplate = QStringLiteral("KORVATH_ZERELIN_demo_ver_%1.png");

// Runs the program to its end in `folder`, off screen; its exit code, or -1 when it crashed or hung.
int runProgram(const QString &folder, const QStringList &arguments, const UnprivilegedRun *asNobody = nullptr)
{
    ChildProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    if (asNobody)
        program.start(asNobody->program(), asNobody->arguments(arguments));
    else
        program.start(QStringLiteral(LAUNCHER_BINARY), arguments);
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
        return -1;
    return program.exitCode();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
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
};

void tst_Startup::snapshotTakesFirstFreeNumber_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("takenByFiles");
    QTest::addColumn<QList<int>>("takenByFolders");
    QTest::addColumn<int>("expected");

    const QStringList snapshot {QStringLiteral("--snapshot")};
    QTest::newRow("none yet") << snapshot << QList<int>() << QList<int>() << 1;
    QTest::newRow("1 and 2 taken") << snapshot << QList<int> {1, 2} << QList<int>() << 3;
    QTest::newRow("gap at 2") << snapshot << QList<int> {1, 3} << QList<int>() << 2;
    QTest::newRow("folder bears the name of 1") << snapshot << QList<int>() << QList<int> {1} << 2;
    QTest::newRow("file 1, folder 2") << snapshot << QList<int> {1} << QList<int> {2} << 3;
    QTest::newRow("switch twice") << QStringList {"--snapshot", "--snapshot"} << QList<int>() << QList<int>() << 1;
    QTest::newRow("unknown arguments around it")
        << QStringList {"--verbose", "--snapshot", "extra", "--Snapshot"} << QList<int> {1} << QList<int>() << 2;
}

void tst_Startup::snapshotTakesFirstFreeNumber()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, takenByFiles);
    QFETCH(QList<int>, takenByFolders);
    QFETCH(int, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QDir dir(folder.path());
    for (int number : takenByFiles) {
        QFile taken(dir.filePath(snapshotName(number)));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("taken");
    }
    for (int number : takenByFolders)
        QVERIFY(dir.mkdir(snapshotName(number)));
    QStringList expectedEntries = entries(folder.path()) << snapshotName(expected);
    expectedEntries.sort();

    QCOMPARE(runProgram(folder.path(), arguments), 0);

    QCOMPARE(entries(folder.path()), expectedEntries);
    QImageReader written(dir.filePath(snapshotName(expected)));
    QCOMPARE(written.format(), QByteArray("png"));
    QVERIFY2(written.canRead(), qPrintable(written.errorString()));
    for (int number : takenByFiles) {
        QFile taken(dir.filePath(snapshotName(number)));
        QVERIFY(taken.open(QIODevice::ReadOnly));
        QCOMPARE(taken.readAll(), QByteArray("taken"));
    }
    for (int number : takenByFolders)
        QVERIFY(entries(dir.filePath(snapshotName(number))).isEmpty());
}

void tst_Startup::snapshotIsTheWholeTranslucentWindow()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QCOMPARE(runProgram(folder.path(), {QStringLiteral("--snapshot")}), 0);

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
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(folder.path(), everyone));
    QVERIFY(
        QFile::setPermissions(dir.filePath(QStringLiteral("open")), everyone | QFile::WriteGroup | QFile::WriteOther));
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));

    // The same user in a folder it may write: proves that the lock, not the account, makes the difference.
    QVERIFY2(runProgram(dir.filePath(QStringLiteral("open")), {QStringLiteral("--snapshot")}, asNobody) == 0,
        "the program does not save a snapshot as this user even where it may write (can it reach the binary?)");
    QCOMPARE(entries(dir.filePath(QStringLiteral("open"))), QStringList(snapshotName(1)));

    QCOMPARE(runProgram(dir.filePath(QStringLiteral("locked")), {QStringLiteral("--snapshot")}, asNobody), 1);
    QCOMPARE(entries(dir.filePath(QStringLiteral("locked"))), QStringList());
}

LAUNCHER_TEST_MAIN(tst_Startup)

#include "tst_startup.moc"
