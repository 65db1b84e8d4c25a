#pragma once

#include <QString>

#include <string>

enum class ReportKind { Details, Progress, List };

// One row of the viewer's list as it stands at the moment of the export.
struct ReportRow {
    bool complete = false;
    QString priorityText;
    std::string section;  // the task's section in the document
    QString title;
};
