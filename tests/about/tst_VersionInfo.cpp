/*
 * Tests TVersionInfo, which reads a version resource stored in an ELF section.
 * BuildVersionResource turns kValues into a block, ElfImage wraps the block in an image, Write
 * saves it to a temp file, and a TVersionInfo built on that path reads it back. Small helpers
 * patch the block at node offsets or rename keys to produce malformed input. Besides lookups and
 * formatting, the tests cover the resource embedded in this binary, ELF layout variants, files
 * that must be refused, damaged blocks, every truncation and random damage.
 */
#include "ElfImage.h"
#include "VersionInfo.h"
#include "uVersionResourceBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The string table of the test block; ProductVersion is the key most lookups use.
constexpr TVersionString kStrings[] = {
    {u"CompanyName", u"Korvan"},
    {u"ProductVersion", u"1.0.0.0"},
    {u"FileDescription", u"A to-do list"},
};
constexpr TVersionResourceValues kValues{.FileVersion = {1, 0, 0, 110}, .ProductVersion = {1, 0, 0, 0}, .Strings = kStrings};

QByteArray Block()
{
    // Copies the built bytes into a QByteArray for the helpers below.
    const std::vector<uint8_t> bytes = BuildVersionResource(kValues);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QByteArray Utf16Key(const char* key)
{
    QByteArray bytes;
    // ASCII to UTF-16LE without a terminator: "ab" becomes 'a',0,'b',0.
    for (const char* p = key; *p; ++p) bytes.append(*p).append('\0');
    return bytes;
}

// The offset of the node whose key is `key` (its header comes just before the key).
qsizetype NodeOffset(const QByteArray& block, const char* key)
{
    // The two extra zero bytes are the UTF-16 terminator, so a key cannot match the start of a
    // longer key. The six header bytes hold three 16-bit words; the tests write the node length at
    // +0 and the value length at +2. Q_ASSERT checks only in debug builds.
    const qsizetype keyAt = block.indexOf(Utf16Key(key) + QByteArray(2, '\0'));
    Q_ASSERT(keyAt >= 6);
    return keyAt - 6;
}

// Writes a little-endian 16-bit word, e.g. 0x7FFF becomes FF 7F; the block is taken by value, so
// the caller's copy stays intact.
QByteArray WithWord(QByteArray block, qsizetype offset, uint16_t value)
{
    block[offset] = char(value & 0xFF);
    block[offset + 1] = char(value >> 8);
    return block;
}

QByteArray Replaced(QByteArray block, const char* from, const char* to)
{
    // The replacement keys have the same length, so no offsets move; every occurrence is replaced.
    return block.replace(Utf16Key(from), Utf16Key(to));
}

// What one read of a file yields.
struct Seen {
    bool valid;
    QString version, productVersion;
    int translations;
};

Seen Read(const QString& file)
{
    // The one-argument StringValue looks in the first translation, as the "first translation" row
    // shows.
    const TVersionInfo info(file);
    return {info.Valid(), info.FileVersionText(), info.StringValue(QStringLiteral("ProductVersion")),
            info.TranslationCount()};
}

}  // namespace

