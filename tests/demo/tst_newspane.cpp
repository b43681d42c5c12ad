/*
 * Tests the news pane: the exact HTML that newsDocument returns, the text it renders, and what
 * clicking an entry does. A click must emit linkClicked with a demo: link and show a fixed notice
 * tip at a set place, while the document and URL stay the same. Other tests cover the footer not
 * acting as a link, the absence of scroll bars, and context menus, page actions and drops never
 * loading or changing anything. WebKit lays out asynchronously, so each test waits on linksLaidOut
 * before it reads element geometry. init hides any tip first, because a leftover one would satisfy
 * the checks for a new tip.
 */
#include "demo/newspane.h"
#include "demofixture.h"
#include "launchertest.h"

#include <QMenu>
#include <QTemporaryFile>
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
    // Counting anchors alone can succeed before layout; an empty rectangle for the last anchor
    // means it has not been laid out yet.
    return links.count() == 4 && !links.at(3).geometry().isEmpty();
}

// Picks how documentStays tries to make the pane load or change something.
enum class Path { ContextMenu, PageAction, Drop };

// A person drags the payload over the entry and lets go; the engine acts on a drop only after an enter.
// Returns whether the pane took the drag.
bool dragAndDrop(QWidget *view, const QPoint &point, const QList<QUrl> &urls, const QString &text)
{
    // Only the parts that were given go into the payload, so each row can offer URLs, text, or
    // both.
    QMimeData payload;
    if (!urls.isEmpty())
        payload.setUrls(urls);
    if (!text.isEmpty())
        payload.setText(text);
    // The enter, move and drop events are delivered synchronously and in this order, and the
    // payload outlives all three.
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::LinkAction, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    QDragMoveEvent move(point, Qt::CopyAction | Qt::LinkAction, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QDropEvent drop(point, Qt::CopyAction | Qt::LinkAction, &payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    // An ignored enter event means the pane refused the drag; the drop that follows must then have
    // no effect either.
    return enter.isAccepted();
}

} // namespace

// Registers Path with the meta-type system so it can be used as a data column and read back with
// QFETCH.
Q_DECLARE_METATYPE(Path)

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
    void documentStays_data();
    void documentStays();

private:
    // A member, so the file exists from the data function until the test object is destroyed; the
    // XXXXXX part is replaced to give a unique name.
    QTemporaryFile droppedFile {QDir::tempPath() + QStringLiteral("/dropped-XXXXXX.html")};
};

void TestNewsPane::init()
{
    QToolTip::hideText();
    // Hiding may take effect later, so the test waits until no tip is visible.
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestNewsPane::document()
{
    const QString html = newsDocument();
    // 776 is the QString length of the literal below.
    QCOMPARE(html.size(), 776);
    QCOMPARE(html,
        QStringLiteral(
            "<html><head><meta charset='utf-8'><style>body{margin:0;background:#101a1b;color:#ead9b8;font:12px Tahoma;}"
            "a{display:block;padding:9px 8px;color:#e4d5b5;text-decoration:none;border-bottom:1px solid #38433c;}"
            "a:hover{background:#36483e;color:#fff0c0;}small{float:right;color:#9ca99d;font-size:10px;}"
            "b{color:#d5b879;margin-right:6px;}p{margin:7px 8px;color:#8c9c91;font-size:10px;}</style></head><body>"
            "<a href='demo:news1'><small>08/11</small><b>◆</b>Khai mở tính năng Liên Đấu</a>"
            "<a href='demo:news2'><small>08/11</small><b>◆</b>Lịch Công Thành Chiến tuần này</a>"
            "<a href='demo:news3'><small>07/11</small><b>◆</b>Quà tặng tân thủ · Giftcode</a>"
            "<a href='demo:news4'><small>06/11</small><b>◆</b>Hướng dẫn tải và cài đặt</a>"
            "<p>DEMO GIAO DIỆN · Không kết nối máy chủ</p></body></html>"));
}

void TestNewsPane::plainText()
{
    DemoFixture demo;
    QTRY_VERIFY(linksLaidOut(demo));
    // Markup is gone from the plain text, so each title, date and the footer line must appear in
    // it as text.
    const QString text = demo.ui.webView->page()->mainFrame()->toPlainText();
    for (const QString &entry : {QStringLiteral("Khai mở tính năng Liên Đấu"),
             QStringLiteral("Lịch Công Thành Chiến tuần này"), QStringLiteral("Quà tặng tân thủ · Giftcode"),
             QStringLiteral("Hướng dẫn tải và cài đặt"), QStringLiteral("DEMO GIAO DIỆN · Không kết nối máy chủ"),
             QStringLiteral("08/11"), QStringLiteral("07/11"), QStringLiteral("06/11")})
        QVERIFY2(text.contains(entry), qPrintable(entry));
    // Each of the four entries has one diamond marker, and the footer has none.
    QCOMPARE(text.count(QChar(0x25C6)), 4);
}

void TestNewsPane::linkClick_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("byKeyboard");
    // Four mouse rows, news1 to news4, take entries 0 to 3; the extra row uses index 1 with the
    // Return key.
    for (int entry = 0; entry < 4; ++entry)
        QTest::addRow("news%d", entry + 1) << entry << false;
    QTest::addRow("news2 by Return") << 1 << true;
}

