// Kills the save driver at each file call of one save in turn (before the call, and after the last),
// through the preloaded fault shim, as crash tests of databases do. The save writes the settings, the
// list and its backup. After each kill every file must be whole, and the next save must leave no temp
// file behind.

#include "ChildProcess.h"
#include "FaultRows.h"
#include "FaultShim.h"
#include "InterruptedSave.h"
#include "SafetyEnvironment.h"
#include "SafetyFolder.h"
#include "SafetySteps.h"
#include "SaveRecord.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>

namespace {

// A folder with the generated list, before the driver's first save.
struct StartedList {
    StartedList() : folder(dir.path())
    {
        folder.Create();
        WriteFileBytes(folder.list, list);
        WriteSaveRecord(folder.record, {0, list});
    }

    // Runs the driver for one save of the next step, with the shim armed as `fault` says.
    QByteArray SaveOnce(const QString& fault)
    {
        const int step = ReadSaveRecord(folder.record)->step + 1;
        ChildProcess driver({QStringLiteral(SAFETY_DRIVER), folder.root, QString::number(step),
                             QStringLiteral("--saves"), QStringLiteral("1"), QStringLiteral("--fault"),
                             QStringLiteral("--reset-recent")},
                            {QStringLiteral("ZELI_FAULT=") + fault});
        status = driver.Wait();
        return driver.Output();
    }

    QTemporaryDir dir;
    SafetyFolder folder;
    const QByteArray list = GeneratedList(40);
    int status = 0;
};

QString KillFault(int call, FaultShim::Action action)
{
    return QStringLiteral("* %1 0 %2").arg(call).arg(int(action));
}

} // namespace

class TestKillAtEachCall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!FaultShim::Find())
            QSKIP("needs the fault shim preloaded (LD_PRELOAD); ctest sets it");
        qputenv("TMPDIR", QFile::encodeName(SafetyWorkFolder()));
    }

    void killedSaveLeavesWholeFiles_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<int>("action");
        StartedList started;
        const QByteArray output = started.SaveOnce(KillFault(0, FaultShim::Fail));
        const QRegularExpressionMatch calls
            = QRegularExpression(QStringLiteral("calls (\\d+)")).match(QString::fromLatin1(output));
        QVERIFY2(calls.hasMatch(), output.constData());
        const int count = calls.captured(1).toInt();
        for (int call = 1; call <= count; ++call)
            QTest::addRow("before call %d", call) << call << int(FaultShim::KillBefore);
        QTest::addRow("after call %d", count) << count << int(FaultShim::KillAfter);
    }

    void killedSaveLeavesWholeFiles()
    {
        QFETCH(int, call);
        QFETCH(int, action);
        StartedList started;
        const SafetyFolder& folder = started.folder;
        started.SaveOnce(KillFault(call, FaultShim::Action(action)));
        QVERIFY(WIFSIGNALED(started.status) && WTERMSIG(started.status) == SIGKILL);

        InterruptedSave found(folder, *ReadSaveRecord(folder.record));
        QVERIFY(found.ListState() != InterruptedSave::State::Torn);
        QVERIFY(found.BackupIsWhole({}));
        const QByteArray settings = ReadFileBytes(folder.settings);
        const QByteArray wholeSettings = "[MRU]\r\nCount=1\r\n1=" + QFile::encodeName(folder.list) + "\r\n\r\n";
        QVERIFY2(!FileExistsAt(folder.settings) || settings == wholeSettings, settings.constData());
        if (!StrayFiles(folder).isEmpty())
            ++FKillsThatLeftATempFile;
        ++FKills;

        found.Settle(folder);
        started.SaveOnce(KillFault(0, FaultShim::Fail));
        QCOMPARE(StrayFiles(folder), QStringList());
        QCOMPARE(ReadFileBytes(folder.list), ReadSaveRecord(folder.record)->list);
        QCOMPARE(ReadFileBytes(folder.blackbox), ReadFileBytes(folder.list));
    }

    void cleanupTestCase()
    {
        qInfo("kills at a file call: %d, of which left a temp file until the next save: %d", FKills,
              FKillsThatLeftATempFile);
    }

private:
    int FKills = 0;
    int FKillsThatLeftATempFile = 0;
};

QTEST_GUILESS_MAIN(TestKillAtEachCall)
#include "tst_KillAtEachCall.moc"
