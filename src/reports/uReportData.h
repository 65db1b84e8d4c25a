#pragma once

#include "uReportRow.h"

#include <QString>

#include <cstdint>
#include <vector>

class TaskDocument;

// What a report shows of one task.
struct ReportTask {
    bool complete = false;
    QString priorityText;
    QString title;
    int32_t progress = 0;
    QString notes;
    QString url;
    QString file;
};

// The values a report needs from outside the document; tests fix them.
struct ReportContext {
    QString userName;  // the author when the document names none
    QString stamp;     // date and time shown in the footer
};

// A snapshot of the open document for one report.
struct ReportData {
    QString title;
    QString author;
    QString email;
    QString website;
    std::vector<ReportTask> tasks;
    QString stamp;
};

ReportContext CurrentReportContext();
ReportData CollectReportData(TaskDocument& document, const std::vector<ReportRow>& rows,
                             const ReportContext& context);
