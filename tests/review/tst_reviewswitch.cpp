/*
 * Checks, inside one process, what turning the review on does to a widget. The window is marked to
 * show without taking focus and made fully transparent. The review object and its output folder
 * only appear after the first pass of the event loop.
 */
#include "app/fontaliases.h"
#include "review/pelldocspreviewreview.h"
#include "review/reviewmode.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

// The switch on: the application object is given "--pelldocs-review", as the program would be.
class TestReviewSwitch : public QObject
{
    Q_OBJECT

private slots:
    void switchOnHidesTheWindowAndSchedulesTheReview();
};

void TestReviewSwitch::switchOnHidesTheWindowAndSchedulesTheReview()
{
    QTemporaryDir output;
    // The output folder must be set before setupReviewMode runs, because the test later expects it
    // to have been created.
    qputenv("PELLDOCS_REVIEW_OUTPUT", output.filePath(QStringLiteral("review")).toLocal8Bit());

    QWidget window;
    setupReviewMode(&window);
    QVERIFY(window.testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(window.windowOpacity(), 0.0);
    // Created by the first event pass, not by the switch itself.
    QVERIFY(!window.findChild<PelldocsPreviewReview *>());
    // A single event pass is enough for the review object to be created and the output folder to
    // exist.
    QCoreApplication::processEvents();
    QVERIFY(window.findChild<PelldocsPreviewReview *>());
    QVERIFY(QFileInfo(output.filePath(QStringLiteral("review"))).isDir());
}

int main(int argc, char *argv[])
{
    installFontAliases();
    // The offscreen platform is set before QApplication is constructed, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application receives its own fixed argument list containing the switch, while QTest
    // still receives the real command line for its options.
    int appArgc = 2;
    char program[] = "tst_reviewswitch";
    char review[] = "--pelldocs-review";
    char *appArgv[] = {program, review, nullptr};
    QApplication app(appArgc, appArgv);
    TestReviewSwitch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reviewswitch.moc"
