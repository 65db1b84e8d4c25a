/*
 * Reads one named section out of an ELF file and hands back its bytes, capped at a maximum size.
 * ReadElfSection makes a fresh TElfFile, whose Section opens the file and runs ReadHeader.
 * ReadHeader checks the identification bytes, then picks the 32- or 64-bit field layout and the
 * byte order that every later Field call depends on. Section then reads the header of the
 * section-name string table and walks the section headers in order. Each name is compared through
 * that table, and the contents of the first match are read only when the match occupies room
 * inside the file.
 */
#include "uElfSection.h"

#include <QFile>

#include <algorithm>
#include <cstdint>

namespace {

constexpr qint64 kIdentSize = 16;
constexpr char kElfMagic[] = {'\x7f', 'E', 'L', 'F'};
constexpr int kClassOffset = 4;
constexpr int kDataOffset = 5;
constexpr char kClass32 = 1, kClass64 = 2;
constexpr char kLittleEndian = 1, kBigEndian = 2;
constexpr uint32_t kSectionNoBits = 8;    // SHT_NOBITS: occupies no room in the file
constexpr uint32_t kExtendedIndex = 0xFFFF;  // SHN_XINDEX: the real index is in section 0
constexpr uint64_t kMaxSections = 0x10000;   // far above any real executable; bounds what we read

// Field positions of the file header and of one section header.
struct TElfLayout {
    int headerSize, shoff, shoffSize, shentsize, shnum, shstrndx;
    int sectionHeaderSize, name, type, offset, size, link, wordSize;
};
// Values follow the member order: in a 64-bit file, for example, the section table offset is the
// 8-byte field at 0x28, and each 64-byte section header keeps its offset at 24 and its size at 32.
constexpr TElfLayout kLayout32{52, 0x20, 4, 0x2E, 0x30, 0x32, 40, 0, 4, 16, 20, 24, 4};
constexpr TElfLayout kLayout64{64, 0x28, 8, 0x3A, 0x3C, 0x3E, 64, 0, 4, 24, 32, 40, 8};

struct TSectionHeader {
    uint32_t name = 0, type = 0, link = 0;
    uint64_t offset = 0, size = 0;
};

class TElfFile {
public:
    explicit TElfFile(const QString& fileName) : FFile(fileName) {}

    // Only the first section with the wanted name counts: if it has no bytes in the file, the
    // result is nullopt and the search does not go on. A section header that cannot be read ends
    // the whole search.
    std::optional<QByteArray> Section(std::string_view wanted, qint64 maxSize) {
        if (!FFile.open(QIODevice::ReadOnly) || !ReadHeader()) return std::nullopt;
        const std::optional<TSectionHeader> names = SectionHeader(FNamesIndex);
        // The string table must lie inside the file, so the reads NameIs makes within its size
        // stay inside the file as well.
        if (!names || !InFile(*names)) return std::nullopt;
        for (uint64_t i = 0; i < FSectionCount; ++i) {
            const std::optional<TSectionHeader> section = SectionHeader(i);
            if (!section) return std::nullopt;
            if (NameIs(*names, section->name, wanted))
                return InFile(*section) ? Contents(*section, maxSize) : std::nullopt;
        }
        return std::nullopt;
    }

private:
    // Must succeed before SectionHeader or Field is used, since it sets the layout pointer and the
    // byte order they read.
    bool ReadHeader() {
        const QByteArray ident = ReadAt(0, kIdentSize);
        if (ident.size() != kIdentSize || !ident.startsWith(QByteArray(kElfMagic, sizeof kElfMagic)))
            return false;
        if (ident[kClassOffset] != kClass32 && ident[kClassOffset] != kClass64) return false;
        if (ident[kDataOffset] != kLittleEndian && ident[kDataOffset] != kBigEndian) return false;
        FLayout = ident[kClassOffset] == kClass64 ? &kLayout64 : &kLayout32;
        FBigEndian = ident[kDataOffset] == kBigEndian;
        const QByteArray header = ReadAt(0, FLayout->headerSize);
        if (header.size() != FLayout->headerSize) return false;

        FTableOffset = Field(header, FLayout->shoff, FLayout->shoffSize);
        FEntrySize = Field(header, FLayout->shentsize, 2);
        FSectionCount = Field(header, FLayout->shnum, 2);
        FNamesIndex = Field(header, FLayout->shstrndx, 2);
        // An entry size below the layout's header size is refused, so each header read covers one
        // whole entry; a larger entry size is simply stepped over.
        if (FTableOffset == 0 || FTableOffset > FileSize() ||
            FEntrySize < uint64_t(FLayout->sectionHeaderSize))
            return false;
        // With very many sections the true count and names index live in section 0.
        if (FSectionCount == 0 || FNamesIndex == kExtendedIndex) {
            const std::optional<TSectionHeader> first = SectionHeader(0);
            if (!first) return false;
            if (FSectionCount == 0) FSectionCount = first->size;
            if (FNamesIndex == kExtendedIndex) FNamesIndex = first->link;
        }
        // The names index must lie below the count, which is what SectionHeader's callers rely on.
        return FSectionCount <= kMaxSections && FNamesIndex < FSectionCount;
    }

