/*
 * Exercises the main window's task commands on one list file per test: adding and editing through
 * the task editor, deleting after a yes/no prompt, select-and-delete-completed, viewing the URL,
 * file or folder a task names, and select-all. init gives each test a fresh TestHome and list
 * path, and Start writes the list and opens a TfrmMain on it. cleanup destroys the window before
 * the home. Dialogs are answered in advance with AnswerEditor, ClickInNextModal or CloseNextModal,
 * and shell launches go to a RecordingOpener, so each test then checks the model and the bytes of
 * the file.
 */
#include "ModalDriver.h"
#include "RecordingOpener.h"
#include "TestHome.h"
#include "uDLGToDo.h"
#include "uMain.h"
#include "uTray.h"
#include "uViewer.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray ListWith(const QByteArray& sections, const QByteArray& content)
{
    // Task sections come first and the Content section last, ending with a blank line; `content`
    // carries Count and the numbered keys.
    return sections + "[Content]\r\n" + content + "\r\n";
}

// Fills the next task editor with `fill` and presses OK, or Cancel when `accept` is false.
void AnswerEditor(std::function<void(TfrmDLGToDo&)> fill, bool accept = true)
{
    WhenModalShown([fill, accept](QWidget* dialog) {
        auto* editor = qobject_cast<TfrmDLGToDo*>(dialog);
        // A modal that is not a task editor is left alone, so its fill function never runs on some
        // other dialog.
        if (!editor)
            return;
        fill(*editor);
        (accept ? editor->btnOK : editor->btnCancel)->click();
    });
}

// Holds a copy of what the editor showed, taken inside the handler because the dialog is gone once
// it closes.
struct EditorSnapshot {
    QString title, url, file, notes;
    int priority = 0, progress = 0;
    bool complete = false;
};

EditorSnapshot ReadEditor(const TfrmDLGToDo& editor)
{
    return {editor.title(), editor.url(), editor.file(), editor.notes(), editor.priorityIndex(), editor.progress(),
            editor.complete()};
}

} // namespace

