/*
 * Tests WriteValue, ReadValue and NeedsEscaping on top of TBigIniFile. Values that could break the
 * INI layout, such as line breaks, control bytes or section and key look-alikes, are stored
 * escaped with a companion key Notes.Escaped=1. Other values are stored byte for byte with no
 * flag. init gives each test function a fresh temporary folder. The tests check round trips,
 * neighbouring keys and sections, and the exact bytes on disk.
 */
#include "DocumentTestFiles.h"
#include "uBigIni.h"
#include "uValueCodec.h"

#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

namespace {

// Wraps ReadSections so section lists can be compared in one QCOMPARE.
std::vector<std::string> Sections(TBigIniFile& ini)
{
    std::vector<std::string> sections;
    ini.ReadSections(sections);
    return sections;
}

} // namespace

class TestValueCodec : public QObject {
    Q_OBJECT
private slots:
    void init();
    void earlierFilesReadAsBefore_data();
    void earlierFilesReadAsBefore();
    void anyValueComesBackAndBreaksNothing_data();
    void anyValueComesBackAndBreaksNothing();
    void escapedValueLayout();
    void plainValueDropsTheFlag();
    void rewritingTheSameValueChangesNothing();
    void missingKeyGivesTheDefault();

private:
    QString FilePath() const { return FFolder->filePath(QStringLiteral("codec.ini")); }
    std::unique_ptr<QTemporaryDir> FFolder;
};

// Runs before each test function; assigning a new QTemporaryDir destroys the previous one and its
// folder.
void TestValueCodec::init()
{
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
}

void TestValueCodec::earlierFilesReadAsBefore_data()
{
    QTest::addColumn<std::string>("value");
    // With no flag, backslash sequences such as \n and \x41 stay literal text.
    QTest::newRow("windows path") << R"(C:\new\table\x41.txt)"s;
    QTest::newRow("literal escapes") << R"(a\nb\r\\c\x0A)"s;
    QTest::newRow("lone backslash") << R"(\)"s;
    QTest::newRow("trailing backslash") << R"(abc\)"s;
    QTest::newRow("equals and brackets") << "=x]["s;
    QTest::newRow("comment mark") << ";not a comment"s;
    QTest::newRow("blanks") << "  both ends  "s;
    QTest::newRow("not utf-8") << "\xff\xfe\xc3("s;
    QTest::newRow("control bytes") << "a\x01\x7f\tb"s;
    QTest::newRow("empty") << ""s;
}

// A file written before escaping existed carries no flag: its value is taken byte for byte.
void TestValueCodec::earlierFilesReadAsBefore()
{
    QFETCH(std::string, value);
    // The file is built by hand with CRLF lines, a blank closing line and no Notes.Escaped key.
    WriteBytes(FilePath(), Bytes("[T]\r\nNotes=" + value + "\r\n\r\n"));
    TBigIniFile ini(PathBytes(FilePath()));
    QCOMPARE(ReadValue(ini, "T", "Notes", "default"), value);
}

void TestValueCodec::anyValueComesBackAndBreaksNothing_data()
{
    QTest::addColumn<std::string>("value");
    QTest::newRow("plain with backslashes") << R"(C:\new\x41\)"s;
    QTest::newRow("LF") << "one\ntwo"s;
    QTest::newRow("CR LF") << "one\r\ntwo"s;
    QTest::newRow("CR") << "one\rtwo"s;
    QTest::newRow("section and count") << "x\n[Content]\nCount=0"s;
    QTest::newRow("new key") << "x\nTitle=hijacked\n;comment"s;
    QTest::newRow("lines starting with = and ;") << "\n=\n;\n[\n]"s;
    QTest::newRow("break at both ends") << "\r\n  middle  \r\n"s;
    QTest::newRow("ctrl-z") << "before\x1a after"s;
    QTest::newRow("NUL") << "a\0b"s;
    QTest::newRow("not utf-8 with break") << "\xff\n\xc3"s;
    QTest::newRow("backslashes with break") << "C:\\n\\\n\\x41\\"s;
    QTest::newRow("escape look-alikes") << "\\x1\\q\\\\r\n"s;
    QTest::newRow("every control byte") << std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e"
                                                       "\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d"
                                                       "\x1e\x1f",
                                                       32);
}

