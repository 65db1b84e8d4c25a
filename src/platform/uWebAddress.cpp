#include "uWebAddress.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QStringList& AllowedSchemes()
{
    static const QStringList allowed{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                     QStringLiteral("mailto")};
    return allowed;
}

// A scheme as URLs spell it. A dot is left out and "name:digits" is read as a host with a port,
// so that "www.example.com:8080" and "localhost:8080" count as bare hosts.
QString SchemeOf(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+-]*):"));
    const QRegularExpressionMatch match = scheme.match(address);
    if (!match.hasMatch())
        return {};
    const QString name = match.captured(1).toLower();
    const QString rest = address.mid(match.capturedEnd());
    const bool looksLikePort = !rest.isEmpty() && rest.front().isDigit();
    return looksLikePort && !AllowedSchemes().contains(name) ? QString() : name;
}

} // namespace

bool IsWebOrMailAddress(const QString& address)
{
    return AllowedSchemes().contains(SchemeOf(address.trimmed()));
}

QString SafeWebAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (SchemeOf(trimmed).isEmpty())
        return QStringLiteral("http://") + trimmed;
    return IsWebOrMailAddress(trimmed) ? trimmed : QString();
}
