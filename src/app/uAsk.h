#pragma once

#include <QString>

// Asks a yes/no question in a modal dialog: 6 for Yes, 7 for No, 2 when closed without an answer.
int AskYesNo(const QString& question);
