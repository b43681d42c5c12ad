/*
 * Benchmarks the review mode. `wholeRun` times the built program run end to end off screen with
 * `--pelldocs-review`. The other benchmarks time pieces of one capture tick inside this process:
 * the whole tick, the window grab, the PNG save, and masking the text region followed by hashing.
 * All of them share the window and the review object that `initTestCase` builds, so `initTestCase`
 * must run first.
 */
#include "app/demowindow.h"
#include "background/installbackground.h"
#include "demo/setupdemo.h"
#include "form/updater.h"
#include "launchertest.h"
#include "review/pelldocspreviewreview.h"
#include "runfigures.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

class BenchReview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeRun();
    void captureTick();
    void grabOnly();
    void pngSaveOnly();
    void maskAndHashOnly();

private:
    // Receives the files the review writes; `captureTick` reads its output from here.
    QTemporaryDir scratch;
    DemoWindow window;
    Ui::Updater ui;
    PelldocsPreviewReview *review = nullptr;
};

void BenchReview::initTestCase()
{
    ui.setupUi(&window);
    installBackground(ui.centralWidget);
    setupDemo(&window, &ui, QStringLiteral("#e66b3d"));
    window.setWindowIcon(QIcon(QStringLiteral(":/theme/icon.png")));
    // Points the review's output at the scratch folder before the review object is built.
    qputenv("PELLDOCS_REVIEW_OUTPUT", QFile::encodeName(scratch.path()));
    review = new PelldocsPreviewReview(&window);
    // `collect` fills `textRegion`, the region `maskAndHashOnly` clears; the check ensures there
    // is something to clear.
    review->collect();
    QVERIFY(!review->textRegion.isEmpty());
}

void BenchReview::wholeRun()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The child would otherwise inherit the scratch folder set in `initTestCase`.
    env.remove(QStringLiteral("PELLDOCS_REVIEW_OUTPUT"));
    QVector<double> times;
    // One run more than counted: the first warms the caches.
    for (int run = 0; run <= timedRuns; ++run) {
        QTemporaryDir current;
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(current.path());
        QElapsedTimer clock;
        clock.start();
        process.start(QStringLiteral(LAUNCHER_BINARY), {QStringLiteral("--pelldocs-review")});
        // A run that does not finish within 60 s fails the test instead of hanging it.
        QVERIFY(process.waitForFinished(60000));
        const double elapsed = clock.nsecsElapsed() / 1e6;
        QCOMPARE(process.exitCode(), 0);
        if (run > 0)
            times << elapsed;
    }
    // 900 ms to the start, then 24 ticks of 120 ms: the run can never be shorter than 3780 ms.
    report("whole review run", times);
}

// Resetting `frameCount` to 1 makes every iteration the same middle tick. Each `captureFrame`
// raises it to 2 and writes `frame-001.png`, which the checks after the loop confirm.
void BenchReview::captureTick()
{
    QBENCHMARK
    {
        // Stays off the first tick (which also saves the snapshot) and away from the finish.
        review->frameCount = 1;
        review->captureFrame();
    }
    QCOMPARE(review->frameCount, 2);
    QCOMPARE(QImage(scratch.filePath(QStringLiteral("frame-001.png"))).size(), QSize(960, 640));
}

void BenchReview::grabOnly()
{
    QImage frame;
    QBENCHMARK
    {
        frame = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    QCOMPARE(frame.size(), QSize(960, 640));
}

void BenchReview::pngSaveOnly()
{
    const QImage frame = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QString name = scratch.filePath(QStringLiteral("save.png"));
    // Each iteration overwrites the same file.
    QBENCHMARK
    {
        QVERIFY(frame.save(name));
    }
}

// The frame is copied in every iteration so that each run masks a fresh picture. Source mode with
// a transparent fill sets the text region's pixels to zero, so the hash does not depend on the
// text drawn there.
void BenchReview::maskAndHashOnly()
{
    const QImage frame = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QByteArray digest;
    QBENCHMARK
    {
        QImage masked = frame.copy();
        QPainter painter(&masked);
        painter.setClipRegion(review->textRegion, Qt::ReplaceClip);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(masked.rect(), Qt::transparent);
        painter.end();
        digest = QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char *>(masked.constBits()),
                                              static_cast<int>(masked.sizeInBytes())),
            QCryptographicHash::Sha256);
    }
    // A SHA-256 digest is 32 bytes.
    QCOMPARE(digest.size(), 32);
}

LAUNCHER_TEST_MAIN(BenchReview)

#include "bench_review.moc"
