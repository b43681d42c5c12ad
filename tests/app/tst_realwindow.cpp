#include "launchertest.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Window coordinates of the form: the title label, and the radio button for the large game window.
const QPoint titleLabel(148 + 165, 201 + 20);
const QPoint radioButton(490 + 84, 389 + 11);

QString number(int value)
{
    return QString::number(value);
}

// Presses the left button at `from` on the screen, drags to `to` by way of a midpoint, and lets go.
void drag(const XvfbSession &session, QPoint from, QPoint to)
{
    const QPoint midpoint = (from + to) / 2;
    session.xdotool({QStringLiteral("mousemove"), number(from.x()), number(from.y()), QStringLiteral("mousedown"),
        QStringLiteral("1"), QStringLiteral("mousemove"), number(midpoint.x()), number(midpoint.y()),
        QStringLiteral("mousemove"), number(to.x()), number(to.y()), QStringLiteral("mouseup"), QStringLiteral("1")});
}

} // namespace

class tst_RealWindow : public QObject
{
    Q_OBJECT

private slots:
    void dragMovesTheWindowWithTheCursor();
    void interactiveRunEndsWithZeroWhenClosed_data();
    void interactiveRunEndsWithZeroWhenClosed();
};

void tst_RealWindow::dragMovesTheWindowWithTheCursor()
{
    XvfbSession session;
    QVERIFY2(session.isRunning(), qPrintable(session.errorString()));
    QTemporaryDir folder;
    ChildProcess program;
    program.setWorkingDirectory(folder.path());
    const QString window = session.startWindowed(program, QStringLiteral(LAUNCHER_BINARY), QStringList());
    QVERIFY2(!window.isEmpty(), "the program shows no window");
    const QRect start = session.windowGeometry(window);
    QCOMPARE(start.size(), QSize(960, 640));

    const QPoint firstMove(120, 80);
    drag(session, start.topLeft() + titleLabel, start.topLeft() + titleLabel + firstMove);
    const QPoint moved = start.topLeft() + firstMove;
    QTRY_COMPARE_WITH_TIMEOUT(session.windowGeometry(window).topLeft(), moved, 10000);

    // A drag that starts on a button must leave the window where it is. To see that without waiting for
    // nothing to happen, a further drag on the label follows: the window has to end up exactly that far
    // from where the label drag left it.
    drag(session, moved + radioButton, moved + radioButton + QPoint(60, 50));
    const QPoint secondMove(-70, -40);
    drag(session, moved + titleLabel, moved + titleLabel + secondMove);
    QTRY_COMPARE_WITH_TIMEOUT(session.windowGeometry(window).topLeft(), moved + secondMove, 10000);
    QCOMPARE(session.windowGeometry(window).size(), QSize(960, 640));
    QCOMPARE(program.state(), QProcess::Running);
}

void tst_RealWindow::interactiveRunEndsWithZeroWhenClosed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList();
    QTest::newRow("unknown argument") << QStringList {"--fullscreen"};
    QTest::newRow("other case") << QStringList {"--Snapshot"};
    QTest::newRow("upper case") << QStringList {"--SNAPSHOT"};
    QTest::newRow("with a value") << QStringList {"--snapshot=1"};
    QTest::newRow("with a prefix") << QStringList {"x--snapshot"};
    QTest::newRow("with a suffix") << QStringList {"--snapshots"};
    QTest::newRow("with a trailing blank") << QStringList {"--snapshot "};
    QTest::newRow("one dash") << QStringList {"-snapshot"};
}

void tst_RealWindow::interactiveRunEndsWithZeroWhenClosed()
{
    QFETCH(QStringList, arguments);

    XvfbSession session(true);
    QVERIFY2(session.isRunning(), qPrintable(session.errorString()));
    QTemporaryDir folder;
    ChildProcess program;
    program.setWorkingDirectory(folder.path());
    const QString window = session.startWindowed(program, QStringLiteral(LAUNCHER_BINARY), arguments);
    QVERIFY2(!window.isEmpty(), "the program shows no window");
    QCOMPARE(program.state(), QProcess::Running);

    // Closed the way a user closes it: Alt+F4, which openbox turns into a polite close request. Under load a
    // freshly started openbox now and then lets the press through to the window as a plain key (the program sees
    // Alt and F4, and no close request); a person would press again.
    bool ended = false;
    for (int press = 0; press < 5 && !ended; ++press) {
        session.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        session.xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
        ended = program.waitForFinished(4000);
    }
    QVERIFY2(ended, "the program did not end when its window was closed");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

LAUNCHER_TEST_MAIN(tst_RealWindow)

#include "tst_realwindow.moc"
