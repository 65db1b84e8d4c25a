// Two instances save their own lists over and over and share one settings file, as two programs
// started from the recent list do. Meanwhile the settings file is read again and again: it must
// always be a whole file, the last writer's (ZELI_INSTANCE_SECONDS long, CI: 3).

#include "ChildProcess.h"
#include "InterruptedSave.h"
#include "SafetyEnvironment.h"
#include "SafetyFolder.h"
#include "SafetySteps.h"
#include "SaveRecord.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Why `bytes` is not a whole settings file as the instances write it; "" when it is one.
// `lists` maps each list to its folder.
QString SettingsFault(const QByteArray& bytes, const QMap<QByteArray, QByteArray>& lists)
{
    // A whole file ends with an empty line, so bytes that stop anywhere else, such as a file cut
    // off in the middle of a write, fail here first.
    if (!bytes.endsWith("\r\n\r\n"))
        return QStringLiteral("no empty line at the end");
    QMap<QByteArray, QMap<QByteArray, QByteArray>> sections;
    // Drops the closing CR LF pair and turns each blank line into a form feed, so splitting on it
    // gives one block per section; e.g. "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n" gives the blocks
    // "[A]\r\nx=1" and "[B]\r\ny=2".
    for (const QByteArray& block : QByteArray(bytes).chopped(4).replace("\r\n\r\n", "\f").split('\f')) {
        // Splits on LF alone, so every line but the last line of a block keeps its trailing CR.
        const QList<QByteArray> lines = block.split('\n');
        // The header must end in "]\r", which it can only do when a key line follows it; a section
        // with no keys fails here.
        if (!lines.first().startsWith('[') || !lines.first().endsWith("]\r"))
            return QStringLiteral("a block without its header: ") + QString::fromLocal8Bit(block);
        // chopped(1) drops only the CR, so map keys keep their brackets, e.g. "[MRU]"; a header
        // that comes twice merges into one map.
        QMap<QByteArray, QByteArray>& keys = sections[lines.first().chopped(1)];
        for (const QByteArray& line : lines.mid(1)) {
            const qsizetype equals = line.indexOf('=');
            if (equals < 0)
                return QStringLiteral("a line without a value");
            // The key runs up to the first '=' and the value after it; the CR is cut from every
            // line that has one, which is all but the block's last.
            keys[line.left(equals)] = line.mid(equals + 1).chopped(line.endsWith('\r') ? 1 : 0);
        }
    }
    // A missing section gives an empty map, so Count reads 0 and the next check fails.
    const QMap<QByteArray, QByteArray> recent = sections.value("[MRU]");
    const int count = recent.value("Count").toInt();
    // With two lists, "Count=2" plus the keys "1" and "2" gives a section size of 3; a Count
    // outside 1 to the number of lists, or an extra or missing key, fails.
    if (count < 1 || count > lists.size() || recent.size() != count + 1)
        return QStringLiteral("a broken recent list");
    QSet<QByteArray> listed;
    for (int entry = 1; entry <= count; ++entry)
        listed.insert(recent.value(QByteArray::number(entry)));
    // A repeated entry shrinks the set below Count, and an entry that is not the encoded path of
    // one of the lists, "" for a missing key included, is not in the key set.
    if (listed.size() != count || !QSet<QByteArray>(lists.keyBegin(), lists.keyEnd()).contains(listed))
        return QStringLiteral("a recent list naming unknown files");
    // Options may be absent; when present, LastFile must be one of the lists and LastDir that
    // list's folder.
    if (sections.contains("[Options]")) {
        const QMap<QByteArray, QByteArray> options = sections.value("[Options]");
        if (!lists.contains(options.value("LastFile")) || lists.value(options.value("LastFile")) != options.value("LastDir"))
            return QStringLiteral("a last file that is not one of the lists");
    }
    // The recent list is known to exist by now, so this passes only when it is the one section
    // besides an optional Options.
    return sections.size() - sections.contains("[Options]") == 1 ? QString() : QStringLiteral("unknown sections");
}

} // namespace

class TestTwoInstances : public QObject {
    Q_OBJECT
private slots:
    // Points TMPDIR at the safety work folder, so that QTemporaryDir and other temporary folders
    // this process makes later land there.
    void initTestCase() { qputenv("TMPDIR", QFile::encodeName(SafetyWorkFolder())); }

