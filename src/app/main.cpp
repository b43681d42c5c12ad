#include "app/demowindow.h"
#include "app/fontaliases.h"
#include "app/snapshot.h"
#include "form/updater.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    installFontAliases();

    QApplication app(argc, argv);
    DemoWindow window;
    Ui::Updater ui;
    ui.setupUi(&window);
    window.setWindowIcon(QIcon(QStringLiteral(":/theme/icon.png")));
    window.show();
    QCoreApplication::processEvents(QEventLoop::AllEvents);

    if (QCoreApplication::arguments().contains(QStringLiteral("--snapshot"), Qt::CaseSensitive))
        return saveSnapshot(&window);
    return app.exec();
}
