#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program takes one list to open, or one of two questions about itself.
enum class InformationRequest { Help, Version };

// `arguments` are the program's own, without the program name. Only a first argument that is exactly
// "--help", "-h", "--version" or "-v" asks; anything else, even when it starts with "-", is the list.
std::optional<InformationRequest> InformationRequestOf(const QStringList& arguments);

QString HelpText();
// The version as the executable's version resource states it.
QString VersionText(const QString& executable);

// Writes the answer to standard output and returns the program's exit status. Needs a QCoreApplication.
int PrintInformation(InformationRequest request);

// Why `path` cannot be opened as a task list, or "" when it can. A missing file can: it is created at the
// first save. Nothing is opened that could block or never end (pipes, devices).
QString ListArgumentProblem(const QString& path);

// The arguments for the main form. A list argument that cannot be opened is named in a warning together
// with the reason and dropped, so the last list opens instead.
QStringList OpenableArguments(const QStringList& arguments);
