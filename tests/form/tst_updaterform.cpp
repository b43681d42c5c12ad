/*
 * Pins the generated Ui::Updater form down in detail: which widgets setupUi creates and in what
 * order, their classes, geometry, visibility, cursors, stacking, fonts, palettes, texts and style
 * sheets, and the exact sequence of strings it sends through translation. Form pairs a DemoWindow
 * with the Ui struct and runs setupUi in its constructor, so each test starts from a fresh form.
 * Two QTranslator subclasses, installed only while a Form is being built, either record or alter
 * what setupUi asks to translate. raiseOrder, translatedSources and emptyTexts hold the expected
 * lists that several tests share.
 */
#include "app/demowindow.h"
#include "form/updater.h"
#include "launchertest.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QTranslator>

#include <cstring>

namespace {

// Members are constructed in declaration order, so the window exists before the constructor body
// calls setupUi on it.
struct Form
{
    DemoWindow window;
    Ui::Updater ui;
    Form() { ui.setupUi(&window); }

    // Searches below centralWidget recursively and returns null when the name is absent.
    // centralWidget itself is never found this way, which is why textsAndStyleSheets handles it
    // separately.
    QWidget *child(const QString &name) const { return ui.centralWidget->findChild<QWidget *>(name); }
};

// The expected order of centralWidget's widget children, which raise() rearranges: the first entry
// is lowest and the last is on top. The first seven are the title labels that
// recordFollowsDeclarationOrder moves.
const QStringList raiseOrder = {"dyxBanner", "dyxSeal", "dyxTitle", "dyxSubtitle", "dyxTagline", "dyxNewsHeading",
    "dyxUpdateHeading", "lblUpdateMsg2", "releaseNotes", "streamedMessages", "btnStartGame", "lblUpdateMsg1",
    "btnStartStop", "btnExit", "webView", "btnHide", "btnBatAuto", "downloadProgress_Total", "downloadProgress_Current",
    "rbtnResolution1024", "rbtnResolution800", "btnOpenConfigDlg", "toolButton_fan_1", "lblCurrentProcess",
    "lblTotalProcess", "label", "btnOpenAutoPK", "tia2", "since", "tia1", "since_2", "label_2"};

// Sheets exactly as setupUi sets them. Each also appears in translatedSources, because setupUi
// passes these style sheets through translation.
const QString goldButton = QStringLiteral(
    "QPushButton{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f5d88e,stop:.48 #d7a74f,stop:1 "
    "#9e6c25);color:#24180d;border:1px solid #f1d393;font:bold 16px Tahoma;padding:2px;} "
    "QPushButton:hover{background:#ffe6a3;border:2px solid #fff0c0;} "
    "QPushButton:pressed{background:#aa7432;padding-top:4px;} "
    "QPushButton:disabled{background:#635641;color:#a69a80;}");
// Used by four buttons and therefore recorded four times in translatedSources.
const QString darkButton
    = QStringLiteral("QPushButton{background:#182323;color:#f4dfb3;border:1px solid #9e8252;font:bold 11px Tahoma;} "
                     "QPushButton:hover{background:#465044;border:1px solid #f08548;color:white;} "
                     "QPushButton:pressed{background:#0b1417;padding-top:2px;}");
// Shared by btnExit and btnHide.
const QString redButton
    = QStringLiteral("QPushButton{background:#351111;color:#e9d29a;border:1px solid #9f8548;font:bold 11px Tahoma;} "
                     "QPushButton:hover{background:#5c4932;}");
const QString radioButton = QStringLiteral(
    "QRadioButton{color:#ffecc8;background:rgba(24,10,10,165);border-radius:4px;padding:1px 5px;font:bold 10px "
    "Tahoma;spacing:6px;} QRadioButton::indicator{width:11px;height:11px;border:1px solid "
    "#a88b52;border-radius:6px;background:#142020;} QRadioButton::indicator:checked{background:#f08548;}");
// Shared by both status lines. statusPalette removes it so that the palette colours show through.
const QString statusLine = QStringLiteral("QLabel{color:#d9dfd5;background:transparent;font:12px Tahoma;}");
const QString progressBar
    = QStringLiteral("QProgressBar{border:1px solid #8d7347;background:#351111;color:transparent;} "
                     "QProgressBar::chunk{background:#f08548;}");
const QString processCaption
    = QStringLiteral("QPushButton{color:#dfc78f;border:0;background:transparent;text-align:left;font:12px Tahoma;}");

// Everything the form hands to the translator, in the order it asks.
const QStringList translatedSources = {
    "Korvath - Zerelin",
    "QWidget#centralWidget{background:transparent;border:0;} QLabel{color:#dfd7bf;}",
    statusLine,
    "...",
    goldButton,
    QString::fromUtf8("Bắt Đầu"),
    statusLine,
    darkButton,
    QString::fromUtf8("Chạy Lại"),
    redButton,
    QString(QChar(0x00D7)),
    "QWebView{background:#171b1b;border:1px solid #8d7347;}",
    redButton,
    QString(QChar(0x2212)),
    darkButton,
    "Auto Train",
    progressBar,
    "%p%",
    progressBar,
    "%p%",
    radioButton,
    QString::fromUtf8("CỬA SỔ GAME LỚN"),
    radioButton,
    QString::fromUtf8("CỬA SỔ GAME NHỎ"),
    darkButton,
    QString::fromUtf8("Cấu Hình"),
    processCaption,
    QString::fromUtf8("Hiện tại"),
    processCaption,
    QString::fromUtf8("Toàn bộ"),
    darkButton,
    "Auto PK",
    "QLabel{color:#8fa19b;font:10px Tahoma;background:transparent;}",
    "background:transparent;border:0;",
    "KORVATH / ZERELIN",
    "color:#d6ba78;background:transparent;font:bold 10px Tahoma;",
    "ZERELIN",
    "color:#f08548;background:transparent;font:bold 27px 'Times New Roman';",
    "color:#6e3427;font:bold 44px \"Times New Roman\";background:transparent;",
    "color:#405b5b;font:11px Tahoma;background:transparent;",
    QString::fromUtf8("TIN TỨC GIANG HỒ"),
    "color:#cfb581;background:transparent;font:bold 12px Tahoma;",
    "QLabel{color:#d8b574;font:bold 17px \"Times New Roman\";background:transparent;}",
};

// Widgets whose text must stay empty. translationCallsInOrder checks this again while a translator
// answers every lookup.
const QStringList emptyTexts = {"lblUpdateMsg1", "toolButton_fan_1", "label", "tia2", "since", "tia1", "since_2",
    "label_2", "dyxBanner", "dyxSubtitle", "dyxTagline", "dyxUpdateHeading"};

// Answers every lookup with a marked text and remembers what the form asked for.
class RecordingTranslator : public QTranslator
{
public:
    // Every source text in the Updater context, in call order, with repeats kept; statusLine, for
    // example, appears twice.
    QStringList sources;

