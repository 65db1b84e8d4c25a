/*
 * Routes every open request through one function. That function either calls a handler installed
 * by SetShellOpenHandler or asks the desktop through Qt, passing the target as a URL or as a
 * process argument.
 */
#include "uShellOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace {

ShellOpenHandler& InstalledHandler()
{
    static ShellOpenHandler handler;
    return handler;
}

bool OpenOnDesktop(ShellOpenKind kind, const QString& target)
{
    switch (kind) {
    case ShellOpenKind::Url:
        return QDesktopServices::openUrl(QUrl(target, QUrl::TolerantMode));
    case ShellOpenKind::Document:
        return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
    case ShellOpenKind::LaunchSelf:
        // The target is passed as a single argument to a new detached copy of this program.
        return QProcess::startDetached(QCoreApplication::applicationFilePath(), {target});
    }
    return false;
}

bool Open(ShellOpenKind kind, const QString& target)
{
    // An empty target opens nothing and never reaches the handler.
    if (target.isEmpty())
        return false;
    if (const ShellOpenHandler& handler = InstalledHandler())
        return handler(kind, target);
    return OpenOnDesktop(kind, target);
}

} // namespace

bool OpenUrl(const QString& url)
{
    return Open(ShellOpenKind::Url, url);
}

bool OpenDocument(const QString& path)
{
    return Open(ShellOpenKind::Document, path);
}

bool LaunchSelf(const QString& path)
{
    return Open(ShellOpenKind::LaunchSelf, path);
}

void SetShellOpenHandler(ShellOpenHandler handler)
{
    InstalledHandler() = std::move(handler);
}
