/*
 * Keeps only the host of the maker's web site address and puts it in front of a fixed page path,
 * over http.
 */
#include "uProductPage.h"

#include "uAddresses.h"

#include <QUrl>

QString ProductPageAddress()
{
    const QString makerHost = QUrl(QString::fromLatin1(Addresses::MakerWebSite)).host();
    return QStringLiteral("http://") + makerHost + QStringLiteral("/software_zelitodosimple.html");
}