    // Reports content, so that installTranslator, whose result the tests verify, treats this as a
    // real translation.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        // A null answer for other contexts makes QCoreApplication fall back to the source text,
        // leaving any other lookups unchanged.
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "Updater") != 0)
            return QString();
        const QString source = QString::fromUtf8(sourceText);
        // translate is const in QTranslator, so recording needs the const_cast.
        const_cast<RecordingTranslator *>(this)->sources.append(source);
        // The brackets let tests see that the returned text, not the source, reached the widget;
        // for example, the title becomes "<Korvath - Zerelin>".
        return QLatin1Char('<') + source + QLatin1Char('>');
    }
};

// Blanks every style sheet the form asks to translate, so that what shows is the fonts and palettes of setupUi:
// widgets shown during setupUi are polished there, and a style sheet set afterwards overrides their font.
class StyleSheetStripper : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    // A colon marks a style sheet; none of the texts in translatedSources contains one, so all of
    // them pass through. The empty string is not null, so it replaces the sheet instead of falling
    // back to the source.
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "Updater") == 0 && std::strchr(sourceText, ':'))
            return QStringLiteral("");
        return QString();
    }
};

QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

} // namespace

class TestUpdaterForm : public QObject
{
    Q_OBJECT

private slots:
    void recordFollowsDeclarationOrder();
    void windowProperties();
    void namingKeepsAnExistingName();
    void children_data();
    void children();
    void classCounts();
    void stackingOnTheCornerPixel();
    void fonts_data();
    void fonts();
    void statusPalette();
    void browserPalette();
    void radioButtonsAreExclusive();
    void progressBars_data();
    void progressBars();
    void newsPaneStartsBlank();
    void textsAndStyleSheets_data();
    void textsAndStyleSheets();
    void translationCallsInOrder();
    void visibleTextsRenderInOneCoveringFamily_data();
    void visibleTextsRenderInOneCoveringFamily();
};

