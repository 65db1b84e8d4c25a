#pragma once

#include <QString>

// Addresses from task lists or the network are not trusted: only web and mail addresses go to the desktop.

bool IsWebOrMailAddress(const QString& address);

// The address to open (a bare host such as "www.example.com" becomes "http://www.example.com"),
// or an empty string when it names any other scheme (file:, javascript:, a custom handler...).
QString SafeWebAddress(const QString& address);
