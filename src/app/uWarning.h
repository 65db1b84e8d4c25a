#pragma once

#include <QString>

// Tells the user something in a modal dialog and returns once it is closed.
void ShowWarning(const QString& title, const QString& message);
