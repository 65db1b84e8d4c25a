/*
 * Helpers for the document tests that turn QString paths into native bytes, read and write whole
 * files as bytes, and let QTest print std::string values when a comparison fails.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <string>

// Files of the document tests, as raw bytes.
inline std::string PathBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY2 and QCOMPARE return only from this helper, so a failed write marks the test failed
    // but the caller keeps running; an existing file is truncated first.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

namespace QTest {
template <>
inline char* toString(const std::string& text)
{
    // toPrettyCString escapes NUL and non-ASCII bytes, so a failed std::string comparison shows
    // every byte.
    return toPrettyCString(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace QTest
