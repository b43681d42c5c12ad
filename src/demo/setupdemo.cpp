/*
 * Finishes the built launcher form as a demonstration. It styles every push button and radio
 * button, loads the news pane and starts the simulated update, then gives each control a local
 * answer. The SimulatedUpdate and Notice values are copied into the click handlers. They hold only
 * pointers, so every copy acts on the same timer, step counter and window.
 */
#include "demo/setupdemo.h"

#include "demo/newspane.h"
#include "demo/notice.h"
#include "demo/optionsdialog.h"
#include "demo/simulatedupdate.h"
#include "form/updater.h"

#include <QCursor>
#include <QPushButton>
#include <QRadioButton>
#include <QWebView>

namespace {

const char startButtonStyle[]
    = "QPushButton{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f5d88e,stop:.48 #d7a74f,stop:1 #9e6c25);"
      "color:#24180d;border:1px solid #f1d393;font:bold 16px Tahoma;padding:2px;} "
      "QPushButton:hover{background:#ffe6a3;border:2px solid #fff0c0;} "
      "QPushButton:pressed{background:#aa7432;padding-top:5px;} "
      "QPushButton:disabled{background:#635641;color:#a69a80;}";

// %1 is the text colour and %2 the accent, which shows as the border and text change on hover.
const char darkButtonTemplate[]
    = "QPushButton{background:#182323;color:%1;border:1px solid #9e8252;font:bold 11px Tahoma;} "
      "QPushButton:hover{background:#465044;border:1px solid %2;color:white;} "
      "QPushButton:pressed{background:#0b1417;padding-top:3px;}";

// %1 takes the accent as the fill of a checked indicator.
const char radioTemplate[]
    = "QRadioButton{color:#e0d4b8;background:transparent;font:10px Tahoma;spacing:5px;} "
      "QRadioButton::indicator{width:11px;height:11px;border:1px solid #a88b52;border-radius:6px;background:#142020;} "
      "QRadioButton::indicator:checked{background:%1;} "
      "QRadioButton:hover{color:white;}";

void styleControls(QWidget *window, Ui::Updater *ui, const QString &accent)
{
    const QString textColour = QStringLiteral("#f4dfb3");
    const QString toolTip = QStringLiteral("Nhấn để trải nghiệm mô phỏng giao diện");

    const auto buttons = window->findChildren<QPushButton *>(QString(), Qt::FindChildrenRecursively);
    for (QPushButton *button : buttons) {
        // The two hidden bar captions are push buttons only by accident of the form.
        if (button == ui->lblCurrentProcess || button == ui->lblTotalProcess)
            continue;
        button->setCursor(QCursor(Qt::PointingHandCursor));
        // The start button gets its own gold style, and every other button takes the dark template
        // with the same two colours.
        if (button == ui->btnStartGame)
            button->setStyleSheet(QLatin1String(startButtonStyle));
        else
            button->setStyleSheet(QLatin1String(darkButtonTemplate).arg(textColour, accent));
        button->setToolTip(toolTip);
    }

    const auto radios = window->findChildren<QRadioButton *>(QString(), Qt::FindChildrenRecursively);
    for (QRadioButton *radio : radios) {
        radio->setCursor(QCursor(Qt::PointingHandCursor));
        radio->setStyleSheet(QLatin1String(radioTemplate).arg(accent));
    }
}

} // namespace

void setupDemo(QWidget *window, Ui::Updater *ui, const QString &accent)
{
    window->setWindowTitle(QStringLiteral("AutoUpdate - Interactive Design Demo"));
    styleControls(window, ui, accent);
    setupNewsPane(ui->webView);
    // The timer is already running when this returns, and the value is copied into the handlers
    // below.
    const SimulatedUpdate update = setupSimulatedUpdate(window, ui);

    const Notice notice {window};
    QObject::connect(ui->btnExit, &QAbstractButton::clicked, window, &QWidget::close);
    QObject::connect(ui->btnHide, &QAbstractButton::clicked, window, &QWidget::showMinimized);
    QObject::connect(ui->btnStartStop, &QAbstractButton::clicked, [update] { update.restart(); });
    // Stops the simulation and shows a notice over the start button; the start/stop button is the
    // way to run the simulation again.
    QObject::connect(ui->btnStartGame, &QAbstractButton::clicked, [update, notice] { update.startGame(notice); });
    QObject::connect(ui->btnBatAuto, &QAbstractButton::clicked,
        [ui, notice] { notice(ui->btnBatAuto, QStringLiteral("DEMO · Auto luyện công đã sẵn sàng")); });
    QObject::connect(ui->btnOpenAutoPK, &QAbstractButton::clicked,
        [ui, notice] { notice(ui->btnOpenAutoPK, QStringLiteral("DEMO · Auto PK đã sẵn sàng")); });
    QObject::connect(ui->btnOpenConfigDlg, &QAbstractButton::clicked, [window] { showOptionsDialog(window); });
    // The news pane hands clicked links here, and the answer is a notice over the pane.
    QObject::connect(ui->webView, &QWebView::linkClicked,
        [ui, notice] { notice(ui->webView, QStringLiteral("Tin tức minh họa — không mở trình duyệt bên ngoài")); });
}
