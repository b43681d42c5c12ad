#pragma once

#include "app/fontaliases.h"
#include "xvfbsession.h"

#include <QApplication>
#include <QtTest>

// QTEST_MAIN, with the program's font aliases in place before the application object, as in main().
// The test process itself draws off screen unless QT_QPA_PLATFORM says otherwise: real windows belong to
// an XvfbSession, never to the desktop of whoever runs the test.
#define LAUNCHER_TEST_MAIN(TestObject)                                                                                 \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        installFontAliases();                                                                                          \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

// For tests whose own widgets need a real X server (minimise, activation): the application object of the
// test connects to a private Xvfb, with openbox when withWindowManager is true. The test class is
// constructed with that session (explicit TestObject(const XvfbSession &)) to drive xdotool on it.
#define LAUNCHER_XVFB_TEST_MAIN(TestObject, withWindowManager)                                                         \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        installFontAliases();                                                                                          \
        XvfbSession xvfb(withWindowManager);                                                                           \
        if (!xvfb.isRunning()) {                                                                                       \
            qCritical("%s", qPrintable(xvfb.errorString()));                                                           \
            return 1;                                                                                                  \
        }                                                                                                              \
        xvfb.useForThisProcess();                                                                                      \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc(xvfb);                                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
