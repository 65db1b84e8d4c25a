/*
 * Takes a snapshot of the open document for one report. The document's Properties values are read,
 * each with its own fallback. For each viewer row, the check box, priority and title are taken as
 * shown, and the progress, notes and associated URL and file are read from the task's section.
 * Tasks keep the order of the given rows. The context supplies the author fallback and the footer
 * stamp.
 */
#include "uReportData.h"

#include "TaskDocument.h"
#include "uBigIni.h"
#include "uPlatform.h"

#include <QDateTime>

namespace {

const std::string propertiesSection = "Properties";

QString DefaultTitle(const QString& currentFile)
{
    // A title missing from the document falls back to the current file's name, without its folder
    // and extension.
    return ChangeFileExt(ExtractFileName(currentFile), QString());
}

int32_t ReadProgress(TaskDocument& document, const std::string& section)
{
    TBigIniFile* ini = document.Ini();
    // Without an open file, the progress is 0, the same as when the key is missing.
    return ini ? ini->ReadInteger(section, "Progress", 0) : 0;
}

ReportTask CollectTask(TaskDocument& document, const ReportRow& row)
{
    ReportTask task;
    task.complete = row.complete;
    task.priorityText = row.priorityText;
    task.title = row.title;
    task.progress = ReadProgress(document, row.section);
    task.notes = document.ReadText(row.section, "Notes", QString());
    task.url = document.ReadText(row.section, "AssociatedURL", QStringLiteral("http://"));
    task.file = document.ReadText(row.section, "AssociatedFile", QString());
    return task;
}

} // namespace

ReportContext CurrentReportContext()
{
    return {CurrentUserName(), DateTimeText(QDateTime::currentDateTime())};
}

ReportData CollectReportData(TaskDocument& document, const std::vector<ReportRow>& rows,
                             const ReportContext& context)
{
    ReportData data;
    data.title = document.ReadText(propertiesSection, "Title", DefaultTitle(document.CurrentFile()));
    data.author = document.ReadText(propertiesSection, "Author", context.userName);
    data.email = document.ReadText(propertiesSection, "EMail", QString());
    data.website = document.ReadText(propertiesSection, "Website", QStringLiteral("http://"));
    data.tasks.reserve(rows.size());
    for (const ReportRow& row : rows)
        data.tasks.push_back(CollectTask(document, row));
    data.stamp = context.stamp;
    return data;
}
