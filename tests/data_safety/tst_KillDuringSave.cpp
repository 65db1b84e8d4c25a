// Kills the save driver with SIGKILL at random moments while it saves, over and over, and checks
// after each kill that the list is whole: exactly the state before or after the save it was in.
// ZELI_KILL_CYCLES sets the number of kills (CI: 1000), ZELI_KILL_SEED repeats a run.
// The named-temp run takes a fifth of the kills; the in-place control ZELI_KILL_CONTROL_CYCLES (100).

#include "ChildProcess.h"
#include "InterruptedSave.h"
#include "SafetyEnvironment.h"
#include "SafetyFolder.h"
#include "SafetySteps.h"
#include "SaveRecord.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <random>

namespace {

constexpr int listTasks = 150;

struct Figures {
    int cycles = 0;
    int savesCompleted = 0;
    int killsInsideASave = 0;
    int listBefore = 0;
    int listAfter = 0;
    int torn = 0;
    int brokenBackups = 0;
    int brokenSettings = 0;
    int tempFilesSeenAfterAKill = 0;
};

class KillCampaign {
public:
    KillCampaign(const QString& root, QStringList driverOptions, unsigned seed)
        : FFolder(root), FOptions(std::move(driverOptions)), FRandom(seed)
    {
        FFolder.Create();
        const QByteArray start = GeneratedList(listTasks);
        WriteFileBytes(FFolder.list, start);
        WriteSaveRecord(FFolder.record, {0, start});
        const QString saved = FOptions.contains(QStringLiteral("--in-place")) ? FFolder.shadow : FFolder.list;
        FWholeSettings = "[MRU]\r\nCount=1\r\n1=" + QFile::encodeName(saved) + "\r\n\r\n";
    }

    // Times a few saves, so that kills can be spread over the length of a save.
    bool Calibrate()
    {
        ChildProcess driver(Command(1, 20));
        QElapsedTimer clock;
        clock.start();
        if (driver.WaitForLine("loaded", 30000).isEmpty())
            return false;
        FStartMicroseconds = clock.nsecsElapsed() / 1000;
        clock.restart();
        const bool done = !driver.WaitForLine("end 20", 60000).isEmpty();
        FSaveMicroseconds = std::max<qint64>(clock.nsecsElapsed() / 1000 / 20, 100);
        driver.Wait();
        return done && Check(driver.Output());
    }

    void RunCycle()
    {
        const std::optional<SaveRecord> record = ReadSaveRecord(FFolder.record);
        ChildProcess driver(Command(record->step + 1, -1));
        if (std::uniform_int_distribution(0, 3)(FRandom) == 0) {
            Pause(FStartMicroseconds);  // now and then during start-up and the load
        } else {
            driver.WaitForLine("begin", 30000);
            Pause(4 * FSaveMicroseconds);
        }
        driver.Kill();
        driver.Wait();
        ++FFigures.cycles;
        Check(driver.Output());
    }

    // One save to the end with nothing killed: what a kill left behind must be gone after it.
    // Returns the files still there; `empty` gets those without content.
    QStringList FinishCleanly(QStringList& empty)
    {
        const std::optional<SaveRecord> record = ReadSaveRecord(FFolder.record);
        ChildProcess driver(Command(record->step + 1, 1));
        driver.Wait();
        Check(driver.Output());
        QStringList left = StrayFiles(FFolder);
        for (const QString& file : left) {
            if (QFileInfo(file).size() == 0)
                empty.append(file);
        }
        return left;
    }

    const Figures& Result() const { return FFigures; }
    qint64 SaveMicroseconds() const { return FSaveMicroseconds; }

private:
    QStringList Command(int firstStep, long saves) const
    {
        QStringList command{QStringLiteral(SAFETY_DRIVER), FFolder.root, QString::number(firstStep)};
        if (saves >= 0)
            command << QStringLiteral("--saves") << QString::number(saves);
        return command + FOptions;
    }

    void Pause(qint64 upToMicroseconds)
    {
        ::usleep(useconds_t(std::uniform_int_distribution<qint64>(0, upToMicroseconds)(FRandom)));
    }

