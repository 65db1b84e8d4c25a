#pragma once

#include "uReportData.h"
#include "uReportRow.h"

#include <QByteArray>

// The report file's bytes: UTF-8 without byte-order mark, every line ended by CR LF.
QByteArray BuildReport(ReportKind kind, const ReportData& data);
