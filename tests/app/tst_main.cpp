/*
 * Drives the main window TfrmMain end to end inside a throwaway home provided by TestHome. It
 * covers the first start, argument handling, the stored last folder, the settings and recent-file
 * list written on exit, the viewer's toggle and stay-on-top flag, the tray menu and tray clicks,
 * the Open, Save As and New dialogs, and notifications. Modal dialogs are answered through
 * WhenModalShown and file dialogs through SetNextFileDialogAnswer, while shell launches are caught
 * by a RecordingOpener, so no test waits on a window or starts another program. Tests that read
 * files written on exit build the window in an inner block and close it there first.
 */
#include "ModalDriver.h"
#include "RecordingOpener.h"
#include "TestHome.h"
#include "uFileDialog.h"
#include "uMain.h"
#include "uPlatform.h"
#include "uRecentMenu.h"
#include "uTray.h"
#include "uViewer.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace {

const QByteArray crlf("\r\n");

// Joins the given lines with a CRLF after each one, the line ending the list and settings files
// use; an empty string yields the blank line that ends a section.
QByteArray Lines(std::initializer_list<const char*> lines)
{
    QByteArray bytes;
    for (const char* line : lines)
        bytes += QByteArray(line) + crlf;
    return bytes;
}

QStringList MenuCaptions(const QMenu& menu)
{
    QStringList captions;
    // Separators become "-" so a whole menu layout can be compared as a plain string list.
    for (const QAction* action : menu.actions())
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

QString TwoTasks()
{
    // Holds two task sections and a Content section whose Count and numbered keys name them in
    // list order; the first task is complete with priority 3.
    return QString::fromLatin1(Lines({"[{A}]", "Title=Buy milk", "Complete=1", "Priority=3", "", "[{B}]",
                                      "Title=Call Bob", "Complete=0", "", "[Content]", "Count=2", "1={A}", "2={B}",
                                      ""}));
}

} // namespace

class TestMain : public QObject {
    Q_OBJECT
private slots:
    void firstStartOnACleanAccount()
    {
        TestHome home;
        {
            // With no arguments the program opens its default list in the home.
            TfrmMain main({});
            QVERIFY(QFileInfo(home.AppFolder()).isDir());
            QVERIFY(QFileInfo(home.BlackboxDir()).isDir());
            QCOMPARE(main.Document().CurrentFile(), home.DefaultList());
            QCOMPARE(main.Document().Model().size(), 0);
            QVERIFY(main.Viewer().isVisible());
            // On the first start the viewer is shown while the main window itself stays hidden.
            QVERIFY(!main.isVisible());
            // Exit runs through the command so the normal shutdown path writes both the settings
            // and the list.
            main.Commands().actApplicationExit->trigger();
        }
        const QByteArray settings = TestHome::Read(home.SettingsFile());
        // LastDir is written empty because no dialog has chosen a folder yet.
        QVERIFY(settings.contains("[Options]\r\nLastFile=" + home.DefaultList().toUtf8() + "\r\nLastDir=\r\n"));
        QVERIFY(settings.contains("[MRU]\r\nCount=0\r\n"));
        const QByteArray list = TestHome::Read(home.DefaultList());
        // The default list is created on exit with a Viewer section, DoNotifier switched on and an
        // empty Content section.
        QVERIFY(list.contains("[Viewer]"));
        QVERIFY(list.contains("[Options]\r\nDoNotifier=1"));
        QVERIFY(list.contains("[Content]\r\nCount=0"));
    }

    void anArgumentReplacesTheLastFileAndIsMadeAbsolute()
    {
        TestHome home;
        TestHome::Write(home.Path(QStringLiteral("work/Shopping.zeliToDoSimple")), TwoTasks().toUtf8());
        const QString previous = QDir::currentPath();
        // The relative argument is resolved against the current directory, so the test moves into
        // "work"; the second argument is ignored because only the first names a list.
        QDir::setCurrent(home.Path(QStringLiteral("work")));
        {
            TfrmMain main({QStringLiteral("Shopping.zeliToDoSimple"), QStringLiteral("ignored")});
            QCOMPARE(main.Document().CurrentFile(), home.Path(QStringLiteral("work/Shopping.zeliToDoSimple")));
            QCOMPARE(main.Document().Model().size(), 2);
            main.close();
        }
        // The previous directory is restored once the window is gone, so later tests do not run
        // inside the temporary home.
        QDir::setCurrent(previous);
        QVERIFY(TestHome::Read(home.SettingsFile())
                    .contains("LastFile=" + home.Path(QStringLiteral("work/Shopping.zeliToDoSimple")).toUtf8()));
    }

