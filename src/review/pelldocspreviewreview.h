#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QRegion>
#include <QSet>
#include <QString>
#include <QTimer>

class QFont;
class QWidget;

// The unattended self-review: freezes the simulated update, records and checks every visible text, captures
// 24 frames and writes them with "runtime.json" into its output folder, then ends the event loop with
// 0 (done), 3 (a frame could not be saved) or 4 (the report could not be written).
class PelldocsPreviewReview : public QObject
{
public:
    explicit PelldocsPreviewReview(QWidget *target);
    ~PelldocsPreviewReview() override = default;

private:
    friend class TestReview;
    friend class BenchReview;

    void begin();
    void collect();
    void checkText(const QString &text, const QFont &font, const QString &objectName, QJsonArray &findings,
        QSet<QString> &families) const;
    void captureFrame();
    void finish();

    QWidget *window;
    // No parent on purpose: begin() stops marked timers among the window's descendants and must not meet it.
    QTimer frameTimer;
    QString outputDir;
    QRegion textRegion;
    QSet<QByteArray> uniqueFrameHashes;
    QJsonObject report;
    int frameCount = 0;
};
