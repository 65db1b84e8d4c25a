/*
 * Tests atomic file replacement from uFileCommit.h, both directly and through
 * TBigIniFile::UpdateFile, running each case once with unnamed temp files and once with named
 * ones. The target must be replaced while keeping its permission bits and its symlinks, and copies
 * must take the source's content and modification time. Failures must throw std::system_error
 * naming the path and leave the old file, the ini's pending change and no temp file behind; the
 * failures tested are a file in the folder path, a full disk simulated with RLIMIT_FSIZE and a
 * missing source. Stale temp files from a crashed commit must be removed, while a locked one is
 * kept.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "StorageTestFiles.h"
#include "uBigIni.h"
#include "uFileCommit.h"

namespace fs = std::filesystem;

namespace {

// Runs every case once with unnamed (O_TMPFILE) temp files and once with named ones.
class FileCommit : public StorageTest, public ::testing::WithParamInterface<bool> {
protected:
    // Set before each case body; TearDown puts back the default so later suites run with unnamed
    // files allowed.
    void SetUp() override { SetUnnamedTempFilesAllowed(GetParam()); }
    void TearDown() override { SetUnnamedTempFilesAllowed(true); }

    // Keeps permission and special bits without the file-type bits; the stat result is unchecked,
    // so a missing file reads as 0.
    static mode_t Mode(const std::string& path)
    {
        struct stat info{};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
};

// Writes beyond `bytes` fail with EFBIG for as long as this lives; it binds root as well.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored so that exceeding the limit makes the write fail with EFBIG instead of
    // killing the process, and the hard limit is kept so the destructor can raise the soft one
    // back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, FOld.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the saved limit and the saved SIGXFSZ action when the scope ends, also when the
    // body threw.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    // Limits in force before the constructor, together with the SIGXFSZ action that std::signal
    // returned, both put back by the destructor.
    rlimit FOld{};
    void (*FOldHandler)(int);
};

// The message must contain both the path and the text for the error code, so it tells which file
// failed and why.
void ExpectErrorNames(const std::system_error& error, const std::string& path)
{
    const std::string what = error.what();
    EXPECT_NE(what.find(path), std::string::npos) << what;
    EXPECT_NE(what.find(error.code().message()), std::string::npos) << what;
}

// Runs `write` with the disk full after `limit` bytes of a file: it must fail, naming `path`.
void ExpectDiskFullError(rlim_t limit, const std::string& path, const std::function<void()>& write)
{
    // The limit applies to the whole process, so its scope is kept to this function and ends
    // before the callers' checks write files again.
    const FileSizeLimit diskFull(limit);
    try {
        write();
        // Reached only if write returned normally; the catch takes only std::system_error, so any
        // other exception escapes the test.
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        // EFBIG shows the failure came from the size limit and not from some other error on the
        // way.
        EXPECT_EQ(error.code().value(), EFBIG);
        ExpectErrorNames(error, path);
    }
}

TEST_P(FileCommit, ReplacesTheFileAndLeavesNothingElse)
{
    const std::string path = folder.File("list.ini");
    WriteBytes(path, "old");
    WriteFileAtomically(path, "new content");
    EXPECT_EQ(ReadBytes(path), "new content");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"list.ini"});
}

TEST_P(FileCommit, KeepsThePermissionBits)
{
    const std::string path = folder.File("list.ini");
    WriteBytes(path, "old");
    ::chmod(path.c_str(), 0640);
    WriteFileAtomically(path, "new");
    // The replacement is a new file, so the old file's mode has to be carried over to it.
    EXPECT_EQ(Mode(path), mode_t(0640));
}

TEST_P(FileCommit, NewFileGetsTheUsualPermissions)
{
    // A fixed umask of 022 makes the expected 0644 independent of the environment; the old mask is
    // restored right after the write.
    const mode_t mask = ::umask(022);
    const std::string path = folder.File("new.ini");
    WriteFileAtomically(path, "new");
    ::umask(mask);
    EXPECT_EQ(Mode(path), mode_t(0644));
}

TEST_P(FileCommit, SymlinkedTargetStaysALink)
{
    fs::create_directory(folder.Path() / "real");
    const std::string real = folder.File("real/list.ini");
    const std::string link = folder.File("link.ini");
    WriteBytes(real, "[S]\r\nk=old\r\n");
    // The link target is relative, resolved from the link's folder.
    fs::create_symlink("real/list.ini", link);
    {
        TBigIniFile ini(link);
        EXPECT_EQ(ini.ReadString("S", "k", ""), "old");
        ini.WriteString("S", "k", "new");
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "[S]\r\nk=new\r\n\r\n");
    // No temp file may be left in either folder, and the link name must stay a link instead of
    // becoming a regular file.
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"link.ini", "real"}));
    EXPECT_EQ(FolderEntries(folder.Path() / "real"), std::vector<std::string>{"list.ini"});
}

TEST_P(FileCommit, DanglingLinkCreatesItsTarget)
{
    const std::string link = folder.File("link.ini");
    // The absolute target does not exist yet, so the commit has to create it through the link
    // instead of replacing the link.
    fs::create_symlink(folder.File("target.ini"), link);
    WriteFileAtomically(link, "made");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(folder.File("target.ini")), "made");
}

TEST_P(FileCommit, FolderThroughAFileFailsAndKeepsTheChange)
{
    WriteBytes(folder.File("plain"), "x");
    const std::string path = folder.File("plain/list.ini");
    TBigIniFile ini(path);
    ini.WriteString("S", "k", "v");
    try {
        // The parent path is a regular file, so nothing can be created inside it.
        ini.UpdateFile();
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        ExpectErrorNames(error, path);
    }
    // A failed flush keeps the change pending, so a later UpdateFile can retry it.
    EXPECT_TRUE(ini.Modified());
    EXPECT_EQ(ReadBytes(folder.File("plain")), "x");
}

TEST_P(FileCommit, FailingRenameLeavesTheTargetAndNoTempFile)
{
    const std::string path = folder.File("list.ini");
    TBigIniFile ini(path);
    ini.WriteString("S", "k", "v");
    // Something else took the name meanwhile; not even root can rename a file over a folder.
    fs::create_directory(path);
    WriteBytes(folder.File("list.ini/inside"), "kept");
    // Fails at the final rename onto a non-empty folder; the folder and its content must survive,
    // and the temp file must be removed.
    EXPECT_THROW(ini.UpdateFile(), std::system_error);
    EXPECT_TRUE(ini.Modified());
    EXPECT_EQ(ReadBytes(folder.File("list.ini/inside")), "kept");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"list.ini"});
}

TEST_P(FileCommit, FailingWriteLeavesTheOriginalIntact)
{
    const std::string path = folder.File("list.ini");
    const std::string original = "[S]\r\nk=old\r\n\r\n";
    WriteBytes(path, original);
    TBigIniFile ini(path);
    // A 64 KiB value makes the new file far exceed the 4096-byte limit, while the smaller original
    // is already on disk.
    ini.WriteString("S", "k", std::string(64 * 1024, 'x'));
    ExpectDiskFullError(4096, path, [&ini] { ini.UpdateFile(); });
    EXPECT_TRUE(ini.Modified());
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"list.ini"});
    // With the limit gone, the same pending change commits.
    ini.UpdateFile();
    EXPECT_FALSE(ini.Modified());
    // The old value "old" is 3 bytes and is replaced by 64 KiB of 'x', hence the new size.
    EXPECT_EQ(ReadBytes(path).size(), original.size() + 64 * 1024 - 3);
}

TEST_P(FileCommit, RemovesStaleTempFilesOfTheSameTarget)
{
    const std::string path = folder.File("list.ini");
    const std::string stale = folder.File(".list.ini.tmp-AbC123");
    const std::string abandoned = folder.File(".list.ini.tmp-DeF456");
    const std::string fresh = folder.File(".list.ini.tmp-XyZ789");
    const std::string otherTarget = folder.File(".other.ini.tmp-AbC123");
    // Temp names follow .<target>.tmp- plus six characters; otherShape has seven and otherTarget
    // names another target, so neither may be touched.
    const std::string otherShape = folder.File(".list.ini.tmp-AbC1234");
    for (const std::string& name : {stale, abandoned, fresh, otherTarget, otherShape}) {
        WriteBytes(name, "leftover");
        // Every name but fresh and abandoned is made two hours old; abandoned stays new, so its
        // removal cannot rest on age alone.
        if (name != fresh && name != abandoned)
            fs::last_write_time(name, fs::last_write_time(name) - std::chrono::hours(2));
    }
    // A commit running right now holds the lock on its temp file.
    const int running = ::open(fresh.c_str(), O_RDONLY | O_CLOEXEC);
    // An exclusive flock marks fresh as in use, and the commit must leave it whatever its age.
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    WriteFileAtomically(path, "new");
    ::close(running);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(abandoned)) << "no commit holds it: its commit died";
    EXPECT_TRUE(fs::exists(fresh)) << "belongs to a commit running right now";
    EXPECT_TRUE(fs::exists(otherTarget));
    EXPECT_TRUE(fs::exists(otherShape));
}

TEST_P(FileCommit, CopyTakesContentAndModificationTime)
{
    const std::string source = folder.File("source.ini");
    const std::string target = folder.File("copy.ini");
    WriteBytes(source, "content\r\n");
    const auto stamp = fs::last_write_time(source) - std::chrono::hours(30);
    fs::last_write_time(source, stamp);
    WriteBytes(target, "old");
    ::chmod(target.c_str(), 0600);
    CopyFileAtomically(source, target);
    EXPECT_EQ(ReadBytes(target), "content\r\n");
    EXPECT_EQ(fs::last_write_time(target), stamp);
    // The copy keeps the target's own 0600 instead of taking the source's mode.
    EXPECT_EQ(Mode(target), mode_t(0600));
}

TEST_P(FileCommit, CopyOfMissingSourceFails)
{
    const std::string source = folder.File("missing.ini");
    try {
        CopyFileAtomically(source, folder.File("copy.ini"));
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        ExpectErrorNames(error, source);
    }
    // A failed copy must not create the target.
    EXPECT_FALSE(fs::exists(folder.File("copy.ini")));
}

TEST_P(FileCommit, FlushFailingMidwayKeepsTheFileAndTheChange)
{
    // Several times the commit's buffer, so the failure comes after some of it went out.
    const std::string path = folder.File("list.ini");
    std::string original = "[S]\r\n";
    for (int i = 0; i < 40000; ++i)
        original += "key" + std::to_string(i) + "=value number " + std::to_string(i) + "\r\n";
    original += "\r\n";
    // Guards the premise that the file spans more than two buffers, in case kBufferSize grows.
    ASSERT_GT(original.size(), 2 * TCommitSink::kBufferSize);
    WriteBytes(path, original);
    TBigIniFile ini(path);
    ini.WriteString("S", "key0", "changed");
    // The limit is one buffer plus 1000 bytes, so at least one buffer goes out before the write
    // fails.
    ExpectDiskFullError(TCommitSink::kBufferSize + 1000, path, [&ini] { ini.UpdateFile(); });
    EXPECT_TRUE(ini.Modified());
    EXPECT_EQ(ini.ReadString("S", "key0", ""), "changed");
    EXPECT_TRUE(ReadBytes(path) == original);
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"list.ini"});
    ini.UpdateFile();
    std::string expected = original;
    // 19 is the length of "key0=value number 0", the only line that changed.
    expected.replace(expected.find("key0=value number 0"), 19, "key0=changed");
    EXPECT_TRUE(ReadBytes(path) == expected);
}

TEST_P(FileCommit, CopyFailingMidwayLeavesTheTarget)
{
    const std::string source = folder.File("source.ini");
    const std::string target = folder.File("copy.ini");
    WriteBytes(source, std::string(3 * TCommitSink::kBufferSize, 'x'));
    WriteBytes(target, "old copy");
    // The same midway failure for a copy, where the error must name the target and not the source.
    ExpectDiskFullError(TCommitSink::kBufferSize + 1000, target, [&] { CopyFileAtomically(source, target); });
    EXPECT_EQ(ReadBytes(target), "old copy");
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"copy.ini", "source.ini"}));
}

// Case names follow the bool passed to SetUnnamedTempFilesAllowed.
INSTANTIATE_TEST_SUITE_P(TempFiles, FileCommit, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Unnamed" : "Named"; });

} // namespace
