/*
 * Reads an update-definition file into a TUpdateDefinition with the INI engine. Each missing
 * header key takes a default, and the numbered release notes are turned from UTF-8 into QStrings.
 */
#include "uUpdateDefinition.h"

#include "uBigIni.h"

#include <QFile>

#include <string>
#include <vector>

namespace {

QString Text(const std::string& bytes) { return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())); }

std::string Bytes(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

TUpdateDefinition ReadUpdateDefinition(const QString& fileName, const QString& defaultAppURL) {
    // The engine takes a byte-string path, so the name is encoded the way QFile encodes file
    // names.
    TBigIniFile ini(QFile::encodeName(fileName).toStdString());
    TUpdateDefinition definition;
    definition.Version = Text(ini.ReadString("Header", "Version", "1.0.0.0"));
    definition.URL = Text(ini.ReadString("Header", "URL", ""));
    // The default goes to the engine as UTF-8 bytes and comes back through Text like any stored
    // value.
    definition.AppURL = Text(ini.ReadString("Header", "AppURL", Bytes(defaultAppURL)));
    std::vector<std::string> notes;
    ini.ReadNumberedList("ReleaseNotes", notes, "");
    for (const std::string& note : notes) definition.ReleaseNotes.append(Text(note));
    return definition;
}