    void lastDirIsReadWithATrailingSeparator_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("written");
        // A stored folder without a trailing separator gains one when read, and the corrected form
        // is what gets written back on close.
        QTest::newRow("without separator") << QByteArray("/tmp/lists") << QByteArray("/tmp/lists/");
        QTest::newRow("with separator") << QByteArray("/tmp/lists/") << QByteArray("/tmp/lists/");
        // An empty value is not turned into a lone separator.
        QTest::newRow("empty stays empty") << QByteArray() << QByteArray();
    }
    void lastDirIsReadWithATrailingSeparator()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, written);
        TestHome home;
        TestHome::Write(home.SettingsFile(), "[Options]\r\nLastDir=" + stored + "\r\n\r\n");
        {
            TfrmMain main({});
            QCOMPARE(main.LastDir(), QString::fromUtf8(written));
            main.close();
        }
        QVERIFY(TestHome::Read(home.SettingsFile()).contains("LastDir=" + written + "\r\n"));
    }

    void settingsCommandShowsOnlyItsMessage()
    {
        TestHome home;
        TfrmMain main({});
        QString title, message;
        WhenModalShown([&](QWidget* dialog) {
            title = dialog->windowTitle();
            message = dialog->findChild<QPlainTextEdit*>(QStringLiteral("memMSG"))->toPlainText();
            dialog->close();
        });
        main.Commands().actApplicationSettings->trigger();
        QCOMPARE(title, QStringLiteral("zeliToDo - Simple"));
        QCOMPARE(message, QStringLiteral("There are currently no configuration settings for this application!"));
    }

    void exitWithTheListsFolderGoneStillWritesTheSettings()
    {
        TestHome home;
        // The "gone" folder is never created, so the list cannot be saved there.
        const QString list = home.Path(QStringLiteral("gone/list.zeliToDoSimple"));
        {
            TfrmMain main({list});
            main.SetCloseReporting(TfrmMain::CloseReporting::StandardError);
            main.close();
        }
        // LastFile still records the list even though nothing was created on disk for it.
        QVERIFY(TestHome::Read(home.SettingsFile()).contains("LastFile=" + list.toUtf8()));
        QVERIFY(!QFileInfo::exists(list));
    }

    void toggleHidesShowsAndSaves()
    {
        TestHome home;
        TestHome::Write(home.DefaultList(), TwoTasks().toUtf8());
        TfrmMain main({});
        main.Viewer().show();
        main.Commands().actViewToggle->trigger();
        // Either hidden or minimised counts as toggled off.
        const bool hiddenOrMinimised = !main.Viewer().isVisible() || main.Viewer().isMinimized();
        QVERIFY(hiddenOrMinimised);
        // Hiding the viewer also saves the list, including its Viewer section.
        QVERIFY(TestHome::Read(home.DefaultList()).contains("[Viewer]"));
        main.Commands().actViewToggle->trigger();
        QVERIFY(main.Viewer().isVisible() && !main.Viewer().isMinimized());
    }

    void stayOnTopTogglesAndSurvivesARestart()
    {
        TestHome home;
        {
            TfrmMain main({});
            // Stay-on-top starts switched on, and the checkable command mirrors the flag in both
            // directions.
            QVERIFY(main.Viewer().staysOnTop());
            QVERIFY(main.Commands().actViewStayOnTop->isChecked());
            main.Commands().actViewStayOnTop->trigger();
            QVERIFY(!main.Viewer().staysOnTop());
            QVERIFY(!main.Commands().actViewStayOnTop->isChecked());
            // Switching the flag off keeps the viewer visible.
            QVERIFY(main.Viewer().isVisible());
            main.close();
        }
        // A second window in the same home reads the flag back from the list saved on close.
        TfrmMain again({});
        QVERIFY(!again.Viewer().staysOnTop());
        QVERIFY(!again.Commands().actViewStayOnTop->isChecked());
    }

    void trayMenuLayout()
    {
        TestHome home;
        TfrmMain main({});
        // The first entry is the current-file item, which is expected to be disabled; Recent,
        // Export and Tools are submenus.
        const QStringList expected{QStringLiteral("Wrenlow.zeliToDo"), "-", "&New", "&Open", "-", "&Recent", "-",
                                   "&Save", "Save As...", "-", "&Export", "-", "&Add To Do", "Toggle Viewer Window",
                                   "-", "&Tools", "-", "&Properties", "-", "About", "-", "E&xit"};
        // The menu is filled just before it shows, so the signal is emitted by hand before its
        // entries are read.
        emit main.Tray().popTray->aboutToShow();
        QCOMPARE(MenuCaptions(*main.Tray().popTray), expected);
        QVERIFY(!main.Tray().mnuCurrentFile->isEnabled());
        const QList<QAction*> items = main.Tray().popTray->actions();
        // Index 18 is the separator between Properties and About, and it is expected to be hidden;
        // index 10 is the Export submenu, 15 the Tools submenu and 12 Add To Do.
        QVERIFY(!items.at(18)->isVisible());
        QCOMPARE(MenuCaptions(*items.at(10)->menu()),
                 QStringList({"Export To HTML List", "Export Progress &Report", "Export to Details HTML File"}));
        QCOMPARE(MenuCaptions(*items.at(15)->menu()),
                 QStringList({"View &Blackbox", "Select and Delete &Completed"}));
        QCOMPARE(items.at(12)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert));
    }

    void recentMenuOffersExistingFilesOnly_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("missing skipped") << QStringList{"a", "gone", "b"} << QStringList{"a", "b"}
                                         << QStringList{"a", "b"};
        QTest::newRow("only missing") << QStringList{"gone"} << QStringList{} << QStringList{};
    }
    void recentMenuOffersExistingFilesOnly()
    {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, existing);
        QFETCH(QStringList, offered);
        TestHome home;
        TfrmMain main({});
        // The MRU section is written after the window has started, so the Recent menu is expected
        // to read the settings file each time it is shown.
        QByteArray mru = "[MRU]\r\nCount=" + QByteArray::number(listed.size()) + "\r\n";
        for (int i = 0; i < listed.size(); ++i)
            mru += QByteArray::number(i + 1) + "=" + home.Path(listed[i]).toUtf8() + "\r\n";
        TestHome::Write(home.SettingsFile(), mru + "\r\n");
        for (const QString& name : existing)
            TestHome::Write(home.Path(name), "x");
        emit main.Tray().popTray->aboutToShow();
        QCOMPARE(MenuCaptions(*main.Tray().mnuRecent), offered);
        // With nothing to offer, the Recent submenu itself is disabled.
        QCOMPARE(main.Tray().mnuRecent->menuAction()->isEnabled(), !offered.isEmpty());
    }

    void recentClickLaunchesOtherFilesOnly()
    {
        TestHome home;
        TestHome::Write(home.Path(QStringLiteral("Other.zeliToDoSimple")), "");
        TfrmMain main({});
        // The default list is the file already open; the settings list it first and another file
        // second.
        TestHome::Write(home.DefaultList(), "");
        TestHome::Write(home.SettingsFile(), "[MRU]\r\nCount=2\r\n1=" + home.DefaultList().toUtf8() + "\r\n2="
                                                 + home.Path(QStringLiteral("Other.zeliToDoSimple")).toUtf8()
                                                 + "\r\n\r\n");
        RecordingOpener opener;
        emit main.Tray().popTray->aboutToShow();
        const QList<QAction*> items = main.Tray().mnuRecent->actions();
        QCOMPARE(items.size(), 2);
        // Clicking the list already open launches nothing, while the other file starts another
        // instance of the program on it.
        items[0]->trigger();
        QVERIFY(opener.calls.isEmpty());
        items[1]->trigger();
        QCOMPARE(opener.calls.size(), 1);
        QCOMPARE(opener.calls[0].first, ShellOpenKind::LaunchSelf);
        QCOMPARE(opener.calls[0].second, home.Path(QStringLiteral("Other.zeliToDoSimple")));
    }

    void recentListKeeps35NewestFirst()
    {
        TestHome home;
        TfrmMain main({});
        QStringList files;
        // Thirty-six lists are loaded in turn, one more than the recent list holds.
        for (int i = 0; i < 36; ++i) {
            files.append(home.Path(QStringLiteral("list%1.zeliToDoSimple").arg(i)));
            TestHome::Write(files.last(), "");
            main.LoadFile(files.last());
        }
        const QByteArray settings = TestHome::Read(home.SettingsFile());
        // Newest first: entry 1 is the last list loaded (list35), and list0 has dropped off
        // entirely.
        QVERIFY(settings.contains("Count=35\r\n1=" + files[35].toUtf8() + "\r\n"));
        QVERIFY(!settings.contains(files[0].toUtf8() + "\r\n"));
        // Loading a list that is already recorded moves it to the top without changing the count.
        main.LoadFile(files[20]);
        QVERIFY(TestHome::Read(home.SettingsFile()).contains("Count=35\r\n1=" + files[20].toUtf8() + "\r\n"));
    }

    void notificationsFollowDoNotifier_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<bool>("shown");
        // A list without a DoNotifier key behaves as if it were switched on.
        QTest::newRow("missing key shows") << QByteArray() << true;
        QTest::newRow("on") << QByteArray("[Options]\r\nDoNotifier=1\r\n\r\n") << true;
        QTest::newRow("off") << QByteArray("[Options]\r\nDoNotifier=0\r\n\r\n") << false;
    }
    void notificationsFollowDoNotifier()
    {
        QFETCH(QByteArray, options);
        QFETCH(bool, shown);
        TestHome home;
        const QString list = home.Path(QStringLiteral("Home.zeliToDoSimple"));
        TestHome::Write(list, options);
        TfrmMain main({});
        QSignalSpy spy(&main.Tray(), &TTray::messageShown);
        main.LoadFile(list);
        QCOMPARE(spy.size(), shown ? 1 : 0);
        if (shown) {
            // The notification title is the list's base name without its extension.
            QCOMPARE(spy[0][0].toString(), QStringLiteral("Home"));
            QCOMPARE(spy[0][1].toString(), QStringLiteral("Loaded from File!"));
        }
    }

    void withoutATrayTheViewerOffersTheTrayCommands()
    {
        TestHome home;
        TfrmMain main({});
        QVERIFY(!main.Tray().Available());  // the offscreen platform has no tray
        QVERIFY(main.Viewer().isVisible());
        emit main.Viewer().popViewer->aboutToShow();
        QStringList offered;
        for (const QAction* action : main.Viewer().popViewer->actions()) {
            offered.append(action->text());
            // Submenu entries are collected one level deep, which is where the Recent and Blackbox
            // entries sit.
            if (action->menu())
                for (const QAction* inner : action->menu()->actions())
                    offered.append(inner->text());
        }
        // Only a sample of captions is checked: Recent, the Blackbox tool, About and Exit.
        for (const char* caption : {"&Recent", "View &Blackbox", "About", "E&xit"})
            QVERIFY2(offered.contains(QLatin1String(caption)), caption);
    }

    void viewerCaptionsNameTheFile()
    {
        TestHome home;
        const QString list = home.Path(QStringLiteral("Shopping.zeliToDoSimple"));
        TfrmMain main({list});
        // The full file name is used for the viewer title, the tray item and the first line of the
        // tool tip, while a label in the viewer panel shows only the base name.
        QCOMPARE(main.Viewer().windowTitle(), QStringLiteral("Shopping.zeliToDoSimple"));
        QCOMPARE(main.Tray().mnuCurrentFile->text(), QStringLiteral("Shopping.zeliToDoSimple"));
        QCOMPARE(main.Tray().sysTray->toolTip(),
                 QStringLiteral("Shopping.zeliToDoSimple\nL.Click to Toggle Task View\nM.Click To Add To Do\n"
                                "R.Click for Menu"));
        const QList<QLabel*> labels = main.Viewer().Panel1->findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](const QLabel* label) { return label->text() == QLatin1String("Shopping"); }));
    }

    void openAndSaveAsThroughTheDialogs()
    {
        TestHome home;
        const QString source = home.Path(QStringLiteral("lists/Source.zeliToDoSimple"));
        TestHome::Write(source, TwoTasks().toUtf8());
        TfrmMain main({});
        // The next file dialog returns this path without asking, so the answer is set before each
        // command that opens a dialog.
        SetNextFileDialogAnswer(source);
        main.Commands().actFileOpen->trigger();
        QCOMPARE(main.Document().CurrentFile(), source);
        QCOMPARE(main.Document().Model().size(), 2);
        // LastDir becomes the folder of the opened file, with a trailing separator.
        QCOMPARE(main.LastDir(), home.Path(QStringLiteral("lists/")));

        const QString copy = home.Path(QStringLiteral("copies/Copy.zeliToDoSimple"));
        // The target folder must exist before Save As can write into it.
        QDir().mkpath(home.Path(QStringLiteral("copies")));
        SetNextFileDialogAnswer(copy);
        main.Commands().actFileSaveAs->trigger();
        QCOMPARE(main.Document().CurrentFile(), copy);
        QCOMPARE(main.Document().Model().size(), 2);
        // Saving also leaves a copy under the same name in the blackbox folder.
        QVERIFY(QFileInfo::exists(home.BlackboxDir() + QStringLiteral("Copy.zeliToDoSimple")));
        // The saved copy becomes entry 1 of the recent list.
        QVERIFY(TestHome::Read(home.SettingsFile()).contains("1=" + copy.toUtf8() + "\r\n"));
    }

    void newKeepsAnExistingFilesSectionsAndStartsAnEmptyList()
    {
        TestHome home;
        const QString existing = home.Path(QStringLiteral("lists/Old.zeliToDoSimple"));
        TestHome::Write(existing, TwoTasks().toUtf8());
        TfrmMain main({});
        // Choosing an existing file for New keeps its task sections, adds a Header section
        // recording who created it and when, and starts with an empty model.
        SetNextFileDialogAnswer(existing);
        main.Commands().actFileNew->trigger();
        QCOMPARE(main.Document().CurrentFile(), existing);
        QCOMPARE(main.Document().Model().size(), 0);
        const QByteArray afterNew = TestHome::Read(existing);
        QVERIFY(afterNew.contains("[{A}]\r\nTitle=Buy milk"));
        QVERIFY(afterNew.contains("[Header]\r\nCreatedOn="));
        QVERIFY(afterNew.contains("CreatedBy=" + CurrentUserName().toUtf8() + "\r\n"));
        main.Commands().actFileSave->trigger();
        // Only after saving does the Content section drop to zero entries.
        QVERIFY(TestHome::Read(existing).contains("[Content]\r\nCount=0\r\n"));
    }

    void blackboxCommandOpensTheBackupFolder()
    {
        TestHome home;
        TfrmMain main({});
        RecordingOpener opener;
        // The blackbox folder is handed to the shell as a document, and RecordingOpener records
        // the call instead of opening anything.
        main.Commands().actToolsViewBlackBox->trigger();
        QCOMPARE(opener.calls.size(), 1);
        QCOMPARE(opener.calls[0].first, ShellOpenKind::Document);
        QCOMPARE(opener.calls[0].second, home.BlackboxDir());
    }

    void trayClicksToggleAndAdd()
    {
        TestHome home;
        TfrmMain main({});
        const bool shownBefore = main.Viewer().isVisible() && !main.Viewer().isMinimized();
        // A left click (Trigger) flips the viewer between shown and hidden; a middle click opens
        // the task editor.
        emit main.Tray().sysTray->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(main.Viewer().isVisible() && !main.Viewer().isMinimized(), !shownBefore);
        QString opened;
        WhenModalShown([&opened](QWidget* dialog) {
            opened = dialog->windowTitle();
            dialog->close();
        });
        emit main.Tray().sysTray->activated(QSystemTrayIcon::MiddleClick);
        QCOMPARE(opened, QStringLiteral("zeliToDoSimple - Task Editor"));
    }

    void cancelledDialogsChangeNothing()
    {
        TestHome home;
        TfrmMain main({});
        const QString before = main.Document().CurrentFile();
        // Each dialog command is given an empty answer, which counts as cancelling, so the current
        // file and LastDir must stay unchanged.
        for (QAction* command : {main.Commands().actFileNew, main.Commands().actFileOpen, main.Commands().actFileSaveAs}) {
            SetNextFileDialogAnswer(QString());
            command->trigger();
            QCOMPARE(main.Document().CurrentFile(), before);
            QCOMPARE(main.LastDir(), QString());
        }
    }
};

QTEST_MAIN(TestMain)
#include "tst_main.moc"
