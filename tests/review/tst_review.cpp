/*
 * Exercises PelldocsPreviewReview and its helpers inside the test process: the mojibake detector,
 * the choice and creation of the output folder, and the start step that stops marked timers. It
 * also covers collecting visible texts, fonts and the news pane into the report, frame capture
 * with its masked digest, and a full run through the event loop. Each review is made by reviewOf,
 * which sets PELLDOCS_REVIEW_OUTPUT before construction. Most tests call begin, collect or
 * captureFrame directly. stillWindowRun and the failure tests instead let the review end the event
 * loop run by runUntilExit with an exit code.
 */
#include "filesizelimit.h"
#include "launchertest.h"
#include "review/mojibake.h"
#include "review/pelldocspreviewreview.h"
#include "review/reviewmode.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebFrame>
#include <QWebView>

namespace {

QString utf16(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Gives a QStringList for direct comparison. A non-array value gives an empty list, and a
// non-string item becomes an empty string.
QStringList strings(const QJsonValue &value)
{
    QStringList list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &item : array)
        list << item.toString();
    return list;
}

// Pads a rectangle by 8 pixels on every side, as the tests expect for each text rectangle in the
// region: (10, 10, 50, 20) becomes (2, 2, 66, 36).
QRegion grown(const QRect &rect)
{
    return QRegion(rect.adjusted(-8, -8, 8, 8));
}

// Hashes the raw bytes, scanline padding included, so two images hash alike only if format, size
// and every byte agree.
QByteArray sha256(const QImage &image)
{
    return QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char *>(image.constBits()), static_cast<int>(image.sizeInBytes())),
        QCryptographicHash::Sha256);
}

// Runs the application's event loop, as main() does, until the review ends it; returns its exit code.
int runUntilExit(const std::function<void()> &kick = {})
{
    // The 20-second guard ends the loop with -1 if the review never exits, so a hang fails the
    // exit-code comparison instead of blocking the test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    guard.start(20000);
    if (kick)
        QTimer::singleShot(0, &guard, kick);
    return QCoreApplication::exec();
}

} // namespace

class TestReview : public QObject
{
    Q_OBJECT

private:
    // Each review writes into its own folder, named by the environment as in a real run.
    PelldocsPreviewReview *reviewOf(QWidget *window, const QString &folder)
    {
        // Must come before construction, since the constructor takes its folder from the
        // environment. The value stays set in the process afterwards.
        qputenv("PELLDOCS_REVIEW_OUTPUT", QFile::encodeName(folder));
        // Parented to the window, so it is deleted with it; outputFolder checks this parent.
        return new PelldocsPreviewReview(window);
    }
    QRegion &textRegion(PelldocsPreviewReview *review) { return review->textRegion; }

private slots:
    void looksLikeMojibake_data();
    void looksLikeMojibake();
    void outputFolder_data();
    void outputFolder();
    void switchNeedsTheArgument();
    void beginStopsOnlyMarkedTimers();
    void collectSkipsWhatIsNotShown();
    void collectWithoutWidgets();
    void checkText_data();
    void checkText();
    void newsPane_data();
    void newsPane();
    void changeInsideTextRegionKeepsDigest();
    void emptyRegionHashesWholeFrame();
    void stillWindowRun_data();
    void stillWindowRun();
    void frameThatCannotBeSaved();
    void reportThatCannotBeWritten_data();
    void reportThatCannotBeWritten();

private:
    // Tests name their own subfolders under this folder; rows of one data-driven test share a
    // subfolder.
    QTemporaryDir scratch;
};

