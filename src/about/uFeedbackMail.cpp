/*
 * Builds the feedback mailto: link from the contact address, the fixed subject prefix with the
 * encoded subject, and the encoded body, with spaces written as %20.
 */
#include "uFeedbackMail.h"

#include "uAddresses.h"
#include "uURLEncode.h"

namespace {

// The order matters: CR LF and lone CR first become LF, so the last step turns every line break
// into exactly one CR LF.
QString WithCrLfLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

}  // namespace

QString FeedbackMailAddress(const QString& subject, const QString& message) {
    return QStringLiteral("mailto:") + QLatin1String(Addresses::ContactMail) +
           QStringLiteral("?subject=zeliToDoSimple%20Feedback_") + URLEncode(subject, false) +
           QStringLiteral("&body=") + URLEncode(WithCrLfLines(message), false);
}
