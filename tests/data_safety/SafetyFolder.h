#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One task list with its settings file and its backup, as the data-safety tests and the save
// driver lay them out under a root folder. Each of the three folders holds its file and nothing else
// once every save has ended, so anything more in them is a temp file left behind.
struct SafetyFolder {
    // `sharedSettings` names a settings file outside the folder, for instances that share one.
    explicit SafetyFolder(const QString& root, const QString& sharedSettings = {});

    void Create() const;

    QString root;
    QString lists;        // root/lists/
    QString list;         // root/lists/Tasks.zeliToDoSimple
    QString app;          // root/app/
    QString settings;     // root/app/Wrenlow.cfg
    QString blackboxDir;  // root/app/Blackbox/
    QString blackbox;     // root/app/Blackbox/Tasks.zeliToDoSimple
    QString shadow;       // root/shadow/Tasks.zeliToDoSimple: the in-place writer's real document
    QString record;       // root/record: the save driver's record of its last completed save
};

QByteArray ReadFileBytes(const QString& path);            // empty when missing
bool WriteFileBytes(const QString& path, const QByteArray& bytes);
bool FileExistsAt(const QString& path);

// Entries of `folder` other than `expected` (by file name), "." and "..".
QStringList StrayFiles(const QString& folder, const QStringList& expected);
// Stray files in the list, settings and backup folders.
QStringList StrayFiles(const SafetyFolder& folder);