void TestReview::looksLikeMojibake_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    // The rows probe each boundary of the detector: single characters that count alone, pairs
    // whose second character must fall in a range, and the same pairs cut off at the end of the
    // text.
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("ascii only") << QStringLiteral("Auto Train ~ {}[] 0123 \t\n") << false;
    QTest::newRow("clean vietnamese") << QStringLiteral("Đang kết nối máy chủ cập nhật…") << false;
    QTest::newRow("replacement character") << utf16(u"ab\uFFFD") << true;
    // U+0080 and U+009F are the ends of the C1 range; U+00A0, just past it, must not count.
    QTest::newRow("C1 control low") << utf16(u"x\u0080y") << true;
    QTest::newRow("C1 control high") << utf16(u"x\u009F") << true;
    QTest::newRow("just above C1") << utf16(u"x\u00A0y") << false;
    QTest::newRow("A diaeresis alone") << utf16(u"\u00C4") << true;
    QTest::newRow("AE alone") << utf16(u"ab\u00C6") << true;
    // After U+00E1 the rows accept U+00BA and U+00BB and reject U+00BC.
    QTest::newRow("a acute + masculine ordinal") << utf16(u"\u00E1\u00BA") << true;
    QTest::newRow("a acute + right guillemet") << utf16(u"\u00E1\u00BB") << true;
    QTest::newRow("a acute + one quarter") << utf16(u"\u00E1\u00BC") << false;
    // A pair's first character standing last in the text is not a match by itself; the same holds
    // for U+00C2, U+00E2 and U+00C3 below.
    QTest::newRow("a acute at the end") << utf16(u"m\u00E1") << false;
    QTest::newRow("A circumflex + nbsp") << utf16(u"\u00C2\u00A0") << true;
    QTest::newRow("A circumflex + inverted question") << utf16(u"\u00C2\u00BF") << true;
    QTest::newRow("A circumflex + A grave") << utf16(u"\u00C2\u00C0") << false;
    QTest::newRow("A circumflex at the end") << utf16(u"x\u00C2") << false;
    QTest::newRow("a circumflex + euro") << utf16(u"\u00E2\u20AC") << true;
    QTest::newRow("a circumflex + other") << utf16(u"\u00E2\u20AD") << false;
    QTest::newRow("a circumflex at the end") << utf16(u"x\u00E2") << false;
    // After U+00C3 the rows accept U+0080 to U+00BF and U+00E0 to U+00FF, and reject U+00DF. They
    // also accept U+0152, U+0192, U+2018 and U+203A while rejecting their neighbours U+0193,
    // U+2017 and U+203B.
    QTest::newRow("A tilde + 0x80") << utf16(u"\u00C3\u0080") << true;
    QTest::newRow("A tilde + 0xBF") << utf16(u"\u00C3\u00BF") << true;
    QTest::newRow("A tilde + sharp s") << utf16(u"\u00C3\u00DF") << false;
    QTest::newRow("A tilde + a grave") << utf16(u"\u00C3\u00E0") << true;
    QTest::newRow("A tilde + e acute") << utf16(u"\u00C3\u00E9") << true;
    QTest::newRow("A tilde + y diaeresis") << utf16(u"\u00C3\u00FF") << true;
    QTest::newRow("A tilde + 0x0152") << utf16(u"\u00C3\u0152") << true;
    QTest::newRow("A tilde + 0x0192") << utf16(u"\u00C3\u0192") << true;
    QTest::newRow("A tilde + 0x0193") << utf16(u"\u00C3\u0193") << false;
    QTest::newRow("A tilde + 0x2017") << utf16(u"\u00C3\u2017") << false;
    QTest::newRow("A tilde + 0x2018") << utf16(u"\u00C3\u2018") << true;
    QTest::newRow("A tilde + 0x203A") << utf16(u"\u00C3\u203A") << true;
    QTest::newRow("A tilde + 0x203B") << utf16(u"\u00C3\u203B") << false;
    QTest::newRow("A tilde at the end") << utf16(u"x\u00C3") << false;
    // U+00EF U+00BB U+00BF matches anywhere, even as the last three characters; only two of them,
    // or a different third, do not.
    QTest::newRow("byte-order mark") << utf16(u"\u00EF\u00BB\u00BFabc") << true;
    QTest::newRow("byte-order mark at the very end") << utf16(u"abc\u00EF\u00BB\u00BF") << true;
    QTest::newRow("cut byte-order mark at the end") << utf16(u"abc\u00EF\u00BB") << false;
    QTest::newRow("i diaeresis + guillemet + other") << utf16(u"\u00EF\u00BB\u00BEx") << false;
    // An earlier match decides the result even when the text then ends on an unfinished pair.
    QTest::newRow("end without look-ahead after an earlier match") << utf16(u"\u00C4x\u00C3") << true;
    // Encodes the text as UTF-8 and reads the bytes back as Latin-1, which produces the doubly
    // encoded form the detector must catch.
    QTest::newRow("real damage") << QString::fromLatin1(QStringLiteral("Bắt Đầu").toUtf8()) << true;
}

