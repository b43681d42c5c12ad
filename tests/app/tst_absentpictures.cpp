/*
 * Checks that silenceAbsentFormPictures drops only warnings about the four named pictures of the
 * form folder in the resources, and passes every other message on. Each row sends one message
 * through the handler chain, with recordMessage installed beneath the silencer. The row's kept
 * flag says whether the message must arrive.
 */
#include "app/absentpictures.h"
#include "launchertest.h"

namespace {

QStringList forwarded;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    forwarded << message;
}

} // namespace

class TestAbsentPictures : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheFormPicturesAreSilenced_data();
    void onlyTheFormPicturesAreSilenced();
};

void TestAbsentPictures::onlyTheFormPicturesAreSilenced_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("kept");

    const QString complaint = QStringLiteral("Could not create pixmap from %1");
    const QString form = QStringLiteral(":/data/Res/UI_MARODEN_NET/");
    for (const QString &picture : {QStringLiteral("tia1.png"), QStringLiteral("tia2.png"),
             QStringLiteral("banquyen.png"), QStringLiteral("since.png")})
        QTest::addRow("%s", qPrintable(picture)) << int(QtWarningMsg) << complaint.arg(form + picture) << false;
    // Each row from here on is close to a silenced one in one respect and must arrive: another
    // name, a longer name, another folder, a disk path, a higher severity or other text.
    QTest::newRow("another picture of that folder") << int(QtWarningMsg) << complaint.arg(form + "tia3.png") << true;
    QTest::newRow("a name that only begins alike") << int(QtWarningMsg) << complaint.arg(form + "tia1.png.old") << true;
    QTest::newRow("the background picture")
        << int(QtWarningMsg) << complaint.arg(QStringLiteral(":/korvath_zerelin/background-v1.png")) << true;
    QTest::newRow("a file of the same name")
        << int(QtWarningMsg) << complaint.arg(QStringLiteral("/data/Res/UI_MARODEN_NET/tia1.png")) << true;
    QTest::newRow("same text, not a warning") << int(QtCriticalMsg) << complaint.arg(form + "tia1.png") << true;
    QTest::newRow("another warning") << int(QtWarningMsg)
                                     << QStringLiteral("QPainter::begin: Paint device returned engine == 0") << true;
}

void TestAbsentPictures::onlyTheFormPicturesAreSilenced()
{
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(bool, kept);

    forwarded.clear();
    // recordMessage is installed first, so whatever the silencer passes on lands in forwarded.
    const QtMessageHandler testLog = qInstallMessageHandler(recordMessage);
    silenceAbsentFormPictures();
    const QMessageLogContext context;
    qt_message_output(QtMsgType(type), context, message);
    // Restores the test framework's own handler before the comparison can log anything.
    qInstallMessageHandler(testLog);

    QCOMPARE(forwarded, kept ? QStringList(message) : QStringList());
}

LAUNCHER_TEST_MAIN(TestAbsentPictures)

#include "tst_absentpictures.moc"
