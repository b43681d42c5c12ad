#include "demo/newspane.h"
#include "demofixture.h"
#include "launchertest.h"

#include <QWebElement>
#include <QWebFrame>
#include <QWebView>

namespace {

const QString newsNotice = QStringLiteral("Tin tức minh họa — không mở trình duyệt bên ngoài");

QWebFrame *frameOf(const DemoFixture &demo)
{
    return demo.ui.webView->page()->mainFrame();
}

bool linksLaidOut(const DemoFixture &demo)
{
    const QWebElementCollection links = frameOf(demo)->findAllElements(QStringLiteral("a"));
    return links.count() == 4 && !links.at(3).geometry().isEmpty();
}

} // namespace

class TestNewsPane : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void document();
    void plainText();
    void linkClick_data();
    void linkClick();
    void footerIsNoLink();
    void noScrollBars();
};

void TestNewsPane::init()
{
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestNewsPane::document()
{
    const QString html = newsDocument();
    QCOMPARE(html.size(), 776);
    QVERIFY(html.startsWith(QStringLiteral("<html><head><meta charset='utf-8'><style>body{margin:0;")));
    QVERIFY(html.endsWith(QStringLiteral("<p>DEMO GIAO DIỆN · Không kết nối máy chủ</p></body></html>")));
}

void TestNewsPane::plainText()
{
    DemoFixture demo;
    QTRY_VERIFY(linksLaidOut(demo));
    const QString text = demo.ui.webView->page()->mainFrame()->toPlainText();
    for (const QString &entry : {QStringLiteral("Khai mở tính năng Liên Đấu"),
             QStringLiteral("Lịch Công Thành Chiến tuần này"), QStringLiteral("Quà tặng tân thủ · Giftcode"),
             QStringLiteral("Hướng dẫn tải và cài đặt"), QStringLiteral("DEMO GIAO DIỆN · Không kết nối máy chủ"),
             QStringLiteral("08/11"), QStringLiteral("07/11"), QStringLiteral("06/11")})
        QVERIFY2(text.contains(entry), qPrintable(entry));
    QCOMPARE(text.count(QChar(0x25C6)), 4);
}

void TestNewsPane::linkClick_data()
{
    QTest::addColumn<int>("entry");
    for (int entry = 0; entry < 4; ++entry)
        QTest::addRow("news%d", entry + 1) << entry;
}

void TestNewsPane::linkClick()
{
    QFETCH(int, entry);

    DemoFixture demo;
    QVERIFY(demo.showWithPointAt(demo.ui.webView, QPoint(155, -12)));
    QTRY_VERIFY(linksLaidOut(demo));
    QWebFrame *frame = frameOf(demo);
    const QString htmlBefore = frame->toHtml();
    const QUrl urlBefore = frame->url();
    QSignalSpy links(demo.ui.webView, &QWebView::linkClicked);

    // The last entry runs past the pane's lower edge; a person clicks its visible part.
    const QRect link
        = frame->findAllElements(QStringLiteral("a")).at(entry).geometry().intersected(demo.ui.webView->rect());
    QVERIFY(!link.isEmpty());
    QTest::mouseClick(demo.ui.webView, Qt::LeftButton, Qt::NoModifier, link.center());

    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), newsNotice);
    QCOMPARE(links.count(), 1);
    QCOMPARE(links.first().first().toUrl(), QUrl(QStringLiteral("demo:news%1").arg(entry + 1)));
    const QRect shown = toolTipLabel()->geometry();
    QCOMPARE(shown, referenceTipGeometry(demo.ui.webView->mapToGlobal(QPoint(155, -12)), newsNotice, &demo.window));

    QCOMPARE(frame->toHtml(), htmlBefore);
    QCOMPARE(frame->url(), urlBefore);
    QCOMPARE(frame->findAllElements(QStringLiteral("a")).count(), 4);
}

void TestNewsPane::footerIsNoLink()
{
    DemoFixture demo;
    QVERIFY(demo.showWithPointAt(demo.ui.webView, QPoint(155, -12)));
    QTRY_VERIFY(linksLaidOut(demo));
    QWebFrame *frame = frameOf(demo);

    // The list is taller than the pane: bring the footer into view, as the wheel does without scroll bars.
    frame->setScrollPosition(QPoint(0, frame->contentsSize().height()));
    const QPoint scrolled = frame->scrollPosition();
    QVERIFY(scrolled.y() > 0);
    const QRect footer = frame->findFirstElement(QStringLiteral("p")).geometry().translated(-scrolled);
    const QRect lastEntry = frame->findAllElements(QStringLiteral("a")).last().geometry().translated(-scrolled);
    QVERIFY(demo.ui.webView->rect().contains(footer.center()));
    QVERIFY(demo.ui.webView->rect().contains(lastEntry.center()));
    QSignalSpy links(demo.ui.webView, &QWebView::linkClicked);

    // Clicks are handled in order, so a link after the footer proves the footer gave nothing.
    QTest::mouseClick(demo.ui.webView, Qt::LeftButton, Qt::NoModifier, footer.center());
    QTest::mouseClick(demo.ui.webView, Qt::LeftButton, Qt::NoModifier, lastEntry.center());
    QTRY_COMPARE(links.count(), 1);
    QCOMPARE(links.first().first().toUrl(), QUrl(QStringLiteral("demo:news4")));
}

void TestNewsPane::noScrollBars()
{
    DemoFixture demo;
    demo.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&demo.window));
    QTRY_VERIFY(linksLaidOut(demo));
    QWebFrame *frame = frameOf(demo);
    QVERIFY2(frame->contentsSize().height() > demo.ui.webView->height(), "the list is taller than the pane");
    QCOMPARE(frame->scrollBarPolicy(Qt::Vertical), Qt::ScrollBarAlwaysOff);
    QCOMPARE(frame->scrollBarPolicy(Qt::Horizontal), Qt::ScrollBarAlwaysOff);
    QVERIFY(frame->scrollBarGeometry(Qt::Vertical).isEmpty());
    QVERIFY(frame->scrollBarGeometry(Qt::Horizontal).isEmpty());
}

LAUNCHER_TEST_MAIN(TestNewsPane)
#include "tst_newspane.moc"