    qint64 SectionHeaderOffset(uint64_t index) const {
        // For example, a table at 0x1000 with 64-byte entries puts index 3 at 0x10C0.
        return static_cast<qint64>(FTableOffset + index * FEntrySize);
    }

    // Callers keep `index` below the section count.
    std::optional<TSectionHeader> SectionHeader(uint64_t index) {
        const QByteArray raw = ReadAt(SectionHeaderOffset(index), FLayout->sectionHeaderSize);
        // A header reaching past the end of the file comes back short and is refused.
        if (raw.size() != FLayout->sectionHeaderSize) return std::nullopt;
        TSectionHeader header;
        header.name = static_cast<uint32_t>(Field(raw, FLayout->name, 4));
        header.type = static_cast<uint32_t>(Field(raw, FLayout->type, 4));
        header.link = static_cast<uint32_t>(Field(raw, FLayout->link, 4));
        header.offset = Field(raw, FLayout->offset, FLayout->wordSize);
        header.size = Field(raw, FLayout->size, FLayout->wordSize);
        return header;
    }

    bool NameIs(const TSectionHeader& names, uint32_t nameOffset, std::string_view wanted) {
        if (nameOffset >= names.size) return false;
        const qint64 length = static_cast<qint64>(wanted.size()) + 1;  // with its terminating zero
        // The rest of the table must hold the name and its zero: with a table of 20 bytes, offset
        // 15 and ".text" (6 bytes with the zero), only 5 remain, so the name does not match.
        if (names.size - nameOffset < uint64_t(length)) return false;
        const QByteArray name = ReadAt(static_cast<qint64>(names.offset + nameOffset), length);
        // The byte after the name must be zero, so ".text" does not match ".text.startup".
        return name.size() == length && name.chopped(1) == QByteArrayView(wanted) && name.endsWith('\0');
    }

    uint64_t FileSize() const { return static_cast<uint64_t>(FFile.size()); }

    bool InFile(const TSectionHeader& section) const {
        // Comparing the size with the room left after the offset, rather than adding offset and
        // size, keeps very large values from wrapping around.
        return section.type != kSectionNoBits && section.offset <= FileSize() &&
               section.size <= FileSize() - section.offset;
    }

    std::optional<QByteArray> Contents(const TSectionHeader& section, qint64 maxSize) {
        // The section is cut to maxSize; a smaller section is read whole.
        const qint64 length = std::min<qint64>(static_cast<qint64>(section.size), maxSize);
        QByteArray contents = ReadAt(static_cast<qint64>(section.offset), length);
        // A short read means the file changed or could not be read, so nothing is returned.
        if (contents.size() != length) return std::nullopt;
        return contents;
    }

    QByteArray ReadAt(qint64 offset, qint64 length) {
        // A failed seek gives an empty array, which every caller treats as a short read.
        if (offset < 0 || !FFile.seek(offset)) return {};
        return FFile.read(length);
    }

    // Builds an unsigned number from `size` bytes at `offset` in the file's byte order. For
    // example, the little-endian bytes 34 12 are taken from the last byte down and give 0x1234.
    // The layouts keep `offset + size` within the headers read.
    uint64_t Field(const QByteArray& raw, int offset, int size) const {
        uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            const int index = FBigEndian ? offset + i : offset + size - 1 - i;
            value = (value << 8) | static_cast<uint8_t>(raw[index]);
        }
        return value;
    }

    QFile FFile;
    // Null until ReadHeader has chosen a layout.
    const TElfLayout* FLayout = nullptr;
    bool FBigEndian = false;
    uint64_t FTableOffset = 0, FEntrySize = 0, FSectionCount = 0, FNamesIndex = 0;
};

}  // namespace

// Each call uses its own object, so the file is opened once and closed when the object is
// destroyed.
std::optional<QByteArray> ReadElfSection(const QString& fileName, std::string_view sectionName,
                                         qint64 maxSize) {
    return TElfFile(fileName).Section(sectionName, maxSize);
}
