#include "demo/newspage.h"

bool NewsPage::acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type)
{
    // With links delegated, the base class emits linkClicked and refuses the click.
    if (type == NavigationTypeLinkClicked)
        return QWebPage::acceptNavigationRequest(frame, request, type);
    // setHtml with an empty base URL is never put to this check, so whatever asks here comes from elsewhere:
    // the engine's menu, a drop, reload or history.
    return false;
}
