/*
 * Holds the shared expectations for a finished review folder. completeReviewFiles gives the sorted
 * list of names, and checkCompleteReview compares a folder against it, then checks the frames, the
 * icon and runtime.json. The report is checked three ways: its set of keys, its exact bytes, and
 * its values, down to the visible texts and the order of the news lines.
 */
#include "reviewoutput.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

QStringList completeReviewFiles()
{
    QStringList files;
    // The index is zero-padded to three digits, giving frame-000.png to frame-023.png, so name
    // order matches frame order.
    for (int i = 0; i < 24; ++i)
        files << QStringLiteral("frame-%1.png").arg(i, 3, 10, QLatin1Char('0'));
    // These come after the frames because a sorted listing puts them after "frame-". The list must
    // stay sorted for the comparison in checkCompleteReview.
    files << QStringLiteral("runtime.json") << QStringLiteral("snapshot.png") << QStringLiteral("window-icon.png");
    return files;
}

void checkCompleteReview(const QString &folder)
{
    const QDir dir(folder);
    // The whole listing is compared, so an extra file, a missing frame or a leftover temporary
    // file fails here.
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), completeReviewFiles());

    const QImage first = QImage(dir.filePath(QStringLiteral("frame-000.png"))).convertToFormat(QImage::Format_ARGB32);
    const QImage snapshot = QImage(dir.filePath(QStringLiteral("snapshot.png"))).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(first.size(), QSize(960, 640));
    // Both images are converted to ARGB32 first, so a difference in the stored PNG format does not
    // decide the comparison.
    QVERIFY2(snapshot == first, "snapshot.png must show the pixels of frame-000.png");
    QCOMPARE(QImage(dir.filePath(QStringLiteral("frame-023.png"))).size(), QSize(960, 640));
    QCOMPARE(QImage(dir.filePath(QStringLiteral("window-icon.png"))).size(), QSize(64, 64));

    QFile file(dir.filePath(QStringLiteral("runtime.json")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(raw, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonObject report = document.object();

    const QStringList keys = {QStringLiteral("background_animated"), QStringLiteral("background_unique_frames"),
        QStringLiteral("font_families"), QStringLiteral("font_missing"), QStringLiteral("font_ok"),
        QStringLiteral("frames"), QStringLiteral("news_ok"), QStringLiteral("news_snippet"),
        QStringLiteral("visible_texts"), QStringLiteral("window_icon")};
    // QJsonObject::keys returns keys sorted, so this list is alphabetical, and any extra or
    // missing key fails.
    QCOMPARE(report.keys(), keys);

    // The layout itself: keys one per line in this order at four spaces, elements at eight, UTF-8 unescaped.
    QVERIFY(raw.startsWith("{\n    \"background_animated\": true,\n    \"background_unique_frames\": "));
    QVERIFY(raw.endsWith("\n    \"window_icon\": true\n}\n"));
    // An empty array comes out as an opening and a closing bracket on separate lines, as
    // QJsonDocument's indented form writes it.
    QVERIFY(raw.contains("\n    \"font_missing\": [\n    ],\n    \"font_ok\": true,\n    \"frames\": 24,\n"));
    QVERIFY(raw.contains("\n    \"visible_texts\": [\n        \"KORVATH / ZERELIN\",\n"));
    QVERIFY(raw.contains(QStringLiteral("\n        \"Bắt Đầu\",\n").toUtf8()));
    QVERIFY(!raw.contains("\\u"));
    QVERIFY(!raw.contains('\r'));
    QVERIFY(!raw.startsWith("\xEF\xBB\xBF"));
    // Comparing with the document re-serialised by toJson(Indented) ties the whole file to Qt's
    // indented layout, with sorted keys and a final newline.
    QCOMPARE(raw, document.toJson(QJsonDocument::Indented));

    QCOMPARE(report.value(QStringLiteral("frames")), QJsonValue(24));
    QCOMPARE(report.value(QStringLiteral("window_icon")), QJsonValue(true));
    QCOMPARE(report.value(QStringLiteral("background_animated")), QJsonValue(true));
    const int unique = report.value(QStringLiteral("background_unique_frames")).toInt();
    // background_animated true must go with more than one distinct frame; 24 is the most, one per
    // frame.
    QVERIFY2(unique > 1 && unique <= 24, qPrintable(QString::number(unique)));
    QCOMPARE(report.value(QStringLiteral("font_ok")), QJsonValue(true));
    QCOMPARE(report.value(QStringLiteral("font_missing")), QJsonValue(QJsonArray()));
    QCOMPARE(report.value(QStringLiteral("news_ok")), QJsonValue(true));
    QVERIFY(report.value(QStringLiteral("font_families")).toArray().contains(QStringLiteral("DejaVu Sans")));

    QStringList texts;
    const QJsonArray textArray = report.value(QStringLiteral("visible_texts")).toArray();
    for (const QJsonValue &text : textArray)
        texts << text.toString();
    const QStringList expected = {
        QStringLiteral("KORVATH / ZERELIN"),
        QStringLiteral("ZERELIN"),
        QStringLiteral("TIN TỨC GIANG HỒ"),
        QStringLiteral("Đang kiểm tra phiên bản client"),
        QStringLiteral("Bắt Đầu"),
        QStringLiteral("Đang kết nối máy chủ cập nhật…"),
        QStringLiteral("Chạy Lại"),
        QStringLiteral("×"),
        QStringLiteral("<news>"),
        QStringLiteral("−"),
        QStringLiteral("Auto Train"),
        QStringLiteral("CỬA SỔ GAME LỚN"),
        QStringLiteral("CỬA SỔ GAME NHỎ"),
        QStringLiteral("Cấu Hình"),
        QStringLiteral("Auto PK"),
    };
    QCOMPARE(texts.size(), expected.size());
    // Index 8 is the news pane's text, which is long. It is taken out and replaced by a
    // placeholder so the rest can be compared exactly.
    const QString news = texts.at(8);
    texts[8] = QStringLiteral("<news>");
    QCOMPARE(texts, expected);

    int at = 0;
    for (const QString &line : {QStringLiteral("Khai mở tính năng Liên Đấu"),
             QStringLiteral("Lịch Công Thành Chiến tuần này"), QStringLiteral("Quà tặng tân thủ · Giftcode"),
             QStringLiteral("Hướng dẫn tải và cài đặt"), QStringLiteral("DEMO GIAO DIỆN · Không kết nối máy chủ")}) {
        // Each search starts where the previous line was found, so the five lines must appear in
        // this order. indexOf gives -1 when a line is missing or only appears earlier.
        at = news.indexOf(line, at);
        QVERIFY2(at >= 0, qPrintable(line + QStringLiteral(" missing or out of order in: ") + news));
    }
    // news_snippet must be the pane's text trimmed of surrounding white space and cut to its first
    // 120 UTF-16 code units.
    QCOMPARE(report.value(QStringLiteral("news_snippet")).toString(), news.trimmed().left(120));
}
