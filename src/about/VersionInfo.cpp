/*
 * Reads an executable's VS_VERSIONINFO block and answers questions about it. On Windows the block
 * comes from the file's resources through FileVersionBlock; elsewhere it comes from an ELF
 * section, capped at kMaxBlockSize. The constructor keeps the raw bytes in FData and parses the
 * fixed file version and the translation table once. Every later string lookup walks FData again
 * with a backslash path through QueryVersionValue. An object without a block answers 0 and empty
 * strings.
 */
#include "VersionInfo.h"

#include "uElfSection.h"
#include "uVersionResource.h"
#include "uVersionResourceBuilder.h"

#ifdef _WIN32
#include "uWin32.h"

#include <QFile>
#endif

namespace {

// A VS_VERSIONINFO block states its length in 16 bits, so nothing beyond this belongs to it.
constexpr qint64 kMaxBlockSize = 0xFFFF;
// The fixed-info value must start with this signature, or FFixedInfo stays empty and the version
// reads as 0.
constexpr uint32_t kFixedInfoSignature = 0xFEEF04BD;
// Byte offsets of the high and low 32-bit halves of the file version inside the fixed-info value.
constexpr int kFileVersionMsOffset = 8;
constexpr int kFileVersionLsOffset = 12;

// Little-endian read of two bytes, so offset + 1 must be in range. Each byte goes through uint8_t
// so that a signed char cannot sign-extend. Example: bytes 0x34, 0x12 give 0x1234.
uint16_t Word16(QByteArrayView bytes, qsizetype offset) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) |
                                 (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

// The low word comes first, so bytes 78 56 34 12 give 0x12345678. The read needs offset + 3 in
// range.
uint32_t Word32(QByteArrayView bytes, qsizetype offset) {
    return Word16(bytes, offset) | (uint32_t{Word16(bytes, offset + 2)} << 16);
}

}  // namespace

TVersionInfo::TVersionInfo(const QString& FileName) {
#ifdef _WIN32
    // Windows hands out the same VS_VERSIONINFO block from the file's resources.
    const std::optional<std::string> resource = FileVersionBlock(QFile::encodeName(FileName).toStdString());
    std::optional<QByteArray> block;
    if (resource) block = QByteArray(resource->data(), qsizetype(resource->size()));
#else
    std::optional<QByteArray> block = ReadElfSection(FileName, ZELI_VERSION_SECTION, kMaxBlockSize);
#endif
    // An empty block counts as missing, so FValid stays false and every getter returns its
    // default.
    if (!block || block->isEmpty()) return;
    FData = std::move(*block);
    FValid = true;
    // FData must be assigned before these run, because both parse it.
    ReadFixedInfo();
    ReadTranslations();
}

void TVersionInfo::ReadFixedInfo() {
    // The path "\\" names the root value, which holds the fixed info. The size check guards the
    // Word32 reads that follow.
    const std::optional<TVersionValue> root = QueryVersionValue(FData, u"\\");
    if (!root || root->Bytes.size() < qsizetype(kFixedFileInfoSize) ||
        Word32(root->Bytes, 0) != kFixedInfoSignature)
        return;
    FFixedInfo = TFixedFileVersion{Word32(root->Bytes, kFileVersionMsOffset),
                                   Word32(root->Bytes, kFileVersionLsOffset)};
}

void TVersionInfo::ReadTranslations() {
    const std::optional<TVersionValue> table = QueryVersionValue(FData, u"\\VarFileInfo\\Translation");
    if (!table) return;
    // Each entry takes 4 bytes, language then code page, and a trailing partial entry is dropped.
    // Example: 10 bytes give 2 translations.
    for (qsizetype offset = 0; offset + 4 <= table->Bytes.size(); offset += 4)
        FTranslations.push_back({Word16(table->Bytes, offset), Word16(table->Bytes, offset + 2)});
}

uint64_t TVersionInfo::FileVersionNumber() const {
    // A valid block without usable fixed info still gives 0.
    if (!FValid || !FFixedInfo) return 0;
    return (uint64_t{FFixedInfo->MostSignificant} << 32) | FFixedInfo->LeastSignificant;
}

QString TVersionInfo::VersionToText(uint64_t Number) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg((Number >> 48) & 0xFFFF)
        .arg((Number >> 32) & 0xFFFF)
        .arg((Number >> 16) & 0xFFFF)
        .arg(Number & 0xFFFF);
}

QString TVersionInfo::FileVersionText() const { return VersionToText(FileVersionNumber()); }

const TTranslation* TVersionInfo::Translation(int Index) const {
    // Out-of-range or negative indices, and invalid objects, give nullptr rather than throwing.
    if (!FValid || Index < 0 || Index >= TranslationCount()) return nullptr;
    return &FTranslations[static_cast<size_t>(Index)];
}

QString TVersionInfo::StringValue(const QString& Name) const { return StringValue(Name, 0); }

QString TVersionInfo::StringValue(const QString& Name, int Index) const {
    const TTranslation* pair = Translation(Index);
    // A file with no translation table has no entry 0, so the one-argument overload returns an
    // empty string.
    return pair ? StringValue(Name, pair->Language, pair->CodePage) : QString();
}

QString TVersionInfo::StringValue(const QString& Name, uint16_t Language, uint16_t CodePage) const {
    // The key is four upper-case hex digits of the language followed by four of the code page.
    // Example: 0x0a1b and 0x00c3 give "0A1B00C3".
    const QString blockKey = QStringLiteral("%1%2")
                                 .arg(Language, 4, 16, QLatin1Char('0'))
                                 .arg(CodePage, 4, 16, QLatin1Char('0'))
                                 .toUpper();
    return StringValue(Name, blockKey);
}

QString TVersionInfo::StringValue(const QString& Name, const QString& BlockKey) const {
    if (!FValid) return {};
    const std::optional<TVersionValue> value =
        QueryVersionValue(FData, QStringLiteral("\\StringFileInfo\\%1\\%2").arg(BlockKey, Name));
    return value ? VersionValueText(*value) : QString();
}
