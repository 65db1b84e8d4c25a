// Loads hostile list files through the document as the program does: no crash, memory linear in the
// file (each line of the index becomes a row of the list, which costs some hundred bytes), and
// load -> save -> load -> save gives the same rows and the same bytes.

#include "SafetyEnvironment.h"
#include "SafetyFolder.h"
#include "SafetySteps.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <random>

namespace {

// Sizes of the large hostile files are given in multiples of this.
constexpr qsizetype megabyte = 1024 * 1024;

// A minimal well-formed list with one task: an index of Count=1 naming {A}, and the section {A}
// with its title and completion. Most hostile files add to it, so the load still has a real row
// beside the damage.
const QByteArray oneTask = "[Content]\r\nCount=1\r\n1={A}\r\n\r\n[{A}]\r\nTitle=Buy milk\r\nComplete=1\r\n\r\n";

// Concatenates `line` `times` times; the reserve makes one allocation instead of regrowing for a
// million copies.
QByteArray Repeated(const QByteArray& line, int times)
{
    QByteArray text;
    text.reserve(line.size() * times);
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

// Builds `times` copies of `pattern`, counting from 1 and replacing every "#" with the count:
// "Key#=#\r\n" at count 3 gives "Key3=3\r\n".
QByteArray Numbered(const char* pattern, int times)
{
    QByteArray text;
    for (int i = 1; i <= times; ++i)
        text += QByteArray(pattern).replace("#", QByteArray::number(i));
    return text;
}

QByteArray RandomBytes(qsizetype size)
{
    // A fixed seed gives the same bytes in every run, so a failure on this file can be repeated.
    std::mt19937 random(20240101);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(random());
    return bytes;
}

// The content is produced by a function, so only the file of the running row is built; building
// every 50 MB file up front would hold them all in memory at once.
struct HostileFile {
    const char* name;
    std::function<QByteArray()> content;
};

const HostileFile hostileFiles[] = {
    {"50 MB single line", [] { return QByteArray(50 * megabyte, 'x'); }},
    {"50 MB value", [] { return oneTask + "[{A}]\r\nNotes=" + QByteArray(50 * megabyte, 'n') + "\r\n"; }},
    {"50 MB section name", [] { return oneTask + "[" + QByteArray(50 * megabyte, 's') + "]\r\nKey=1\r\n"; }},
    {"1 million empty sections", [] { return Numbered("[Section #]\r\n", 1000000) + oneTask; }},
    {"1 million copies of one section", [] { return oneTask + Repeated("[{A}]\r\nTitle=copy\r\n", 1000000); }},
    {"1 million keys in one section", [] { return oneTask + "[Big]\r\n" + Numbered("Key#=#\r\n", 1000000); }},
    {"200,000 rows in the index",
     [] { return "[Content]\r\nCount=200000\r\n" + Numbered("#={A}\r\n", 200000) + "[{A}]\r\nTitle=t\r\n"; }},
    {"Count=2147483647", [] { return QByteArray("[Content]\r\nCount=2147483647\r\n1={A}\r\n[{A}]\r\nTitle=t\r\n"); }},
    {"Count=-2147483648", [] { return QByteArray("[Content]\r\nCount=-2147483648\r\n1={A}\r\n"); }},
    {"Count beyond 32 bits", [] { return QByteArray("[Content]\r\nCount=99999999999999999999\r\n1={A}\r\n"); }},
    {"Count in hexadecimal", [] { return QByteArray("[Content]\r\nCount=$7FFFFFFF\r\n1={A}\r\n[{A}]\r\nTitle=t\r\n"); }},
    {"NUL bytes",
     [] {
         // The length is passed explicitly so the embedded NUL bytes are kept; a plain C string
         // would end at the first one.
         return QByteArray("\0[Content]\r\nCount=2\r\n1={A}\r\n2={\0B}\r\n[{A}]\r\nTitle=a\0b\r\nCo\0mplete=1\r\n"
                           "[{\0B}]\r\nTitle=\0\r\n",
                           80);
     }},
    {"invalid UTF-8",
     [] {
         return QByteArray("[Content]\r\nCount=2\r\n1={\xC3}\r\n2={A}\r\n[{\xC3}]\r\nTitle=\xFF\xFE\xC0\x80\r\n"
                           "[{A}]\r\nTitle=\xED\xA0\x80 \xF4\x90\x80\x80 \xE2\x82\r\n");
     }},
    {"CR-only line ends", [] { return QByteArray(oneTask).replace("\r\n", "\r"); }},
    {"LF-only line ends", [] { return QByteArray(oneTask).replace("\r\n", "\n"); }},
    {"LF CR line ends", [] { return QByteArray(oneTask).replace("\r\n", "\n\r"); }},
    {"Ctrl-Z in the middle", [] { return oneTask + "\x1A[{B}]\r\nTitle=after the end\r\n"; }},
    {"Ctrl-Z at the start", [] { return "\x1A" + oneTask; }},
    {"byte-order mark", [] { return "\xEF\xBB\xBF" + oneTask; }},
    {"two byte-order marks", [] { return "\xEF\xBB\xBF\xEF\xBB\xBF" + oneTask; }},
    {"UTF-16 text", [] { return QByteArray("\xFF\xFE[\0C\0o\0n\0t\0e\0n\0t\0]\0\r\0\n\0", 24); }},
    {"headers only", [] { return Repeated("[]\r\n[[]]\r\n[\r\n]\r\n", 1000); }},
    {"geometry beyond the screen",
     [] {
         return oneTask + "[Viewer]\r\nTop=2147483647\r\nLeft=-2147483648\r\nWidth=-5\r\nHeight=2147483647\r\n"
                          "Col0=-2147483648\r\nCol1=2147483647\r\n";
     }},
    {"1 MB of random bytes", [] { return RandomBytes(megabyte); }},
};

// The parts of a row that must survive a save and reload; the defaulted == compares section, title
// and completion.
struct LoadedRow {
    std::string section;
    QString title;
    bool complete;
    bool operator==(const LoadedRow&) const = default;
};

// Copies the rows in model order, so comparing two results also checks that the order is kept.
std::vector<LoadedRow> Rows(const TaskListModel& model)
{
    std::vector<LoadedRow> rows;
    for (int row = 0; row < model.size(); ++row)
        rows.push_back({model.at(row).section, model.at(row).title, model.at(row).complete});
    return rows;
}

// The peak resident memory of this process since the last ResetPeakMemory, in bytes.
qint64 PeakMemory()
{
    // VmHWM is the kernel's peak resident size in kB. For "VmHWM:   123456 kB" the first word
    // after the label gives 123456 * 1024 bytes; -1 when the line is missing.
    const QByteArray status = ReadFileBytes(QStringLiteral("/proc/self/status"));
    const qsizetype at = status.indexOf("VmHWM:");
    return at < 0 ? -1 : status.mid(at + 6, status.indexOf('\n', at) - at - 6).trimmed().split(' ').first().toLongLong() * 1024;
}

void ResetPeakMemory()
{
    // Writing "5" to clear_refs resets the kernel's peak resident size, so VmHWM starts again from
    // the current size.
    WriteFileBytes(QStringLiteral("/proc/self/clear_refs"), "5");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool memoryIsMeasurable = false;  // the sanitizer's quarantine and shadow memory dwarf ours
#else
constexpr bool memoryIsMeasurable = true;
#endif

} // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT
private slots:
    // Temporary folders, including each row's QTemporaryDir, are created in the safety work
    // folder.
    void initTestCase() { qputenv("TMPDIR", QFile::encodeName(SafetyWorkFolder())); }

    void loadSaveLoadIsStable_data()
    {
        QTest::addColumn<int>("file");
        // One row per hostile file, named after it and carrying its index into hostileFiles.
        for (int file = 0; file < int(std::size(hostileFiles)); ++file)
            QTest::newRow(hostileFiles[file].name) << file;
    }

    void loadSaveLoadIsStable()
    {
        QFETCH(int, file);
        QTemporaryDir dir;
        const SafetyFolder folder(dir.path());
        folder.Create();
        qint64 size = 0;
        {
            // The content lives only in this scope, so its bytes are freed before the peak is
            // reset and do not count as memory used by the load.
            const QByteArray content = hostileFiles[file].content();
            size = content.size();
            QVERIFY(WriteFileBytes(folder.list, content));
        }
        ResetPeakMemory();
        const qint64 baseline = PeakMemory();
        QElapsedTimer clock;
        clock.start();

        std::vector<LoadedRow> firstRows;
        QByteArray firstSave;
        {
            // The first document is destroyed before the reopen, so the second load reads only
            // what was saved to disk.
            SafetyDocument open(folder);
            open.document.LoadFile(folder.list);
            firstRows = Rows(open.document.Model());
            open.document.SaveFile(folder.list);
            firstSave = ReadFileBytes(folder.list);
        }
        SafetyDocument reopened(folder);
        reopened.document.LoadFile(folder.list);
        // The first save may normalise the hostile input; from then on a reload must give the same
        // rows and a second save the same bytes.
        QVERIFY(Rows(reopened.document.Model()) == firstRows);
        reopened.document.SaveFile(folder.list);
        QCOMPARE(ReadFileBytes(folder.list), firstSave);

        const qint64 used = PeakMemory() - baseline;
        qInfo("%lld bytes, %zu rows: %lld ms, peak memory %lld MB", static_cast<long long>(size), firstRows.size(),
              static_cast<long long>(clock.elapsed()), static_cast<long long>(used / megabyte));
        // A baseline of -1 means VmHWM could not be read. The bound allows 32 bytes per file byte
        // plus 64 MB: a 50 MB file may use up to 1664 MB, the 1 MB random file 96 MB.
        if (memoryIsMeasurable && baseline > 0)
            QVERIFY2(used < 32 * size + 64 * megabyte, "memory must stay linear in the file");
    }
};

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_HostileFiles.moc"