    void sharedSettingsStayWhole()
    {
        // One temporary base holds both instance folders and the shared settings folder.
        QTemporaryDir base;
        const QString settings = base.filePath(QStringLiteral("shared/Wrenlow.cfg"));
        QDir().mkpath(QFileInfo(settings).path());
        // Both folders get the same settings path, so both instances write one file.
        const SafetyFolder first(base.filePath(QStringLiteral("first")), settings);
        const SafetyFolder second(base.filePath(QStringLiteral("second")), settings);
        QMap<QByteArray, QByteArray> lists;
        // Each list starts as a generated 40-task list with a save record at step 0 holding its
        // bytes; `lists` maps the list's encoded path to its folder's, as SettingsFault expects.
        for (const SafetyFolder* folder : {&first, &second}) {
            folder->Create();
            WriteFileBytes(folder->list, GeneratedList(40));
            WriteSaveRecord(folder->record, {0, ReadFileBytes(folder->list)});
            lists.insert(QFile::encodeName(folder->list), QFile::encodeName(folder->lists));
        }
        // The driver gets the folder, the step after the recorded one and the shared settings
        // file; "--saves" is added only when `saves` is not negative, so -1 leaves it out.
        const auto instance = [&](const SafetyFolder& folder, long saves) {
            QStringList command{QStringLiteral(SAFETY_DRIVER), folder.root,
                                QString::number(ReadSaveRecord(folder.record)->step + 1), QStringLiteral("--settings"),
                                settings};
            if (saves >= 0)
                command << QStringLiteral("--saves") << QString::number(saves);
            return command;
        };

        int reads = 0;
        QSet<QByteArray> versions;
        QStringList faults;
        {
            ChildProcess one(instance(first, -1));
            ChildProcess two(instance(second, -1));
            // The read loop runs for the number of seconds EnvironmentCount returns for the
            // variable, with 3 as its fallback.
            const QDeadlineTimer deadline(EnvironmentCount("ZELI_INSTANCE_SECONDS", 3) * 1000);
            while (!deadline.hasExpired()) {
                const QByteArray found = ReadFileBytes(settings);
                // An empty result is not counted as a read and is not checked.
                if (found.isEmpty())
                    continue;
                ++reads;
                // Distinct whole contents are kept so the test can prove later that the settings
                // changed while being read.
                versions.insert(found);
                if (const QString fault = SettingsFault(found, lists); !fault.isEmpty())
                    faults.append(fault);
            }
            // Both are killed before either is waited on, so they stop close together; a kill may
            // land in the middle of a save.
            one.Kill();
            two.Kill();
            one.Wait();
            two.Wait();
            qInfo("settings read %d times while the instances saved %lld and %lld times: %lld different "
                  "whole versions, %lld torn",
                  reads, static_cast<long long>(one.Output().count("end ")),
                  static_cast<long long>(two.Output().count("end ")), static_cast<long long>(versions.size()),
                  static_cast<long long>(faults.size()));
        }
        // No read may have seen a file that SettingsFault rejects.
        QCOMPARE(faults, QStringList());
        // A single version would mean the reads never overlapped a write.
        QVERIFY(versions.size() > 1);

        for (const SafetyFolder* folder : {&first, &second}) {
            // A save cut short by the kill may leave the list old or new but never torn; after
            // Settle, one more run with a single save must leave no stray files.
            InterruptedSave found(*folder, *ReadSaveRecord(folder->record));
            QVERIFY(found.ListState() != InterruptedSave::State::Torn);
            found.Settle(*folder);
            ChildProcess last(instance(*folder, 1));
            last.Wait();
            QCOMPARE(StrayFiles(*folder), QStringList());
        }
        // The settings left by the last writer must still be whole.
        QCOMPARE(SettingsFault(ReadFileBytes(settings), lists), QString());
        // Only the settings file may remain in its folder, so no writer's temporary file survives.
        QCOMPARE(StrayFiles(QFileInfo(settings).path() + QLatin1Char('/'), {QStringLiteral("Wrenlow.cfg")}),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestTwoInstances)
#include "tst_TwoInstances.moc"
