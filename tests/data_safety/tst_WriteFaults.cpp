// Makes each file call of one engine flush, one document save and one backup copy fail in turn, with
// the errors of a full disk, a failing drive and a lost permission, through the preloaded fault shim.
// Each time the failure must be told where its layer tells failures (the engine and the document
// save throw, the backup copy stays silent), every file must be whole (the old bytes or the new),
// no temp file may stay, and the change must still be in memory, so that the next save writes it.

#include "FaultRows.h"
#include "FaultShim.h"
#include "SafetyEnvironment.h"
#include "SafetyFolder.h"
#include "SafetySteps.h"
#include "uBigIni.h"

#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <system_error>

namespace {

const QByteArray flushedBefore = "[Viewer]\r\nTop=1\r\n\r\n[Options]\r\nDoNotifier=1\r\n\r\n";
const QByteArray flushedAfter = "[Viewer]\r\nTop=2\r\n\r\n[Options]\r\nDoNotifier=1\r\n\r\n";

// A list open in a document, with a change made and not yet saved. The settings' recent list names
// another file first, so that the save rewrites the settings too.
struct PendingSave {
    PendingSave() : folder(dir.path()), open(folder)
    {
        folder.Create();
        WriteFileBytes(folder.list, listBefore);
        WriteFileBytes(other, "[Content]\r\nCount=0\r\n\r\n");
        open.document.LoadFile(folder.list);
        WriteFileBytes(folder.settings, settingsBefore);
        ApplyStep(open, 1);
    }

    QTemporaryDir dir;
    SafetyFolder folder;
    SafetyDocument open;
    const QString other = folder.root + QStringLiteral("Other.zeliToDoSimple");
    const QByteArray listBefore = GeneratedList(30);
    const QByteArray listAfter = ListAfterStep(listBefore, 1);
    const QByteArray settingsBefore = "[MRU]\r\nCount=1\r\n1=" + QFile::encodeName(other) + "\r\n\r\n";
    const QByteArray settingsAfter = "[MRU]\r\nCount=2\r\n1=" + QFile::encodeName(folder.list) + "\r\n2="
                                   + QFile::encodeName(other) + "\r\n\r\n";
};

// A backup to take: the list on disk changed since the last copy.
struct PendingBackup {
    PendingBackup() : folder(dir.path()), open(folder)
    {
        folder.Create();
        WriteFileBytes(folder.list, before);
        open.document.LoadFile(folder.list);
        WriteFileBytes(folder.list, after);
    }

    QTemporaryDir dir;
    SafetyFolder folder;
    SafetyDocument open;
    const QByteArray before = GeneratedList(20);
    const QByteArray after = GeneratedList(21);
};

} // namespace

class TestWriteFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!FaultShim::Find())
            QSKIP("needs the fault shim preloaded (LD_PRELOAD); ctest sets it");
        qputenv("TMPDIR", QFile::encodeName(SafetyWorkFolder()));
    }

    void engineFlush_data()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("flush.ini"));
        WriteFileBytes(path, flushedBefore);
        TBigIniFile ini(QFile::encodeName(path).toStdString());
        ini.WriteInteger("Viewer", "Top", 2);
        AddFaultRows(CallsOf(dir.path(), [&] { ini.UpdateFile(); }), dir.path());
    }

    void engineFlush()
    {
        QFETCH(int, call);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("flush.ini"));
        WriteFileBytes(path, flushedBefore);
        TBigIniFile ini(QFile::encodeName(path).toStdString());
        ini.WriteInteger("Viewer", "Top", 2);
        std::optional<std::system_error> raised;
        {
            const ArmedShim shim(dir.path(), call, error);
            try {
                ini.UpdateFile();
            } catch (const std::system_error& failure) {
                raised = failure;
            }
            QVERIFY(shim.Fired());
        }
        const QByteArray found = ReadFileBytes(path);
        QVERIFY2(found == flushedBefore || found == flushedAfter, found.constData());
        QCOMPARE(StrayFiles(dir.path() + QLatin1Char('/'), {QStringLiteral("flush.ini")}), QStringList());
        if (found == flushedBefore) {
            QVERIFY2(raised, "a flush that wrote nothing must say so");
            QCOMPARE(raised->code().value(), error);
            QVERIFY(QString::fromLocal8Bit(raised->what()).contains(path));
        }
        QCOMPARE(ini.Modified(), raised.has_value());
        ini.UpdateFile();
        QCOMPARE(ReadFileBytes(path), flushedAfter);
    }

    void documentSave_data()
    {
        PendingSave pending;
        const QStringList calls
            = CallsOf(pending.folder.root, [&] { pending.open.document.SaveFile(pending.folder.list); });
        // The backup comes last and begins by reading the list.
        FBackupStart = int(calls.indexOf(QStringLiteral("open ") + pending.folder.list)) + 1;
        QVERIFY(FBackupStart > 0);
        AddFaultRows(calls, pending.folder.root);
    }

    void documentSave()
    {
        QFETCH(int, call);
        QFETCH(int, error);
        PendingSave pending;
        const SafetyFolder& folder = pending.folder;
        std::optional<QString> raised;
        {
            const ArmedShim shim(folder.root, call, error);
            try {
                pending.open.document.SaveFile(folder.list);
            } catch (const std::exception& failure) {
                raised = QString::fromLocal8Bit(failure.what());
            }
            QVERIFY(shim.Fired());
        }
        const QByteArray list = ReadFileBytes(folder.list);
        const QByteArray settings = ReadFileBytes(folder.settings);
        const QByteArray backup = ReadFileBytes(folder.blackbox);
        QVERIFY(list == pending.listBefore || list == pending.listAfter);
        QVERIFY2(settings == pending.settingsBefore || settings == pending.settingsAfter, settings.constData());
        QVERIFY(backup == pending.listBefore || backup == pending.listAfter);
        QCOMPARE(StrayFiles(folder), QStringList());
        if (list == pending.listBefore || settings == pending.settingsBefore)
            QVERIFY2(raised, "a save that did not reach the disk must say so");
        if (call >= FBackupStart) {
            QVERIFY2(!raised, qPrintable(QStringLiteral("a failed backup must stay silent: ") + *raised));
            QCOMPARE(list, pending.listAfter);
        }

        pending.open.document.SaveFile(folder.list);
        QCOMPARE(ReadFileBytes(folder.list), pending.listAfter);
        QCOMPARE(ReadFileBytes(folder.settings), pending.settingsAfter);
        QCOMPARE(ReadFileBytes(folder.blackbox), pending.listAfter);
        QCOMPARE(StrayFiles(folder), QStringList());
    }

    void backupCopy_data()
    {
        PendingBackup pending;
        AddFaultRows(CallsOf(pending.folder.root, [&] { pending.open.document.CopyToBlackbox(); }),
                     pending.folder.root);
    }

    void backupCopy()
    {
        QFETCH(int, call);
        QFETCH(int, error);
        PendingBackup pending;
        {
            const ArmedShim shim(pending.folder.root, call, error);
            pending.open.document.CopyToBlackbox();
            QVERIFY(shim.Fired());
        }
        const QByteArray backup = ReadFileBytes(pending.folder.blackbox);
        QVERIFY(backup == pending.before || backup == pending.after);
        QCOMPARE(StrayFiles(pending.folder), QStringList());
        pending.open.document.CopyToBlackbox();
        QCOMPARE(ReadFileBytes(pending.folder.blackbox), pending.after);
        QCOMPARE(QFileInfo(pending.folder.blackbox).lastModified(), QFileInfo(pending.folder.list).lastModified());
    }

private:
    int FBackupStart = 0;
};

QTEST_GUILESS_MAIN(TestWriteFaults)
#include "tst_WriteFaults.moc"
