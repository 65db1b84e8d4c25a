/*
 * Tests TBackupCopier's Copy from a list file to a backup folder. init makes a fresh temporary
 * folder with a Blackbox subfolder and a small source file with a fixed nanosecond modification
 * time. The tests check the copy's bytes and time, when a second Copy may skip writing, and what a
 * missing source, a copy onto itself and a missing backup folder do. Whether a copy was written
 * again is judged by the backup's inode changing.
 */
#include "DocumentTestFiles.h"
#include "uBackupCopier.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <system_error>

namespace {

// The alterations ApplyChange makes between two copies; every one but Nothing must make the second
// Copy write again.
enum class Change { Nothing, SourceReplacedAlike, SourceEdited, BackupReplacedAlike, BackupEdited, BackupTouched, BackupRemoved };

void SetModified(const QString& path, const timespec& when)
{
    // Access and modification times are both set to `when`; flag 0 follows symbolic links.
    const timespec times[2] = {when, when};
    QCOMPARE(utimensat(AT_FDCWD, PathBytes(path).c_str(), times, 0), 0);
}

timespec ModifiedOf(const QString& path)
{
    struct stat status {};
    stat(PathBytes(path).c_str(), &status);
    // st_mtim holds the modification time as seconds and nanoseconds.
    return status.st_mtim;
}

// Another file with the same bytes and time takes the place of `path`, as a crash-safe write does.
void ReplaceAlike(const QString& path, const timespec& when)
{
    // Writing a ".new" sibling and renaming it over the path gives the path a new inode while its
    // bytes and time stay as they were.
    const QString fresh = path + QStringLiteral(".new");
    WriteBytes(fresh, ReadBytes(path));
    SetModified(fresh, when);
    QCOMPARE(std::rename(PathBytes(fresh).c_str(), PathBytes(path).c_str()), 0);
}

uint64_t InodeOf(const QString& path)
{
    const std::optional<FileStamp> stamp = StampOfFile(PathBytes(path));
    // A path without a stamp, such as a missing file, gives inode 0.
    return stamp ? stamp->inode : 0;
}

} // namespace

// Lets Change serve as a QTest data column.
Q_DECLARE_METATYPE(Change)

class TestBackupCopier : public QObject {
    Q_OBJECT
private slots:
    void init();
    void copyKeepsBytesAndModificationTime();
    void copiesAgainUnlessItsOwnCopyIsCurrent_data();
    void copiesAgainUnlessItsOwnCopyIsCurrent();
    void missingSourceLeavesTheEarlierCopy();
    void fileOntoItselfIsLeftAlone();
    void failureThrowsAndTheNextCopyRetries();

private:
    QString Source() const { return FFolder->filePath(QStringLiteral("list.zeliToDoSimple")); }
    // The backup folder comes from init; Copy does not create it, as the failure test shows.
    QString Target() const { return FFolder->filePath(QStringLiteral("Blackbox/list.zeliToDoSimple")); }
    void ApplyChange(Change change);

    // Replaced in init before each test function, which deletes the previous temporary folder.
    std::unique_ptr<QTemporaryDir> FFolder;
};

