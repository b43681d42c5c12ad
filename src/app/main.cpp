/*
 * Starts the launcher. The message filter and the font aliases go in before `QApplication`, then
 * the window is built from the form, with its background, demo content and icon, and shown. With
 * `--snapshot`, the program saves a picture and exits with that result instead of entering the
 * event loop.
 */
#include "app/absentpictures.h"
#include "app/demowindow.h"
#include "app/fontaliases.h"
#include "app/snapshot.h"
#include "background/installbackground.h"
#include "demo/setupdemo.h"
#include "form/updater.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    silenceAbsentFormPictures();
    installFontAliases();

    QApplication app(argc, argv);
    DemoWindow window;
    Ui::Updater ui;
    ui.setupUi(&window);
    installBackground(ui.centralWidget);
    setupDemo(&window, &ui, QStringLiteral("#e66b3d"));
    window.setWindowIcon(QIcon(QStringLiteral(":/theme/icon.png")));
    window.show();
    // Handles pending events so that the window is laid out and painted before a snapshot grabs
    // it.
    QCoreApplication::processEvents(QEventLoop::AllEvents);

    if (QCoreApplication::arguments().contains(QStringLiteral("--snapshot"), Qt::CaseSensitive))
        return saveSnapshot(&window);
    return app.exec();
}