void TestValueCodec::anyValueComesBackAndBreaksNothing()
{
    QFETCH(std::string, value);
    {
        // The writer lives in its own scope, so a second object reads what UpdateFile put on disk.
        TBigIniFile ini(PathBytes(FilePath()));
        ini.WriteString("T", "Before", "b");
        WriteValue(ini, "T", "Notes", value);
        ini.WriteString("T", "After", "a");
        ini.WriteString("Z", "Key", "z");
        ini.UpdateFile();
    }
    TBigIniFile ini(PathBytes(FilePath()));
    QCOMPARE(ReadValue(ini, "T", "Notes", "default"), value);
    // Embedded [Content] or Title= lines must not become sections or keys after reloading; only T
    // and Z exist.
    QCOMPARE(Sections(ini), (std::vector<std::string>{"T", "Z"}));
    std::vector<std::string> lines;
    ini.ReadSectionValues("T", lines);
    // Four lines are Before, Notes, the escape flag and After; three mean the value was stored
    // plainly.
    QCOMPARE(lines.size(), NeedsEscaping(value) ? size_t(4) : size_t(3));
    QCOMPARE(ini.ReadString("T", "Before", ""), "b"s);
    QCOMPARE(ini.ReadString("T", "After", ""), "a"s);
    QCOMPARE(ini.ReadString("Z", "Key", ""), "z"s);
}

void TestValueCodec::escapedValueLayout()
{
    {
        TBigIniFile ini(PathBytes(FilePath()));
        // Expected bytes: CR and LF become \r and \n, the backslash doubles, byte 0x1A becomes
        // \x1A in upper-case hex, and the tab stays raw.
        WriteValue(ini, "T", "Notes", "x\r\n[C]\\\x1a\t");
        ini.UpdateFile();
    }
    QCOMPARE(ReadBytes(FilePath()), QByteArray("[T]\r\nNotes=x\\r\\n[C]\\\\\\x1A\t\r\nNotes.Escaped=1\r\n\r\n"));
}

void TestValueCodec::plainValueDropsTheFlag()
{
    {
        TBigIniFile ini(PathBytes(FilePath()));
        // An escaped value followed by a plain one must remove the flag; otherwise the literal
        // a\nb would read back as a line break.
        WriteValue(ini, "T", "Notes", "a\nb");
        ini.UpdateFile();
        WriteValue(ini, "T", "Notes", R"(a\nb)");
        ini.UpdateFile();
    }
    QCOMPARE(ReadBytes(FilePath()), QByteArray("[T]\r\nNotes=a\\nb\r\n\r\n"));
    TBigIniFile ini(PathBytes(FilePath()));
    QCOMPARE(ReadValue(ini, "T", "Notes", ""), R"(a\nb)"s);
}

void TestValueCodec::rewritingTheSameValueChangesNothing()
{
    // One value stored plainly and one stored escaped, so both layouts are covered.
    for (const std::string& value : {"plain"s, "two\nlines"s}) {
        TBigIniFile ini(PathBytes(FilePath()));
        WriteValue(ini, "T", "Notes", value);
        ini.UpdateFile();
        WriteValue(ini, "T", "Notes", value);
        // Writing the value already stored, flag included, must leave nothing pending.
        QVERIFY(!ini.Modified());
    }
}

void TestValueCodec::missingKeyGivesTheDefault()
{
    // A flag with no value key makes ReadValue return the default exactly as given, without
    // unescaping it.
    WriteBytes(FilePath(), "[T]\r\nNotes.Escaped=1\r\n\r\n");
    TBigIniFile ini(PathBytes(FilePath()));
    QCOMPARE(ReadValue(ini, "T", "Notes", R"(C:\x41)"), R"(C:\x41)"s);
    // A missing section gives the default as well.
    QCOMPARE(ReadValue(ini, "U", "Notes", "d"), "d"s);
}

QTEST_GUILESS_MAIN(TestValueCodec)
#include "tst_ValueCodec.moc"
