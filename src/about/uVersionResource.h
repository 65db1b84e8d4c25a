#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// One value of a VS_VERSIONINFO block (the layout of a Windows version resource, little-endian).
struct TVersionValue {
    QByteArrayView Bytes;  // inside the block passed to QueryVersionValue
    bool IsText = false;
};

// Looks a value up by the paths VerQueryValue knows: "\" for the fixed file information,
// "\VarFileInfo\Translation", "\StringFileInfo\040904E4\ProductVersion". Keys match without regard
// to case. Malformed or truncated data makes the query fail; nothing outside `block` is read.
std::optional<TVersionValue> QueryVersionValue(QByteArrayView block, QStringView path);

// A text value up to its terminating zero.
QString VersionValueText(const TVersionValue& value);
