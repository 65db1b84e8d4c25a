/*
 * Runs ExportReport end to end without a parent window. SetNextFileDialogAnswer sets the path the
 * file dialog will return, and LastFileDialogRequest shows what the dialog was asked. A
 * RecordingOpener collects open requests in its calls list, and a ModalAnswerer answers each modal
 * dialog and records its name and text. lastDir is passed by reference and checked after each
 * export, because the export updates it.
 */
#include "FixtureDocument.h"
#include "ModalAnswerer.h"
#include "RecordingOpener.h"
#include "uFileDialog.h"
#include "uReportExport.h"

#include <QDir>
#include <QTest>

namespace {

const ReportContext fixedContext{QStringLiteral("tester"), QStringLiteral("05/06/21 09:15:00")};

// An unreadable file gives an empty array, which differs from any non-empty expected content.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY or QCOMPARE here returns from this helper only. The test is marked failed, but
// the caller goes on.
void WriteAll(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QStringList Entries(const QString& folder)
{
    // Hidden entries are listed too, so any file left behind is seen, while "." and ".." are left
    // out.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class tst_ReportExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // Runs once before any test. Both variables point into the temporary home, so the export
        // code's per-user folders land there.
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    }

    void cancelChangesNothing()
    {
        FixtureDocument fixture(QStringLiteral("Home.zeliToDoSimple"));
        QTemporaryDir out;
        // This folder does not exist yet. After the cancel, the test expects it to have been
        // created and still be empty, and lastDir to be unchanged.
        const QString missingFolder = out.filePath(QStringLiteral("Reports"));
        QString lastDir = missingFolder;
        RecordingOpener opener;
        ModalAnswerer answerer(QStringLiteral("BitBtn1"));

        // An empty answer is what the file dialog returns when cancelled. Afterwards nothing may
        // be written, asked or opened.
        SetNextFileDialogAnswer(QString());
        ExportReport(nullptr, ReportKind::List, fixture.document, HomeRows(), lastDir, fixedContext);

        const FileDialogRequest request = LastFileDialogRequest();
        QCOMPARE(request.caption, QStringLiteral("Export To Do to..."));
        QCOMPARE(request.filter, QStringLiteral("HTML Files (*.html *.htm)"));
        QCOMPARE(request.defaultSuffix, QStringLiteral("html"));
        QVERIFY(request.confirmOverwrite);
        // The dialog's starting path must lie inside the folder: the folder name, a slash, then
        // more.
        QVERIFY(request.folder.startsWith(missingFolder + QLatin1Char('/')));
        QVERIFY(QFileInfo(missingFolder).isDir());
        QVERIFY(Entries(missingFolder).isEmpty());
        QCOMPARE(lastDir, missingFolder);
        QVERIFY(answerer.seen.isEmpty());
        QVERIFY(opener.calls.isEmpty());
    }

    void writesOverAConfirmedFileAndAsksToOpenIt_data()
    {
        QTest::addColumn<QString>("answerButton");
        QTest::addColumn<bool>("opened");
        // "BitBtn1" answers yes and "BitBtn2" answers no. An empty name makes the ModalAnswerer
        // close the question without an answer, which must not open the file either.
        QTest::newRow("yes") << "BitBtn1" << true;
        QTest::newRow("no") << "BitBtn2" << false;
        QTest::newRow("closed") << "" << false;
    }
    void writesOverAConfirmedFileAndAsksToOpenIt()
    {
        QFETCH(QString, answerButton);
        QFETCH(bool, opened);
        FixtureDocument fixture(QStringLiteral("Home.zeliToDoSimple"));
        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("report.html"));
        // An existing file at the target. Afterwards it must hold only the new report, with no
        // second file next to it.
        WriteAll(target, "an older report");
        QString lastDir = fixture.folder.path();
        RecordingOpener opener;
        ModalAnswerer answerer(answerButton);

        SetNextFileDialogAnswer(target);
        ExportReport(nullptr, ReportKind::Details, fixture.document, HomeRows(), lastDir, fixedContext);

        QVERIFY(LastFileDialogRequest().confirmOverwrite);
        QCOMPARE(ReadAll(target), ExpectedReport(QStringLiteral("Home-details.html")));
        QCOMPARE(Entries(out.path()), QStringList{QStringLiteral("report.html")});
        // lastDir becomes the target's folder with a trailing slash.
        QCOMPARE(lastDir, out.path() + QLatin1Char('/'));
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].dialog, QStringLiteral("TfrmAsk"));
        QCOMPARE(answerer.seen[0].text, QStringLiteral("Would you like to open your exported document?"));
        using Opens = QList<QPair<ShellOpenKind, QString>>;
        const Opens expectedOpens = opened ? Opens{{ShellOpenKind::Document, target}} : Opens();
        QCOMPARE(opener.calls, expectedOpens);

        // A second, cancelled export checks that the dialog now starts at the file just written,
        // not only at its folder.
        SetNextFileDialogAnswer(QString());
        ExportReport(nullptr, ReportKind::Details, fixture.document, HomeRows(), lastDir, fixedContext);
        QCOMPARE(LastFileDialogRequest().folder, out.filePath(QStringLiteral("report.html")));
    }

    void unwritableTargetIsReportedAndLeavesNothingBehind()
    {
        FixtureDocument fixture(QStringLiteral("Home.zeliToDoSimple"));
        QTemporaryDir out;
        // A plain file used as a folder makes the target unwritable. The expected result is a
        // warning naming the target, no open request, and the folder and that file unchanged.
        const QString notAFolder = out.filePath(QStringLiteral("plain.txt"));
        WriteAll(notAFolder, "keep");
        const QString target = notAFolder + QStringLiteral("/report.html");
        QString lastDir = out.path();
        RecordingOpener opener;
        ModalAnswerer answerer(QStringLiteral("BitBtn1"));

        SetNextFileDialogAnswer(target);
        ExportReport(nullptr, ReportKind::Progress, fixture.document, HomeRows(), lastDir, fixedContext);

        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].dialog, QStringLiteral("TfrmDLGWarning"));
        QVERIFY2(answerer.seen[0].text.contains(target), qPrintable(answerer.seen[0].text));
        QVERIFY(opener.calls.isEmpty());
        QCOMPARE(Entries(out.path()), QStringList{QStringLiteral("plain.txt")});
        QCOMPARE(ReadAll(notAFolder), QByteArray("keep"));
    }

private:
    // Lives as long as the test object, so HOME stays valid for every test.
    QTemporaryDir home;
};

QTEST_MAIN(tst_ReportExport)
#include "tst_ReportExport.moc"
