/*
 * Accepts only valid addresses whose scheme is http or https in any case and whose host is not
 * empty.
 */
#include "uHttpAddress.h"

bool IsHttpAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool IsHttpAddress(const QString& address) { return IsHttpAddress(QUrl(address, QUrl::TolerantMode)); }
