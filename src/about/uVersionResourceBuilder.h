#pragma once
// Builds a VS_VERSIONINFO block (the layout of a Windows version resource) as bytes.
// Everything is constexpr so the build can embed the block as a constant in the executable;
// tests use the same functions at run time to make blocks of their own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

// The ELF section that carries the block in an executable (a macro: the section attribute needs a literal).
#define ZELI_VERSION_SECTION ".zeli_version"

struct TVersionString {
    std::u16string_view Key;
    std::u16string_view Value;
};

struct TVersionResourceValues {
    std::array<uint16_t, 4> FileVersion{};
    std::array<uint16_t, 4> ProductVersion{};
    uint16_t Language = 0x0409;  // US English
    uint16_t CodePage = 0x04E4;  // Windows-1252
    std::span<const TVersionString> Strings;
};

namespace version_resource_detail {

enum class NodeType : uint16_t { Binary = 0, Text = 1 };

constexpr uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr uint32_t kFixedInfoStructVersion = 0x00010000;
constexpr uint32_t kFileFlagsMask = 0x3F;
constexpr uint32_t kFileOsNtWindows32 = 0x00040004;
constexpr uint32_t kFileTypeApp = 1;

class TBlockWriter {
public:
    constexpr void Word(uint16_t value) {
        Bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        Bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    constexpr void DWord(uint32_t value) {
        Word(static_cast<uint16_t>(value & 0xFFFF));
        Word(static_cast<uint16_t>(value >> 16));
    }
    constexpr void Text(std::u16string_view text) {
        for (char16_t unit : text) Word(static_cast<uint16_t>(unit));
        Word(0);
    }
    constexpr void AlignTo4() {
        while (Bytes.size() % 4 != 0) Bytes.push_back(0);
    }
    // Writes the node header and key; the caller writes the value and children, then calls EndNode.
    constexpr std::size_t BeginNode(std::u16string_view key, uint16_t valueLength, NodeType type) {
        AlignTo4();
        const std::size_t start = Bytes.size();
        Word(0);  // total length, patched by EndNode
        Word(valueLength);
        Word(static_cast<uint16_t>(type));
        Text(key);
        AlignTo4();
        return start;
    }
    constexpr void EndNode(std::size_t start) {
        const std::size_t length = Bytes.size() - start;
        if (length > 0xFFFF) throw std::length_error("version resource node longer than 65535 bytes");
        Bytes[start] = static_cast<uint8_t>(length & 0xFF);
        Bytes[start + 1] = static_cast<uint8_t>((length >> 8) & 0xFF);
    }

    std::vector<uint8_t> Bytes;
};

constexpr uint32_t High(const std::array<uint16_t, 4>& v) { return (uint32_t{v[0]} << 16) | v[1]; }
constexpr uint32_t Low(const std::array<uint16_t, 4>& v) { return (uint32_t{v[2]} << 16) | v[3]; }

constexpr void WriteFixedInfo(TBlockWriter& w, const TVersionResourceValues& values) {
    w.DWord(kFixedInfoSignature);
    w.DWord(kFixedInfoStructVersion);
    w.DWord(High(values.FileVersion));
    w.DWord(Low(values.FileVersion));
    w.DWord(High(values.ProductVersion));
    w.DWord(Low(values.ProductVersion));
    w.DWord(kFileFlagsMask);
    w.DWord(0);  // flags
    w.DWord(kFileOsNtWindows32);
    w.DWord(kFileTypeApp);
    w.DWord(0);  // subtype
    w.DWord(0);  // date, high
    w.DWord(0);  // date, low
}

constexpr char16_t HexDigit(unsigned value) {
    return static_cast<char16_t>(value < 10 ? u'0' + value : u'A' + (value - 10));
}

// "040904E4": language then code page, four upper-case hexadecimal digits each.
constexpr std::array<char16_t, 8> BlockKey(uint16_t language, uint16_t codePage) {
    std::array<char16_t, 8> key{};
    const uint32_t combined = (uint32_t{language} << 16) | codePage;
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = HexDigit((combined >> (28 - 4 * i)) & 0xF);
    return key;
}

constexpr void WriteStringFileInfo(TBlockWriter& w, const TVersionResourceValues& values) {
    const std::size_t info = w.BeginNode(u"StringFileInfo", 0, NodeType::Text);
    const auto key = BlockKey(values.Language, values.CodePage);
    const std::size_t table = w.BeginNode(std::u16string_view(key.data(), key.size()), 0, NodeType::Text);
    for (const TVersionString& entry : values.Strings) {
        // A text value's length counts 16-bit characters, its terminating zero included.
        const std::size_t node =
            w.BeginNode(entry.Key, static_cast<uint16_t>(entry.Value.size() + 1), NodeType::Text);
        w.Text(entry.Value);
        w.EndNode(node);
    }
    w.EndNode(table);
    w.EndNode(info);
}

constexpr void WriteVarFileInfo(TBlockWriter& w, const TVersionResourceValues& values) {
    const std::size_t info = w.BeginNode(u"VarFileInfo", 0, NodeType::Text);
    const std::size_t var = w.BeginNode(u"Translation", 4, NodeType::Binary);
    w.Word(values.Language);
    w.Word(values.CodePage);
    w.EndNode(var);
    w.EndNode(info);
}

}  // namespace version_resource_detail

constexpr std::size_t kFixedFileInfoSize = 52;

constexpr std::vector<uint8_t> BuildVersionResource(const TVersionResourceValues& values) {
    using namespace version_resource_detail;
    TBlockWriter w;
    const std::size_t root = w.BeginNode(u"VS_VERSION_INFO", kFixedFileInfoSize, NodeType::Binary);
    WriteFixedInfo(w, values);
    WriteStringFileInfo(w, values);
    WriteVarFileInfo(w, values);
    w.EndNode(root);
    return std::move(w.Bytes);
}

// The block as a fixed-size constant: BuildVersionResourceArray<Values>() where Values is a
// constexpr TVersionResourceValues with static storage.
template <const TVersionResourceValues& Values>
constexpr auto BuildVersionResourceArray() {
    constexpr std::size_t size = BuildVersionResource(Values).size();
    std::array<uint8_t, size> block{};
    const std::vector<uint8_t> bytes = BuildVersionResource(Values);
    for (std::size_t i = 0; i < size; ++i) block[i] = bytes[i];
    return block;
}
