/*
 * Tests WholeFile's two ways of writing a file in one piece: replace, which targets one name, and
 * createFirstFree, which fills the first unused name of a numbered pattern. Failures are forced in
 * four places: in the content callback; in the writes and the closing flush, by lowering the
 * process file-size limit with ScopedFileSizeLimit; and in publishing, by a directory in the way
 * or a hard-link function that fails. After any failure the folder must hold nothing new. The
 * second test checks that each kind of taken name is skipped and left untouched.
 */
#include "files/wholefile.h"
#include "filesizelimit.h"
#include "launchertest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

namespace {

// Where the save is made to fail.
enum class Failure { Content, Write, Close, Publish };

QStringList entries(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover temporary file of any kind shows up.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

int failingHardLink(const char *, const char *)
{
    // Passed to createFirstFree in the failure rows, so any attempt to publish under the free name
    // fails with EIO.
    errno = EIO;
    return -1;
}

// What link(2) answers on a file system without hard links, such as vfat.
int noHardLinks(const char *, const char *)
{
    errno = EPERM;
    return -1;
}

} // namespace

// Registered so that both types can serve as test-table columns.
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(WholeFile::HardLink)

class tst_WholeFile : public QObject
{
    Q_OBJECT

private slots:
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void firstFreeNameReplacesNothing_data();
    void firstFreeNameReplacesNothing();
};

void tst_WholeFile::failureLeavesNothing_data()
{
    QTest::addColumn<bool>("firstFree");
    QTest::addColumn<Failure>("failure");

    // Each of the four failures runs through both ways of saving, for eight rows.
    for (const bool firstFree : {false, true}) {
        const char *way = firstFree ? "first free name" : "replacing";
        QTest::addRow("%s: the content cannot be made", way) << firstFree << Failure::Content;
        QTest::addRow("%s: a write fails", way) << firstFree << Failure::Write;
        QTest::addRow("%s: only the close fails", way) << firstFree << Failure::Close;
        QTest::addRow("%s: the name cannot be given", way) << firstFree << Failure::Publish;
    }
}

void tst_WholeFile::failureLeavesNothing()
{
    QFETCH(bool, firstFree);
    QFETCH(Failure, failure);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString name = folder.filePath(QStringLiteral("picture-1.png"));
    // A directory at the target name makes publishing the replacement fail. It is also the only
    // entry expected to remain afterwards.
    if (failure == Failure::Publish && !firstFree)
        QVERIFY(QDir().mkdir(name));

    // Beyond the 4 KiB limit below: 1 MiB goes straight to the disk and fails there; 8 KiB stays in the file's
    // buffer until the close flushes it.
    const QByteArray bytes(failure == Failure::Write ? 1 << 20 : 8 << 10, 'x');
    // This tells a failed write apart from a failed close: only in the Close row did the device
    // accept every byte.
    bool deviceTookIt = false;
    const WholeFile::Content content = [&](QIODevice &file) {
        deviceTookIt = file.write(bytes) == bytes.size();
        // In the Content row the bytes are written but the callback reports failure, so WholeFile
        // must discard a file that already has data in it.
        return failure != Failure::Content && deviceTookIt;
    };

    bool published = false;
    {
        // The limit lasts only for this block, so the listing below is made without it.
        // RLIM_INFINITY leaves the size unlimited.
        ScopedFileSizeLimit limit(failure == Failure::Write || failure == Failure::Close ? 4096 : RLIM_INFINITY);
        // createFirstFree reports failure with an empty name, replace with false.
        published = firstFree
            ? !WholeFile::createFirstFree(folder.filePath(QStringLiteral("picture-%1.png")), content, failingHardLink)
                   .isEmpty()
            : WholeFile::replace(name, content);
    }

    QVERIFY(!published);
    if (failure == Failure::Close)
        QVERIFY2(deviceTookIt, "the write failed already, so the close was not what failed");
    if (failure == Failure::Write)
        QVERIFY(!deviceTookIt);
    const QStringList left
        = failure == Failure::Publish && !firstFree ? QStringList(QStringLiteral("picture-1.png")) : QStringList();
    // Apart from the directory placed on purpose, the folder must be empty: no temporary or
    // half-written file is left.
    QCOMPARE(entries(folder.path()), left);
}

void tst_WholeFile::firstFreeNameReplacesNothing_data()
{
    QTest::addColumn<WholeFile::HardLink>("hardLink");
    // ::link is the real call. noHardLinks makes createFirstFree succeed on a file system that
    // refuses hard links.
    QTest::newRow("with hard links") << WholeFile::HardLink(::link);
    QTest::newRow("without hard links") << WholeFile::HardLink(noHardLinks);
}

void tst_WholeFile::firstFreeNameReplacesNothing()
{
    QFETCH(WholeFile::HardLink, hardLink);

    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    QVERIFY(folder.isValid() && elsewhere.isValid());
    const QDir dir(folder.path());
    const QString pattern = dir.filePath(QStringLiteral("picture-%1.png"));
    // Names 1 to 3 are taken in three ways: a regular file with content, a directory, and a
    // symbolic link whose target does not exist.
    QFile taken(pattern.arg(1));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    QCOMPARE(taken.write("taken"), qint64(5));
    taken.close();
    QVERIFY(dir.mkdir(QStringLiteral("picture-2.png")));
    const QString linkTarget = elsewhere.filePath(QStringLiteral("target"));
    QVERIFY(QFile::link(linkTarget, pattern.arg(3)));

    const QString published = WholeFile::createFirstFree(
        pattern, [](QIODevice &file) { return file.write("whole") == 5; }, hardLink);

    // A dangling link still takes its name, so the first free name is 4.
    QCOMPARE(published, pattern.arg(4));
    QFile written(published);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("whole"));
    // Made as a plain save makes its files, not with a temporary file's private permissions.
    QCOMPARE(written.permissions(), taken.permissions());
    QVERIFY(taken.open(QIODevice::ReadOnly));
    QCOMPARE(taken.readAll(), QByteArray("taken"));
    // The directory at name 2 must still be empty; nothing was written into it.
    QVERIFY(entries(dir.filePath(QStringLiteral("picture-2.png"))).isEmpty());
    QVERIFY2(!QFileInfo::exists(linkTarget), "written through the dangling link");
    // Exactly the three prepared entries plus the new file remain.
    QCOMPARE(entries(folder.path()),
        QStringList({QStringLiteral("picture-1.png"), QStringLiteral("picture-2.png"), QStringLiteral("picture-3.png"),
            QStringLiteral("picture-4.png")}));
}

LAUNCHER_TEST_MAIN(tst_WholeFile)

#include "tst_wholefile.moc"