void TestNewsPane::linkClick()
{
    QFETCH(int, entry);
    QFETCH(bool, byKeyboard);

    DemoFixture demo;
    // Puts the pane's point (155, -12), just above its top edge, at screen point (100, 300), so
    // the tip's expected place can be compared one to one.
    QVERIFY(demo.showWithPointAt(demo.ui.webView, QPoint(155, -12)));
    QTRY_VERIFY(linksLaidOut(demo));
    QWebFrame *frame = frameOf(demo);
    const QString htmlBefore = frame->toHtml();
    const QUrl urlBefore = frame->url();
    QSignalSpy links(demo.ui.webView, &QWebView::linkClicked);

    QWebElement element = frame->findAllElements(QStringLiteral("a")).at(entry);
    if (byKeyboard) {
        // Focusing the anchor lets the Return key activate it.
        element.setFocus();
        QTest::keyClick(demo.ui.webView, Qt::Key_Return);
    } else {
        // The last entry runs past the pane's lower edge; a person clicks its visible part.
        const QRect link = element.geometry().intersected(demo.ui.webView->rect());
        QVERIFY(!link.isEmpty());
        QTest::mouseClick(demo.ui.webView, Qt::LeftButton, Qt::NoModifier, link.center());
    }

    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), newsNotice);
    QCOMPARE(links.count(), 1);
    // The entry index maps to its link, for example entry 0 to demo:news1.
    QCOMPARE(links.first().first().toUrl(), QUrl(QStringLiteral("demo:news%1").arg(entry + 1)));
    // Read before the reference is built, because referenceTipGeometry hides the current tip.
    const QRect shown = toolTipLabel()->geometry();
    // A fresh tip with the same text at the same global point gives the expected rectangle, so
    // equality shows the notice was shown for the pane's point (155, -12).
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
    // Element geometry is in document coordinates; subtracting the scroll offset gives view
    // coordinates.
    const QRect footer = frame->findFirstElement(QStringLiteral("p")).geometry().translated(-scrolled);
    const QRect lastEntry = frame->findAllElements(QStringLiteral("a")).last().geometry().translated(-scrolled);
    QVERIFY(demo.ui.webView->rect().contains(footer.center()));
    QVERIFY(demo.ui.webView->rect().contains(lastEntry.center()));
    QSignalSpy links(demo.ui.webView, &QWebView::linkClicked);

    // Clicks are handled in order, so a link after the footer proves the footer gave nothing.
    QTest::mouseClick(demo.ui.webView, Qt::LeftButton, Qt::NoModifier, footer.center());
    QTest::mouseClick(demo.ui.webView, Qt::LeftButton, Qt::NoModifier, lastEntry.center());
    // Exactly one signal, and the next line shows it came from the last entry.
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
    // Without a list taller than the pane, the scroll bar checks below would pass for no reason.
    QVERIFY2(frame->contentsSize().height() > demo.ui.webView->height(), "the list is taller than the pane");
    QCOMPARE(frame->scrollBarPolicy(Qt::Vertical), Qt::ScrollBarAlwaysOff);
    QCOMPARE(frame->scrollBarPolicy(Qt::Horizontal), Qt::ScrollBarAlwaysOff);
    QVERIFY(frame->scrollBarGeometry(Qt::Vertical).isEmpty());
    QVERIFY(frame->scrollBarGeometry(Qt::Horizontal).isEmpty());
}

