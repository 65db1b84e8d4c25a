/*
 * Tests the path and system helpers and the shell-open functions. The path helpers cover trailing
 * separators, splitting a path into name and folder, and changing the extension. Also tested are
 * the XDG data folder, the user, computer and temporary folder names, existence checks, directory
 * creation, and routing of opens to an installed handler. The expected values treat '/' as the
 * only separator and a backslash as an ordinary character.
 */
#include "RecordingOpener.h"
#include "uPlatform.h"
#include "uShellOpen.h"

#include <QTemporaryDir>
#include <QTest>

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void addTrailingBackslash_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // An empty path gets no separator, so it is not turned into "/".
        QTest::newRow("empty stays empty") << "" << "";
        QTest::newRow("appends") << "/home/a" << "/home/a/";
        QTest::newRow("keeps one") << "/home/a/" << "/home/a/";
        // Despite the name, the function appends '/', even after a trailing backslash.
        QTest::newRow("backslash is a name character") << "/home/a\\" << "/home/a\\/";
    }
    void addTrailingBackslash()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(AddTrailingBackslash(path), expected);
    }

    void pathParts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::newRow("file in folder") << "/a/b/list.zeliToDoSimple" << "list.zeliToDoSimple" << "/a/b/";
        QTest::newRow("bare name") << "list" << "list" << "";
        // A path ending in '/' has an empty name and is all folder.
        QTest::newRow("ends in separator") << "/a/b/" << "" << "/a/b/";
        // With no '/', the whole Windows-style path is the name and the folder is empty.
        QTest::newRow("windows-looking name") << "C:\\Docs\\plan.txt" << "C:\\Docs\\plan.txt" << "";
    }
    void pathParts()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QCOMPARE(ExtractFileName(path), name);
        QCOMPARE(ExtractFileFolder(path), folder);
    }

    void changeFileExt_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("replaces") << "/a/Wrenlow.cfg" << "/a/Wrenlow.zeliToDo";
        QTest::newRow("appends") << "/a/Wrenlow" << "/a/Wrenlow.zeliToDo";
        // The only dot is in a folder name, so the extension is appended instead of cutting the
        // path at that dot.
        QTest::newRow("dot in a folder only") << "/a.b/Wrenlow" << "/a.b/Wrenlow.zeliToDo";
    }
    void changeFileExt()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(ChangeFileExt(path, QStringLiteral(".zeliToDo")), expected);
    }

    void appDataFolderFollowsXdg()
    {
        QTemporaryDir home;
        // HOME points at a temporary folder so the fallback path is known.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", QByteArray("/srv/data"));
        // An absolute XDG_DATA_HOME is returned with a trailing '/'; the AppData argument does not
        // appear in the result.
        QCOMPARE(AppDataFolder(QStringLiteral("AppData")), QStringLiteral("/srv/data/"));
        // A relative XDG_DATA_HOME is ignored and HOME/.local/share/ is used, the same result as
        // with the variable unset.
        qputenv("XDG_DATA_HOME", QByteArray("relative/ignored"));
        QCOMPARE(AppDataFolder(QStringLiteral("AppData")), home.path() + QStringLiteral("/.local/share/"));
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(AppDataFolder(QStringLiteral("AppData")), home.path() + QStringLiteral("/.local/share/"));
    }

    void namesComeFromTheSystem()
    {
        QVERIFY(!CurrentUserName().isEmpty());
        QVERIFY(!CurrentComputerName().isEmpty());
        // The temporary folder comes with a trailing '/', so a file name can be appended directly.
        QVERIFY(TempFolder().endsWith(QLatin1Char('/')));
    }

    void existenceTests()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("f"));
        // Opening for writing creates the empty file f.
        QFile(file).open(QIODevice::WriteOnly);
        QVERIFY(FileExists(file));
        QVERIFY(!DirectoryExists(file));
        QVERIFY(DirectoryExists(dir.path()));
        QVERIFY(!FileExists(dir.path()));
        // An empty path counts as no file.
        QVERIFY(!FileExists(QString()));
        QVERIFY(ForceDirectories(dir.filePath(QStringLiteral("x/y/z"))));
        QVERIFY(DirectoryExists(dir.filePath(QStringLiteral("x/y/z"))));
        // CreateDir makes one level only and fails while the parent p is missing; ForceDirectories
        // above created all three levels.
        QVERIFY(!CreateDir(dir.filePath(QStringLiteral("p/q"))));
        QVERIFY(CreateDir(dir.filePath(QStringLiteral("p"))));
    }

    void opensGoThroughTheInstalledHandler()
    {
        // The test relies on RecordingOpener being the handler while it lives; calls records each
        // open's kind and argument in order.
        RecordingOpener opener;
        QVERIFY(OpenUrl(QStringLiteral("http://example.org/a b")));
        // The shell metacharacters must reach the handler unchanged, as one argument.
        QVERIFY(OpenDocument(QStringLiteral("/tmp/x; rm -rf ~")));
        QVERIFY(LaunchSelf(QStringLiteral("/tmp/list.zeliToDoSimple")));
        // An empty path returns false and is not recorded, which is why expected holds three
        // calls.
        QVERIFY(!OpenDocument(QString()));
        const QList<QPair<ShellOpenKind, QString>> expected{
            {ShellOpenKind::Url, QStringLiteral("http://example.org/a b")},
            {ShellOpenKind::Document, QStringLiteral("/tmp/x; rm -rf ~")},
            {ShellOpenKind::LaunchSelf, QStringLiteral("/tmp/list.zeliToDoSimple")}};
        QCOMPARE(opener.calls, expected);
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
