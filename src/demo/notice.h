#pragma once

#include <QString>

class QWidget;

// A short text shown as a tool tip just above a control: how the controls that only pretend to act answer a click.
struct Notice
{
    QWidget *window = nullptr;

    void operator()(QWidget *anchor, const QString &text) const;
};
