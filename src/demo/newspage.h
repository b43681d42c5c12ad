#pragma once

#include <QWebPage>

// The news pane's page: clicked links are handed to the program, nothing else navigates away from the document.
class NewsPage : public QWebPage
{
public:
    using QWebPage::QWebPage;

protected:
    bool acceptNavigationRequest(QWebFrame *frame, const QNetworkRequest &request, NavigationType type) override;
};
