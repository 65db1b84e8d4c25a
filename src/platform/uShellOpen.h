#pragma once

#include <QString>

#include <functional>

// The one way the program hands things to the desktop. Nothing ever goes through a shell command line,
// so no character in a path or address can run a command.

enum class ShellOpenKind { Url, Document, LaunchSelf };
using ShellOpenHandler = std::function<bool(ShellOpenKind kind, const QString& target)>;

bool OpenUrl(const QString& url);
bool OpenDocument(const QString& path);
bool LaunchSelf(const QString& path);

// Tests record what would be opened instead of opening it; an empty handler restores the desktop.
void SetShellOpenHandler(ShellOpenHandler handler);
