#pragma once

#include "uReportData.h"
#include "uReportRow.h"

#include <QString>

#include <vector>

class QWidget;
class TaskDocument;

// The export command: asks for a file (an existing one only after confirmation), writes the report
// crash-safely and offers to open it. A failure is shown with the path and the reason.
// lastDir is the folder of the last file dialog; it becomes the folder of the chosen file.
void ExportReport(QWidget* parent, ReportKind kind, TaskDocument& document, const std::vector<ReportRow>& rows,
                  QString& lastDir, const ReportContext& context = CurrentReportContext());
