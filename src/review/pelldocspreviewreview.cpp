/*
 * Runs the unattended review once the window is up. 900 ms after construction, begin removes any
 * old report and stops the marked demo timers. collect then reads every visible text into the
 * report and builds the region that covers text and progress widgets. A frame timer grabs the
 * window every 120 ms, and each frame is saved, masked over that region and hashed. After 24
 * frames, finish adds the frame, background and icon results, writes runtime.json and ends the
 * event loop with its exit code.
 */
#include "review/pelldocspreviewreview.h"

#include "files/wholefile.h"
#include "review/mojibake.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QIcon>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QRawFont>
#include <QTextLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace {

// 24 frames at 120 ms cover about 2.9 s of the background.
constexpr int reviewFrames = 24;
constexpr int exitFrameNotSaved = 3;
constexpr int exitReportNotWritten = 4;

bool savePicture(const QImage &picture, const QString &name)
{
    return WholeFile::replace(name, [&picture](QIODevice &file) { return picture.save(&file, "PNG"); });
}

} // namespace

// Parented to the window, so it is destroyed with it.
PelldocsPreviewReview::PelldocsPreviewReview(QWidget *target)
    : QObject(target)
    , window(target)
{
    // An empty value would put every file at the root of the file system, so it counts as unset. The default
    // stays relative: with the current folder deleted or deeper than PATH_MAX its absolute path is empty.
    const QByteArray configured = qgetenv("PELLDOCS_REVIEW_OUTPUT");
    outputDir = configured.isEmpty() ? QStringLiteral("pelldocs-review") : QString::fromLocal8Bit(configured);
    // A folder that cannot be made shows up as a frame that cannot be saved.
    QDir().mkpath(outputDir);

    connect(&frameTimer, &QTimer::timeout, this, [this] { captureFrame(); });
    QTimer::singleShot(900, this, [this] { begin(); });
}

void PelldocsPreviewReview::begin()
{
    // A report left by an earlier run must not vouch for this one if it fails. A folder of that name stays.
    QFile::remove(outputDir + QStringLiteral("/runtime.json"));

    const QList<QTimer *> timers = window->findChildren<QTimer *>();
    // With the progress frozen, bars and status lines stay still while text is read and frames are
    // taken.
    for (QTimer *timer : timers) {
        if (timer->property("pelldocsDemoProgress").toBool())
            timer->stop();
    }
    collect();
    frameTimer.start(120);
}

void PelldocsPreviewReview::collect()
{
    QJsonArray findings;
    QJsonArray texts;
    QSet<QString> families;
    bool newsOk = false;
    QString snippet;

    const QList<QWidget *> widgets = window->findChildren<QWidget *>(QString(), Qt::FindChildrenRecursively);
    for (QWidget *widget : widgets) {
        // Only widgets that would show when the window shows are read; hidden ones add neither
        // text nor region.
        if (!widget->isVisibleTo(window))
            continue;

        QString text;
        auto *button = qobject_cast<QAbstractButton *>(widget);
        auto *label = qobject_cast<QLabel *>(widget);
        auto *webView = qobject_cast<QWebView *>(widget);
        if (button) {
            text = button->text();
        } else if (label) {
            text = label->text();
        } else if (webView) {
            text = webView->page()->mainFrame()->toPlainText();
            const QString trimmed = text.trimmed();
            // The news counts as loaded only with more than 14 trimmed characters and no mojibake;
            // the snippet is kept either way.
            if (trimmed.size() > 14 && !looksLikeMojibake(trimmed))
                newsOk = true;
            snippet = trimmed.left(120);
        }

        if (!text.isEmpty()) {
            checkText(text, widget->font(), widget->objectName(), findings, families);
            texts.append(text);
        }

        // Each widget whose pixels can change by themselves joins the masked region, grown by 8 px
        // on each side. A 72×32 button at (731,434) covers x 723 to 810 and y 426 to 473.
        if (button || webView || qobject_cast<QProgressBar *>(widget) || (label && !label->text().isEmpty())) {
            const QPoint topLeft = widget->mapTo(window, QPoint(0, 0));
            textRegion += QRect(topLeft.x() - 8, topLeft.y() - 8, widget->width() + 16, widget->height() + 16);
        }
    }

    QJsonArray familyArray;
    for (const QString &family : qAsConst(families))
        familyArray.append(family);

    report[QStringLiteral("font_missing")] = findings;
    report[QStringLiteral("font_families")] = familyArray;
    report[QStringLiteral("visible_texts")] = texts;
    report[QStringLiteral("font_ok")] = findings.isEmpty();
    report[QStringLiteral("news_ok")] = newsOk;
    report[QStringLiteral("news_snippet")] = snippet;
}