    // Judges what the driver left, and makes the folder ready for the next cycle.
    bool Check(const QByteArray& output)
    {
        FFigures.savesCompleted += int(output.count("\nend ") + output.startsWith("end "));
        const QList<QByteArray> lines = output.trimmed().split('\n');
        FFigures.killsInsideASave += lines.last().startsWith("begin");
        FFigures.tempFilesSeenAfterAKill += int(StrayFiles(FFolder).size());

        InterruptedSave found(FFolder, *ReadSaveRecord(FFolder.record));
        const InterruptedSave::State state = found.ListState();
        FFigures.listBefore += state == InterruptedSave::State::Before;
        FFigures.listAfter += state == InterruptedSave::State::After;
        FFigures.torn += state == InterruptedSave::State::Torn;
        found.Settle(FFolder);
        const bool backupWhole = found.BackupIsWhole(FEarlierBackups);
        FFigures.brokenBackups += !backupWhole;
        FEarlierBackups = {ReadFileBytes(FFolder.blackbox)};
        const QByteArray settings = ReadFileBytes(FFolder.settings);
        FFigures.brokenSettings += !settings.isEmpty() && settings != FWholeSettings;
        return backupWhole;
    }

    const SafetyFolder FFolder;
    const QStringList FOptions;
    std::mt19937 FRandom;
    QByteArray FWholeSettings;
    QList<QByteArray> FEarlierBackups;
    qint64 FStartMicroseconds = 20000;
    qint64 FSaveMicroseconds = 2000;
    Figures FFigures;
};

unsigned Seed()
{
    bool isNumber = false;
    const unsigned seed = qEnvironmentVariable("ZELI_KILL_SEED").toUInt(&isNumber);
    return isNumber ? seed : std::random_device{}();
}

} // namespace

class TestKillDuringSave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The driver and the redone saves work in the same place.
        qputenv("TMPDIR", QFile::encodeName(SafetyWorkFolder()));
    }

    void killsLeaveAWholeList_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("cycles");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<bool>("emptyTempsMayStay");
        const int cycles = EnvironmentCount("ZELI_KILL_CYCLES", CI_KILL_CYCLES);
        QTest::newRow("unnamed temp files") << QStringList() << cycles << true << false;
        // A named temp file is visible for a moment before its commit locks it; one left empty by a kill
        // then is only removed a minute later (nothing is lost: it never held data).
        QTest::newRow("named temp files") << QStringList{QStringLiteral("--named-temps")} << cycles / 5 << true
                                          << true;
        // The control: the same kills against a writer that rewrites the list in place must tear it.
        QTest::newRow("in-place control") << QStringList{QStringLiteral("--in-place")}
                                          << EnvironmentCount("ZELI_KILL_CONTROL_CYCLES", 100) << false << false;
    }

    void killsLeaveAWholeList()
    {
        QFETCH(QStringList, options);
        QFETCH(int, cycles);
        QFETCH(bool, safe);
        QFETCH(bool, emptyTempsMayStay);
        const unsigned seed = Seed();
        QTemporaryDir root;
        KillCampaign campaign(root.path(), options, seed);
        QVERIFY(campaign.Calibrate());
        for (int cycle = 0; cycle < cycles; ++cycle)
            campaign.RunCycle();
        QStringList emptyLeftOver;
        const QStringList leftOver = campaign.FinishCleanly(emptyLeftOver);
        const Figures& figures = campaign.Result();
        qInfo("seed %u, save %lld us: kill cycles %d, saves completed %d, kills inside a save %d, list found "
              "before %d / after %d the save, torn files %d, broken backups %d, broken settings %d, temp files "
              "seen right after a kill %d, left at the end %lld (empty %lld)",
              seed, campaign.SaveMicroseconds(), figures.cycles, figures.savesCompleted, figures.killsInsideASave,
              figures.listBefore, figures.listAfter, figures.torn, figures.brokenBackups, figures.brokenSettings,
              figures.tempFilesSeenAfterAKill, static_cast<long long>(leftOver.size()),
              static_cast<long long>(emptyLeftOver.size()));
        if (!safe) {
            QVERIFY2(figures.torn > 0, "the harness must see the torn files of an in-place writer");
            return;
        }
        QCOMPARE(figures.torn, 0);
        QCOMPARE(figures.brokenBackups, 0);
        QCOMPARE(figures.brokenSettings, 0);
        QCOMPARE(leftOver, emptyTempsMayStay ? emptyLeftOver : QStringList());
    }
};

QTEST_GUILESS_MAIN(TestKillDuringSave)
#include "tst_KillDuringSave.moc"
