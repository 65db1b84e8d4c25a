// Saves onto a full disk (a small tmpfs filled up), a read-only mount and a folder the user may not
// write, for the list's folder, the settings' folder and the backup folder in turn. The save must be
// told where its layer tells failures (the list and the settings: the save fails; the backup: silent),
// the file there must stay byte for byte, no temp file may stay, and once the condition is gone the
// next save, with nothing changed, must write everything.
// Mounting needs root (the test works in a mount namespace of its own, so nothing outlives it); as
// root the folder without permission is tried as the user nobody (setpriv, from util-linux).
// Whatever cannot be set up here is skipped with the reason.

#include "ChildProcess.h"
#include "SafetyEnvironment.h"
#include "SafetyFolder.h"
#include "SafetySteps.h"
#include "SaveRecord.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

enum class Condition { FullDisk, ReadOnlyMount, NoPermission };
enum class Place { ListFolder, SettingsFolder, BackupFolder };

const QString fillerName = QStringLiteral(".filler");

// Fills the file system of `folder` to the last byte.
void FillUp(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder + fillerName).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    while (::write(fd, block.constData(), 1) > 0) {
    }
    ::close(fd);
}

QString Reason(const char* what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool Mount(const QString& source, const QString& target, const char* type, unsigned long flags, const char* options)
{
    return ::mount(source.isEmpty() ? nullptr : QFile::encodeName(source).constData(),
                   QFile::encodeName(target).constData(), type, flags, options)
        == 0;
}

// The user the folder without permission is tried as; -1 when there is no such user.
uid_t Nobody()
{
    const passwd* user = ::getpwnam("nobody");
    return user ? user->pw_uid : uid_t(-1);
}

void ChangeOwner(const QString& path, uid_t user)
{
    [[maybe_unused]] const int ignored = ::chown(QFile::encodeName(path).constData(), user, gid_t(-1));
}

// One list with its settings and backup, one folder of which is made unwritable.
class Setting {
public:
    Setting(Condition condition, Place place) : FCondition(condition), FPlace(place), FFolder(FRoot.path())
    {
        QFile::setPermissions(FRoot.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                | QFile::ReadOther | QFile::ExeOther);
        FFolder.Create();
    }

    ~Setting()
    {
        if (FMounted)
            ::umount2(QFile::encodeName(Affected()).constData(), MNT_DETACH);
    }

    const SafetyFolder& Folder() const { return FFolder; }
    QString Other() const { return FFolder.root + QStringLiteral("Other.zeliToDoSimple"); }

    // The folder made unwritable.
    QString Affected() const
    {
        switch (FPlace) {
        case Place::ListFolder:
            return FFolder.lists;
        case Place::SettingsFolder:
            return FFolder.app;
        case Place::BackupFolder:
            break;
        }
        return FFolder.blackboxDir;
    }

    // Whether files right in `folder` cannot be written; a mount on the settings' folder also covers
    // the backup folder in it, a missing permission does not.
    bool Covers(const QString& folder) const
    {
        return folder == Affected() || (FCondition != Condition::NoPermission && folder.startsWith(Affected()));
    }

    // Writes the files: the list, its backup, and settings whose recent list names another file first;
    // then makes the condition. Returns why it cannot be made here, or "" when it is in place.
    QString Prepare(const QByteArray& list, const QByteArray& settings)
    {
        if (FCondition == Condition::FullDisk) {
            if (!Mount(QStringLiteral("tmpfs"), Affected(), "tmpfs", 0, "size=64k,mode=0755"))
                return Reason("cannot mount a tmpfs");
            FMounted = true;
            QDir().mkpath(FFolder.blackboxDir);
        }
        WriteFileBytes(FFolder.list, list);
        WriteFileBytes(FFolder.blackbox, list);
        WriteFileBytes(FFolder.settings, settings);
        WriteFileBytes(Other(), "[Content]\r\nCount=0\r\n\r\n");
        switch (FCondition) {
        case Condition::FullDisk:
            FillUp(Affected());
            break;
        case Condition::ReadOnlyMount:
            if (!Mount(Affected(), Affected(), nullptr, MS_BIND, nullptr))
                return Reason("cannot bind mount");
            FMounted = true;
            if (!Mount({}, Affected(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr))
                return Reason("cannot make a bind mount read-only");
            break;
        case Condition::NoPermission:
            return TakePermission();
        }
        return {};
    }

    // The command that runs the driver; without permission as nobody when the test runs as root.
    QStringList Command() const
    {
        QStringList command;
        if (FCondition == Condition::NoPermission && ::geteuid() == 0)
            command << QStringLiteral("setpriv") << QStringLiteral("--reuid=nobody")
                    << QStringLiteral("--regid=nogroup") << QStringLiteral("--clear-groups");
        return command << QStringLiteral(SAFETY_DRIVER) << FFolder.root << QStringLiteral("1")
                       << QStringLiteral("--saves") << QStringLiteral("1") << QStringLiteral("--again-on-stdin");
    }

    void Restore()
    {
        switch (FCondition) {
        case Condition::FullDisk:
            QFile::remove(Affected() + fillerName);
            break;
        case Condition::ReadOnlyMount:
            Mount({}, Affected(), nullptr, MS_BIND | MS_REMOUNT, nullptr);
            break;
        case Condition::NoPermission:
            if (::geteuid() == 0)
                ChangeOwner(Affected(), Nobody());
            else
                QFile::setPermissions(Affected(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            break;
        }
    }

    QStringList Stray() const
    {
        QStringList stray = StrayFiles(FFolder);
        stray.removeAll(Affected() + fillerName);
        return stray;
    }

private:
    // As root: everything goes to nobody, who runs the driver, but the affected folder and its files.
    QString TakePermission()
    {
        if (::geteuid() != 0) {
            QFile::setPermissions(Affected(), QFile::ReadOwner | QFile::ExeOwner);
            return {};
        }
        if (Nobody() == uid_t(-1) || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            return QStringLiteral("running as root without the user nobody or setpriv to drop privileges");
        for (const QString& path : {FFolder.root, FFolder.lists, FFolder.list, FFolder.app, FFolder.settings,
                                    FFolder.blackboxDir, FFolder.blackbox, QFileInfo(FFolder.shadow).path(), Other()})
            ChangeOwner(path, Nobody());
        ChangeOwner(Affected(), 0);
        for (const QString& file : QDir(Affected()).entryList(QDir::Files))
            ChangeOwner(Affected() + file, 0);
        return {};
    }

    const Condition FCondition;
    const Place FPlace;
    QTemporaryDir FRoot;
    const SafetyFolder FFolder;
    bool FMounted = false;
};

bool gMountsAllowed = false;

} // namespace

class TestRealWriteFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qputenv("TMPDIR", QFile::encodeName(SafetyWorkFolder()));
        // Our own mount namespace, with nothing shared back: every mount ends with this process.
        gMountsAllowed = ::unshare(CLONE_NEWNS) == 0 && Mount({}, QStringLiteral("/"), nullptr, MS_REC | MS_PRIVATE, nullptr);
    }

    void saveOntoAnUnwritableFolder_data()
    {
        QTest::addColumn<Condition>("condition");
        QTest::addColumn<Place>("place");
        const std::pair<const char*, Condition> conditions[] = {{"full disk", Condition::FullDisk},
                                                                 {"read-only mount", Condition::ReadOnlyMount},
                                                                 {"no permission", Condition::NoPermission}};
        const std::pair<const char*, Place> places[] = {{"list folder", Place::ListFolder},
                                                         {"settings folder", Place::SettingsFolder},
                                                         {"backup folder", Place::BackupFolder}};
        for (const auto& [conditionName, condition] : conditions) {
            for (const auto& [placeName, place] : places)
                QTest::addRow("%s, %s", conditionName, placeName) << condition << place;
        }
    }

    void saveOntoAnUnwritableFolder()
    {
        QFETCH(Condition, condition);
        QFETCH(Place, place);
        if (condition != Condition::NoPermission && !gMountsAllowed)
            QSKIP("mounting is not permitted here (needs root)");
        Setting setting(condition, place);
        const SafetyFolder& folder = setting.Folder();
        const QByteArray listBefore = GeneratedList(30);
        const QByteArray listAfter = ListAfterStep(listBefore, 1);
        const QByteArray settingsBefore = "[MRU]\r\nCount=1\r\n1=" + QFile::encodeName(setting.Other()) + "\r\n\r\n";
        const QByteArray settingsAfter = "[MRU]\r\nCount=2\r\n1=" + QFile::encodeName(folder.list) + "\r\n2="
                                       + QFile::encodeName(setting.Other()) + "\r\n\r\n";
        const QString reason = setting.Prepare(listBefore, settingsBefore);
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));

        ChildProcess driver(setting.Command());
        driver.WaitForLine({"end 1", "fail 1 "}, 30000);
        const bool told = driver.Output().contains("fail 1 ");
        const auto holds = [&](const QString& path, const QByteArray& before, const QByteArray& after) {
            const QByteArray found = ReadFileBytes(path);
            return setting.Covers(QFileInfo(path).path() + QLatin1Char('/')) ? found == before : found == after;
        };
        QVERIFY2(driver.Output().contains("loaded"), driver.Output().constData());
        QVERIFY2(holds(folder.list, listBefore, listAfter), driver.Output().constData());
        QVERIFY(holds(folder.settings, settingsBefore, settingsAfter));
        // A save that did not write the list takes no backup.
        QCOMPARE(ReadFileBytes(folder.blackbox),
                 setting.Covers(folder.blackboxDir) ? listBefore : ReadFileBytes(folder.list));
        QCOMPARE(setting.Stray(), QStringList());
        QCOMPARE(told, place != Place::BackupFolder);
        QCOMPARE(driver.Output().contains("end 1"), place == Place::BackupFolder);

        setting.Restore();
        driver.SendLine("save again");
        QVERIFY2(!driver.WaitForLine("end 1", 30000).isEmpty(), driver.Output().constData());
        driver.Wait();
        QCOMPARE(ReadFileBytes(folder.list), listAfter);
        QCOMPARE(ReadFileBytes(folder.settings), settingsAfter);
        QCOMPARE(ReadFileBytes(folder.blackbox), listAfter);
        QCOMPARE(setting.Stray(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestRealWriteFaults)
#include "tst_RealWriteFaults.moc"