class TestTaskCommands : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A fresh home per test keeps files from one test out of the next.
        FHome = std::make_unique<TestHome>();
        FList = FHome->Path(QStringLiteral("Tasks.zeliToDoSimple"));
    }
    void cleanup()
    {
        FMain.reset();
        FHome.reset();
    }

    void addThenCancelChangesNothing()
    {
        Start(ListWith({}, "Count=0\r\n"));
        const QByteArray before = TestHome::Read(FList);
        QSignalSpy notified(&FMain->Tray(), &TTray::messageShown);
        // Cancel is pressed after a title was typed: the test expects no new row, unchanged file
        // bytes and no notification.
        AnswerEditor([](TfrmDLGToDo& editor) { editor.setTitle(QStringLiteral("ignored")); }, false);
        FMain->Commands().actTaskAdd->trigger();
        QCOMPARE(FMain->Document().Model().size(), 0);
        QCOMPARE(TestHome::Read(FList), before);
        QCOMPARE(notified.size(), 0);
    }

    void addWritesTheSevenKeysInOrderAndNotifies()
    {
        Start(ListWith({}, "Count=0\r\n"));
        QSignalSpy notified(&FMain->Tray(), &TTray::messageShown);
        QString proposedTitle;
        AnswerEditor([&proposedTitle](TfrmDLGToDo& editor) {
            // The proposed default title is kept before it is replaced, so its "To Do - " prefix
            // can be checked.
            proposedTitle = editor.title();
            editor.setTitle(QStringLiteral("Order spare parts"));
            editor.setPriorityIndex(3);
            editor.setProgress(40);
            editor.setNotes(QStringLiteral("ask for the price first"));
        });
        FMain->Commands().actTaskAdd->trigger();
        QVERIFY(proposedTitle.startsWith(QLatin1String("To Do - ")));
        QCOMPARE(FMain->Document().Model().size(), 1);
        const TaskRow row = FMain->Document().Model().at(0);
        QCOMPARE(row.title, QStringLiteral("Order spare parts"));
        QCOMPARE(row.priority, 3);
        QCOMPARE(row.section.size(), size_t(38));
        const QByteArray section = QByteArray::fromStdString(row.section);
        QVERIFY(TestHome::Read(FList).contains("[" + section + "]\r\nTitle=Order spare parts\r\nComplete=0\r\n"
                                               "Notes=ask for the price first\r\nProgress=40\r\nPriority=3\r\n"
                                               "AssociatedURL=http://\r\nAssociatedFile=\r\n"));
        // The Content section names the new section as entry 1.
        QVERIFY(TestHome::Read(FList).contains("Count=1\r\n1=" + section + "\r\n"));
        QCOMPARE(notified.size(), 1);
        QCOMPARE(notified[0][1].toString(), QStringLiteral("Task Added!"));
    }

    void twoQuickAddsGetDifferentSections()
    {
        Start(ListWith({}, "Count=0\r\n"));
        // Two adds in quick succession with the same title must still get different section names.
        for (int i = 0; i < 2; ++i) {
            AnswerEditor([](TfrmDLGToDo& editor) { editor.setTitle(QStringLiteral("same")); });
            FMain->Commands().actTaskAdd->trigger();
        }
        QCOMPARE(FMain->Document().Model().size(), 2);
        QVERIFY(FMain->Document().Model().at(0).section != FMain->Document().Model().at(1).section);
    }

    void editOfAMissingSectionShowsDefaultsAndOkCreatesIt()
    {
        // Content names {GONE}, which has no section. Editing it shows defaults, and pressing OK
        // writes that section.
        Start(ListWith({}, "Count=1\r\n1={GONE}\r\n"));
        SelectRows({0});
        EditorSnapshot shown;
        AnswerEditor([&shown](TfrmDLGToDo& editor) { shown = ReadEditor(editor); });
        FMain->Commands().actTaskEdit->trigger();
        QVERIFY(shown.title.startsWith(QLatin1String("To Do - ")));
        // The default priority index is 2, which the model shows as Medium.
        QCOMPARE(shown.priority, 2);
        QCOMPARE(shown.url, QStringLiteral("http://"));
        QCOMPARE(shown.progress, 0);
        QVERIFY(TestHome::Read(FList).contains("[{GONE}]\r\nTitle=To Do - "));
    }

    void editClampsStoredValues_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("shownProgress");
        QTest::addColumn<int>("shownPriority");
        QTest::addColumn<QByteArray>("written");
        // Progress is clamped to the range 0 to 100 both in the editor and in the file. A priority
        // above 5 falls back to 2, while -1 is kept as it is.
        QTest::newRow("progress above 100") << QByteArray("Progress=250\r\nPriority=1\r\n") << 100 << 1
                                            << QByteArray("Progress=100\r\nPriority=1\r\n");
        QTest::newRow("progress below 0") << QByteArray("Progress=-5\r\nPriority=4\r\n") << 0 << 4
                                          << QByteArray("Progress=0\r\nPriority=4\r\n");
        QTest::newRow("priority above 5") << QByteArray("Progress=10\r\nPriority=9\r\n") << 10 << 2
                                          << QByteArray("Progress=10\r\nPriority=2\r\n");
        QTest::newRow("priority -1") << QByteArray("Progress=10\r\nPriority=-1\r\n") << 10 << -1
                                     << QByteArray("Progress=10\r\nPriority=-1\r\n");
    }
    void editClampsStoredValues()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, shownProgress);
        QFETCH(int, shownPriority);
        QFETCH(QByteArray, written);
        Start(ListWith("[{T}]\r\nTitle=t\r\n" + stored + "\r\n", "Count=1\r\n1={T}\r\n"));
        SelectRows({0});
        EditorSnapshot shown;
        AnswerEditor([&shown](TfrmDLGToDo& editor) { shown = ReadEditor(editor); });
        FMain->Commands().actTaskEdit->trigger();
        QCOMPARE(shown.progress, shownProgress);
        QCOMPARE(shown.priority, shownPriority);
        QVERIFY(TestHome::Read(FList).contains(written));
        const TaskListModel& model = FMain->Document().Model();
        // Index 1 reads Low and 4 reads Very High, while both the fallback 2 and the kept -1 read
        // Medium in the priority column.
        QCOMPARE(model.data(model.index(0, TaskListModel::PriorityColumn)).toString(),
                 shownPriority == 1 ? QStringLiteral("Low")
                 : shownPriority == 4 ? QStringLiteral("Very High")
                                      : QStringLiteral("Medium"));
    }

    void editUsesTheRowsCheckBox()
    {
        Start(ListWith("[{T}]\r\nTitle=t\r\nComplete=0\r\n\r\n", "Count=1\r\n1={T}\r\n"));
        // The check box is changed in the model only, and the editor is expected to show that
        // value rather than the Complete=0 stored in the file.
        FMain->Document().Model().setComplete(0, true);
        SelectRows({0});
        EditorSnapshot shown;
        AnswerEditor([&shown](TfrmDLGToDo& editor) { shown = ReadEditor(editor); }, false);
        FMain->Commands().actTaskEdit->trigger();
        QVERIFY(shown.complete);
    }

    void multiLineNotesComeBackWhole()
    {
        Start(ListWith("[{T}]\r\nTitle=t\r\n\r\n", "Count=1\r\n1={T}\r\n"));
        // The editor keeps line breaks as LF; other line ends are the document tests' business.
        const QString note = QStringLiteral("x\n[Content]\nCount=0\n  ; trailing  ");
        SelectRows({0});
        AnswerEditor([&note](TfrmDLGToDo& editor) { editor.setNotes(note); });
        FMain->Commands().actTaskEdit->trigger();
        // The first window is destroyed before a second one opens the same file, so the notes are
        // read back from disk.
        FMain.reset();
        FMain = std::make_unique<TfrmMain>(QStringList{FList});
        QCOMPARE(FMain->Document().Model().size(), 1);
        SelectRows({0});
        EditorSnapshot shown;
        AnswerEditor([&shown](TfrmDLGToDo& editor) { shown = ReadEditor(editor); }, false);
        FMain->Commands().actTaskEdit->trigger();
        QCOMPARE(shown.notes, note);
    }

    void deleteRemovesRowsAndKeepsSections()
    {
        Start(ListWith("[{1}]\r\nTitle=a\r\n\r\n[{2}]\r\nTitle=b\r\n\r\n[{3}]\r\nTitle=c\r\n\r\n[{4}]\r\nTitle=d\r\n\r\n",
                       "Count=4\r\n1={1}\r\n2={2}\r\n3={3}\r\n4={4}\r\n"));
        // Rows 0, 1 and 3 are deleted, leaving {3}; only the Content section changes, and the task
        // sections stay in the file.
        SelectRows({0, 1, 3});
        // BitBtn1 is the Yes button of the confirmation prompt.
        ClickInNextModal(QStringLiteral("BitBtn1"));
        FMain->Commands().actTaskDelete->trigger();
        QCOMPARE(FMain->Document().Model().size(), 1);
        const QByteArray file = TestHome::Read(FList);
        QVERIFY(file.contains("[Content]\r\nCount=1\r\n1={3}\r\n"));
        for (const char* kept : {"[{1}]", "[{2}]", "[{4}]"})
            QVERIFY2(file.contains(kept), kept);
    }

    void deleteAnsweredNoOrClosedDeletesNothing()
    {
        Start(ListWith("[{1}]\r\nTitle=a\r\n\r\n", "Count=1\r\n1={1}\r\n"));
        SelectRows({0});
        // BitBtn2 answers No, and the following close of the prompt must also keep the row.
        ClickInNextModal(QStringLiteral("BitBtn2"));
        FMain->Commands().actTaskDelete->trigger();
        CloseNextModal();
        FMain->Commands().actTaskDelete->trigger();
        QCOMPARE(FMain->Document().Model().size(), 1);
    }

    void selectAndDeleteCompleted()
    {
        Start(ListWith("[{1}]\r\nTitle=a\r\nComplete=1\r\n\r\n[{2}]\r\nTitle=b\r\n\r\n[{3}]\r\nTitle=c\r\nComplete=1\r\n\r\n",
                       "Count=3\r\n1={1}\r\n2={2}\r\n3={3}\r\n"));
        // No rows are selected here; the command picks the completed rows itself and asks once
        // before deleting them.
        ClickInNextModal(QStringLiteral("BitBtn1"));
        FMain->Viewer().actSelectDeleteComplete->trigger();
        QCOMPARE(FMain->Document().Model().size(), 1);
        QCOMPARE(FMain->Document().Model().at(0).title, QStringLiteral("b"));
    }

    void selectAndDeleteCompletedWithNoneTickedAsksNothing()
    {
        Start(ListWith("[{1}]\r\nTitle=a\r\n\r\n", "Count=1\r\n1={1}\r\n"));
        SelectRows({0});
        // With nothing ticked no prompt appears, and the existing selection is expected to be
        // cleared.
        FMain->Viewer().actSelectDeleteComplete->trigger();
        QCOMPARE(FMain->Document().Model().size(), 1);
        QVERIFY(FMain->Viewer().selectedRowsInListOrder().empty());
    }

    void viewCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("warned");
        QTest::newRow("url empty") << "url" << "" << "" << false;
        QTest::newRow("url placeholder") << "url" << "http://" << "" << false;
        QTest::newRow("url placeholder upper case") << "url" << "HTTP://" << "" << false;
        QTest::newRow("url blank before placeholder") << "url" << " http://" << "url:http://" << false;
        QTest::newRow("url web") << "url" << "https://example.org/a" << "url:https://example.org/a" << false;
        QTest::newRow("url bare host") << "url" << "www.example.com" << "url:http://www.example.com" << false;
        QTest::newRow("url file scheme") << "url" << "file:///etc/passwd" << "" << true;
        QTest::newRow("url javascript") << "url" << "javascript:alert(1)" << "" << true;
        // '@' stands for the test's files folder. A missing file opens nothing, while an existing
        // file or folder opens as a document.
        QTest::newRow("file missing") << "file" << "@/missing.txt" << "" << false;
        QTest::newRow("file existing") << "file" << "@/docs/plan.txt" << "doc:@/docs/plan.txt" << false;
        QTest::newRow("file folder") << "file" << "@/docs" << "doc:@/docs" << false;
        // The folder command opens the containing folder with a trailing separator; a plain name
        // with no folder part opens nothing.
        QTest::newRow("folder of file") << "folder" << "@/docs/plan.txt" << "doc:@/docs/" << false;
        QTest::newRow("folder of folder") << "folder" << "@/docs" << "doc:@/" << false;
        QTest::newRow("folder without folder") << "folder" << "plan.txt" << "" << false;
    }
    void viewCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, value);
        QFETCH(QString, opened);
        QFETCH(bool, warned);
        const QString root = FHome->Path(QStringLiteral("files"));
        TestHome::Write(root + QStringLiteral("/docs/plan.txt"), "plan");
        // The same replacement is applied to the value and to the expected call so the two agree.
        value.replace(QLatin1Char('@'), root);
        opened.replace(QLatin1Char('@'), root);
        const QByteArray key = command == QLatin1String("url") ? "AssociatedURL" : "AssociatedFile";
        Start(ListWith("[{T}]\r\nTitle=t\r\n" + key + "=" + value.toUtf8() + "\r\n\r\n", "Count=1\r\n1={T}\r\n"));
        SelectRows({0});
        RecordingOpener opener;
        bool sawWarning = false;
        // Every modal is closed, and only one named TfrmDLGWarning counts as a warning.
        WhenModalShown([&sawWarning](QWidget* dialog) {
            sawWarning = dialog->objectName() == QLatin1String("TfrmDLGWarning");
            dialog->close();
        });
        const TCommands& c = FMain->Commands();
        (command == QLatin1String("url")    ? c.actTaskViewAssociatedURL
         : command == QLatin1String("file") ? c.actTaskViewAssociatedFile
                                            : c.actTaskViewAssociatedFileFolder)
            ->trigger();
        // Processing events for 50 ms lets any queued opening run before the calls are read.
        QTest::qWait(50);
        QStringList calls;
        // Each recorded call becomes "url:" or "doc:" followed by its path, matching the form of
        // the data column.
        for (const auto& call : opener.calls)
            calls.append((call.first == ShellOpenKind::Url ? QStringLiteral("url:") : QStringLiteral("doc:"))
                         + call.second);
        QCOMPARE(calls, opened.isEmpty() ? QStringList() : QStringList{opened});
        QCOMPARE(sawWarning, warned);
    }

    void commandsWithoutASelectionDoNothing()
    {
        Start(ListWith("[{T}]\r\nTitle=t\r\nAssociatedURL=http://x\r\n\r\n", "Count=1\r\n1={T}\r\n"));
        RecordingOpener opener;
        const TCommands& c = FMain->Commands();
        // No row is selected and no modal handler is registered, so none of these commands is
        // expected to show a dialog or open anything.
        for (QAction* command : {c.actTaskEdit, c.actTaskDelete, c.actTaskViewAssociatedURL, c.actTaskViewAssociatedFile,
                                 c.actTaskViewAssociatedFileFolder})
            command->trigger();
        QVERIFY(opener.calls.isEmpty());
        QCOMPARE(FMain->Document().Model().size(), 1);
    }

    void selectAllSelectsEveryRow()
    {
        Start(ListWith("[{1}]\r\nTitle=a\r\n\r\n[{2}]\r\nTitle=b\r\n\r\n", "Count=2\r\n1={1}\r\n2={2}\r\n"));
        FMain->Commands().actToolsSelectAll->trigger();
        QCOMPARE(FMain->Viewer().selectedRowsInListOrder().size(), size_t(2));
    }

private:
    void Start(const QByteArray& list)
    {
        // The file is written before the window is created so the window loads it when it opens.
        TestHome::Write(FList, list);
        FMain = std::make_unique<TfrmMain>(QStringList{FList});
    }

    // Row numbers are positions in the viewer's list.
    void SelectRows(const std::vector<int>& rows) { FMain->Viewer().selectRows(rows); }

    // Owns the throwaway home for the current test; cleanup resets it after the window.
    std::unique_ptr<TestHome> FHome;
    // The window under test, replaced whenever a test reopens the list.
    std::unique_ptr<TfrmMain> FMain;
    QString FList;
};

QTEST_MAIN(TestTaskCommands)
#include "tst_taskcommands.moc"
