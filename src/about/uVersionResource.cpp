/*
 * Looks values up in a little-endian VS_VERSIONINFO block without reading outside it. Each node is
 * a length, a value length and a type (three 16-bit words), then a zero-terminated UTF-16 key, a
 * value aligned to 4, and child nodes aligned to 4. QueryVersionValue reads the root node and, for
 * each path key in turn, lets FindChild walk the current node's children with ReadNode. ReadNode
 * clips every range to the end of the enclosing node.
 */
#include "uVersionResource.h"

#include <QList>

#include <cstdint>

namespace {

constexpr qsizetype kNodeHeaderSize = 6;  // length, value length, type: three 16-bit words
constexpr uint16_t kTextType = 1;

struct TNode {
    // Offset one past the node's last byte, counted from the start of the block.
    qsizetype End = 0;
    QString Key;
    TVersionValue Value;
    qsizetype ChildrenBegin = 0;
};

// Reads a little-endian word; callers keep both bytes inside the block.
uint16_t WordAt(QByteArrayView block, qsizetype offset) {
    return static_cast<uint16_t>(static_cast<uint8_t>(block[offset]) |
                                 (static_cast<uint8_t>(block[offset + 1]) << 8));
}

// Offsets are aligned relative to the start of the block, as the layout requires.
qsizetype AlignTo4(qsizetype offset) { return (offset + 3) & ~qsizetype(3); }

QString TextUpToZero(QByteArrayView bytes) {
    QString text;
    // A trailing odd byte is ignored.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const uint16_t unit = WordAt(bytes, i);
        if (unit == 0) break;
        text.append(QChar(unit));
    }
    return text;
}

// The node starting at `begin`, which must end by `limit`.
std::optional<TNode> ReadNode(QByteArrayView block, qsizetype begin, qsizetype limit) {
    if (begin + kNodeHeaderSize > limit) return std::nullopt;
    const qsizetype length = WordAt(block, begin);
    // Refusing a length shorter than the header keeps FindChild moving forward and keeps every
    // node inside its parent.
    if (length < kNodeHeaderSize || begin + length > limit) return std::nullopt;

    TNode node;
    node.End = begin + length;
    qsizetype keyEnd = begin + kNodeHeaderSize;
    while (keyEnd + 1 < node.End && WordAt(block, keyEnd) != 0) keyEnd += 2;
    // The key's zero must lie inside the node; running out first fails the node.
    if (keyEnd + 1 >= node.End) return std::nullopt;  // key without its terminating zero
    node.Key = TextUpToZero(block.sliced(begin + kNodeHeaderSize, keyEnd + 2 - begin - kNodeHeaderSize));

    node.Value.IsText = WordAt(block, begin + 4) == kTextType;
    // A text value's length counts 16-bit characters, a binary one's bytes.
    const qsizetype declared = WordAt(block, begin + 2) * (node.Value.IsText ? 2 : 1);
    const qsizetype valueBegin = std::min(AlignTo4(keyEnd + 2), node.End);
    // A value longer than the node allows is cut at the node's end rather than refused.
    const qsizetype valueEnd = std::min(valueBegin + declared, node.End);
    node.Value.Bytes = block.sliced(valueBegin, valueEnd - valueBegin);
    node.ChildrenBegin = std::min(AlignTo4(valueEnd), node.End);
    return node;
}

std::optional<TNode> FindChild(QByteArrayView block, const TNode& parent, QStringView key) {
    qsizetype position = parent.ChildrenBegin;
    while (position < parent.End) {
        std::optional<TNode> child = ReadNode(block, position, parent.End);
        if (!child) return std::nullopt;
        if (child->Key.compare(key, Qt::CaseInsensitive) == 0) return child;
        // The next sibling starts at the aligned end of this one.
        position = AlignTo4(child->End);
    }
    return std::nullopt;
}

}  // namespace

std::optional<TVersionValue> QueryVersionValue(QByteArrayView block, QStringView path) {
    std::optional<TNode> node = ReadNode(block, 0, block.size());
    // "\StringFileInfo\040904E4\ProductVersion" yields three keys, while "\" yields none and
    // returns the root's own value, the fixed file information.
    for (QStringView key : path.split(u'\\', Qt::SkipEmptyParts)) {
        // Once a key is not found, the remaining keys are skipped and the query fails.
        if (!node) break;
        node = FindChild(block, *node, key);
    }
    if (!node) return std::nullopt;
    return node->Value;
}

// Stops at the first zero character or at the end of the bytes.
QString VersionValueText(const TVersionValue& value) { return TextUpToZero(value.Bytes); }