void TestUpdaterForm::recordFollowsDeclarationOrder()
{
    Form form;
    const Ui::Updater &ui = form.ui;
    // Listed in the order the Ui struct declares them. Comparing object names also checks that
    // each member points at the widget of its own name.
    const QList<QWidget *> members = {ui.centralWidget, ui.lblUpdateMsg2, ui.releaseNotes, ui.streamedMessages,
        ui.btnStartGame, ui.lblUpdateMsg1, ui.btnStartStop, ui.btnExit, ui.webView, ui.btnHide, ui.btnBatAuto,
        ui.downloadProgress_Total, ui.downloadProgress_Current, ui.rbtnResolution1024, ui.rbtnResolution800,
        ui.btnOpenConfigDlg, ui.toolButton_fan_1, ui.lblCurrentProcess, ui.lblTotalProcess, ui.label, ui.btnOpenAutoPK,
        ui.tia2, ui.since, ui.tia1, ui.since_2, ui.label_2, ui.dyxBanner, ui.dyxSeal, ui.dyxTitle, ui.dyxSubtitle,
        ui.dyxTagline, ui.dyxNewsHeading, ui.dyxUpdateHeading};
    QStringList names;
    for (const QWidget *member : members)
        names.append(member->objectName());

    // Creation order is the raise order with the seven title labels moved to the end.
    QStringList expected = raiseOrder.mid(7);
    // The expected list is centralWidget, then raiseOrder's 25 non-title entries, then its first
    // seven.
    expected.prepend(QStringLiteral("centralWidget"));
    expected += raiseOrder.mid(0, 7);
    QCOMPARE(names, expected);
}

