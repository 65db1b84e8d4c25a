/*
 * Converts document bytes to QString and back without loss. Valid UTF-8 decodes normally, and each
 * byte that is not part of a valid sequence travels as one lone surrogate, which BytesFromText
 * turns back into that byte; text with nothing invalid takes Qt's decoder alone.
 */
#include "uByteText.h"

#include "uUtf8.h"

namespace {

// Byte b becomes U+DC00 + b; only bytes from 0x80 up reach this path, so 0xFF gives U+DCFF.
constexpr char16_t escapedByteBase = 0xDC00;
constexpr char32_t replacementCharacter = 0xFFFD;

void AppendCodePoint(std::string& out, char32_t codePoint)
{
    char bytes[4];
    out.append(bytes, EncodeUtf8(codePoint, bytes));
}

char16_t* PutUtf16(char16_t* out, char32_t codePoint)
{
    if (QChar::requiresSurrogates(codePoint)) {
        *out++ = QChar::highSurrogate(codePoint);
        *out++ = QChar::lowSurrogate(codePoint);
    } else {
        *out++ = static_cast<char16_t>(codePoint);
    }
    return out;
}

} // namespace

QString TextFromBytes(std::string_view bytes)
{
    // Qt's decoder marks every ill-formed sequence with U+FFFD; without one the text was valid.
    QString decoded = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (!decoded.contains(QChar::ReplacementCharacter))
        return decoded;
    // Every byte gives at most one UTF-16 unit (a four-byte sequence gives two).
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = begin;
    while (!bytes.empty()) {
        char32_t codePoint = static_cast<unsigned char>(bytes[0]);
        // DecodeUtf8 returns the bytes consumed, or 0 for an ill-formed sequence, which is then
        // escaped one byte at a time.
        size_t length = codePoint < 0x80 ? 1 : DecodeUtf8(bytes, codePoint);
        if (length == 0) {
            codePoint = escapedByteBase + static_cast<unsigned char>(bytes[0]);
            length = 1;
        }
        out = PutUtf16(out, codePoint);
        bytes.remove_prefix(length);
    }
    text.truncate(out - begin);
    return text;
}

std::string BytesFromText(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            AppendCodePoint(bytes, QChar::surrogateToUcs4(unit, text[++i].unicode()));
        } else if (unit >= escapedByteBase + 0x80 && unit <= escapedByteBase + 0xFF) {
            bytes += static_cast<char>(unit - escapedByteBase);
        } else if (QChar::isSurrogate(unit)) {
            AppendCodePoint(bytes, replacementCharacter);
        } else {
            AppendCodePoint(bytes, unit);
        }
    }
    return bytes;
}