void TestReview::looksLikeMojibake()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(::looksLikeMojibake(text), expected);
}

void TestReview::outputFolder_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expectedDir");
    QTest::addColumn<QString>("createdUnderCurrent");

    // Relative: the file system resolves it even where the current folder has no absolute path.
    QTest::newRow("unset") << false << QString() << QStringLiteral("pelldocs-review")
                           << QStringLiteral("pelldocs-review");
    // An empty value falls back to the same default as an unset variable.
    QTest::newRow("empty counts as unset")
        << true << QString() << QStringLiteral("pelldocs-review") << QStringLiteral("pelldocs-review");
    QTest::newRow("relative, with parents")
        << true << QStringLiteral("a/b/out") << QStringLiteral("a/b/out") << QStringLiteral("a/b/out");
    // outputDir keeps the value exactly, trailing slash included, while the folder made on disk
    // has the plain name.
    QTest::newRow("trailing slash kept") << true << QStringLiteral("kết quả/") << QStringLiteral("kết quả/")
                                         << QStringLiteral("kết quả");
}

void TestReview::outputFolder()
{
    QFETCH(bool, set);
    QFETCH(QString, value);
    QFETCH(QString, expectedDir);
    QFETCH(QString, createdUnderCurrent);

    // The current folder is switched to a fresh temporary one so relative values resolve there. It
    // is restored, together with the variable, before any check can return early and leave them
    // changed.
    QTemporaryDir current;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));
    const QByteArray saved = qgetenv("PELLDOCS_REVIEW_OUTPUT");
    if (set)
        qputenv("PELLDOCS_REVIEW_OUTPUT", value.toLocal8Bit());
    else
        qunsetenv("PELLDOCS_REVIEW_OUTPUT");

    QWidget window;
    auto *review = new PelldocsPreviewReview(&window);
    const QString outputDir = review->outputDir;
    QDir::setCurrent(previous);
    qputenv("PELLDOCS_REVIEW_OUTPUT", saved);

    QCOMPARE(outputDir, expectedDir);
    // The constructor itself must create the folder.
    QVERIFY(QFileInfo(current.filePath(createdUnderCurrent)).isDir());
    QCOMPARE(review->parent(), &window);
    // Construction alone must not start frameTimer, and frameTimer must have no QObject parent.
    QVERIFY(!review->frameTimer.isActive());
    QVERIFY(!review->frameTimer.parent());
}

