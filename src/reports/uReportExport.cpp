/*
 * Runs the export command. A save dialog proposes the last chosen name in the last folder. The
 * report is built from a fresh snapshot of the document and written to disk, and the user may then
 * open the file. The chosen name and folder are remembered before the write, so they are kept even
 * when writing fails. A write failure is caught and shown as a warning, which ends the command.
 */
#include "uReportExport.h"

#include "uAsk.h"
#include "uFileCommit.h"
#include "uFileDialog.h"
#include "uModalResult.h"
#include "uPlatform.h"
#include "uReportHtml.h"
#include "uShellOpen.h"
#include "uWarning.h"

#include <QFile>

#include <exception>
#include <string_view>
#include <system_error>

namespace {

// The dialog proposes the name chosen last time during this run.
QString lastChosenName;

QString ChooseReportFile(QWidget* parent, const QString& folder)
{
    if (!folder.isEmpty() && !DirectoryExists(folder))
        CreateDir(folder);  // the dialog copes with a missing folder, so the result does not matter
    FileDialogRequest request;
    request.caption = QStringLiteral("Export To Do to...");
    // ExportReport passes the folder with a trailing separator already added, so the name can be
    // appended directly.
    request.folder = folder + lastChosenName;
    request.filter = QStringLiteral("HTML Files (*.html *.htm)");
    request.defaultSuffix = QStringLiteral("html");
    request.confirmOverwrite = true;
    return ChooseSaveFile(parent, request);
}

QString FailureReason(const std::exception& error)
{
    // A system error gives the operating system's message for its code. Any other exception gives
    // its what() text, read in the local 8-bit encoding.
    if (const auto* systemError = dynamic_cast<const std::system_error*>(&error))
        return QString::fromStdString(systemError->code().message());
    return QString::fromLocal8Bit(error.what());
}

bool WriteReport(const QString& fileName, const QByteArray& report)
{
    try {
        WriteFileAtomically(QFile::encodeName(fileName).toStdString(),
                            std::string_view(report.constData(), static_cast<size_t>(report.size())));
        return true;
    } catch (const std::exception& error) {
        ShowWarning(QStringLiteral("Export Error!"),
                    QStringLiteral("The report could not be written to \"") + fileName + QStringLiteral("\".\n")
                        + FailureReason(error));
        return false;
    }
}

} // namespace

void ExportReport(QWidget* parent, ReportKind kind, TaskDocument& document, const std::vector<ReportRow>& rows,
                  QString& lastDir, const ReportContext& context)
{
    const QString fileName = ChooseReportFile(parent, AddTrailingBackslash(lastDir));
    // An empty name from the dialog ends the command, with nothing remembered and nothing written.
    if (fileName.isEmpty())
        return;
    lastChosenName = ExtractFileName(fileName);
    lastDir = AddTrailingBackslash(ExtractFileFolder(fileName));
    if (!WriteReport(fileName, BuildReport(kind, CollectReportData(document, rows, context))))
        return;
    if (AskYesNo(QStringLiteral("Would you like to open your exported document?")) == mrYes)
        OpenDocument(fileName);
}