void TestNewsPane::documentStays_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<int>("action");
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");

    // A document of its own, so that loading it would show.
    QVERIFY(droppedFile.open());
    // write returns the number of bytes written; flushing puts the contents on disk before a drop
    // could read the file.
    QVERIFY(droppedFile.write("<p>dropped</p>") > 0 && droppedFile.flush());

    // The action column only matters for PageAction rows and is 0 in every other row.
    QTest::newRow("context menu") << Path::ContextMenu << 0 << QList<QUrl>() << QString();
    const QList<QPair<const char *, QWebPage::WebAction>> actions {{"open link", QWebPage::OpenLink},
        {"open in new window", QWebPage::OpenLinkInNewWindow}, {"open in this window", QWebPage::OpenLinkInThisWindow},
        {"reload", QWebPage::Reload}, {"reload bypassing cache", QWebPage::ReloadAndBypassCache},
        {"back", QWebPage::Back}, {"forward", QWebPage::Forward}};
    for (const auto &action : actions)
        QTest::newRow(action.first) << Path::PageAction << int(action.second) << QList<QUrl>() << QString();
    QTest::newRow("drop news link") << Path::Drop << 0 << QList<QUrl> {QUrl(QStringLiteral("demo:news3"))} << QString();
    QTest::newRow("drop file") << Path::Drop << 0 << QList<QUrl> {QUrl::fromLocalFile(droppedFile.fileName())}
                               << QString();
    // Text that reads as a link, offered with no URL list.
    QTest::newRow("drop text") << Path::Drop << 0 << QList<QUrl>() << QStringLiteral("demo:news1");
}

void TestNewsPane::documentStays()
{
    QFETCH(Path, path);
    QFETCH(int, action);
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);

    DemoFixture demo;
    demo.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&demo.window));
    QTRY_VERIFY(linksLaidOut(demo));
    QWebView *view = demo.ui.webView;
    QWebFrame *frame = frameOf(demo);
    const QUrl urlBefore = frame->url();
    const QString textBefore = frame->toPlainText();
    QSignalSpy loads(view->page(), &QWebPage::loadStarted);
    // The centre of the second entry; the pane is not scrolled here, so document coordinates equal
    // view coordinates.
    const QPoint entry = frame->findAllElements(QStringLiteral("a")).at(1).geometry().center();

    bool menuShown = false;
    switch (path) {
    case Path::ContextMenu: {
        // Should the engine's menu come up, pick its first item as a person would, so its effect shows too.
        QTimer::singleShot(0, view, [&menuShown] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            menuShown = true;
            menu->actions().first()->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, entry, view->mapToGlobal(entry));
        QApplication::sendEvent(view, &event);
        break;
    }
    case Path::PageAction:
        // Sets the hit-test point to the entry, so that link actions refer to its link.
        view->page()->updatePositionDependentActions(entry);
        view->page()->triggerAction(QWebPage::WebAction(action));
        break;
    case Path::Drop:
        // The drag must be refused at the enter event.
        QVERIFY2(!dragAndDrop(view, entry, urls, text), "the pane took the drag");
        break;
    }

    const auto changed
        = [&] { return !loads.isEmpty() || frame->url() != urlBefore || frame->toPlainText() != textBefore; };
    // qWaitFor returns true as soon as a load starts, the URL changes or the text changes. False
    // after 500 ms means nothing changed in that time.
    QVERIFY(!QTest::qWaitFor(changed, 500));
    QVERIFY2(!menuShown, "the engine's menu came up");
}

LAUNCHER_TEST_MAIN(TestNewsPane)
#include "tst_newspane.moc"
