/*
 * Percent-encodes text for URLs byte by byte over its UTF-8 form, keeping only ASCII letters and
 * digits unchanged.
 */
#include "uURLEncode.h"

namespace {

bool IsPlainAlphanumeric(char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

}  // namespace

QString URLEncode(const QString& Text, bool SpaceAsPlus) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    QString encoded;
    // Encoding works on UTF-8 bytes, so "é" (bytes C3 A9) becomes "%C3%A9".
    for (const char byte : Text.toUtf8()) {
        if (IsPlainAlphanumeric(byte)) {
            encoded.append(QLatin1Char(byte));
        } else if (byte == ' ') {
            encoded.append(SpaceAsPlus ? QStringLiteral("+") : QStringLiteral("%20"));
        } else {
            // The unsigned cast keeps bytes above 0x7F from going negative, so both hex indexes
            // stay between 0 and 15.
            const auto value = static_cast<unsigned char>(byte);
            encoded.append(QLatin1Char('%'));
            encoded.append(QLatin1Char(kHexDigits[value >> 4]));
            encoded.append(QLatin1Char(kHexDigits[value & 0xF]));
        }
    }
    return encoded;
}
