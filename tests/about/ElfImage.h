/*
 * Lays out a whole ELF file in one pass: header, contents, names table, then a table of three
 * section entries (an empty one, the names table, the wanted section). Each field goes through Put
 * in the chosen width and byte order, and each optional option replaces only its own field while
 * the bytes stay where the computed layout put them.
 */
#pragma once
// Builds small ELF files around a section, with knobs for the malformed variants.

#include <QByteArray>

#include <cstdint>
#include <optional>

struct ElfImageOptions {
    bool is64 = true;
    bool bigEndian = false;
    QByteArray sectionName = ".zeli_version";
    uint32_t sectionType = 1;  // SHT_PROGBITS; 8 is SHT_NOBITS
    bool extendedCount = false;       // section count kept in section 0
    bool extendedNamesIndex = false;  // names section index kept in section 0
    std::optional<uint64_t> tableOffset;    // e_shoff
    std::optional<uint64_t> sectionOffset;  // sh_offset of the wanted section
    std::optional<uint64_t> sectionSize;    // sh_size of the wanted section
    std::optional<uint32_t> nameOffset;     // sh_name of the wanted section
};

class ElfImageWriter {
public:
    explicit ElfImageWriter(const ElfImageOptions& options) : o(options) {}

    QByteArray Build(const QByteArray& contents)
    {
        const int headerSize = o.is64 ? 64 : 52;
        const int entrySize = o.is64 ? 64 : 40;
        // The names table starts with an empty name, so offset 1 names the table itself and offset
        // 11, just past those 11 bytes, names the wanted section.
        const QByteArray names = QByteArray("\0.shstrtab\0", 11) + o.sectionName + '\0';
        const uint64_t contentsOffset = headerSize;
        // Example, 64-bit with 5 content bytes: contents at 64, names at Aligned(69) = 72, and
        // with the 25-byte names table of the default name the section table at Aligned(97) = 104.
        const uint64_t namesOffset = Aligned(contentsOffset + contents.size());
        const uint64_t table = Aligned(namesOffset + names.size());

        Ident();
        Put(2, 2);                    // e_type: executable
        Put(o.is64 ? 62 : 3, 2);      // e_machine
        Put(1, 4);                    // e_version
        Put(0, Word());               // e_entry
        Put(0, Word());               // e_phoff
        Put(o.tableOffset.value_or(table), Word());
        Put(0, 4);                    // e_flags
        Put(headerSize, 2);
        Put(0, 2);                    // e_phentsize
        Put(0, 2);                    // e_phnum
        Put(entrySize, 2);
        // With extendedCount, e_shnum is 0 and the real count 3 goes into the size of entry 0;
        // with extendedNamesIndex, e_shstrndx is 0xFFFF and index 1 goes into that entry's link.
        Put(o.extendedCount ? 0 : 3, 2);
        Put(o.extendedNamesIndex ? 0xFFFF : 1, 2);

        bytes.append(contents);
        Pad(namesOffset);
        bytes.append(names);
        Pad(table);
        Section(0, 0, 0, o.extendedCount ? 3 : 0, o.extendedNamesIndex ? 1 : 0);
        Section(1, 3, namesOffset, uint64_t(names.size()), 0);
        Section(o.nameOffset.value_or(11), o.sectionType, o.sectionOffset.value_or(contentsOffset),
                o.sectionSize.value_or(uint64_t(contents.size())), 0);
        return bytes;
    }

private:
    // Rounds up to a multiple of 8: 69 becomes 72, and 72 stays 72.
    static uint64_t Aligned(uint64_t offset) { return (offset + 7) & ~uint64_t(7); }
    int Word() const { return o.is64 ? 8 : 4; }

    void Ident()
    {
        bytes.append("\x7f" "ELF", 4);
        bytes.append(char(o.is64 ? 2 : 1));
        bytes.append(char(o.bigEndian ? 2 : 1));
        bytes.append(char(1));
        bytes.append(QByteArray(9, '\0'));
    }

    // Writes the low `size` bytes of value; 0x0102 in 2 bytes gives 02 01 little-endian and 01 02
    // big-endian.
    void Put(uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i) {
            const int shift = o.bigEndian ? 8 * (size - 1 - i) : 8 * i;
            bytes.append(char((value >> shift) & 0xFF));
        }
    }

    void Pad(uint64_t offset)
    {
        while (uint64_t(bytes.size()) < offset) bytes.append('\0');
    }

    void Section(uint32_t name, uint32_t type, uint64_t offset, uint64_t size, uint32_t link)
    {
        Put(name, 4);
        Put(type, 4);
        Put(0, Word());  // flags
        Put(0, Word());  // address
        Put(offset, Word());
        Put(size, Word());
        Put(link, 4);
        Put(0, 4);       // info
        Put(1, Word());  // alignment
        Put(0, Word());  // entry size
    }

    ElfImageOptions o;
    QByteArray bytes;
};

// Each call uses a new writer, because Build appends to the writer's byte buffer.
inline QByteArray ElfImage(const QByteArray& contents, const ElfImageOptions& options = {})
{
    return ElfImageWriter(options).Build(contents);
}