void TestReview::switchNeedsTheArgument()
{
    // Checks the premise: the test process itself was not started with the review switch.
    QVERIFY(!QCoreApplication::arguments().contains(QStringLiteral("--pelldocs-review")));
    QWidget window;
    // Without the switch, setupReviewMode must leave the window as it was: opacity 1, no attribute
    // set, and no child objects.
    setupReviewMode(&window);
    QCoreApplication::processEvents();
    QCOMPARE(window.windowOpacity(), 1.0);
    QVERIFY(!window.testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(window.children().isEmpty());
}

void TestReview::beginStopsOnlyMarkedTimers()
{
    QWidget window;
    auto *child = new QWidget(&window);
    auto *marked = new QTimer(&window);
    marked->setProperty("pelldocsDemoProgress", true);
    auto *nestedMarked = new QTimer(child);
    nestedMarked->setProperty("pelldocsDemoProgress", true);
    auto *markedFalse = new QTimer(&window);
    markedFalse->setProperty("pelldocsDemoProgress", false);
    auto *unmarked = new QTimer(child);
    // Only a true pelldocsDemoProgress counts as a mark. A false value or no property leaves the
    // timer running, and a marked timer under a child widget is found as well.
    for (QTimer *timer : {marked, nestedMarked, markedFalse, unmarked})
        timer->start(90);

    PelldocsPreviewReview *review = reviewOf(&window, scratch.filePath(QStringLiteral("begin")));
    // begin must stop the marked timers, start frameTimer repeating every 120 ms, and already have
    // collected the report.
    review->begin();

    QVERIFY(!marked->isActive());
    QVERIFY(!nestedMarked->isActive());
    QVERIFY(markedFalse->isActive());
    QVERIFY(unmarked->isActive());
    QVERIFY(review->frameTimer.isActive());
    QCOMPARE(review->frameTimer.interval(), 120);
    QVERIFY(!review->frameTimer.isSingleShot());
    QVERIFY(review->report.contains(QStringLiteral("visible_texts")));
}

void TestReview::collectSkipsWhatIsNotShown()
{
    QWidget window;
    window.resize(400, 300);
    // Hidden widgets, and everything under a hidden parent, must not be collected.
    auto *hidden = new QLabel(QStringLiteral("Ẩn"), &window);
    hidden->hide();
    auto *hiddenParent = new QWidget(&window);
    hiddenParent->hide();
    new QPushButton(QStringLiteral("Dưới"), hiddenParent);
    new QProgressBar(hiddenParent);
    // A label without text adds nothing. A button without text and the progress bar add their
    // rectangles to the region but no text.
    auto *emptyLabel = new QLabel(&window);
    emptyLabel->setGeometry(10, 10, 50, 20);
    auto *emptyButton = new QPushButton(&window);
    emptyButton->setGeometry(100, 10, 40, 20);
    auto *bar = new QProgressBar(&window);
    bar->setGeometry(10, 100, 100, 10);
    bar->setValue(40);
    auto *blank = new QLabel(QStringLiteral(" \t "), &window);
    blank->setGeometry(200, 200, 50, 20);
    auto *container = new QWidget(&window);
    container->setGeometry(50, 150, 200, 60);
    auto *nested = new QRadioButton(QStringLiteral("CỬA SỔ GAME LỚN"), container);
    nested->setObjectName(QStringLiteral("nested"));
    nested->setGeometry(5, 6, 120, 22);
    // Created after the container, so depth-first order puts it after the nested button, breadth-first before.
    auto *later = new QLabel(QStringLiteral("Auto PK"), &window);
    later->setGeometry(300, 20, 60, 20);
    auto *twice = new QLabel(QStringLiteral("CỬA SỔ GAME LỚN"), &window);
    twice->setGeometry(300, 50, 60, 20);

    PelldocsPreviewReview *review = reviewOf(&window, scratch.filePath(QStringLiteral("collect")));
    review->collect();

    const QJsonObject &report = review->report;
    // The white-space label keeps its text untrimmed, and the repeated text is listed twice.
    QCOMPARE(strings(report.value(QStringLiteral("visible_texts"))),
        QStringList({QStringLiteral(" \t "), QStringLiteral("CỬA SỔ GAME LỚN"), QStringLiteral("Auto PK"),
            QStringLiteral("CỬA SỔ GAME LỚN")}));
    QCOMPARE(report.value(QStringLiteral("font_missing")), QJsonValue(QJsonArray()));
    QCOMPARE(report.value(QStringLiteral("font_ok")), QJsonValue(true));
    QCOMPARE(strings(report.value(QStringLiteral("font_families"))), QStringList({QStringLiteral("DejaVu Sans")}));
    // Without a QWebView, news_ok is false and news_snippet is an empty string.
    QCOMPARE(report.value(QStringLiteral("news_ok")), QJsonValue(false));
    QCOMPARE(report.value(QStringLiteral("news_snippet")), QJsonValue(QString()));

    // The nested button's rectangle is mapped to window coordinates before padding: container (50,
    // 150) plus its own (5, 6) gives (55, 156, 120, 22).
    const QRegion expected = grown(emptyButton->geometry()) + grown(bar->geometry()) + grown(blank->geometry())
        + grown(QRect(55, 156, 120, 22)) + grown(later->geometry()) + grown(twice->geometry());
    QCOMPARE(review->textRegion, expected);
}

void TestReview::collectWithoutWidgets()
{
    QWidget window;
    PelldocsPreviewReview *review = reviewOf(&window, scratch.filePath(QStringLiteral("bare")));
    review->collect();
    // Even a window without children gets all six keys that collect writes, and an empty region.
    const QStringList keys
        = {QStringLiteral("font_families"), QStringLiteral("font_missing"), QStringLiteral("font_ok"),
            QStringLiteral("news_ok"), QStringLiteral("news_snippet"), QStringLiteral("visible_texts")};
    QCOMPARE(review->report.keys(), keys);
    QCOMPARE(review->report.value(QStringLiteral("font_ok")), QJsonValue(true));
    QVERIFY(review->report.value(QStringLiteral("news_snippet")).isString());
    QVERIFY(review->textRegion.isEmpty());
}

void TestReview::checkText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<bool>("families");

    // The findings quote the first 60 characters of the text as given, including its three leading
    // spaces.
    const QString sixtyFive = QStringLiteral("   Cập nhật hoàn tất · Sẵn sàng vào game Ä và thêm chữ nữa đây");
    QVERIFY(sixtyFive.size() > 60);

    QTest::newRow("clean") << QStringLiteral("Bắt Đầu") << QStringLiteral("btnStartGame") << QStringList() << true;
    // White space alone gives no finding and, as families false shows, records no font family.
    QTest::newRow("white space only") << QStringLiteral("  \t ") << QStringLiteral("w") << QStringList() << false;
    // One text can give several findings, each prefixed by the object name and a colon, even when
    // the name is empty.
    QTest::newRow("replacement character, then mojibake")
        << utf16(u"Ch\uFFFDy L\u1EA1i") << QStringLiteral("btnStartStop")
        << QStringList({QStringLiteral("btnStartStop: replacement character"),
               utf16(u"btnStartStop: mojibake encoding (Ch\uFFFDy L\u1EA1i)")})
        << true;
    QTest::newRow("excerpt of 60 from the untrimmed text")
        << sixtyFive << QStringLiteral("lbl")
        << QStringList({QStringLiteral("lbl: mojibake encoding (") + sixtyFive.left(60) + QLatin1Char(')')}) << true;
    QTest::newRow("short text stands whole") << utf16(u"x\u00C6") << QStringLiteral("lbl")
                                             << QStringList({utf16(u"lbl: mojibake encoding (x\u00C6)")}) << true;
    QTest::newRow("no object name") << utf16(u"\uFFFD") << QString()
                                    << QStringList({QStringLiteral(": replacement character"),
                                           utf16(u": mojibake encoding (\uFFFD)")})
                                    << true;
    // The right-to-left letter splits the layout, so the missing glyphs fall into two runs.
    QTest::newRow("missing glyphs in two runs")
        << utf16(u"\uE000 \u05D0\u05FF") << QStringLiteral("lbl")
        << QStringList({QStringLiteral("lbl: missing glyph"), QStringLiteral("lbl: missing glyph")}) << true;
    QTest::newRow("many missing glyphs in one run") << utf16(u"\uE000\uE001\uE002") << QStringLiteral("lbl")
                                                    << QStringList({QStringLiteral("lbl: missing glyph")}) << true;
    QTest::newRow("all three kinds in order")
        << utf16(u"\uFFFD\uE000") << QStringLiteral("lbl")
        << QStringList({QStringLiteral("lbl: replacement character"), utf16(u"lbl: mojibake encoding (\uFFFD\uE000)"),
               QStringLiteral("lbl: missing glyph")})
        << true;
}

