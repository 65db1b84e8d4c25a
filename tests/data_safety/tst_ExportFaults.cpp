// Makes each file call of one report export fail in turn through the preloaded fault shim. An earlier
// report of that name must stay byte for byte, no temp file may stay, the failure must be told in
// the "Export Error!" warning with the file's path, and the next export must write the report.

#include "DialogRecorder.h"
#include "FaultRows.h"
#include "FaultShim.h"
#include "SafetyFolder.h"
#include "SafetySteps.h"
#include "uFileDialog.h"
#include "uPriority.h"
#include "uReportExport.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray earlierReport = "<html>an earlier report</html>\r\n";

// A list open in a document and an earlier report in the folder the export writes to.
struct Exporting {
    Exporting() : folder(dir.path()), open(folder)
    {
        folder.Create();
        WriteFileBytes(folder.list, GeneratedList(15));
        open.document.LoadFile(folder.list);
        QDir().mkpath(reports);
        WriteFileBytes(report, earlierReport);
    }

    // Runs the export command as the user does, choosing `report` in the dialog.
    ToldDialogs Export()
    {
        std::vector<ReportRow> rows;
        const TaskListModel& model = open.document.Model();
        for (int row = 0; row < model.size(); ++row) {
            const TaskRow task = model.at(row);
            rows.push_back({task.complete, PriorityText(task.priority), task.section, task.title});
        }
        SetNextFileDialogAnswer(report);
        QString lastDir;
        DialogRecorder recorder;
        ExportReport(nullptr, ReportKind::Progress, open.document, rows, lastDir,
                     {QStringLiteral("tester"), QStringLiteral("01/02/2024 10:00:00")});
        return recorder.told;
    }

    QTemporaryDir dir;
    SafetyFolder folder;
    SafetyDocument open;
    const QString reports = folder.root + QStringLiteral("reports/");
    const QString report = reports + QStringLiteral("Progress.html");
};

} // namespace

class TestExportFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!FaultShim::Find())
            QSKIP("needs the fault shim preloaded (LD_PRELOAD); ctest sets it");
    }

    void exportKeepsTheEarlierReport_data()
    {
        Exporting exporting;
        const QStringList calls = CallsOf(exporting.folder.root, [&] { exporting.Export(); });
        FReport = ReadFileBytes(exporting.report);
        QVERIFY(FReport.startsWith("<") && FReport != earlierReport);
        AddFaultRows(calls, exporting.folder.root);
    }

    void exportKeepsTheEarlierReport()
    {
        QFETCH(int, call);
        QFETCH(int, error);
        Exporting exporting;
        ToldDialogs told;
        {
            const ArmedShim shim(exporting.folder.root, call, error);
            told = exporting.Export();
            QVERIFY(shim.Fired());
        }
        const QByteArray found = ReadFileBytes(exporting.report);
        QVERIFY(found == earlierReport || found == FReport);
        QCOMPARE(StrayFiles(exporting.reports, {QStringLiteral("Progress.html")}), QStringList());
        if (found == earlierReport) {
            QCOMPARE(told.dialogs, QStringList{QStringLiteral("TfrmDLGWarning")});
            QVERIFY(told.texts.contains(QStringLiteral("Export Error!")));
            QVERIFY(told.texts.contains(exporting.report));
        }

        told = exporting.Export();
        QCOMPARE(ReadFileBytes(exporting.report), FReport);
        QCOMPARE(told.dialogs, QStringList{QStringLiteral("TfrmAsk")});
    }

private:
    QByteArray FReport;
};

QTEST_MAIN(TestExportFaults)
#include "tst_ExportFaults.moc"
