#pragma once

#include <QString>
#include <QStringList>

// What an update-definition file (".korvanUDF") says, each missing key already at its default.
struct TUpdateDefinition {
    QString Version;
    QString URL;
    QString AppURL;
    QStringList ReleaseNotes;
};

// Reads the file with the INI engine; throws what the engine throws when the file cannot be read.
TUpdateDefinition ReadUpdateDefinition(const QString& fileName, const QString& defaultAppURL);