// Blank text yields no finding. The text is checked for the replacement character and for
// mojibake, then laid out in its widget's font so that font fallback picks the fonts really drawn.
// The family of each glyph run goes into families.
void PelldocsPreviewReview::checkText(const QString &text, const QFont &font, const QString &objectName,
    QJsonArray &findings, QSet<QString> &families) const
{
    if (text.trimmed().isEmpty())
        return;

    if (text.indexOf(QChar(0xFFFD)) >= 0)
        findings.append(objectName + QStringLiteral(": replacement character"));
    if (looksLikeMojibake(text))
        findings.append(objectName + QStringLiteral(": mojibake encoding (") + text.left(60) + QLatin1Char(')'));

    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(10000.0);
    layout.endLayout();

    const QList<QGlyphRun> runs = layout.glyphRuns(-1, -1);
    // There is one finding per run with a missing glyph, so a text drawn with several fonts can
    // add more than one.
    for (const QGlyphRun &run : runs) {
        families.insert(run.rawFont().familyName());
        // Glyph 0 is the font's missing-glyph box.
        if (run.glyphIndexes().contains(0))
            findings.append(objectName + QStringLiteral(": missing glyph"));
    }
}

void PelldocsPreviewReview::captureFrame()
{
    // ARGB32 gives the masked copy an alpha channel to clear to transparent.
    const QImage frame = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Names run from frame-000.png to frame-023.png; a frame that cannot be saved ends the run at
    // once with code 3.
    if (!savePicture(frame, outputDir + QStringLiteral("/frame-%1.png").arg(frameCount, 3, 10, QLatin1Char('0')))) {
        QCoreApplication::exit(exitFrameNotSaved);
        return;
    }

    // Texts and progress bars change on their own; only what lies outside them tells whether the background moves.
    QImage masked = frame.copy();
    {
        QPainter painter(&masked);
        // ReplaceClip with Source composition overwrites exactly the text region with transparent
        // pixels, so only the background outside it reaches the hash.
        painter.setClipRegion(textRegion, Qt::ReplaceClip);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(masked.rect(), Qt::transparent);
    }
    // Wraps the pixels without copying them; masked lives until the hash has been taken.
    const QByteArray pixels = QByteArray::fromRawData(
        reinterpret_cast<const char *>(masked.constBits()), static_cast<int>(masked.sizeInBytes()));
    // Equal backgrounds give equal hashes, so the size of the set counts the distinct backgrounds.
    uniqueFrameHashes.insert(QCryptographicHash::hash(pixels, QCryptographicHash::Sha256));

    // The snapshot is the first frame again, and a failed save of it is not checked.
    if (frameCount == 0)
        savePicture(frame, outputDir + QStringLiteral("/snapshot.png"));

    ++frameCount;
    if (frameCount >= reviewFrames)
        finish();
}

void PelldocsPreviewReview::finish()
{
    frameTimer.stop();

    const QIcon icon = window->windowIcon();
    report[QStringLiteral("frames")] = frameCount;
    report[QStringLiteral("background_unique_frames")] = uniqueFrameHashes.size();
    // Two or more distinct masked frames mean that the background moved.
    report[QStringLiteral("background_animated")] = uniqueFrameHashes.size() > 1;
    report[QStringLiteral("window_icon")] = !icon.isNull();

    // The icon picture is written only when there is an icon, and its save result does not enter
    // the report.
    if (!icon.isNull())
        savePicture(
            icon.pixmap(64, 64, QIcon::Normal, QIcon::Off).toImage(), outputDir + QStringLiteral("/window-icon.png"));

    const QByteArray json = QJsonDocument(report).toJson(QJsonDocument::Indented);
    // A full disk must not pass a truncated report off as a finished one.
    const bool written = WholeFile::replace(outputDir + QStringLiteral("/runtime.json"),
        [&json](QIODevice &file) { return file.write(json) == json.size(); });
    // Exits with 0 only when runtime.json was published whole.
    QCoreApplication::exit(written ? 0 : exitReportNotWritten);
}
