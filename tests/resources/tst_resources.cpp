/*
 * Checks the pictures compiled into the resources. Each listed PNG is read twice: once as raw
 * bytes, to check its header fields, and once through QImage, to check its size and alpha channel.
 * The background picture, loaded as ARGB32 by background(), must be roughly half transparent with
 * a fully clear border. It must also be fully opaque under every launcher control once the
 * control's design rectangle is scaled to picture pixels. The last rows check that four named
 * pictures cannot be found under a resource folder.
 */
#include "launchertest.h"

#include <QFile>
#include <QImage>
#include <QRect>
#include <QtEndian>

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void pictureLoads_data();
    void pictureLoads();
    void backgroundOutline();
    void backgroundCoversControls_data();
    void backgroundCoversControls();
    void unlistedPicturesAreAbsent_data();
    void unlistedPicturesAreAbsent();

private:
    static QImage background();
};

QImage TestResources::background()
{
    // The conversion to ARGB32 lets backgroundOutline read each scanline as an array of QRgb
    // values, one per pixel, whatever format the file decodes to.
    return QImage(QStringLiteral(":/korvath_zerelin/background-v1.png")).convertToFormat(QImage::Format_ARGB32);
}

void TestResources::pictureLoads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("form icon") << QStringLiteral(":/data/Res/Icon.png") << QSize(48, 48);
    // Sizes are in picture pixels. The background's 1536 x 1024 is the 960 x 640 design times 1.6,
    // which backgroundCoversControls relies on.
    QTest::newRow("background") << QStringLiteral(":/korvath_zerelin/background-v1.png") << QSize(1536, 1024);
    QTest::newRow("window icon") << QStringLiteral(":/theme/icon.png") << QSize(256, 256);
}

void TestResources::pictureLoads()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray png = file.readAll();
    // Signature, then the IHDR chunk: length, type, width, height, bit depth, colour type, ..., interlace.
    QVERIFY(png.size() > 33);
    QCOMPARE(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    // The IHDR data starts at byte 16, after 8 signature bytes, 4 length bytes and 4 type bytes.
    // Width is bytes 16 to 19 and height is 20 to 23, both big-endian as PNG stores them. 33 bytes
    // is signature, length, type, 13 data bytes and CRC, so the size check guarantees these
    // offsets exist.
    QCOMPARE(int(qFromBigEndian<quint32>(png.constData() + 16)), size.width());
    QCOMPARE(int(qFromBigEndian<quint32>(png.constData() + 20)), size.height());
    // Bit depth 8 with colour type 6 is 8-bit RGBA, and byte 28 (interlace) must be 0. Bytes 26
    // and 27, compression and filter, are not checked.
    QCOMPARE(int(quint8(png.at(24))), 8);
    QCOMPARE(int(quint8(png.at(25))), 6);
    QCOMPARE(int(quint8(png.at(28))), 0);

    // The decoded image must agree with the header size, and it must keep the alpha that colour
    // type 6 declares.
    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
}

void TestResources::backgroundOutline()
{
    const QImage image = background();
    QVERIFY(!image.isNull());
    qint64 clear = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                ++clear;
        }
    }
    // share is the fraction of fully transparent pixels. For the 1536 x 1024 picture (1572864
    // pixels), between 629146 and 943718 clear pixels pass.
    const double share = double(clear) / (double(image.width()) * image.height());
    QVERIFY2(share >= 0.40 && share <= 0.60, qPrintable(QStringLiteral("transparent share %1").arg(share)));

    // Every pixel of the outer one-pixel frame must have alpha 0: the top and bottom rows here,
    // the left and right columns below.
    for (int x = 0; x < image.width(); ++x) {
        QCOMPARE(qAlpha(image.pixel(x, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(x, image.height() - 1)), 0);
    }
    for (int y = 0; y < image.height(); ++y) {
        QCOMPARE(qAlpha(image.pixel(0, y)), 0);
        QCOMPARE(qAlpha(image.pixel(image.width() - 1, y)), 0);
    }
}

void TestResources::backgroundCoversControls_data()
{
    QTest::addColumn<QRect>("control");
    // Rectangles are in 960 x 640 design coordinates; the test scales them to picture pixels.
    QTest::newRow("panel body") << QRect(120, 155, 780, 325);
    QTest::newRow("news pane") << QRect(150, 268, 310, 118);
    QTest::newRow("seal label") << QRect(150, 180, 310, 18);
    QTest::newRow("title label") << QRect(148, 201, 330, 40);
    QTest::newRow("news heading") << QRect(152, 245, 300, 20);
    QTest::newRow("status line 1") << QRect(160, 425, 305, 16);
    QTest::newRow("status line 2") << QRect(160, 444, 305, 16);
    QTest::newRow("progress bar") << QRect(160, 466, 305, 7);
    QTest::newRow("button row") << QRect(475, 428, 402, 42);
    QTest::newRow("large window choice") << QRect(490, 389, 168, 22);
    QTest::newRow("small window choice") << QRect(668, 389, 168, 22);
    QTest::newRow("minimise") << QRect(830, 170, 22, 22);
    QTest::newRow("exit") << QRect(860, 170, 22, 22);
    QTest::newRow("bottom caption") << QRect(70, 603, 310, 16);
}

void TestResources::backgroundCoversControls()
{
    QFETCH(QRect, control);
    const QImage image = background();
    QVERIFY(!image.isNull());
    // The picture is the 960 x 640 design at 1.6 times; take every pixel the control touches.
    const QRect covered(QPoint(int(control.left() * 1.6), int(control.top() * 1.6)),
        QPoint(int((control.right() + 1) * 1.6), int((control.bottom() + 1) * 1.6)));
    // Example: exit (860, 170, 22, 22) has right 881 and bottom 191. It covers (1376, 272) to
    // (1411, 307) inclusive, since 882 * 1.6 = 1411.2 truncates to 1411. Using right()+1 includes
    // the picture pixel the control's last design pixel only partly covers.
    for (int y = covered.top(); y <= covered.bottom(); ++y) {
        for (int x = covered.left(); x <= covered.right(); ++x) {
            // The first pixel that is not fully opaque ends the row, and its position and alpha
            // are reported.
            if (qAlpha(image.pixel(x, y)) != 255)
                QFAIL(qPrintable(
                    QStringLiteral("pixel (%1, %2) has alpha %3").arg(x).arg(y).arg(qAlpha(image.pixel(x, y)))));
        }
    }
}

void TestResources::unlistedPicturesAreAbsent_data()
{
    QTest::addColumn<QString>("name");
    // Each name also serves as the row tag.
    for (const char *name : {"tia1.png", "tia2.png", "banquyen.png", "since.png"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestResources::unlistedPicturesAreAbsent()
{
    QFETCH(QString, name);
    const QString path = QStringLiteral(":/data/Res/UI_MARODEN_NET/") + name;
    // Both the file check and the image load must fail for the path to count as absent.
    QVERIFY2(!QFile::exists(path), qPrintable(path));
    QVERIFY(QImage(path).isNull());
}

LAUNCHER_TEST_MAIN(TestResources)
#include "tst_resources.moc"