void TestUpdaterForm::windowProperties()
{
    Form form;
    const DemoWindow &window = form.window;
    // setupUi uses "Updater" only for a window that has no name yet; namingKeepsAnExistingName
    // covers the other case.
    QCOMPARE(window.objectName(), QStringLiteral("Updater"));
    QCOMPARE(window.size(), QSize(960, 640));
    QCOMPARE(window.windowModality(), Qt::ApplicationModal);
    // The 6-point window font is what fonts() expects the widgets without a size of their own to
    // inherit.
    QCOMPARE(window.font().pointSize(), 6);
    QVERIFY(window.hasMouseTracking());
    QCOMPARE(window.contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(window.styleSheet().isEmpty());
    QVERIFY(window.isAnimated());
    QVERIFY2(!window.windowIcon().pixmap(48, 48).isNull(), "the form icon comes from :/data/Res/Icon.png");
    QCOMPARE(window.windowTitle(), QStringLiteral("Korvath - Zerelin"));

    // The window's central widget must be the Ui member itself.
    QCOMPARE(window.centralWidget(), form.ui.centralWidget);
    QCOMPARE(form.ui.centralWidget->objectName(), QStringLiteral("centralWidget"));
    QCOMPARE(form.ui.centralWidget->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(form.ui.centralWidget->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

void TestUpdaterForm::namingKeepsAnExistingName()
{
    QMainWindow named;
    named.setObjectName(QStringLiteral("launcherWindow"));
    Ui::Updater ui;
    ui.setupUi(&named);
    // setupUi keeps a name that was set beforehand, but still applies the size and the title.
    QCOMPARE(named.objectName(), QStringLiteral("launcherWindow"));
    QCOMPARE(named.size(), QSize(960, 640));
    QCOMPARE(named.windowTitle(), QStringLiteral("Korvath - Zerelin"));
    // The same 32 widgets as the Form case, counted as direct children of centralWidget.
    QCOMPARE(ui.centralWidget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 32);

    QMainWindow unnamed;
    Ui::Updater other;
    other.setupUi(&unnamed);
    QCOMPARE(unnamed.objectName(), QStringLiteral("Updater"));
}

void TestUpdaterForm::children_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visibleToWindow");
    QTest::addColumn<bool>("pointingHand");

    // Many widgets are shrunk to a 1×1 rectangle at the top-left corner; for those, only class,
    // position and visibility are pinned.
    const QRect corner(0, 0, 1, 1);
    // Each row's tag is the widget's object name; children() looks the widget up by
    // currentDataTag.
    QTest::newRow("dyxBanner") << "QLabel" << corner << true << false;
    QTest::newRow("dyxSeal") << "QLabel" << QRect(150, 180, 310, 18) << true << false;
    QTest::newRow("dyxTitle") << "QLabel" << QRect(148, 201, 330, 40) << true << false;
    QTest::newRow("dyxSubtitle") << "QLabel" << corner << true << false;
    QTest::newRow("dyxTagline") << "QLabel" << corner << true << false;
    QTest::newRow("dyxNewsHeading") << "QLabel" << QRect(152, 245, 300, 20) << true << false;
    QTest::newRow("dyxUpdateHeading") << "QLabel" << corner << true << false;
    QTest::newRow("lblUpdateMsg2") << "QLabel" << QRect(160, 444, 305, 16) << true << false;
    QTest::newRow("releaseNotes") << "QTextBrowser" << corner << false << false;
    QTest::newRow("streamedMessages") << "QTextBrowser" << corner << false << false;
    QTest::newRow("btnStartGame") << "QPushButton" << QRect(631, 428, 96, 42) << true << true;
    QTest::newRow("lblUpdateMsg1") << "QLabel" << QRect(160, 425, 305, 16) << true << false;
    QTest::newRow("btnStartStop") << "QPushButton" << QRect(807, 434, 70, 32) << true << true;
    QTest::newRow("btnExit") << "QPushButton" << QRect(860, 170, 22, 22) << true << true;
    QTest::newRow("webView") << "QWebView" << QRect(150, 268, 310, 118) << true << false;
    QTest::newRow("btnHide") << "QPushButton" << QRect(830, 170, 22, 22) << true << true;
    QTest::newRow("btnBatAuto") << "QPushButton" << QRect(549, 434, 78, 32) << true << true;
    QTest::newRow("downloadProgress_Total") << "QProgressBar" << QRect(160, 466, 305, 7) << true << false;
    // Hidden in setupUi even though it has a real rectangle, like the two process captions below.
    QTest::newRow("downloadProgress_Current") << "QProgressBar" << QRect(220, 461, 285, 7) << false << false;
    QTest::newRow("rbtnResolution1024") << "QRadioButton" << QRect(490, 389, 168, 22) << true << false;
    QTest::newRow("rbtnResolution800") << "QRadioButton" << QRect(668, 389, 168, 22) << true << false;
    QTest::newRow("btnOpenConfigDlg") << "QPushButton" << QRect(731, 434, 72, 32) << true << true;
    QTest::newRow("toolButton_fan_1") << "QLabel" << corner << false << false;
    QTest::newRow("lblCurrentProcess") << "QPushButton" << QRect(160, 460, 55, 12) << false << false;
    QTest::newRow("lblTotalProcess") << "QPushButton" << QRect(160, 472, 55, 12) << false << false;
    QTest::newRow("label") << "QLabel" << corner << false << false;
    QTest::newRow("btnOpenAutoPK") << "QPushButton" << QRect(475, 434, 70, 32) << true << true;
    QTest::newRow("tia2") << "QLabel" << corner << false << false;
    QTest::newRow("since") << "QLabel" << corner << false << false;
    QTest::newRow("tia1") << "QLabel" << corner << false << false;
    QTest::newRow("since_2") << "QLabel" << corner << false << false;
    QTest::newRow("label_2") << "QLabel" << QRect(70, 603, 310, 16) << true << false;
}

void TestUpdaterForm::children()
{
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(bool, visibleToWindow);
    QFETCH(bool, pointingHand);

    Form form;
    // The data tag doubles as the object name.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QWidget *widget = form.child(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->parentWidget(), form.ui.centralWidget);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    QCOMPARE(widget->geometry(), geometry);
    // isVisibleTo is used because the window is never shown here; isVisible would be false for
    // every widget.
    QCOMPARE(widget->isVisibleTo(&form.window), visibleToWindow);
    QVERIFY(widget->isEnabled());
    // Only the six styled buttons set a cursor of their own; every other widget must not have
    // WA_SetCursor.
    QCOMPARE(widget->testAttribute(Qt::WA_SetCursor), pointingHand);
    if (pointingHand)
        QCOMPARE(widget->cursor().shape(), Qt::PointingHandCursor);

    // Raising reorders the children list, so it must match the stacking order, not the creation order.
    QList<QWidget *> widgets;
    // children() can include objects that are not widgets, so only widgets are kept before indexes
    // are compared.
    for (QObject *object : form.ui.centralWidget->children()) {
        if (object->isWidgetType())
            widgets.append(static_cast<QWidget *>(object));
    }
    QCOMPARE(widgets.size(), 32);
    // A widget's index among its siblings must equal its place in raiseOrder.
    QCOMPARE(widgets.indexOf(widget), raiseOrder.indexOf(name));
}

void TestUpdaterForm::classCounts()
{
    Form form;
    // Counted over the whole window. Nine buttons include the two process captions, and sixteen
    // labels include toolButton_fan_1, as the two checks below confirm.
    QCOMPARE(form.window.findChildren<QPushButton *>().size(), 9);
    QCOMPARE(form.window.findChildren<QLabel *>().size(), 16);
    QCOMPARE(form.window.findChildren<QTextBrowser *>().size(), 2);
    QCOMPARE(form.window.findChildren<QProgressBar *>().size(), 2);
    QCOMPARE(form.window.findChildren<QRadioButton *>().size(), 2);
    QCOMPARE(form.window.findChildren<QWebView *>().size(), 1);
    QVERIFY(form.window.findChildren<QPushButton *>().contains(form.ui.lblCurrentProcess));
    QVERIFY(form.window.findChildren<QLabel *>().contains(form.ui.toolButton_fan_1));
}

void TestUpdaterForm::stackingOnTheCornerPixel()
{
    Form form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));

    // Four visible one-pixel labels share (0, 0); the last raised wins.
    QCOMPARE(form.ui.centralWidget->childAt(0, 0), form.ui.dyxUpdateHeading);
    // Of the four visible corner labels, dyxTagline was raised just before dyxUpdateHeading. The
    // later-raised corner widgets, such as releaseNotes, are hidden, so childAt skips them.
    form.ui.dyxUpdateHeading->hide();
    QCOMPARE(form.ui.centralWidget->childAt(0, 0), form.ui.dyxTagline);
}

void TestUpdaterForm::fonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");

    // An empty family and size 6 mean both come from the window.
    QTest::newRow("lblUpdateMsg2") << QString() << 8 << 75 << false;
    // Here the size, 8, is set explicitly while the family is still the window's.
    QTest::newRow("lblUpdateMsg1") << QString() << 8 << 75 << false;
    QTest::newRow("releaseNotes") << QString() << 10 << 50 << false;
    QTest::newRow("btnStartGame") << QString() << 12 << 75 << false;
    QTest::newRow("btnStartStop") << QString() << 6 << 75 << false;
    QTest::newRow("btnExit") << QString() << 6 << 75 << false;
    QTest::newRow("btnHide") << QString() << 6 << 75 << false;
    QTest::newRow("btnBatAuto") << QString() << 6 << 50 << false;
    QTest::newRow("btnOpenConfigDlg") << QString() << 6 << 50 << false;
    QTest::newRow("btnOpenAutoPK") << QString() << 6 << 50 << false;
    QTest::newRow("downloadProgress_Current") << "MS Shell Dlg 2" << 8 << 9 << false;
    QTest::newRow("dyxSeal") << QString() << 6 << 50 << false;
}