void TestReview::checkText()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QStringList, findings);
    QFETCH(bool, families);

    QWidget window;
    PelldocsPreviewReview *review = reviewOf(&window, scratch.filePath(QStringLiteral("check")));
    // found starts with one entry, to show that checkText appends rather than replaces.
    QJsonArray found {QStringLiteral("earlier")};
    QSet<QString> familySet;
    // The font passed in decides which glyphs count as missing and which family is recorded.
    review->checkText(text, QFont(QStringLiteral("DejaVu Sans"), 9), name, found, familySet);

    QCOMPARE(strings(found), QStringList(QStringLiteral("earlier")) + findings);
    if (families)
        QCOMPARE(familySet, QSet<QString>({QStringLiteral("DejaVu Sans")}));
    else
        QVERIFY(familySet.isEmpty());
}

void TestReview::newsPane_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("newsOk");
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<QStringList>("findings");

    const QString fourteen = QStringLiteral("Tin tức số một");
    const QString fifteen = QStringLiteral("Tin tức số hai!");
    // Sizes count UTF-16 code units. The first two rows put the news_ok threshold between 14 and
    // 15, counted after trimming.
    QCOMPARE(fourteen.size(), 14);
    QCOMPARE(fifteen.size(), 15);
    QString longPage;
    // The line is repeated until the page passes 200 units, so the cut at 120 falls inside it.
    // padded adds white space that trimming must remove before the cut.
    while (longPage.size() < 200)
        longPage += QStringLiteral("Lịch Công Thành Chiến tuần này · ");
    const QString padded = QStringLiteral("\n  ") + longPage + QStringLiteral("  \n");

    QTest::newRow("14 code units") << fourteen << true << false << fourteen << QStringList();
    QTest::newRow("15 code units, trimmed")
        << QStringLiteral("  ") + fifteen + QStringLiteral("\n") << true << true << fifteen << QStringList();
    QTest::newRow("longer than 120") << padded << true << true << longPage.left(120) << QStringList();
    // A damaged page gives news_ok false. Its finding quotes the page and is prefixed by the
    // view's object name.
    QTest::newRow("damage inside") << QStringLiteral("Khai m\u00E1\u00BB\u0178 t\u00C3\u00ADnh n\u0102ng") << true
                                   << false << QStringLiteral("Khai m\u00E1\u00BB\u0178 t\u00C3\u00ADnh n\u0102ng")
                                   << QStringList(
                                          {QStringLiteral("webView: mojibake encoding (Khai m\u00E1\u00BB\u0178 "
                                                          "t\u00C3\u00ADnh n\u0102ng)")});
    // No font draws the C1 control, hence the missing glyph as well.
    QTest::newRow("trailing U+0085 trimmed away")
        << fifteen + utf16(u"\u0085") << true << true << fifteen
        << QStringList({QStringLiteral("webView: mojibake encoding (") + fifteen + utf16(u"\u0085)"),
               QStringLiteral("webView: missing glyph")});
    QTest::newRow("trailing U+00C2 U+00A0 cut by trimming")
        << fifteen + utf16(u"\u00C2\u00A0") << true << true << fifteen + utf16(u"\u00C2")
        << QStringList({QStringLiteral("webView: mojibake encoding (") + fifteen + utf16(u"\u00C2\u00A0)")});
    QTest::newRow("a character no font draws")
        << fifteen + utf16(u"\uE000") << true << true << fifteen + utf16(u"\uE000")
        << QStringList({QStringLiteral("webView: missing glyph")});
    // An empty page gives news_ok false. A hidden pane also gives an empty snippet, no visible
    // text and no region.
    QTest::newRow("empty page") << QString() << true << false << QString() << QStringList();
    QTest::newRow("hidden pane") << fifteen << false << false << QString() << QStringList();
}

