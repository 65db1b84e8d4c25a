/*
 * Exercises the TfrmDLGToDo task editor through Qt Test: its starting values, the accessor round
 * trip, how progress and priority are bounded, how each way of closing maps to a modal result, and
 * what its URL and file buttons ask to open. Outside effects are read back from helpers.
 * RecordingOpener gathers open requests in calls as (ShellOpenKind, target) pairs, and
 * ModalAnswerer gathers shown warnings in seen. WhenModalShown hands a callback the dialog once
 * Execute shows it. SetNextFileDialogAnswer and LastFileDialogRequest script and inspect the file
 * chooser.
 */
#include "ModalAnswerer.h"
#include "ModalDriver.h"
#include "RecordingOpener.h"
#include "uDLGToDo.h"
#include "uFileDialog.h"
#include "uModalResult.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using OpenCalls = QList<QPair<ShellOpenKind, QString>>;
// Registers the list-of-opens type with the meta-type system so it can serve as a QTest data
// column and be read back with QFETCH.
Q_DECLARE_METATYPE(OpenCalls)

namespace {

// Clicks a tool button that the tests reach only by object name, unlike SpeedButton1 and
// SpeedButton2, which the editor exposes as members.
void ClickEmbedded(TfrmDLGToDo& editor, const char* buttonName)
{
    editor.findChild<QToolButton*>(QString::fromLatin1(buttonName))->click();
}

} // namespace