void TestUpdaterForm::fonts()
{
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(int, weight);
    QFETCH(bool, italic);

    // Installed only while the form is built, because setupUi is where the sheets are looked up.
    // Removing it right away keeps it from affecting later tests.
    StyleSheetStripper stripper;
    QVERIFY(QCoreApplication::installTranslator(&stripper));
    Form form;
    QCoreApplication::removeTranslator(&stripper);
    // Proves the stripper took effect: this button's sheet would otherwise set its own font.
    QVERIFY(form.ui.btnStartStop->styleSheet().isEmpty());

    const QFont font = form.child(QString::fromLatin1(QTest::currentDataTag()))->font();
    // An empty family in the row means the widget must report the window's family.
    QCOMPARE(font.family(), family.isEmpty() ? form.window.font().family() : family);
    QCOMPARE(font.pointSize(), pointSize);
    QCOMPARE(font.weight(), weight);
    QCOMPARE(font.italic(), italic);
}

void TestUpdaterForm::statusPalette()
{
    StyleSheetStripper stripper;
    QVERIFY(QCoreApplication::installTranslator(&stripper));
    Form form;
    QCoreApplication::removeTranslator(&stripper);
    // Both status lines hold the same solid colour in every group and role, so their text does not
    // dim when the window is inactive or disabled.
    for (const QWidget *label : {form.ui.lblUpdateMsg2, form.ui.lblUpdateMsg1}) {
        const QPalette palette = label->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
                QCOMPARE(palette.brush(group, role).style(), Qt::SolidPattern);
                QCOMPARE(palette.color(group, role), rgb(244, 207, 143));
            }
        }
    }
}