class TestVersionInfo : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString Write(const QByteArray& bytes)
    {
        // Always the same file name, truncated on each write, so each call replaces the previous
        // image.
        const QString path = dir.filePath(QStringLiteral("image"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test image");
        return path;
    }

private slots:
    void readsTheResourceTheBuildEmbedded()
    {
        // Reads the resource the build embedded in this very binary.
        const TVersionInfo info(QCoreApplication::applicationFilePath());
        QVERIFY(info.Valid());
        // Four 16-bit parts packed from high to low: 2<<48 | 3<<32 | 40000<<16 | 65535.
        QCOMPARE(info.FileVersionNumber(), (uint64_t(2) << 48) | (uint64_t(3) << 32) | (uint64_t(40000) << 16) | 65535);
        QCOMPARE(info.FileVersionText(), QStringLiteral("2.3.40000.65535"));
        QCOMPARE(info.TranslationCount(), 1);
        QCOMPARE(info.Translation(0)->Language, 0x0409);
        QCOMPARE(info.Translation(0)->CodePage, 0x04E4);
        QCOMPARE(info.StringValue(QStringLiteral("ProductVersion")), QStringLiteral("2.3 beta"));
        // Non-ASCII text, quotes and a backslash must survive the embedding unchanged.
        QCOMPARE(info.StringValue(QStringLiteral("FileDescription")), QStringLiteral("Zähler \"quoted\" \\ back"));
        QCOMPARE(info.StringValue(QStringLiteral("Comments")), QStringLiteral("One, two; three = 3"));
        QCOMPARE(info.StringValue(QStringLiteral("LegalCopyright")), QStringLiteral("© Test"));
        QCOMPARE(info.StringValue(QStringLiteral("CompanyName")), QStringLiteral("Korvan"));
    }

    void stringLookups_data()
    {
        QTest::addColumn<int>("way");  // 0 name, 1 index, 2 language and code page, 3 block key
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("blockKey");
        QTest::addColumn<QString>("expected");
        const QString product = QStringLiteral("ProductVersion");
        const QString version = QStringLiteral("1.0.0.0");
        QTest::newRow("first translation") << 0 << product << 0 << 0 << 0 << QString() << version;
        // Key names match case-insensitively.
        QTest::newRow("key case ignored") << 0 << QStringLiteral("PRODUCTversion") << 0 << 0 << 0 << QString() << version;
        QTest::newRow("missing key") << 0 << QStringLiteral("Trademarks") << 0 << 0 << 0 << QString() << QString();
        QTest::newRow("index 0") << 1 << product << 0 << 0 << 0 << QString() << version;
        // The block has one translation, so index 1 is already past the table.
        QTest::newRow("index past the table") << 1 << product << 1 << 0 << 0 << QString() << QString();
        QTest::newRow("negative index") << 1 << product << -1 << 0 << 0 << QString() << QString();
        QTest::newRow("pair") << 2 << product << 0 << 0x0409 << 0x04E4 << QString() << version;
        // The right language with another code page finds nothing, so both halves must match.
        QTest::newRow("other code page") << 2 << product << 0 << 0x0409 << 0x04B0 << QString() << QString();
        // The block key is the language followed by the code page in hex; its case is ignored.
        QTest::newRow("block key") << 3 << product << 0 << 0 << 0 << QStringLiteral("040904E4") << version;
        QTest::newRow("block key lower case") << 3 << product << 0 << 0 << 0 << QStringLiteral("040904e4") << version;
        QTest::newRow("unknown block") << 3 << product << 0 << 0 << 0 << QStringLiteral("040704E4") << QString();
    }

    void stringLookups()
    {
        QFETCH(int, way);
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(int, language);
        QFETCH(int, codePage);
        QFETCH(QString, blockKey);
        QFETCH(QString, expected);
        const TVersionInfo info(Write(ElfImage(Block())));
        QString value;
        switch (way) {
        case 0: value = info.StringValue(name); break;
        case 1: value = info.StringValue(name, index); break;
        case 2: value = info.StringValue(name, uint16_t(language), uint16_t(codePage)); break;
        default: value = info.StringValue(name, blockKey); break;
        }
        QCOMPARE(value, expected);
    }

    void versionToText_data()
    {
        QTest::addColumn<quint64>("number");
        QTest::addColumn<QString>("text");
        // Each 16-bit part is printed as an unsigned decimal, highest part first.
        QTest::newRow("zero") << quint64(0) << QStringLiteral("0.0.0.0");
        QTest::newRow("program") << quint64(0x000100000000006E) << QStringLiteral("1.0.0.110");
        QTest::newRow("all ones") << ~quint64(0) << QStringLiteral("65535.65535.65535.65535");
        // 0x8000 prints as 32768, never as a negative number.
        QTest::newRow("each part unsigned") << quint64(0x8000800080008000) << QStringLiteral("32768.32768.32768.32768");
    }

    void versionToText()
    {
        QFETCH(quint64, number);
        QFETCH(QString, text);
        QCOMPARE(TVersionInfo::VersionToText(number), text);
    }

    void elfVariants_data()
    {
        QTest::addColumn<bool>("is64");
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<bool>("extendedCount");
        QTest::addColumn<bool>("extendedNamesIndex");
        // Every layout must yield the same values as the default image.
        QTest::newRow("64-bit little-endian") << true << false << false << false;
        QTest::newRow("64-bit big-endian") << true << true << false << false;
        QTest::newRow("32-bit little-endian") << false << false << false << false;
        QTest::newRow("32-bit big-endian") << false << true << false << false;
        QTest::newRow("extended section count") << true << false << true << false;
        QTest::newRow("extended names index") << true << false << false << true;
        QTest::newRow("both extended") << false << true << true << true;
    }

    void elfVariants()
    {
        QFETCH(bool, is64);
        QFETCH(bool, bigEndian);
        QFETCH(bool, extendedCount);
        QFETCH(bool, extendedNamesIndex);
        ElfImageOptions options;
        options.is64 = is64;
        options.bigEndian = bigEndian;
        options.extendedCount = extendedCount;
        options.extendedNamesIndex = extendedNamesIndex;
        const Seen seen = Read(Write(ElfImage(Block(), options)));
        QVERIFY(seen.valid);
        QCOMPARE(seen.version, QStringLiteral("1.0.0.110"));
        QCOMPARE(seen.productVersion, QStringLiteral("1.0.0.0"));
    }

    void filesWithoutResource_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray block = Block();
        const QByteArray image = ElfImage(block);
        // Builds the default image with a single option changed by the given lambda.
        auto variant = [&](auto change) {
            ElfImageOptions options;
            change(options);
            return ElfImage(block, options);
        };
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("text file") << QByteArray("[Header]\r\nVersion=1.0.0.110\r\n");
        QTest::newRow("block without ELF around it") << block;
        // 40 bytes stop inside the ELF header, even for a 64-bit image.
        QTest::newRow("cut inside the ELF header") << image.left(40);
        QTest::newRow("cut before the section table") << image.left(image.size() - 10);
        // Names one character off in either direction are both refused, so the section name must
        // match exactly.
        QTest::newRow("other section name") << variant([](ElfImageOptions& o) { o.sectionName = ".zeli_versio"; });
        QTest::newRow("longer section name") << variant([](ElfImageOptions& o) { o.sectionName = ".zeli_version2"; });
        QTest::newRow("section without file contents") << variant([](ElfImageOptions& o) { o.sectionType = 8; });
        QTest::newRow("section table past the end") << variant([](ElfImageOptions& o) { o.tableOffset = 1u << 30; });
        // An all-ones offset must not wrap around when a size is added to it.
        QTest::newRow("section table offset overflows") << variant([](ElfImageOptions& o) { o.tableOffset = ~uint64_t(0); });
        QTest::newRow("contents past the end") << variant([](ElfImageOptions& o) { o.sectionOffset = 1u << 30; });
        // A size near the maximum must not wrap around when added to the offset.
        QTest::newRow("size overflows") << variant([](ElfImageOptions& o) { o.sectionSize = ~uint64_t(0) - 10; });
        QTest::newRow("name past the names") << variant([](ElfImageOptions& o) { o.nameOffset = 4000; });
        // Even a section with the right name but no contents counts as no resource.
        QTest::newRow("empty section") << ElfImage(QByteArray());
    }

    void filesWithoutResource()
    {
        QFETCH(QByteArray, bytes);
        const TVersionInfo info(Write(bytes));
        QVERIFY(!info.Valid());
        QCOMPARE(info.FileVersionNumber(), 0u);
        QCOMPARE(info.FileVersionText(), QStringLiteral("0.0.0.0"));
        QCOMPARE(info.TranslationCount(), 0);
        QVERIFY(!info.Translation(0));
        QCOMPARE(info.StringValue(QStringLiteral("ProductVersion")), QString());
        QCOMPARE(info.StringValue(QStringLiteral("ProductVersion"), QStringLiteral("040904E4")), QString());
    }

    void missingFile()
    {
        // Neither a missing path nor a directory counts as valid.
        QCOMPARE(Read(dir.filePath(QStringLiteral("absent"))).valid, false);
        QCOMPARE(Read(dir.path()).valid, false);
    }

    void malformedBlocks_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("productVersion");
        QTest::addColumn<int>("translations");
        const QByteArray block = Block();
        const QString full = QStringLiteral("1.0.0.110");
        const QString product = QStringLiteral("1.0.0.0");
        // Every row still finds the section, so Valid stays true; only what is read from the
        // damaged block changes.
        QTest::newRow("intact") << block << full << product << 1;
        // A root length beyond the block's end refuses the whole block, giving no version, no
        // strings and no translations.
        QTest::newRow("root longer than the block") << WithWord(block, 0, 0xFFFF) << QStringLiteral("0.0.0.0") << QString() << 0;
        QTest::newRow("root shorter than its header") << WithWord(block, 0, 4) << QStringLiteral("0.0.0.0") << QString() << 0;
        QByteArray badSignature = block;
        // Zeroing the first signature byte loses only the file version; strings and the
        // translation are still read.
        badSignature[badSignature.indexOf(QByteArray("\xBD\x04\xEF\xFE", 4))] = 0;
        QTest::newRow("fixed info without its signature") << badSignature << QStringLiteral("0.0.0.0") << product << 1;
        // Without the translation table, ProductVersion is empty too, because name-only lookups go
        // through the first translation.
        QTest::newRow("no translation table") << Replaced(block, "VarFileInfo", "VarFileInfX") << full << QString() << 0;
        // A value length of 2 is less than one language and code-page pair, so no translation is
        // counted.
        QTest::newRow("translation shorter than a pair")
            << WithWord(block, NodeOffset(block, "Translation") + 2, 2) << full << QString() << 0;
        // The strings are gone, yet the translation table is still counted.
        QTest::newRow("no string table") << Replaced(block, "StringFileInfo", "StringFileInfX") << full << QString() << 1;
        QTest::newRow("string node of length zero")
            << WithWord(block, NodeOffset(block, "ProductVersion"), 0) << full << QString() << 1;
        // An oversized value length still yields the full, correct product version.
        QTest::newRow("string value longer than its node")
            << WithWord(block, NodeOffset(block, "ProductVersion") + 2, 0x7FFF) << full << product << 1;
    }

    void malformedBlocks()
    {
        QFETCH(QByteArray, block);
        QFETCH(QString, version);
        QFETCH(QString, productVersion);
        QFETCH(int, translations);
        const Seen seen = Read(Write(ElfImage(block)));
        QVERIFY(seen.valid);
        QCOMPARE(seen.version, version);
        QCOMPARE(seen.productVersion, productVersion);
        QCOMPARE(seen.translations, translations);
    }

    // Every cut of the block is refused as a whole, since the root states the full length.
    void everyTruncationIsRefused()
    {
        const QByteArray block = Block();
        // Tries every length from 1 byte to one byte short; the intact ELF wrapper keeps Valid
        // true each time.
        for (qsizetype length = 1; length < block.size(); ++length) {
            const Seen seen = Read(Write(ElfImage(block.left(length))));
            QVERIFY(seen.valid);
            QCOMPARE(seen.version, QStringLiteral("0.0.0.0"));
            QCOMPARE(seen.productVersion, QString());
        }
    }

    // Random damage must never crash or read outside the block (the sanitizer build checks the latter).
    void randomDamageIsSurvived()
    {
        // A fixed seed makes the damage the same on every run.
        QRandomGenerator random(20240601);
        const QByteArray block = Block();
        for (int round = 0; round < 300; ++round) {
            QByteArray damaged = block;
            // One to seven writes per round, since the upper bound is exclusive, each of any byte
            // value at any position.
            for (int flips = random.bounded(1, 8); flips > 0; --flips)
                damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
            const TVersionInfo info(Write(ElfImage(damaged)));
            QVERIFY(info.Valid());
            // The results are ignored: these calls only have to return.
            for (int i = 0; i < info.TranslationCount(); ++i) info.StringValue(QStringLiteral("ProductVersion"), i);
            info.FileVersionText();
        }
        for (int round = 0; round < 100; ++round) {
            QByteArray noise(random.bounded(1, 600), '\0');
            for (char& byte : noise) byte = char(random.bounded(256));
            Read(Write(ElfImage(noise)));
            // The same noise is read both inside an ELF section and as a plain file.
            Read(Write(noise));
        }
    }
};

// No widgets are involved, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestVersionInfo)
#include "tst_VersionInfo.moc"
