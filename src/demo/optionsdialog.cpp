#include "demo/optionsdialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void showOptionsDialog(QWidget *window)
{
    // Everything lives on this stack frame, children after their dialog, so they go first and the dialog
    // never deletes one of them itself.
    QDialog dialog(window, Qt::WindowFlags());
    dialog.setWindowTitle(QStringLiteral("Tùy chọn · Demo"));
    QVBoxLayout layout(&dialog);
    QLabel heading(QStringLiteral("THIẾT LẬP TRÌNH DIỄN"));
    layout.addWidget(&heading);
    QCheckBox sound(QStringLiteral("Âm thanh giao diện"));
    sound.setChecked(true);
    layout.addWidget(&sound);
    QCheckBox autoEnter(QStringLiteral("Tự động vào game sau cập nhật"));
    layout.addWidget(&autoEnter);
    QLabel note(QStringLiteral("Các tùy chọn chỉ minh họa, không ghi cấu hình game."));
    layout.addWidget(&note);
    QPushButton ok(QStringLiteral("Đồng ý"));
    layout.addWidget(&ok);
    QObject::connect(&ok, &QAbstractButton::clicked, &dialog, &QDialog::accept);
    dialog.setStyleSheet(QStringLiteral("QDialog{background:#182426;} QLabel,QCheckBox{color:#ecdbb2;padding:8px;} "
                                        "QPushButton{padding:10px;background:#b98c42;color:#181a16;}"));
    dialog.exec();
}
