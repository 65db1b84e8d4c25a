#include "uProductPage.h"

namespace {

const QString makerHost = QStringLiteral("www.korvandesign.com");

} // namespace

QString ProductPageAddress()
{
    return QStringLiteral("http://") + makerHost + QStringLiteral("/software_zelitodosimple.html");
}
