#pragma once

#include "FaultShim.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>

// Arms the preloaded fault shim for the life of the object, on the files under `folder`.
class ArmedShim {
public:
    ArmedShim(const QString& folder, long nth, int error, FaultShim::Action action = FaultShim::Fail)
    {
        FaultShim::Find()->Arm("*", QFile::encodeName(folder).toStdString(), nth, error, action);
    }
    ~ArmedShim() { FaultShim::Find()->Disarm(); }
    ArmedShim(const ArmedShim&) = delete;
    ArmedShim& operator=(const ArmedShim&) = delete;

    bool Fired() const { return FaultShim::Find()->Fired(); }
};

// The file calls `operation` makes on the files under `folder`, one "name path" each, in order.
inline QStringList CallsOf(const QString& folder, const std::function<void()>& operation)
{
    {
        const ArmedShim counting(folder, 0, 0);
        operation();
    }
    return QString::fromStdString(FaultShim::Find()->Trace()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A call as "name path", the path relative to `folder` and without the random parts of temp names.
inline QString Described(QString call, const QString& folder)
{
    call.replace(folder, QString());
    call.replace(QRegularExpression(QStringLiteral("#[0-9]+ \\(deleted\\)")), QStringLiteral("(unnamed temp)"));
    call.replace(QRegularExpression(QStringLiteral("\\.tmp-[A-Za-z0-9]{6}$")), QStringLiteral(".tmp-*"));
    return call;
}

// The columns "call" (1-based index) and "error", and one row for each call and each of the errors
// a full disk, a failing drive and a lost permission give.
inline void AddFaultRows(const QStringList& calls, const QString& folder)
{
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("error");
    for (int call = 1; call <= calls.size(); ++call) {
        const QString described = Described(calls[call - 1], folder);
        for (const int error : {ENOSPC, EIO, EACCES}) {
            QTest::addRow("call %d %s %s", call, qPrintable(described), strerrorname_np(error))
                << call << error;
        }
    }
}