void TestReview::newsPane()
{
    QFETCH(QString, page);
    QFETCH(bool, visible);
    QFETCH(bool, newsOk);
    QFETCH(QString, snippet);
    QFETCH(QStringList, findings);

    QWidget window;
    window.resize(500, 300);
    auto *view = new QWebView(&window);
    view->setObjectName(QStringLiteral("webView"));
    view->setGeometry(150, 68, 310, 118);
    view->setVisible(visible);
    // setContent loads asynchronously, so the test waits for loadFinished before collecting. An
    // empty page is never loaded.
    if (!page.isEmpty()) {
        QSignalSpy loaded(view, &QWebView::loadFinished);
        view->setContent(page.toUtf8(), QStringLiteral("text/plain; charset=utf-8"));
        QTRY_COMPARE(loaded.count(), 1);
    }

    PelldocsPreviewReview *review = reviewOf(&window, scratch.filePath(QStringLiteral("news")));
    review->collect();

    const QJsonObject &report = review->report;
    QCOMPARE(report.value(QStringLiteral("news_ok")), QJsonValue(newsOk));
    QCOMPARE(report.value(QStringLiteral("news_snippet")), QJsonValue(snippet));
    QCOMPARE(strings(report.value(QStringLiteral("font_missing"))), findings);
    QCOMPARE(report.value(QStringLiteral("font_ok")), QJsonValue(findings.isEmpty()));
    // The pane's whole text counts as one visible text only when the pane is shown and the page is
    // not empty.
    QCOMPARE(strings(report.value(QStringLiteral("visible_texts"))),
        visible && !page.isEmpty() ? QStringList(page) : QStringList());
    QCOMPARE(review->textRegion, visible ? grown(view->geometry()) : QRegion());
}

