/*
 * Implements the operating-system helpers with Qt, plus registry and account calls on Windows and
 * the passwd database elsewhere. The path helpers split only at "/", so the Windows data folder is
 * converted with QDir::fromNativeSeparators before it reaches them.
 */
#include "uPlatform.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#ifdef _WIN32
#include "uWin32.h"
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

const QChar separator = QLatin1Char('/');

#ifndef _WIN32
QString UserDataHome()
{
    // The XDG rule: an unset or relative XDG_DATA_HOME is ignored.
    const QString fromEnvironment = qEnvironmentVariable("XDG_DATA_HOME");
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment))
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.local/share");
}
#endif

} // namespace

QString AppDataFolder(const QString& valueName)
{
    // valueName is read only on Windows.
    Q_UNUSED(valueName);
#ifdef _WIN32
    // The folder the user's shell names; the environment's when the registry has none, rather than the
    // root of the drive.
    QString folder = QString::fromLocal8Bit(ShellFolderFromRegistry(valueName.toLocal8Bit().toStdString()));
    if (folder.isEmpty())
        folder = qEnvironmentVariable("APPDATA");
    return AddTrailingBackslash(QDir::fromNativeSeparators(folder));
#else
    return AddTrailingBackslash(UserDataHome());
#endif
}

QString AddTrailingBackslash(const QString& path)
{
    // The added character is "/", despite the name. An empty path stays empty, so it never turns
    // into the root.
    if (path.isEmpty() || path.endsWith(separator))
        return path;
    return path + separator;
}

QString CurrentUserName()
{
#ifdef _WIN32
    return QString::fromLocal8Bit(WindowsUserName());
#else
    if (const passwd* account = getpwuid(geteuid()))
        return QString::fromLocal8Bit(account->pw_name);
    return qEnvironmentVariable("USER");
#endif
}

QString CurrentComputerName()
{
#ifdef _WIN32
    return QString::fromLocal8Bit(WindowsComputerName());
#else
    return QSysInfo::machineHostName();
#endif
}

QString TempFolder()
{
    return AddTrailingBackslash(QDir::tempPath());
}

QString ExtractFileName(const QString& path)
{
    // With no "/", lastIndexOf gives -1 and the whole path counts as the name: "/home/u/list.txt"
    // gives "list.txt", and "list.txt" stays as it is.
    return path.mid(path.lastIndexOf(separator) + 1);
}

QString ExtractFileFolder(const QString& path)
{
    return path.left(path.lastIndexOf(separator) + 1);
}

QString ChangeFileExt(const QString& path, const QString& extension)
{
    const qsizetype nameStart = path.lastIndexOf(separator) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last "/" and not as the name's first character. "/a.b/file" and
    // ".hidden" therefore keep their whole text and gain extension, which is appended exactly as
    // given.
    const qsizetype stemEnd = dot > nameStart ? dot : path.size();
    return path.left(stemEnd) + extension;
}

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool DirectoryExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool ForceDirectories(const QString& path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}

bool CreateDir(const QString& path)
{
    // Succeeds for a folder that already exists; unlike ForceDirectories, it creates only the last
    // level.
    return !path.isEmpty() && (DirectoryExists(path) || QDir().mkdir(path));
}
