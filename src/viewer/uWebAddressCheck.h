#pragma once

#include <QString>

// A task's address may come from someone else's file, so only web and mail addresses reach the desktop.
// Returns the address to open; for anything else tells the user it is not opened and returns "".
// A blank address is silently "".
QString WebAddressOrWarn(const QString& address);
