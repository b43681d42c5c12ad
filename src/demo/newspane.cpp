/*
 * Supplies the news pane's fixed HTML document and sets up a web view to show it. The view gets a
 * `NewsPage`, loses its context menu and drops, and loads the document with an empty base URL.
 * Every link is delegated, so a click is reported as `linkClicked` instead of being followed, and
 * the scroll bars are hidden.
 */
#include "demo/newspane.h"

#include "demo/newspage.h"

#include <QUrl>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace {

// The links use the `demo:` scheme; delegation hands them to the program instead of the engine.
const char16_t newsLiteral[]
    = u"<html><head><meta charset='utf-8'><style>body{margin:0;background:#101a1b;color:#ead9b8;font:12px Tahoma;}"
      u"a{display:block;padding:9px 8px;color:#e4d5b5;text-decoration:none;border-bottom:1px solid #38433c;}"
      u"a:hover{background:#36483e;color:#fff0c0;}small{float:right;color:#9ca99d;font-size:10px;}"
      u"b{color:#d5b879;margin-right:6px;}p{margin:7px 8px;color:#8c9c91;font-size:10px;}</style></head><body>"
      u"<a href='demo:news1'><small>08/11</small><b>◆</b>Khai mở tính năng Liên Đấu</a>"
      u"<a href='demo:news2'><small>08/11</small><b>◆</b>Lịch Công Thành Chiến tuần này</a>"
      u"<a href='demo:news3'><small>07/11</small><b>◆</b>Quà tặng tân thủ · Giftcode</a>"
      u"<a href='demo:news4'><small>06/11</small><b>◆</b>Hướng dẫn tải và cài đặt</a>"
      u"<p>DEMO GIAO DIỆN · Không kết nối máy chủ</p></body></html>";

} // namespace

QString newsDocument()
{
    // Reads up to the literal's terminating zero.
    return QString::fromUtf16(newsLiteral);
}

void setupNewsPane(QWebView *view)
{
    // Without these the engine's own menu, a drop or a reload would replace the document.
    view->setPage(new NewsPage(view));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setAcceptDrops(false);
    // Loaded after `setPage`, so the document lives in the `NewsPage` that vets navigation.
    view->setHtml(newsDocument(), QUrl());
    // Every link, of any scheme, goes to `linkClicked`.
    view->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    // No scroll bars are shown, even if the document outgrows the pane.
    view->page()->mainFrame()->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    view->page()->mainFrame()->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
}