class TestDLGToDo : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheDesignValues()
    {
        // A fresh editor must already show the designed state before any setter runs, and the last
        // check expects keyboard focus in the title field.
        TfrmDLGToDo editor;
        QCOMPARE(editor.windowTitle(), QStringLiteral("zeliToDoSimple - Task Editor"));
        QCOMPARE(editor.size(), QSize(516, 325));
        QCOMPARE(editor.complete(), false);
        QCOMPARE(editor.chkComplete->text(), QStringLiteral("Task Complete?"));
        // Index 2 of the six levels, counted from 0 as Very Low up to 5 as Urgent, is Medium.
        QCOMPARE(editor.priorityIndex(), 2);
        QCOMPARE(editor.cboPriority->currentText(), QStringLiteral("Medium"));
        QCOMPARE(editor.cboPriority->count(), 6);
        QCOMPARE(editor.cboPriority->itemText(0), QStringLiteral("Very Low"));
        QCOMPARE(editor.cboPriority->itemText(5), QStringLiteral("Urgent"));
        QCOMPARE(editor.url(), QStringLiteral("http://"));
        QCOMPARE(editor.file(), QString());
        QCOMPARE(editor.progress(), 0);
        QCOMPARE(editor.stProgress->text(), QStringLiteral("0%"));
        QCOMPARE(editor.notes(), QString());
        QCOMPARE(editor.focusWidget(), editor.txtTitle);
    }

    void fieldsRoundTrip()
    {
        TfrmDLGToDo editor;
        const QString notes = QStringLiteral("first line\nsecond line\n\tindented ünïcode");
        editor.setTitle(QStringLiteral("Buy milk"));
        editor.setComplete(true);
        editor.setPriorityIndex(5);
        // The spaces around the address are expected back untouched, so the URL is not trimmed,
        // and the path containing a space is likewise kept as given.
        editor.setUrl(QStringLiteral(" https://example.com "));
        editor.setFile(QStringLiteral("/tmp/a b.txt"));
        editor.setProgress(42);
        editor.setNotes(notes);
        QCOMPARE(editor.title(), QStringLiteral("Buy milk"));
        QCOMPARE(editor.complete(), true);
        QCOMPARE(editor.priorityIndex(), 5);
        QCOMPARE(editor.url(), QStringLiteral(" https://example.com "));
        QCOMPARE(editor.file(), QStringLiteral("/tmp/a b.txt"));
        QCOMPARE(editor.progress(), 42);
        // The percent label is expected to follow setProgress as well as the value itself.
        QCOMPARE(editor.stProgress->text(), QStringLiteral("42%"));
        QCOMPARE(editor.notes(), notes);
    }

    void progressIsClamped_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("shown");
        QTest::newRow("inside") << 73 << 73;
        QTest::newRow("zero") << 0 << 0;
        // Values outside 0 to 100 are clamped rather than rejected: 150 shows 100, -5 shows 0, and
        // INT_MAX shows 100.
        QTest::newRow("above") << 150 << 100;
        QTest::newRow("below") << -5 << 0;
        QTest::newRow("huge") << 2147483647 << 100;
    }
    void progressIsClamped()
    {
        QFETCH(int, given);
        QFETCH(int, shown);
        TfrmDLGToDo editor;
        editor.setProgress(given);
        QCOMPARE(editor.progress(), shown);
        QCOMPARE(editor.stProgress->text(), QString::number(shown) + QLatin1Char('%'));
    }

    void sliderMovesTheLabel()
    {
        TfrmDLGToDo editor;
        // Moving the slider directly, without setProgress, must still update the label;
        // SliderToMaximum then drives it to 100%.
        editor.pbProgress->setValue(37);
        QCOMPARE(editor.stProgress->text(), QStringLiteral("37%"));
        editor.pbProgress->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(editor.stProgress->text(), QStringLiteral("100%"));
    }

    void priorityChoice_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("chosen");
        QTest::newRow("a level") << 3 << 3;
        // Only -1 through 5 are taken: -1 clears the choice, while 6 and -2 are ignored and the
        // starting Medium at index 2 stays.
        QTest::newRow("no choice") << -1 << -1;
        QTest::newRow("above the levels keeps Medium") << 6 << 2;
        QTest::newRow("below -1 keeps Medium") << -2 << 2;
    }
    void priorityChoice()
    {
        QFETCH(int, given);
        QFETCH(int, chosen);
        TfrmDLGToDo editor;
        editor.setPriorityIndex(given);
        QCOMPARE(editor.priorityIndex(), chosen);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expected");
        QTest::newRow("OK") << "btnOK" << mrOk;
        QTest::newRow("Cancel") << "btnCancel" << mrCancel;
        QTest::newRow("close box") << "close" << mrCancel;
        QTest::newRow("Escape") << "Escape" << mrCancel;
        QTest::newRow("Enter in the title") << "Enter" << mrOk;
    }
    void answers()
    {
        QFETCH(QString, how);
        QFETCH(int, expected);
        TfrmDLGToDo editor;
        // The callback runs once Execute has shown the dialog modally and ends it one of five
        // ways; closing the window or pressing Escape gives mrCancel, and Return in the title
        // field accepts like OK.
        WhenModalShown([how](QWidget* dialog) {
            if (how == QLatin1String("close"))
                dialog->close();
            else if (how == QLatin1String("Escape"))
                QTest::keyClick(dialog, Qt::Key_Escape);
            else if (how == QLatin1String("Enter"))
                QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("txtTitle")), Qt::Key_Return);
            else
                dialog->findChild<QPushButton*>(how)->click();
        });
        QCOMPARE(editor.Execute(), expected);
    }

    void enterInTheNotesIsOK()
    {
        TfrmDLGToDo editor;
        editor.setNotes(QStringLiteral("line"));
        WhenModalShown([](QWidget* dialog) {
            auto* notes = dialog->findChild<QPlainTextEdit*>(QStringLiteral("memNote"));
            // The cursor goes to the end so the new line follows the existing text. Shift+Return
            // adds a line inside the notes rather than accepting, and only the keypad Enter that
            // follows closes with mrOk; the break is expected back as a plain \n.
            notes->moveCursor(QTextCursor::End);
            QTest::keyClick(notes, Qt::Key_Return, Qt::ShiftModifier);
            QTest::keyClicks(notes, QStringLiteral("two"));
            QTest::keyClick(notes, Qt::Key_Enter, Qt::KeypadModifier);
        });
        QCOMPARE(editor.Execute(), mrOk);
        QCOMPARE(editor.notes(), QStringLiteral("line\ntwo"));
    }

    void urlButton_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<OpenCalls>("opened");
        QTest::addColumn<bool>("warned");
        QTest::newRow("web address") << "https://example.com/x" << OpenCalls{{ShellOpenKind::Url, "https://example.com/x"}}
                                     << false;
        QTest::newRow("placeholder") << "http://" << OpenCalls{{ShellOpenKind::Url, "http://"}} << false;
        QTest::newRow("bare host") << "www.example.com" << OpenCalls{{ShellOpenKind::Url, "http://www.example.com"}}
                                   << false;
        QTest::newRow("mail") << "mailto:me@example.com" << OpenCalls{{ShellOpenKind::Url, "mailto:me@example.com"}}
                              << false;
        QTest::newRow("empty") << "" << OpenCalls{} << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << OpenCalls{} << true;
        QTest::newRow("file scheme") << "file:///etc/passwd" << OpenCalls{} << true;
        QTest::newRow("custom handler") << "steam://run/1" << OpenCalls{} << true;
    }
    void urlButton()
    {
        QFETCH(QString, url);
        QFETCH(OpenCalls, opened);
        QFETCH(bool, warned);
        TfrmDLGToDo editor;
        editor.setUrl(url);
        RecordingOpener opener;
        ModalAnswerer answerer;
        // Both recorders are created before the click they are meant to observe.
        ClickEmbedded(editor, "txtAssociatedURLButton");
        QCOMPARE(opener.calls, opened);
        QCOMPARE(answerer.seen.size(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(answerer.seen[0].name, QStringLiteral("TfrmDLGWarning"));
            // The warning must be the TfrmDLGWarning form and must quote the refused address; its
            // text is printed if the check fails.
            QVERIFY2(answerer.seen[0].text.contains(url), qPrintable(answerer.seen[0].text));
        }
    }

    void fileButtons_data()
    {
        QTest::addColumn<QString>("file");  // %DIR% stands for the scratch folder
        QTest::addColumn<QString>("folderOpened");
        QTest::addColumn<QString>("fileOpened");
        // SpeedButton1 opens the parent folder, with a trailing slash, of an absolute path whether
        // the path exists or not. SpeedButton2 opens the document only when the path names an
        // existing file, not a folder. A bare name or an empty field opens nothing from either
        // button.
        QTest::newRow("existing file") << "%DIR%/plan.txt" << "%DIR%/" << "%DIR%/plan.txt";
        QTest::newRow("missing file") << "%DIR%/gone.txt" << "%DIR%/" << "";
        QTest::newRow("folder") << "%DIR%/Folder" << "%DIR%/" << "";
        QTest::newRow("bare name") << "plan.txt" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void fileButtons()
    {
        QFETCH(QString, file);
        QFETCH(QString, folderOpened);
        QFETCH(QString, fileOpened);
        QTemporaryDir dir;
        // Creates an empty plan.txt, because the temporary QFile closes when it is destroyed at
        // the end of the statement; the Folder directory gives the folder row a path that exists.
        QFile(dir.filePath(QStringLiteral("plan.txt"))).open(QIODevice::WriteOnly);
        QDir(dir.path()).mkdir(QStringLiteral("Folder"));
        // Takes its text by value so it can replace the %DIR% placeholder in place and return the
        // result.
        const auto inDir = [&dir](QString text) { return text.replace(QStringLiteral("%DIR%"), dir.path()); };
        const auto openedAs = [&inDir](const QString& target) {
            // An empty expectation means the button must make no open request at all; otherwise
            // exactly one Document request is expected.
            return target.isEmpty() ? OpenCalls{} : OpenCalls{{ShellOpenKind::Document, inDir(target)}};
        };
        TfrmDLGToDo editor;
        editor.setFile(inDir(file));

        RecordingOpener opener;
        editor.SpeedButton1->click();
        QCOMPARE(opener.calls, openedAs(folderOpened));
        // Cleared so the second button's requests are judged on their own.
        opener.calls.clear();
        editor.SpeedButton2->click();
        QCOMPARE(opener.calls, openedAs(fileOpened));
    }

    void browseTakesTheChosenFile_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("chosen") << "/home/someone/plan.txt" << "/home/someone/plan.txt";
        QTest::newRow("cancelled") << "" << "/old/file.txt";
    }
    void browseTakesTheChosenFile()
    {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        TfrmDLGToDo editor;
        editor.setFile(QStringLiteral("/old/file.txt"));
        // Scripts what the next file chooser returns; an empty answer acts as a cancel, which
        // leaves /old/file.txt in place.
        SetNextFileDialogAnswer(answer);
        ClickEmbedded(editor, "feAssociatedFileButton");
        QCOMPARE(editor.file(), expected);
        // The chooser is expected to ask with an any-file filter and to start in the current
        // file's folder, here /old/ with its trailing slash.
        QCOMPARE(LastFileDialogRequest().filter, QStringLiteral("Any File (*)"));
        QCOMPARE(LastFileDialogRequest().folder, QStringLiteral("/old/"));
    }
};

// QTEST_MAIN supplies main with an application object; the moc include is needed because the
// Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestDLGToDo)
#include "tst_dlgtodo.moc"
