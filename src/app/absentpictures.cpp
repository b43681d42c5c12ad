/*
 * Installs a Qt message handler that drops warnings naming one of four form pictures, and hands
 * every other message to the handler it replaced.
 */
#include "app/absentpictures.h"

#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler previousHandler = nullptr;

bool namesAbsentFormPicture(const QString &message)
{
    // A message matches only if it is this prefix followed by exactly one of the four names; any
    // other text after the prefix leaves it unmatched.
    static const QString complaint = QStringLiteral("Could not create pixmap from :/data/Res/UI_MARODEN_NET/");
    if (!message.startsWith(complaint))
        return false;
    const QStringRef picture = message.midRef(complaint.size());
    return picture == QLatin1String("tia1.png") || picture == QLatin1String("tia2.png")
        || picture == QLatin1String("banquyen.png") || picture == QLatin1String("since.png");
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && namesAbsentFormPicture(message))
        return;
    // Reached only after `silenceAbsentFormPictures` has stored the handler it replaced.
    previousHandler(type, context, message);
}

} // namespace

void silenceAbsentFormPictures()
{
    previousHandler = qInstallMessageHandler(handleMessage);
}
