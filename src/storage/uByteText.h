#pragma once

#include <QString>

#include <string>
#include <string_view>

// Values in a document are raw bytes, usually UTF-8. Bytes that are not valid UTF-8 become the
// lone surrogates U+DC80..U+DCFF and turn back into the same bytes, so text that passes through
// an editor unchanged is written back byte for byte.
QString TextFromBytes(std::string_view bytes);
std::string BytesFromText(const QString& text);