void TestReview::changeInsideTextRegionKeepsDigest()
{
    QWidget window;
    window.resize(240, 120);
    auto *label = new QLabel(QStringLiteral("Đang tải: data/world.pak"), &window);
    label->setGeometry(20, 20, 180, 20);
    auto *outside = new QWidget(&window);
    outside->setGeometry(20, 80, 40, 30);
    outside->setAutoFillBackground(true);
    outside->setPalette(QPalette(QColor(16, 26, 27)));

    PelldocsPreviewReview *review = reviewOf(&window, scratch.filePath(QStringLiteral("mask")));
    review->collect();
    QCOMPARE(review->textRegion, grown(label->geometry()));

    // The label lies inside the padded text region, so changing it keeps the digest: one unique
    // hash after two frames.
    review->captureFrame();
    label->setText(QStringLiteral("Đang tải: data/skills.pak"));
    review->captureFrame();
    QCOMPARE(review->uniqueFrameHashes.size(), 1);

    // A colour change outside the region gives a second digest, while frameCount counts every
    // capture.
    outside->setPalette(QPalette(QColor(255, 112, 64)));
    review->captureFrame();
    QCOMPARE(review->uniqueFrameHashes.size(), 2);
    QCOMPARE(review->frameCount, 3);

    // The saved frames are unmasked: the label's change shows in them.
    const QImage first(scratch.filePath(QStringLiteral("mask/frame-000.png")));
    const QImage second(scratch.filePath(QStringLiteral("mask/frame-001.png")));
    QCOMPARE(first.size(), QSize(240, 120));
    QVERIFY(first.convertToFormat(QImage::Format_ARGB32) != second.convertToFormat(QImage::Format_ARGB32));
    // Three captures write frame-000 to frame-002 and nothing more.
    QVERIFY(!QFileInfo::exists(scratch.filePath(QStringLiteral("mask/frame-003.png"))));
}

void TestReview::emptyRegionHashesWholeFrame()
{
    QWidget window;
    window.resize(200, 100);
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(QColor(54, 72, 62)));
    auto *label = new QLabel(QStringLiteral("Cấu Hình"), &window);
    label->setGeometry(10, 10, 100, 20);

    PelldocsPreviewReview *review = reviewOf(&window, scratch.filePath(QStringLiteral("whole")));
    // collect is never called, so the region is still empty and the digest must cover the whole
    // grabbed window.
    QVERIFY(textRegion(review).isEmpty());
    review->captureFrame();

    const QImage frame = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The expected digest is the SHA-256 of the window's ARGB32 grab.
    QCOMPARE(review->uniqueFrameHashes, QSet<QByteArray>({sha256(frame)}));

    const QImage saved
        = QImage(scratch.filePath(QStringLiteral("whole/frame-000.png"))).convertToFormat(QImage::Format_ARGB32);
    const QImage snapshot
        = QImage(scratch.filePath(QStringLiteral("whole/snapshot.png"))).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(saved, frame);
    // The first capture also writes snapshot.png with the same pixels.
    QCOMPARE(snapshot, frame);
}

void TestReview::stillWindowRun_data()
{
    QTest::addColumn<bool>("withIcon");
    QTest::newRow("no icon") << false;
    QTest::newRow("with icon") << true;
}

