// Makes each file call of the main form's close (the settings written, then the list saved) fail in
// turn through the preloaded fault shim. Each file must stay whole, no temp file may stay, and a
// failure that kept a file from being written must be told in the warning dialog with its path.

#include "DialogRecorder.h"
#include "FaultRows.h"
#include "FaultShim.h"
#include "SafetyFolder.h"
#include "SafetySteps.h"
#include "TestHome.h"
#include "uMain.h"

#include <QTest>

#include <memory>

namespace {

// The program started on a list in a fresh account, with one check box clicked since the last save.
struct ClosingMain {
    ClosingMain()
    {
        TestHome::Write(list, GeneratedList(12));
        TestHome::Write(home.SettingsFile(), "[Options]\r\nLastFile=" + QFile::encodeName(other) + "\r\nLastDir=\r\n");
        main = std::make_unique<TfrmMain>(QStringList{list});
        TaskListModel& rows = main->Document().Model();
        rows.setComplete(0, !rows.at(0).complete);
        settingsBefore = Neutral(home.SettingsFile());
        listBefore = Neutral(list);
    }

    // The bytes of `path`, with this account's folder named neutrally so that runs compare.
    QByteArray Neutral(const QString& path) const
    {
        return ReadFileBytes(path).replace(QFile::encodeName(Root()), "<root>");
    }
    QString Root() const { return home.Path(QStringLiteral("data")); }

    TestHome home;
    const QString list = home.Path(QStringLiteral("data/lists/Tasks.zeliToDoSimple"));
    const QString other = home.Path(QStringLiteral("data/lists/Other.zeliToDoSimple"));
    std::unique_ptr<TfrmMain> main;
    QByteArray settingsBefore;
    QByteArray listBefore;
};

} // namespace

class TestCloseFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!FaultShim::Find())
            QSKIP("needs the fault shim preloaded (LD_PRELOAD); ctest sets it");
    }

    void closeStoresSettingsAndList_data()
    {
        ClosingMain closing;
        const QStringList calls = CallsOf(closing.Root(), [&] { closing.main->FormClose(); });
        FSettingsAfter = closing.Neutral(closing.home.SettingsFile());
        FListAfter = closing.Neutral(closing.list);
        QVERIFY(FSettingsAfter != closing.settingsBefore && FListAfter != closing.listBefore);
        AddFaultRows(calls, closing.Root());
    }

    void closeStoresSettingsAndList()
    {
        QFETCH(int, call);
        QFETCH(int, error);
        ClosingMain closing;
        DialogRecorder recorder;
        const ToldDialogs& told = recorder.told;
        {
            const ArmedShim shim(closing.Root(), call, error);
            closing.main->FormClose();
            QVERIFY(shim.Fired());
        }
        const QByteArray settings = closing.Neutral(closing.home.SettingsFile());
        const QByteArray list = closing.Neutral(closing.list);
        QVERIFY(settings == closing.settingsBefore || settings == FSettingsAfter);
        QVERIFY(list == closing.listBefore || list == FListAfter);
        QCOMPARE(StrayFiles(closing.home.AppFolder(), {QStringLiteral("Wrenlow.cfg"), QStringLiteral("Blackbox")}),
                 QStringList());
        QCOMPARE(StrayFiles(QFileInfo(closing.list).path() + QLatin1Char('/'),
                            {QStringLiteral("Tasks.zeliToDoSimple"), QStringLiteral("Other.zeliToDoSimple")}),
                 QStringList());
        QCOMPARE(StrayFiles(closing.home.BlackboxDir(), {QStringLiteral("Tasks.zeliToDoSimple")}), QStringList());
        if (settings == closing.settingsBefore)
            QVERIFY2(told.texts.contains(closing.home.SettingsFile()), qPrintable(told.texts));
        if (list == closing.listBefore)
            QVERIFY2(told.texts.contains(closing.list), qPrintable(told.texts));
        QVERIFY(told.dialogs.isEmpty() || told.dialogs == QStringList{QStringLiteral("TfrmDLGWarning")});

        // The list's change is still in memory: the next save writes it.
        closing.main->Document().SaveFile(closing.list);
        QCOMPARE(closing.Neutral(closing.list), FListAfter);
    }

private:
    QByteArray FSettingsAfter;
    QByteArray FListAfter;
};

QTEST_MAIN(TestCloseFaults)
#include "tst_CloseFaults.moc"
