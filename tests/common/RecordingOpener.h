#pragma once

#include "uShellOpen.h"

#include <QList>
#include <QPair>
#include <QString>

// Records what the program would hand to the desktop instead of opening it.
class RecordingOpener {
public:
    RecordingOpener()
    {
        SetShellOpenHandler([this](ShellOpenKind kind, const QString& target) {
            calls.append({kind, target});
            return true;
        });
    }
    ~RecordingOpener() { SetShellOpenHandler({}); }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    QList<QPair<ShellOpenKind, QString>> calls;
};