void TestUpdaterForm::browserPalette()
{
    Form form;
    // No stripper is needed here: both browsers have empty style sheets, as textsAndStyleSheets
    // confirms, so their palettes show as setupUi set them.
    for (const QWidget *browser : {form.ui.releaseNotes, form.ui.streamedMessages}) {
        const QPalette palette = browser->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const bool disabled = group == QPalette::Disabled;
            QCOMPARE(palette.color(group, QPalette::WindowText), disabled ? rgb(120, 120, 120) : rgb(202, 202, 202));
            QCOMPARE(palette.color(group, QPalette::Text), disabled ? rgb(120, 120, 120) : rgb(202, 202, 202));
            QCOMPARE(palette.color(group, QPalette::BrightText), rgb(202, 202, 202));
            QCOMPARE(palette.color(group, QPalette::ButtonText), disabled ? rgb(120, 120, 120) : rgb(200, 200, 200));
            // Base has no brush style, so no base fill is painted even though its colour reads as
            // black.
            QCOMPARE(palette.brush(group, QPalette::Base).style(), Qt::NoBrush);
            QCOMPARE(palette.color(group, QPalette::Base), rgb(0, 0, 0));
        }
        // QTextBrowser derives from QFrame through QAbstractScrollArea, so this static_cast is
        // valid.
        QCOMPARE(static_cast<const QFrame *>(browser)->frameShape(), QFrame::NoFrame);
    }
}

void TestUpdaterForm::radioButtonsAreExclusive()
{
    Form form;
    QRadioButton *large = form.ui.rbtnResolution1024;
    QRadioButton *small = form.ui.rbtnResolution800;
    // The large-window option starts checked.
    QVERIFY(large->isChecked());
    QVERIFY(!small->isChecked());

    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    // Clicks need a shown window. The two radios share a parent, so auto-exclusivity unchecks the
    // other one.
    QTest::mouseClick(small, Qt::LeftButton);
    QVERIFY(small->isChecked());
    QVERIFY(!large->isChecked());
    QTest::mouseClick(large, Qt::LeftButton);
    QVERIFY(large->isChecked());
    QVERIFY(!small->isChecked());
}

void TestUpdaterForm::progressBars_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("visibleToWindow");

    // Only the alignment and the visibility differ between the two bars.
    QTest::newRow("downloadProgress_Total") << int(Qt::AlignLeft | Qt::AlignTop) << true;
    QTest::newRow("downloadProgress_Current") << int(Qt::AlignLeft | Qt::AlignVCenter) << false;
}

