/*
 * Reads the program's own command-line arguments. A first argument of exactly --help, -h,
 * --version or -v asks for text on standard output; anything else names the task list to open. The
 * list argument is checked before the main form sees it, and one that cannot be opened is named in
 * a warning and dropped, so the last list opens instead.
 */
#include "uCommandLine.h"

#include "VersionInfo.h"
#include "uWarning.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString programName = QStringLiteral("zeliToDoSimple");

} // namespace

std::optional<InformationRequest> InformationRequestOf(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return std::nullopt;
    const QString& first = arguments.constFirst();
    // The comparison is exact and case-sensitive, so "--HELP" or "-help" is taken as a list name.
    if (first == QLatin1String("--help") || first == QLatin1String("-h"))
        return InformationRequest::Help;
    if (first == QLatin1String("--version") || first == QLatin1String("-v"))
        return InformationRequest::Version;
    return std::nullopt;
}

QString HelpText()
{
    return QStringLiteral(
        "Usage: zeliToDoSimple [LIST]\n"
        "Keeps a plain to-do list in the system tray.\n"
        "\n"
        "  LIST           the task list to open instead of the last one; a list that does\n"
        "                 not exist yet is created at the first save\n"
        "  -h, --help     show this help and exit\n"
        "  -v, --version  show the version and exit\n"
        "\n"
        "Only these four options are read; any other first argument is the list, so\n"
        "\"zeliToDoSimple -notes\" opens the list named \"-notes\". Further arguments are\n"
        "ignored. Qt's own options, such as -style or -platform, are also accepted.\n"
        "\n"
        "Settings, the default list and the Blackbox folder with a backup of every list\n"
        "are kept in $XDG_DATA_HOME/zeliToDoSimple (~/.local/share/zeliToDoSimple).\n");
}

QString VersionText(const QString& executable)
{
    const TVersionInfo info(executable);
    // When the version resource cannot be read, the line still names the program, e.g.
    // "zeliToDoSimple (version unknown)".
    const QString version = info.Valid() ? info.FileVersionText() : QStringLiteral("(version unknown)");
    return programName + QLatin1Char(' ') + version + QLatin1Char('\n');
}

int PrintInformation(InformationRequest request)
{
    const QString text = request == InformationRequest::Help
                             ? HelpText()
                             : VersionText(QCoreApplication::applicationFilePath());
    std::fputs(text.toLocal8Bit().constData(), stdout);
    // A failed flush, such as a closed or full standard output, gives exit status 1 instead of 0.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

QString ListArgumentProblem(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("The name is empty.");
    // Only the file's type is looked at before it is known to be a regular file: opening a pipe would wait
    // for a writer, and a device such as /dev/zero would never end.
    const QFileInfo info(path);
    // A missing file is acceptable because the list is created at the first save, so no problem is
    // returned.
    if (!info.exists())
        return {};
    if (info.isDir())
        return QStringLiteral("It is a folder.");
    if (!info.isFile())
        return QStringLiteral("It is not a regular file.");
    // Opening is only a read test; the file is closed again when it goes out of scope.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("It cannot be read: %1.").arg(file.errorString());
    return {};
}

QStringList OpenableArguments(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return arguments;
    const QString& list = arguments.constFirst();
    const QString problem = ListArgumentProblem(list);
    if (problem.isEmpty())
        return arguments;
    ShowWarning(programName, QStringLiteral("Cannot open this task list:\n%1\n%2\nThe last list is opened instead.")
                                 .arg(list, problem));
    // Returning an empty list drops every argument, not only the list name, so the main form falls
    // back to the last file from the settings.
    return {};
}
