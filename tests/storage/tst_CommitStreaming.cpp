/*
 * Checks the streaming side of uFileCommit.h: WriteFileAtomically with a writer callback that
 * pushes pieces into a TCommitSink, and CopyFileAtomically. Piece sizes sit around the sink's
 * first and regular buffer sizes, so splitting and flushing edges are exercised. Each test checks
 * that the target holds exactly the expected bytes and that no other entry is left in the folder.
 * A writer that throws must leave the previous file untouched.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "StorageTestFiles.h"
#include "uFileCommit.h"

namespace fs = std::filesystem;

namespace {

// Piece sizes below are written relative to these sink constants, so the cases keep hitting the
// buffer edges if the constants change.
constexpr size_t kFirst = TCommitSink::kFirstBufferSize;
constexpr size_t kBuffer = TCommitSink::kBufferSize;

// Every byte value, CR, LF and NUL included, in an order that shows shifted or repeated blocks.
std::string Bytes(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + seed + i / 251) & 0xFF);
    return bytes;
}

struct PiecesCase {
    const char* name;
    std::vector<size_t> pieces; // sizes, written in this order
};

class StreamedCommit : public StorageTest, public ::testing::WithParamInterface<PiecesCase> {};

TEST_P(StreamedCommit, WritesEveryPieceInOrder)
{
    const std::string path = folder.File("out.bin");
    // An existing file makes each case cover replacing, not only creating.
    WriteBytes(path, "old");
    std::vector<std::string> pieces;
    std::string expected;
    for (const size_t size : GetParam().pieces) {
        // Each piece is seeded with its index, so two pieces of the same size still differ and a
        // swapped pair would show.
        pieces.push_back(Bytes(size, unsigned(pieces.size())));
        expected += pieces.back();
    }
    WriteFileAtomically(path, [&pieces](TCommitSink& sink) {
        for (const std::string& piece : pieces)
            sink.Write(piece);
    });
    // EXPECT_TRUE instead of EXPECT_EQ, so a mismatch of megabytes prints only the two sizes.
    EXPECT_TRUE(ReadBytes(path) == expected) << "size " << ReadBytes(path).size() << ", wanted " << expected.size();
    // Only the target may remain; the commit's temp file must be gone.
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"out.bin"});
}

// Sizes cycle through 1 to 97; for 40000 pieces that averages 49 bytes each, about 1.96 million
// bytes over several buffers.
std::vector<size_t> SmallPieces(size_t count)
{
    std::vector<size_t> sizes;
    for (size_t i = 0; i < count; ++i)
        sizes.push_back(1 + i % 97);
    return sizes;
}

// Nothing and EmptyPieces commit an empty file; the others straddle kFirst and kBuffer by one byte
// or fill a buffer exactly.
INSTANTIATE_TEST_SUITE_P(
    Pieces, StreamedCommit,
    ::testing::Values(PiecesCase{"Nothing", {}}, PiecesCase{"EmptyPieces", {0, 0}},
                      PiecesCase{"SmallPiecesOverSeveralBuffers", SmallPieces(40000)},
                      PiecesCase{"PieceLargerThanTheBuffer", {2 * kBuffer + 5}},
                      PiecesCase{"LargePieceBetweenSmallOnes", {10, kBuffer + 1, 10}},
                      PiecesCase{"PiecesAroundTheFirstBuffer", {kFirst - 1, 1, 2 * kFirst, kFirst + 1, 5 * kFirst}},
                      PiecesCase{"BufferFilledExactly", {kBuffer - 1, 1, kBuffer, 3}}),
    [](const ::testing::TestParamInfo<PiecesCase>& info) { return std::string(info.param.name); });

TEST_F(StorageTest, FailingWriterLeavesTheOldFileAndNoTempFile)
{
    const std::string path = folder.File("out.bin");
    WriteBytes(path, "old");
    const auto failHalfway = [](TCommitSink& sink) {
        // Three buffers' worth is written before the throw, so part of it has already gone to the
        // temp file when the writer fails.
        sink.Write(Bytes(3 * kBuffer, 1));
        throw std::runtime_error("no more content");
    };
    // The writer's own exception must reach the caller with its type intact.
    EXPECT_THROW(WriteFileAtomically(path, failHalfway), std::runtime_error);
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"out.bin"});
}

class StreamedCopy : public StorageTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(StreamedCopy, TakesTheBytesAndTheModificationTime)
{
    const std::string source = folder.File("source.bin");
    const std::string target = folder.File("copy.bin");
    const std::string content = Bytes(GetParam(), 7);
    WriteBytes(source, content);
    // Moves the source's time 30 hours back, so a copy stamped with the current time would not
    // match.
    const auto stamp = fs::last_write_time(source) - std::chrono::hours(30);
    fs::last_write_time(source, stamp);
    // The target starts out longer than some sources, so a copy that wrote in place without
    // truncating would leave its tail behind.
    WriteBytes(target, Bytes(kBuffer + 3, 9));
    CopyFileAtomically(source, target);
    EXPECT_TRUE(ReadBytes(target) == content) << "size " << ReadBytes(target).size();
    EXPECT_EQ(fs::last_write_time(target), stamp);
    EXPECT_EQ(ReadBytes(source), content);
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"copy.bin", "source.bin"}));
}

// Sizes cover empty, under one buffer, exactly one buffer, and several buffers plus a partial one.
INSTANTIATE_TEST_SUITE_P(Sizes, StreamedCopy, ::testing::Values(0, 100, kBuffer, 3 * kBuffer + 17));

} // namespace