void TestBackupCopier::init()
{
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    QVERIFY(QDir(FFolder->path()).mkdir(QStringLiteral("Blackbox")));
    WriteBytes(Source(), "[A]\r\nx=1\r\n\r\n");
    // Nonzero nanoseconds make the later tv_nsec comparison prove the copy keeps sub-second
    // precision.
    SetModified(Source(), timespec{1'600'000'000, 123'456'789});
}

void TestBackupCopier::copyKeepsBytesAndModificationTime()
{
    TBackupCopier copier;
    copier.Copy(PathBytes(Source()), PathBytes(Target()));
    QCOMPARE(ReadBytes(Target()), ReadBytes(Source()));
    // Seconds and nanoseconds are compared apart because timespec has no equality operator.
    QCOMPARE(ModifiedOf(Target()).tv_sec, ModifiedOf(Source()).tv_sec);
    QCOMPARE(ModifiedOf(Target()).tv_nsec, ModifiedOf(Source()).tv_nsec);
}

void TestBackupCopier::ApplyChange(Change change)
{
    // Both times are read before the change so the edit rows can put the old time back, leaving
    // only the bytes changed.
    const timespec sourceTime = ModifiedOf(Source());
    const timespec targetTime = ModifiedOf(Target());
    switch (change) {
    case Change::Nothing:
        break;
    case Change::SourceReplacedAlike:
        ReplaceAlike(Source(), sourceTime);
        break;
    case Change::SourceEdited:
        WriteBytes(Source(), "[A]\r\nx=22\r\n\r\n");
        SetModified(Source(), sourceTime);
        break;
    case Change::BackupReplacedAlike:
        ReplaceAlike(Target(), targetTime);
        break;
    case Change::BackupEdited:
        WriteBytes(Target(), "[A]\r\nx=333\r\n\r\n");
        SetModified(Target(), targetTime);
        break;
    case Change::BackupTouched:
        // One second later with the same nanoseconds.
        SetModified(Target(), timespec{targetTime.tv_sec + 1, targetTime.tv_nsec});
        break;
    case Change::BackupRemoved:
        // A failure here returns only from ApplyChange; the test function continues.
        QVERIFY(QFile::remove(Target()));
        break;
    }
}

// A copy may be skipped only when the source is the very file state this copier copied (same
// inode, size and time) and the backup still is that copy.
void TestBackupCopier::copiesAgainUnlessItsOwnCopyIsCurrent_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("copied");
    QTest::newRow("nothing changed") << Change::Nothing << false;
    QTest::newRow("source replaced by same bytes and time") << Change::SourceReplacedAlike << true;
    QTest::newRow("source edited in place, same time") << Change::SourceEdited << true;
    QTest::newRow("backup replaced by same bytes and time") << Change::BackupReplacedAlike << true;
    QTest::newRow("backup edited in place, same time") << Change::BackupEdited << true;
    QTest::newRow("backup time touched") << Change::BackupTouched << true;
    QTest::newRow("backup removed") << Change::BackupRemoved << true;
}

void TestBackupCopier::copiesAgainUnlessItsOwnCopyIsCurrent()
{
    QFETCH(Change, change);
    QFETCH(bool, copied);
    TBackupCopier copier;
    copier.Copy(PathBytes(Source()), PathBytes(Target()));
    ApplyChange(change);
    // Read after the change, so a backup that ApplyChange itself replaced is measured from its new
    // inode.
    const uint64_t inodeBefore = InodeOf(Target());
    copier.Copy(PathBytes(Source()), PathBytes(Target()));
    QCOMPARE(InodeOf(Target()) != inodeBefore, copied);
    // Whether or not it wrote, the backup must hold the source's bytes.
    QCOMPARE(ReadBytes(Target()), ReadBytes(Source()));
}

void TestBackupCopier::missingSourceLeavesTheEarlierCopy()
{
    TBackupCopier copier;
    copier.Copy(PathBytes(Source()), PathBytes(Target()));
    const QByteArray backup = ReadBytes(Target());
    QVERIFY(QFile::remove(Source()));
    // A missing source must neither throw nor touch the earlier backup.
    copier.Copy(PathBytes(Source()), PathBytes(Target()));
    QCOMPARE(ReadBytes(Target()), backup);
}

void TestBackupCopier::fileOntoItselfIsLeftAlone()
{
    const uint64_t inode = InodeOf(Source());
    TBackupCopier copier;
    // Source and target the same path must leave the file in place, its inode unchanged.
    copier.Copy(PathBytes(Source()), PathBytes(Source()));
    QCOMPARE(InodeOf(Source()), inode);
}

void TestBackupCopier::failureThrowsAndTheNextCopyRetries()
{
    TBackupCopier copier;
    // Without its folder the backup cannot be written, so Copy throws std::system_error; after the
    // folder returns, the same copier must write, so a failed copy is never remembered as done.
    QVERIFY(QDir(FFolder->filePath(QStringLiteral("Blackbox"))).removeRecursively());
    QVERIFY_THROWS_EXCEPTION(std::system_error, copier.Copy(PathBytes(Source()), PathBytes(Target())));
    QVERIFY(QDir(FFolder->path()).mkdir(QStringLiteral("Blackbox")));
    copier.Copy(PathBytes(Source()), PathBytes(Target()));
    QCOMPARE(ReadBytes(Target()), ReadBytes(Source()));
}

QTEST_GUILESS_MAIN(TestBackupCopier)
#include "tst_BackupCopier.moc"
