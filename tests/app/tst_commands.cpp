/*
 * Checks the table of commands built by CreateCommands and CreateSelectDeleteCompleteAction. For
 * each action, found by object name, its category property, caption, shortcut, image index, icon
 * and enabled state must match one data row. A second test checks that the list returned by all()
 * holds each action once and contains no null entry.
 */
#include "uCommands.h"

#include <QAction>
#include <QTest>

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void table_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<int>("image");
        // Each data row is named after the action's object name, so a failing row identifies the
        // action.
        const auto row = [](const char* name, const char* category, const char* caption, QKeySequence shortcut,
                            int image) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(category)
                                << QString::fromLatin1(caption) << shortcut << image;
        };
        // Empty braces give an empty QKeySequence, which means the action has no shortcut.
        row("actApplicationExit", "Application", "E&xit", {}, 7);
        row("actApplicationSettings", "Application", "&Settings", QKeySequence(Qt::Key_F11), 5);
        row("actFileNew", "File", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), 8);
        row("actFileOpen", "File", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O), 9);
        row("actFileSave", "File", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), 10);
        row("actFileSaveAs", "File", "Save As...", QKeySequence(Qt::Key_F12), 11);
        row("actFileProperties", "File", "&Properties", QKeySequence(Qt::Key_F5), 6);
        row("actFileExportToHTMLList", "File", "Export To HTML List", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F12),
            15);
        row("actFileExportProgressReport", "File", "Export Progress &Report",
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), 18);
        // Image index 15 is shared with the HTML list export; the table does not require image
        // indexes to be unique.
        row("actFileExportDetails", "File", "Export to Details HTML File",
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), 15);
        row("actTaskAdd", "Task", "&Add To Do", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert), 2);
        row("actTaskEdit", "Task", "&Edit", QKeySequence(Qt::CTRL | Qt::Key_Return), 3);
        row("actTaskDelete", "Task", "&Delete", QKeySequence(Qt::CTRL | Qt::Key_Delete), 4);
        row("actTaskViewAssociatedURL", "Task", "View Associated URL", {}, 19);
        row("actTaskViewAssociatedFile", "Task", "View Associated File", {}, 20);
        row("actTaskViewAssociatedFileFolder", "Task", "View Associated File &Folder", {}, 22);
        row("actViewToggle", "View", "Toggle Viewer Window", {}, 1);
        row("actViewStayOnTop", "View", "Viewer Stay On Top", {}, 12);
        row("actToolsViewBlackBox", "Tools", "View &Blackbox", QKeySequence(Qt::CTRL | Qt::Key_F10), 17);
        // NoImage marks an action with no picture; the table test then expects its icon to be
        // null.
        row("actToolsSelectAll", "Tools", "Select - All", QKeySequence(Qt::CTRL | Qt::Key_A), NoImage);
        row("actHelpAbout", "Help", "About", QKeySequence(Qt::CTRL | Qt::Key_F1), 13);
        row("actSelectDeleteComplete", "Selection", "Select and Delete &Completed",
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), 14);
    }
    void table()
    {
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QFETCH(int, image);
        // A fresh owner is made for each row. The created actions become its children, so
        // findChild finds them by name and they are deleted with the owner.
        QObject owner;
        CreateCommands(&owner);
        // This action is created by its own function, so that function must also be called for its
        // row to be found.
        CreateSelectDeleteCompleteAction(&owner);
        auto* action = owner.findChild<QAction*>(name);
        QVERIFY(action);
        QCOMPARE(action->property("category").toString(), category);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(action->property("imageIndex").toInt(), image);
        // The icon must exist exactly when the image index is not NoImage.
        QCOMPARE(action->icon().isNull(), image == NoImage);
        QVERIFY(action->isEnabled());
    }

    void everyCommandIsListedOnce()
    {
        QObject owner;
        const QList<QAction*> all = CreateCommands(&owner).all();
        // The set drops duplicate pointers, so equal sizes show that no action is listed twice.
        QCOMPARE(QSet<QAction*>(all.begin(), all.end()).size(), all.size());
        QVERIFY(!all.contains(nullptr));
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
