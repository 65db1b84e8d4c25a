/*
 * Builds the paths of one test folder from its root and gives the tests and the save driver their
 * shared file helpers: whole-file reads and writes, an existence check and a search for entries
 * left behind in the folders.
 */
#include "SafetyFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The root is cleaned and given a trailing slash, so every folder path ends in '/' and each file
// path is a plain concatenation; an empty sharedSettings keeps the settings file inside app/.
SafetyFolder::SafetyFolder(const QString& rootFolder, const QString& sharedSettings)
    : root(QDir::cleanPath(rootFolder) + QLatin1Char('/')), lists(root + QStringLiteral("lists/")),
      list(lists + QStringLiteral("Tasks.zeliToDoSimple")), app(root + QStringLiteral("app/")),
      settings(sharedSettings.isEmpty() ? app + QStringLiteral("Wrenlow.cfg") : sharedSettings), blackboxDir(app + QStringLiteral("Blackbox/")),
      blackbox(blackboxDir + QStringLiteral("Tasks.zeliToDoSimple")),
      shadow(root + QStringLiteral("shadow/Tasks.zeliToDoSimple")), record(root + QStringLiteral("record"))
{
}

void SafetyFolder::Create() const
{
    QDir().mkpath(lists);
    QDir().mkpath(blackboxDir);
    // Making blackboxDir also makes app/; the shadow's folder is made from the shadow file's path.
    QDir().mkpath(QFileInfo(shadow).path());
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Succeeds only when every byte was written, so a short write counts as a failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool FileExistsAt(const QString& path)
{
    return QFileInfo(path).isFile();
}

QStringList StrayFiles(const QString& folder, const QStringList& expected)
{
    QStringList stray;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                       | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (!expected.contains(entry))
            stray.append(folder + entry);
    }
    return stray;
}

QStringList StrayFiles(const SafetyFolder& folder)
{
    const QString listName = QFileInfo(folder.list).fileName();
    // Only the list, settings and backup folders are searched; the shadow folder and the record in
    // the root are not.
    return StrayFiles(folder.lists, {listName})
        + StrayFiles(folder.app, {QStringLiteral("Wrenlow.cfg"), QStringLiteral("Blackbox")})
        + StrayFiles(folder.blackboxDir, {listName});
}