void TestReview::stillWindowRun()
{
    QFETCH(bool, withIcon);

    QWidget window;
    window.resize(160, 90);
    auto *status = new QLabel(QStringLiteral("Đang kết nối máy chủ cập nhật…"), &window);
    status->setGeometry(10, 10, 140, 16);
    // Marked, so the review's begin step must stop it.
    auto *progress = new QTimer(&window);
    progress->setProperty("pelldocsDemoProgress", true);
    int steps = 0;
    // Writes inside the text region only, so the masked frames stay equal until the review stops it.
    connect(progress, &QTimer::timeout, status, [status, &steps] { status->setText(QString::number(++steps)); });
    progress->start(10);
    if (withIcon)
        window.setWindowIcon(QIcon(QStringLiteral(":/theme/icon.png")));

    const QString folder = scratch.filePath(withIcon ? QStringLiteral("still-icon") : QStringLiteral("still"));
    reviewOf(&window, folder);
    // Precise single shots fire in the order of their due times, however slow the machine: the first looks
    // well before the review's start at 900 ms, the second just after it.
    bool runningBeforeStart = false;
    bool runningAfterStart = true;
    QTimer::singleShot(700, Qt::PreciseTimer, progress, [&] { runningBeforeStart = progress->isActive(); });
    QTimer::singleShot(1000, Qt::PreciseTimer, progress, [&] { runningAfterStart = progress->isActive(); });
    // Without a kick the review must start, capture 24 frames and end the loop with exit code 0 by
    // itself.
    QCOMPARE(runUntilExit(), 0);
    QVERIFY2(runningBeforeStart, "the update was frozen before 900 ms");
    QVERIFY2(!runningAfterStart, "the update still ran after 900 ms");
    QVERIFY(!progress->isActive());
    // The label's last value. The report's only visible text must be this number, which shows the
    // texts were collected after the timer stopped.
    const int frozenAt = steps;

    QStringList expected;
    for (int i = 0; i < 24; ++i)
        expected << QStringLiteral("frame-%1.png").arg(i, 3, 10, QLatin1Char('0'));
    expected << QStringLiteral("runtime.json") << QStringLiteral("snapshot.png");
    if (withIcon)
        expected << QStringLiteral("window-icon.png");
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), expected);

    QFile file(folder + QStringLiteral("/runtime.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(file.readAll(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(report.value(QStringLiteral("frames")).toInt(), 24);
    // Nothing changed outside the text region, so all 24 digests match and the background counts
    // as not animated.
    QCOMPARE(report.value(QStringLiteral("background_unique_frames")).toInt(), 1);
    QCOMPARE(report.value(QStringLiteral("background_animated")), QJsonValue(false));
    // window_icon and window-icon.png follow whether the window has an icon; the saved icon is 64
    // x 64.
    QCOMPARE(report.value(QStringLiteral("window_icon")), QJsonValue(withIcon));
    QCOMPARE(strings(report.value(QStringLiteral("visible_texts"))), QStringList(QString::number(frozenAt)));
    if (withIcon)
        QCOMPARE(QImage(folder + QStringLiteral("/window-icon.png")).size(), QSize(64, 64));
}

void TestReview::frameThatCannotBeSaved()
{
    QWidget window;
    window.resize(100, 60);
    // A plain file named blocker makes blocker/out impossible to create as a folder.
    QFile blocker(scratch.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    PelldocsPreviewReview *review = reviewOf(&window, blocker.fileName() + QStringLiteral("/out"));
    // A frame that cannot be saved must end the loop with exit code 3, without counting the frame
    // or keeping its digest.
    QCOMPARE(runUntilExit([review] { review->captureFrame(); }), 3);
    QCOMPARE(review->frameCount, 0);
    QVERIFY(review->uniqueFrameHashes.isEmpty());
}

void TestReview::reportThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("runtime.json is a folder") << QStringLiteral("folder");
    QTest::newRow("disk full") << QStringLiteral("full");
}

void TestReview::reportThatCannotBeWritten()
{
    QFETCH(QString, obstacle);

    QWidget window;
    window.resize(100, 60);
    const QString folder = scratch.filePath(QStringLiteral("report-") + obstacle);
    QVERIFY(QDir().mkpath(folder));
    const QString reportName = folder + QStringLiteral("/runtime.json");
    if (obstacle == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(reportName));

    PelldocsPreviewReview *review = reviewOf(&window, folder);
    // Starting at 23 makes the next capture the 24th and last, the one that also writes
    // runtime.json.
    review->frameCount = 23;
    // The last frame of this small window fits below the limit; a report this long does not.
    const bool diskFull = obstacle == QLatin1String("full");
    if (diskFull)
        review->report[QStringLiteral("news_snippet")] = QString(64 << 10, QLatin1Char('x'));
    {
        // The limit holds only inside this block; RLIM_INFINITY leaves the folder case unlimited.
        ScopedFileSizeLimit limit(diskFull ? 16 << 10 : RLIM_INFINITY);
        // Failing to write the report must end the loop with exit code 4 and stop frameTimer.
        QCOMPARE(runUntilExit([review] { review->captureFrame(); }), 4);
    }
    QVERIFY(!review->frameTimer.isActive());
    // No report, cut off or whole, and no unfinished file; a folder in the report's place stays as it was.
    QStringList expected(QStringLiteral("frame-023.png"));
    if (!diskFull)
        expected << QStringLiteral("runtime.json");
    // QDir::Hidden is included so that a leftover hidden temporary file would also show up.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name), expected);
    QCOMPARE(QFileInfo(reportName).isDir(), !diskFull);
}

LAUNCHER_TEST_MAIN(TestReview)

#include "tst_review.moc"