void TestUpdaterForm::progressBars()
{
    QFETCH(int, alignment);
    QFETCH(bool, visibleToWindow);

    Form form;
    auto *bar = qobject_cast<QProgressBar *>(form.child(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(bar);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->format(), QStringLiteral("%p%"));
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
    QCOMPARE(int(bar->alignment()), alignment);
    QVERIFY(bar->isTextVisible());
    QCOMPARE(bar->orientation(), Qt::Horizontal);
    QVERIFY(!bar->invertedAppearance());
    QCOMPARE(bar->isVisibleTo(&form.window), visibleToWindow);

    // Hidden or not, the bar follows the values it is given.
    bar->setValue(40);
    // With range 0 to 100 and format %p%, a value of 40 reads as "40%".
    QCOMPARE(bar->text(), QStringLiteral("40%"));
}

void TestUpdaterForm::newsPaneStartsBlank()
{
    Form form;
    // QTRY is used because the web view's URL may settle only after the event loop runs.
    QTRY_COMPARE(form.ui.webView->url(), QUrl(QStringLiteral("about:blank")));
}

void TestUpdaterForm::textsAndStyleSheets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("value");

    // The tag joins the name and the property, for example "btnExit text". The property is read by
    // name through QObject::property.
    auto row = [](const char *name, const char *property, const QString &value) {
        QTest::addRow("%s %s", name, property) << QString::fromLatin1(name) << QByteArray(property) << value;
    };
    // Index 1 is the central widget's sheet, the second string setupUi translates.
    row("centralWidget", "styleSheet", translatedSources.at(1));
    row("lblUpdateMsg2", "styleSheet", statusLine);
    row("lblUpdateMsg2", "text", "...");
    row("btnStartGame", "styleSheet", goldButton);
    // Written with universal character names; the result must equal the text at index 5 of
    // translatedSources.
    row("btnStartGame", "text", QString::fromUtf8("B\u1EAFt \u0110\u1EA7u"));
    row("lblUpdateMsg1", "styleSheet", statusLine);
    row("btnStartStop", "styleSheet", darkButton);
    row("btnStartStop", "text", QString::fromUtf8("Chạy Lại"));
    row("btnExit", "styleSheet", redButton);
    row("btnExit", "text", QString(QChar(0x00D7)));
    row("webView", "styleSheet", translatedSources.at(11));
    row("btnHide", "styleSheet", redButton);
    row("btnHide", "text", QString(QChar(0x2212)));
    row("btnBatAuto", "styleSheet", darkButton);
    row("btnBatAuto", "text", "Auto Train");
    row("downloadProgress_Total", "styleSheet", progressBar);
    row("downloadProgress_Total", "format", "%p%");
    row("downloadProgress_Current", "styleSheet", progressBar);
    row("downloadProgress_Current", "format", "%p%");
    row("rbtnResolution1024", "styleSheet", radioButton);
    row("rbtnResolution1024", "text", QString::fromUtf8("CỬA SỔ GAME LỚN"));
    row("rbtnResolution800", "styleSheet", radioButton);
    row("rbtnResolution800", "text", QString::fromUtf8("CỬA SỔ GAME NHỎ"));
    row("btnOpenConfigDlg", "styleSheet", darkButton);
    row("btnOpenConfigDlg", "text", QString::fromUtf8("Cấu Hình"));
    row("lblCurrentProcess", "styleSheet", processCaption);
    row("lblCurrentProcess", "text", QString::fromUtf8("Hiện tại"));
    row("lblTotalProcess", "styleSheet", processCaption);
    row("lblTotalProcess", "text", QString::fromUtf8("Toàn bộ"));
    // Not in translatedSources, so it reaches the widget exactly as written, newlines and tabs
    // included.
    row("label", "styleSheet", "QLabel\n{\n\tmargin:0;\n\tborder :0;\n border-radius: 10px;\n}");
    row("btnOpenAutoPK", "styleSheet", darkButton);
    row("btnOpenAutoPK", "text", "Auto PK");
    row("tia2", "styleSheet",
        "QLabel { \nbackground: url(:/data/Res/UI_MARODEN_NET/tia2.png);\nbackground-repeat: no-repeat;\n"
        "color: #f4cf8f;\n }");
    row("since", "styleSheet", "image:url(:/data/Res/UI_MARODEN_NET/banquyen.png)");
    row("tia1", "styleSheet",
        "QLabel { \nbackground: url(:/data/Res/UI_MARODEN_NET/tia1.png);\nbackground-repeat: no-repeat;\n"
        "color: #f4cf8f;\n }");
    row("since_2", "styleSheet", "image:url(:/data/Res/UI_MARODEN_NET/since.png)");
    row("label_2", "styleSheet", translatedSources.at(32));
    row("dyxBanner", "styleSheet", "background:transparent;border:0;");
    row("dyxSeal", "text", "KORVATH / ZERELIN");
    row("dyxSeal", "styleSheet", translatedSources.at(35));
    row("dyxTitle", "text", "ZERELIN");
    row("dyxTitle", "styleSheet", translatedSources.at(37));
    row("dyxSubtitle", "styleSheet", translatedSources.at(38));
    row("dyxTagline", "styleSheet", translatedSources.at(39));
    row("dyxNewsHeading", "text", QString::fromUtf8("TIN TỨC GIANG HỒ"));
    row("dyxNewsHeading", "styleSheet", translatedSources.at(41));
    row("dyxUpdateHeading", "styleSheet", translatedSources.at(42));
    // Every widget in emptyTexts gets a row expecting an empty text.
    for (const QString &name : emptyTexts)
        row(qPrintable(name), "text", QString());
    // A null QString compares equal to an empty sheet.
    row("releaseNotes", "styleSheet", QString());
    row("streamedMessages", "styleSheet", QString());
}

