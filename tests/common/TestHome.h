/*
 * Gives each test its own home: the constructor points HOME and XDG_DATA_HOME at a fresh temporary
 * folder, and the path helpers build the data folder, settings file, Blackbox folder and default
 * list under data/zeliToDoSimple there. Read and Write are whole-file helpers for seeding and
 * inspecting those files.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A fresh account for one test: HOME and XDG_DATA_HOME point into a temporary folder that is removed after.
class TestHome {
public:
    TestHome()
    {
        // Set in the body, after FRoot is built, so the folder already exists.
        qputenv("HOME", FRoot.path().toUtf8());
        qputenv("XDG_DATA_HOME", (FRoot.path() + QStringLiteral("/data")).toUtf8());
    }

    QString Path(const QString& relative) const { return FRoot.path() + QLatin1Char('/') + relative; }
    QString AppFolder() const { return Path(QStringLiteral("data/zeliToDoSimple/")); }
    QString SettingsFile() const { return AppFolder() + QStringLiteral("Wrenlow.cfg"); }
    QString BlackboxDir() const { return AppFolder() + QStringLiteral("Blackbox/"); }
    QString DefaultList() const { return AppFolder() + QStringLiteral("Wrenlow.zeliToDo"); }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        // A missing or unreadable file reads as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        // Parent folders are made first, so files deep under AppFolder can be seeded in a fresh
        // home.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

private:
    QTemporaryDir FRoot;
};
