/*
 * Tests the options dialog that btnOpenConfigDlg opens. The dialog runs modally inside the click,
 * so whenOpen queues a zero-delay callback that fires inside the dialog's own event loop. That
 * callback records what the dialog shows into a Seen, runs the test's action, and rejects the
 * dialog if it is still open. Each test reads Seen only after the click returns. The tests cover
 * each way of closing, the content and style sheets, the state of the boxes on a second opening,
 * and the progress that runs while the dialog is open.
 */
#include "demofixture.h"
#include "launchertest.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

#include <functional>

namespace {

// What the dialog showed while it was open.
struct Seen
{
    // Stays false if the callback found no modal dialog, for example when the click opened none.
    bool found = false;
    QString title;
    QStringList texts;
    QList<bool> checks;
    QString styleSheet;
    // True only if an OK button exists with no style sheet, no tip and no cursor set on it.
    bool okUnstyled = false;
};

QDialog *openDialog()
{
    // While a dialog's exec loop runs, this is that dialog; otherwise it is null or not a dialog.
    return qobject_cast<QDialog *>(QApplication::activeModalWidget());
}

QPushButton *okButton(QDialog *dialog)
{
    // Returns the first QPushButton found in the dialog, which the tests treat as its OK button.
    return dialog->findChild<QPushButton *>();
}

// Arms a look at the dialog that the next click opens, then `act` on it; the click returns once it is closed.
void whenOpen(Seen *seen, const std::function<void(QDialog *)> &act)
{
    // Queued now; the next event-loop turn happens inside the dialog's exec that the following
    // click starts.
    QTimer::singleShot(0, [seen, act] {
        QDialog *dialog = openDialog();
        if (!dialog)
            return;
        seen->found = true;
        seen->title = dialog->windowTitle();
        // Direct children in creation order. A checkbox is also a QAbstractButton, so its text and
        // its check state are both recorded: two labels, two boxes and the button give five texts
        // and two checks.
        const auto widgets = dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (const QWidget *widget : widgets) {
            if (const auto *label = qobject_cast<const QLabel *>(widget))
                seen->texts.append(label->text());
            if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
                seen->texts.append(button->text());
            if (const auto *box = qobject_cast<const QCheckBox *>(widget))
                seen->checks.append(box->isChecked());
        }
        seen->styleSheet = dialog->styleSheet();
        const QPushButton *ok = okButton(dialog);
        // WA_SetCursor is set once setCursor has been called on the widget.
        seen->okUnstyled
            = ok && ok->styleSheet().isEmpty() && ok->toolTip().isEmpty() && !ok->testAttribute(Qt::WA_SetCursor);
        act(dialog);
        // Whatever `act` did, the test must not hang in the dialog.
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
}

} // namespace

class TestOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void closes_data();
    void closes();
    void secondOpeningStartsAfresh();
    void updateRunsWhileOpen();
};

void TestOptionsDialog::closes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << "ok";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("window close") << "close";
}

void TestOptionsDialog::closes()
{
    QFETCH(QString, how);

    DemoFixture demo;
    demo.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&demo.window));
    // Comparing this count afterwards shows that the dialog is deleted once it closes.
    const int childrenBefore = demo.window.findChildren<QObject *>().size();

    Seen seen;
    bool closedByAct = false;
    whenOpen(&seen, [how, &closedByAct](QDialog *dialog) {
        if (how == QLatin1String("ok"))
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        // Taken right after the action, before whenOpen's fallback could close the dialog itself.
        closedByAct = !dialog->isVisible();
    });
    QTest::mouseClick(demo.ui.btnOpenConfigDlg, Qt::LeftButton);

    QVERIFY(seen.found);
    QVERIFY(closedByAct);
    QCOMPARE(seen.title, QStringLiteral("Tùy chọn · Demo"));
    QCOMPARE(seen.texts,
        QStringList({QStringLiteral("THIẾT LẬP TRÌNH DIỄN"), QStringLiteral("Âm thanh giao diện"),
            QStringLiteral("Tự động vào game sau cập nhật"),
            QStringLiteral("Các tùy chọn chỉ minh họa, không ghi cấu hình game."), QStringLiteral("Đồng ý")}));
    QCOMPARE(seen.checks, QList<bool>({true, false}));
    QCOMPARE(seen.styleSheet.size(), 133);
    QCOMPARE(seen.styleSheet,
        QStringLiteral("QDialog{background:#182426;} QLabel,QCheckBox{color:#ecdbb2;padding:8px;} "
                       "QPushButton{padding:10px;background:#b98c42;color:#181a16;}"));
    QVERIFY2(seen.okUnstyled, "the dialog's button keeps the toolkit's look");

    QVERIFY(!openDialog());
    QVERIFY(demo.window.findChildren<QDialog *>().isEmpty());
    QCOMPARE(demo.window.findChildren<QObject *>().size(), childrenBefore);
}

void TestOptionsDialog::secondOpeningStartsAfresh()
{
    DemoFixture demo;
    demo.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&demo.window));

    Seen first;
    QList<bool> changedTo;
    whenOpen(&first, [&changedTo](QDialog *dialog) {
        const auto boxes = dialog->findChildren<QCheckBox *>();
        for (QCheckBox *box : boxes) {
            // Clicking toggles each box, so the defaults true and false become false and true.
            box->click();
            changedTo.append(box->isChecked());
        }
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    QTest::mouseClick(demo.ui.btnOpenConfigDlg, Qt::LeftButton);
    QVERIFY(first.found);
    QCOMPARE(changedTo, QList<bool>({false, true}));

    Seen second;
    whenOpen(&second, [](QDialog *) {});
    QTest::mouseClick(demo.ui.btnOpenConfigDlg, Qt::LeftButton);
    QVERIFY(second.found);
    // The second opening shows the defaults again, so the first opening's changes were not kept.
    QCOMPARE(second.checks, QList<bool>({true, false}));
}

void TestOptionsDialog::updateRunsWhileOpen()
{
    DemoFixture demo;
    demo.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&demo.window));

    Seen seen;
    bool advanced = false;
    const Ui::Updater *ui = &demo.ui;
    whenOpen(&seen, [ui, &advanced](QDialog *) {
        const int current = ui->downloadProgress_Current->value();
        // qWaitFor keeps processing events while the dialog is modal; a changed value shows that
        // the progress timer still fires.
        advanced = QTest::qWaitFor([ui, current] { return ui->downloadProgress_Current->value() != current; });
    });
    QTest::mouseClick(demo.ui.btnOpenConfigDlg, Qt::LeftButton);
    QVERIFY(seen.found);
    QVERIFY2(advanced, "the update timer kept running under the modal dialog");
}

LAUNCHER_TEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