void TestUpdaterForm::textsAndStyleSheets()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, property);
    QFETCH(QString, value);

    Form form;
    // centralWidget is not below itself, so child() could not find it.
    QWidget *widget = name == QLatin1String("centralWidget") ? form.ui.centralWidget : form.child(name);
    QVERIFY2(widget, qPrintable(name));
    const QVariant actual = widget->property(property.constData());
    // property() returns an invalid QVariant for an unknown name, so a misspelled property fails
    // here instead of comparing as empty.
    QVERIFY(actual.isValid());
    QCOMPARE(actual.toString(), value);
}

void TestUpdaterForm::translationCallsInOrder()
{
    RecordingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    Form form;
    QCoreApplication::removeTranslator(&translator);

    // 43 lookups in the Updater context, every entry of translatedSources, in this order.
    QCOMPARE(translator.sources.size(), 43);
    QCOMPARE(translator.sources, translatedSources);

    // The bracketed answers show that the translations reached the window title, the button text
    // and the bar format.
    QCOMPARE(form.window.windowTitle(), QStringLiteral("<Korvath - Zerelin>"));
    QCOMPARE(form.ui.btnStartGame->text(), QString::fromUtf8("<Bắt Đầu>"));
    QCOMPARE(form.ui.downloadProgress_Current->format(), QStringLiteral("<%p%>"));
    // The hidden labels' own style sheets bypass the translator.
    QCOMPARE(form.ui.since->styleSheet(), QStringLiteral("image:url(:/data/Res/UI_MARODEN_NET/banquyen.png)"));
    // The translator answers every lookup, yet these texts stay empty.
    for (const QString &name : emptyTexts)
        QVERIFY2(form.child(name)->property("text").toString().isEmpty(), qPrintable(name));
}

void TestUpdaterForm::visibleTextsRenderInOneCoveringFamily_data()
{
    QTest::addColumn<QString>("family");

    // Each row names the single family that must cover every glyph of that widget's visible text.
    for (const char *name :
        {"lblUpdateMsg2", "btnStartGame", "btnStartStop", "btnExit", "btnHide", "btnBatAuto", "rbtnResolution1024",
            "rbtnResolution800", "btnOpenConfigDlg", "btnOpenAutoPK", "dyxSeal", "dyxNewsHeading"})
        QTest::newRow(name) << "DejaVu Sans";
    QTest::newRow("dyxTitle") << "Liberation Serif";
}

void TestUpdaterForm::visibleTextsRenderInOneCoveringFamily()
{
    QFETCH(QString, family);

    Form form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    QWidget *widget = form.child(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget->isVisible());
    const QString text = widget->property("text").toString();
    QVERIFY(!text.isEmpty());

    // One unbounded line takes the whole text, so every character is shaped and assigned a font.
    QTextLayout layout(text, widget->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();

    QSet<QString> families;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        // Each glyph run comes from one font, so collecting run families shows whether any
        // fallback font was used.
        families.insert(run.rawFont().familyName());
        // Glyph index 0 is a font's missing-glyph slot, so any 0 means a character has no glyph in
        // that run's font.
        QVERIFY2(!run.glyphIndexes().contains(0),
            qPrintable(QStringLiteral("missing glyph in %1 (%2)").arg(text, run.rawFont().familyName())));
    }
    // A single family means the text needed no fallback font, and that family must be the one the
    // row names.
    QCOMPARE(families.size(), 1);
    QCOMPARE(*families.cbegin(), family);
}

LAUNCHER_TEST_MAIN(TestUpdaterForm)
#include "tst_updaterform.moc"
