#pragma once

#include <QString>
#include <QUrl>

// Addresses from the network are not trusted: only http and https addresses with a host are fetched
// or handed to the browser.
bool IsHttpAddress(const QUrl& url);
// `address` as OpenUrl will read it (tolerant parsing).
bool IsHttpAddress(const QString& address);
