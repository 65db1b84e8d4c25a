/*
 * Tests TaskDocument, which loads a task list file into a TaskListModel, applies its viewer
 * settings to a DocumentView, saves it back, copies it into a backup folder and keeps a recent
 * list in a settings file. init gives each test function a fresh temporary folder, a
 * FakeDocumentView and a document on a settings file and backup folder inside it, and initTestCase
 * points HOME at a temporary folder for the whole run. Tests write list files as bytes, call
 * LoadFile, SaveFile, SaveAs or NewFile, then check the file bytes, section order, stamps, recent
 * list and view state. ReloadInto builds a second document on the same settings to read back from
 * disk.
 */
#include "DocumentTestFiles.h"
#include "FakeDocumentView.h"
#include "TaskDocument.h"
#include "uByteText.h"
#include "uFileStamp.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

namespace {

// DOCUMENT_FIXTURES is a string macro given by the build naming the fixture folder.
const QString fixtures = QStringLiteral(DOCUMENT_FIXTURES);

// The tests write files with LF for readability; the program's files use CR LF.
QByteArray Crlf(const char* text)
{
    // Each LF becomes CR LF, so the text must not already hold CR LF.
    return QByteArray(text).replace("\n", "\r\n");
}

// One row as "section|title|priority|complete".
QStringList RowTexts(const TaskListModel& model)
{
    // Sections pass through TextFromBytes, so bytes that are not UTF-8 still give comparable text.
    QStringList rows;
    for (int row = 0; row < model.size(); ++row) {
        const TaskRow& task = model.at(row);
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(TextFromBytes(task.section), task.title, PriorityText(task.priority), task.complete ? "1" : "0");
    }
    return rows;
}

template <typename Action>
QString ErrorOf(Action&& action)
{
    // Returns the what() text of any std::exception thrown, or an empty string when none is; other
    // exception types pass through.
    try {
        action();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
    return {};
}

std::vector<std::string> RecentFiles(const QString& settingsFile)
{
    // A separate TBigIniFile reads the settings from disk, not from the document's memory.
    TBigIniFile settings(PathBytes(settingsFile));
    std::vector<std::string> files;
    settings.ReadNumberedList("MRU", files, "");
    return files;
}

std::optional<FileStamp> Stamp(const QString& path)
{
    return StampOfFile(PathBytes(path));
}

} // namespace

class TestTaskDocument : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadClickSaveWritesExactlyTheExpectedBytes();
    void saveThatChangesNothingTouchesNoFile();
    void loadShowsTheIndexedTasks_data();
    void loadShowsTheIndexedTasks();
    void hugeCountIsBoundedByTheFile();
    void loadAppliesTheViewerSettings_data();
    void loadAppliesTheViewerSettings();
    void firstSaveStoresCompleteAsSaveWritesIt_data();
    void firstSaveStoresCompleteAsSaveWritesIt();
    void everyCheckBoxChangeReachesTheFile();
    void firstSaveRewritesAnIndexNotAsWritten_data();
    void firstSaveRewritesAnIndexNotAsWritten();
    void writingSaveLaysTheTasksOutInListOrder_data();
    void writingSaveLaysTheTasksOutInListOrder();
    void missingFileLoadsEmptyAndSaveCreatesIt();
    void deletedTaskKeepsItsSection();
    void hostileTextsComeBackAndBreakNothing_data();
    void hostileTextsComeBackAndBreakNothing();
    void newFileKeepsOldSectionsAndCentresTheViewer();
    void saveAsOntoAFreshName();
    void saveAsOntoTheCurrentFile();
    void blackboxCopiesAfterLoadAndSave();
    void recentListNamesExistingFiles();
    void recentListFailureIsReportedAfterTheLoad();
    void unreadableFileKeepsTheCurrentDocument_data();
    void unreadableFileKeepsTheCurrentDocument();
    void unwritableFileKeepsTasksAndTheNextSaveRetries();
    void failedSaveAsCopyStaysOnTheCurrentFile();
    void notificationsFollowDoNotifier();
    void documentWithoutANameIsNeverWritten();

private:
    QString ListPath(const QString& name) const { return FFolder->filePath(name); }
    QString AppFolder() const { return FFolder->filePath(QStringLiteral("zeliToDoSimple")); }
    QString SettingsFile() const { return AppFolder() + QStringLiteral("/Wrenlow.cfg"); }
    QString BlackboxDir() const { return AppFolder() + QStringLiteral("/Blackbox/"); }
    QString WriteList(const QString& name, const QByteArray& bytes) const;
    QString CopyFixture(const QString& fixture, const QString& name) const;
    void ReloadInto(FakeDocumentView& view, std::unique_ptr<TaskDocument>& document, const QString& path) const;

    QTemporaryDir FHome;
    // init replaces all three for each test function; cleanup resets the document first, then the
    // view it was built on, then the folder.
    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<FakeDocumentView> FView;
    std::unique_ptr<TaskDocument> FDocument;
};

void TestTaskDocument::initTestCase()
{
    QVERIFY(FHome.isValid());
    // HOME and XDG_DATA_HOME point into a temporary folder, so anything placed relative to the
    // user's home or data folder stays inside it.
    qputenv("HOME", QFile::encodeName(FHome.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(FHome.filePath(QStringLiteral(".local/share"))));
}

void TestTaskDocument::init()
{
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
    // mkpath creates both the app folder and its backup folder; the settings file itself is not
    // made here.
    QVERIFY(QDir().mkpath(BlackboxDir()));
    FView = std::make_unique<FakeDocumentView>();
    FDocument = std::make_unique<TaskDocument>(*FView, SettingsFile(), BlackboxDir());
    // Without this, the fake's rowsInListOrder returns no rows.
    FView->model = &FDocument->Model();
}

void TestTaskDocument::cleanup()
{
    FDocument.reset();
    FView.reset();
    FFolder.reset();
}

QString TestTaskDocument::WriteList(const QString& name, const QByteArray& bytes) const
{
    const QString path = ListPath(name);
    WriteBytes(path, bytes);
    return path;
}

QString TestTaskDocument::CopyFixture(const QString& fixture, const QString& name) const
{
    return WriteList(name, ReadBytes(fixtures + u'/' + fixture));
}

void TestTaskDocument::ReloadInto(FakeDocumentView& view, std::unique_ptr<TaskDocument>& document,
                                  const QString& path) const
{
    // A new document on the same settings file and backup folder, as another program start would
    // have.
    document = std::make_unique<TaskDocument>(view, SettingsFile(), BlackboxDir());
    view.model = &document->Model();
    document->LoadFile(path);
}

void TestTaskDocument::loadClickSaveWritesExactlyTheExpectedBytes()
{
    // The fixture is copied so the test only ever writes its own copy.
    const QString path = CopyFixture(QStringLiteral("click_before.zeliToDoSimple"), QStringLiteral("Shop.zeliToDoSimple"));
    FDocument->LoadFile(path);
    QCOMPARE(RowTexts(FDocument->Model()),
             (QStringList{"{A1B2C3D4-E5F6-A7B8-C9D0-E1F2A3B4C5D6}|Order spare parts|High|0",
                          "{B0000000-0000-0000-0000-000000000002}|Call the shop|Medium|1"}));
    QCOMPARE(FDocument->ReadText("{B0000000-0000-0000-0000-000000000002}", "Notes", QString()),
             QStringLiteral("line one\nline two\\"));
    QCOMPARE(FDocument->ReadText("{B0000000-0000-0000-0000-000000000002}", "AssociatedFile", QString()),
             QStringLiteral("C:\\docs\\new.txt"));

    // Checking row 0 through the check-state role stands for a click; reversing the list order
    // then makes the save lay the rows out as 1, 0, which must match the after fixture byte for
    // byte.
    QVERIFY(FDocument->Model().setData(FDocument->Model().index(0, 0), Qt::Checked, Qt::CheckStateRole));
    FView->listOrder = std::vector<int>{1, 0};
    FDocument->SaveFile(FDocument->CurrentFile());

    QCOMPARE(ReadBytes(path), ReadBytes(fixtures + QStringLiteral("/click_after.zeliToDoSimple")));
}

void TestTaskDocument::saveThatChangesNothingTouchesNoFile()
{
    const QString path = CopyFixture(QStringLiteral("click_before.zeliToDoSimple"), QStringLiteral("Shop.zeliToDoSimple"));
    FDocument->LoadFile(path);
    const QString backup = BlackboxDir() + QStringLiteral("Shop.zeliToDoSimple");
    const std::optional<FileStamp> fileBefore = Stamp(path);
    const std::optional<FileStamp> backupBefore = Stamp(backup);
    QVERIFY(fileBefore && backupBefore);
    // Two saves with no change must leave both the list and its backup with unchanged stamps.
    FDocument->SaveFile(FDocument->CurrentFile());
    FDocument->SaveFile(FDocument->CurrentFile());
    QCOMPARE(Stamp(path), fileBefore);
    QCOMPARE(Stamp(backup), backupBefore);
    // One call for the load (see loadAppliesTheViewerSettings) and one for each save.
    QCOMPARE(FView->showCurrentFileCalls, 3);
}

void TestTaskDocument::loadShowsTheIndexedTasks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    // Only sections named in Content load, in Content's order; [x] is not listed and does not
    // appear.
    QTest::newRow("three indexed, one not") << Crlf("[a]\nTitle=A\n[b]\nTitle=B\n[c]\nTitle=C\n[x]\nTitle=X\n"
                                                     "[Content]\nCount=3\n1=c\n2=a\n3=b\n")
                                             << QStringList{"c|C|Medium|0", "a|A|Medium|0", "b|B|Medium|0"};
    // Priority 0 gives Very Low and 5 Urgent, while values outside that range, a missing key or
    // text (7, -1, x) give Medium.
    QTest::newRow("priorities") << Crlf("[a]\nPriority=7\n[b]\nPriority=0\n[c]\nTitle=none\n[d]\nPriority=5\n"
                                        "[e]\nPriority=-1\n[f]\nPriority=x\n"
                                        "[Content]\nCount=6\n1=a\n2=b\n3=c\n4=d\n5=e\n6=f\n")
                                 << QStringList{"a||Medium|0", "b||Very Low|0", "c|none|Medium|0",
                                                "d||Urgent|0",  "e||Medium|0",   "f||Medium|0"};
    // A nonzero number such as -1 counts as complete, a word such as yes does not.
    QTest::newRow("complete values") << Crlf("[a]\nComplete=yes\n[b]\nComplete=-1\n[c]\nComplete=0\n[d]\nTitle=d\n"
                                             "[Content]\nCount=4\n1=a\n2=b\n3=c\n4=d\n")
                                      << QStringList{"a||Medium|0", "b||Medium|1", "c||Medium|0", "d|d|Medium|0"};
    // Rows follow Count, 5 here: a section may repeat and keys past the last give rows with empty
    // sections.
    QTest::newRow("count beyond the keys") << Crlf("[a]\nTitle=A\n[Content]\nCount=5\n1=a\n2=a\n3=a\n")
                                            << QStringList{"a|A|Medium|0", "a|A|Medium|0", "a|A|Medium|0",
                                                           "||Medium|0", "||Medium|0"};
    // A Count that is not a number gives no rows, as does a file with no index.
    QTest::newRow("count not a number") << Crlf("[a]\nTitle=A\n[Content]\nCount=two\n1=a\n") << QStringList{};
    QTest::newRow("no index") << Crlf("[a]\nTitle=A\n") << QStringList{};
    QTest::newRow("escaped title") << Crlf("[a]\nTitle=x\\ny\nTitle.Escaped=1\n[Content]\nCount=1\n1=a\n")
                                    << QStringList{"a|x\ny|Medium|0"};
    // The flag's key is matched without regard to case and 01 turns escapes on, while 0 and yes
    // leave the raw text; with escapes on, a doubled backslash reads as one.
    QTest::newRow("escape flags") << Crlf("[a]\nTitle=a\\nb\n[b]\nTitle=b\\nc\nTitle.Escaped=0\n[c]\nTitle=c\\nd\n"
                                          "title.escaped=01\n[d]\nTitle.Escaped=yes\nTitle=d\\ne\n[e]\nTitle=e\\\\f\n"
                                          "Title.Escaped=1\n[Content]\nCount=5\n1=a\n2=b\n3=c\n4=d\n5=e\n")
                                   << QStringList{"a|a\\nb|Medium|0", "b|b\\nc|Medium|0", "c|c\nd|Medium|0",
                                                  "d|d\\ne|Medium|0", "e|e\\f|Medium|0"};
    QTest::newRow("section names with brackets and blanks")
        << Crlf("[ a]b ]\nTitle=T\n[Content]\nCount=1\n1= a]b \n") << QStringList{" a]b |T|Medium|0"};
}

void TestTaskDocument::loadShowsTheIndexedTasks()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    FDocument->LoadFile(WriteList(QStringLiteral("list.zeliToDoSimple"), file));
    QCOMPARE(RowTexts(FDocument->Model()), rows);
}

void TestTaskDocument::hugeCountIsBoundedByTheFile()
{
    // A Count of INT_MAX must not make that many rows.
    const QByteArray file = Crlf("[a]\nTitle=A\n[b]\nTitle=B\n[Content]\nCount=2147483647\n1=a\n2=b\n");
    FDocument->LoadFile(WriteList(QStringLiteral("huge.zeliToDoSimple"), file));
    const TaskListModel& model = FDocument->Model();
    QVERIFY(model.size() >= 2);
    // The file has 9 lines, so at most 9 rows; rows past the two keys have empty sections.
    QVERIFY(model.size() <= file.count('\n'));
    QCOMPARE(model.at(0).title, QStringLiteral("A"));
    QCOMPARE(model.at(1).title, QStringLiteral("B"));
    for (int row = 2; row < model.size(); ++row)
        QVERIFY(model.at(row).section.empty());
}

void TestTaskDocument::loadAppliesTheViewerSettings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QStringList>("notifications");
    const QRect designed(1559, 335, 336, 235);
    const QStringList loaded{"Loaded from File!"};
    // Stored values are used as they are, an off-screen Left and a negative Top included.
    QTest::newRow("all stored") << Crlf("[Viewer]\nCol0=200\nCol1=90\nTop=-20\nLeft=3000\nWidth=400\nHeight=300\n"
                                        "StayOnTop=0\nVisible=0\n[Options]\nDoNotifier=1\n")
                                 << QRect(3000, -20, 400, 300) << false << false << QList<int>{200, 90} << loaded;
    // With nothing stored, visibility and stay-on-top come back true although the test flips them
    // first, and geometry and widths equal the designed values.
    QTest::newRow("nothing stored") << QByteArray() << designed << true << true << QList<int>{230, 102} << loaded;
    QTest::newRow("notifications off") << Crlf("[Options]\nDoNotifier=0\n") << designed << true << true
                                       << QList<int>{230, 102} << QStringList{};
    // Only the position is taken from the file; width and height stay designed.
    QTest::newRow("only the position") << Crlf("[Viewer]\nTop=10\nLeft=20\n") << QRect(20, 10, 336, 235) << true
                                       << true << QList<int>{230, 102} << loaded;
    // Stored numbers are bounded to 2^24 either way: Top -2147483648 becomes -16777216, and Left,
    // Width, Height and Col0 at 2147483647 become 16777216.
    QTest::newRow("absurd numbers are bounded")
        << Crlf("[Viewer]\nCol0=2147483647\nTop=-2147483648\nLeft=2147483647\nWidth=2147483647\nHeight=2147483647\n")
        << QRect(1 << 24, -(1 << 24), 1 << 24, 1 << 24) << true << true << QList<int>{1 << 24, 102} << loaded;
}

void TestTaskDocument::loadAppliesTheViewerSettings()
{
    QFETCH(QByteArray, file);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    QFETCH(bool, onTop);
    QFETCH(QList<int>, widths);
    QFETCH(QStringList, notifications);
    // Flipped first, so a pass proves the load set them instead of the start values surviving.
    FView->visible = !visible;
    FView->onTop = !onTop;
    FDocument->LoadFile(WriteList(QStringLiteral("list.zeliToDoSimple"), file));
    QCOMPARE(FView->geometry, geometry);
    // ViewerFields must report the geometry the view was given.
    QCOMPARE(FDocument->ViewerFields(), geometry);
    QCOMPARE(FView->visible, visible);
    QCOMPARE(FView->onTop, onTop);
    QCOMPARE(FDocument->StayOnTop(), onTop);
    QCOMPARE(QList<int>(FView->widths.begin(), FView->widths.end()), widths);
    QCOMPARE(FView->notifications, notifications);
    QCOMPARE(FDocument->DoNotifier(), !notifications.isEmpty());
    // A load asks the view to show the current file exactly once.
    QCOMPARE(FView->showCurrentFileCalls, 1);
}

// The first save after a load writes every row's Complete unless the file holds it just so.
void TestTaskDocument::firstSaveStoresCompleteAsSaveWritesIt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<std::string>("stored");
    QTest::newRow("as written") << Crlf("[a]\nComplete=1\n[Content]\nCount=1\n1=a\n") << "1"s;
    // -1 counts as complete but is not held as save writes it, so the first save rewrites it as 1.
    QTest::newRow("minus one") << Crlf("[a]\nComplete=-1\n[Content]\nCount=1\n1=a\n") << "1"s;
    QTest::newRow("word") << Crlf("[a]\nComplete=yes\n[Content]\nCount=1\n1=a\n") << "0"s;
    QTest::newRow("no key") << Crlf("[a]\nTitle=A\n[Content]\nCount=1\n1=a\n") << "0"s;
    QTest::newRow("no section") << Crlf("[Content]\nCount=1\n1=a\n") << "0"s;
}

void TestTaskDocument::firstSaveStoresCompleteAsSaveWritesIt()
{
    QFETCH(QByteArray, file);
    QFETCH(std::string, stored);
    const QString path = WriteList(QStringLiteral("list.zeliToDoSimple"), file);
    FDocument->LoadFile(path);
    FDocument->SaveFile(path);
    // The file is read back from disk, with "missing" as default so an absent key fails visibly.
    TBigIniFile saved(PathBytes(path));
    QCOMPARE(saved.ReadString("a", "Complete", "missing"), stored);
}

void TestTaskDocument::everyCheckBoxChangeReachesTheFile()
{
    const QString path = WriteList(QStringLiteral("list.zeliToDoSimple"),
                                   Crlf("[a]\nComplete=0\n[b]\nComplete=0\n[c]\nComplete=1\n"
                                        "[Content]\nCount=3\n1=a\n2=b\n3=c\n"));
    FDocument->LoadFile(path);
    TaskListModel& model = FDocument->Model();
    // Row b goes on and back off before the first save, and c goes from 1 to 0; the second save
    // must still carry b's later change, so no change is lost between saves.
    model.setComplete(0, true);
    model.setComplete(1, true);
    model.setComplete(1, false);
    model.setComplete(2, false);
    FDocument->SaveFile(path);
    model.setComplete(1, true);
    FDocument->SaveFile(path);
    TBigIniFile saved(PathBytes(path));
    for (const auto& [section, complete] : {std::pair{"a", "1"}, {"b", "1"}, {"c", "0"}})
        QCOMPARE(saved.ReadString(section, "Complete", ""), std::string(complete));
}

void TestTaskDocument::firstSaveRewritesAnIndexNotAsWritten_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("saved");
    // The first save writes Content in one form: a decimal Count, numbered keys in order, the key
    // name Count in that case, other keys kept ahead of the numbers, keys up to Count written
    // empty, and Count=0 when there was no index.
    QTest::newRow("as written") << QByteArray("Count=2\n1=a\n2=b\n") << QStringList{"Count=2", "1=a", "2=b"};
    QTest::newRow("hexadecimal count") << QByteArray("Count=0x2\n1=a\n2=b\n") << QStringList{"Count=2", "1=a", "2=b"};
    QTest::newRow("keys out of order") << QByteArray("Count=2\n2=b\n1=a\n") << QStringList{"Count=2", "1=a", "2=b"};
    QTest::newRow("count in other case") << QByteArray("count=1\n1=a\n") << QStringList{"Count=1", "1=a"};
    QTest::newRow("another key") << QByteArray("Count=1\n1=a\nx=y\n") << QStringList{"Count=1", "x=y", "1=a"};
    QTest::newRow("count beyond the keys") << QByteArray("Count=3\n1=a\n") << QStringList{"Count=3", "1=a", "2=", "3="};
    QTest::newRow("no index") << QByteArray() << QStringList{"Count=0"};
}

void TestTaskDocument::firstSaveRewritesAnIndexNotAsWritten()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, saved);
    // The rest of the file is already as a save writes it, so only Content can differ.
    const QByteArray file = "[a]\nComplete=0\n[b]\nComplete=1\n[Viewer]\nCol0=230\nCol1=102\nTop=335\nLeft=1559\n"
                            "Width=336\nHeight=235\nStayOnTop=1\nVisible=1\n[Options]\nDoNotifier=1\n[Content]\n"
                            + content;
    const QString path = WriteList(QStringLiteral("list.zeliToDoSimple"), QByteArray(file).replace("\n", "\r\n"));
    FDocument->LoadFile(path);
    FDocument->SaveFile(path);
    TBigIniFile written(PathBytes(path));
    std::vector<std::string> lines;
    written.ReadSectionValues("Content", lines);
    QStringList texts;
    for (const std::string& line : lines)
        texts << QString::fromStdString(line);
    QCOMPARE(texts, saved);
}

void TestTaskDocument::writingSaveLaysTheTasksOutInListOrder_data()
{
    QTest::addColumn<bool>("click");
    QTest::addColumn<QList<int>>("listOrder");  // empty: model order
    QTest::addColumn<QStringList>("sections");  // empty: the file is left untouched
    const QStringList others{"Viewer", "Options", "Content"};
    QTest::newRow("nothing changed") << false << QList<int>() << QStringList();
    // The task sections take the task slots in list order: b, x, a becomes a, x, b, with the
    // unlisted x keeping its place.
    QTest::newRow("a click") << true << QList<int>() << QStringList{"a", "x", "b"} + others;
    // Listing b before a matches the file's own layout, so the sections read back as before.
    QTest::newRow("the file's own order") << false << QList<int>{1, 0} << QStringList{"b", "x", "a"} + others;
    QTest::newRow("a click and the file's order") << true << QList<int>{1, 0} << QStringList{"b", "x", "a"} + others;
}

// The task sections follow the list (so that the next load reads the file front to back), the
// unlisted one keeps its place, and a save that changes nothing still writes nothing.
void TestTaskDocument::writingSaveLaysTheTasksOutInListOrder()
{
    QFETCH(bool, click);
    QFETCH(QList<int>, listOrder);
    QFETCH(QStringList, sections);
    const QString path = WriteList(
        QStringLiteral("list.zeliToDoSimple"),
        Crlf("[b]\nComplete=0\n[x]\nTitle=X\n[a]\nComplete=0\n[Viewer]\nCol0=230\nCol1=102\nTop=335\nLeft=1559\n"
             "Width=336\nHeight=235\nStayOnTop=1\nVisible=1\n[Options]\nDoNotifier=1\n[Content]\nCount=2\n1=a\n2=b\n"));
    // Taken before the load, so the no-change row compares against bytes nothing has touched.
    const QByteArray before = ReadBytes(path);
    FDocument->LoadFile(path);
    if (click)
        QVERIFY(FDocument->Model().setData(FDocument->Model().index(0, 0), Qt::Checked, Qt::CheckStateRole));
    if (!listOrder.isEmpty())
        FView->listOrder = std::vector<int>(listOrder.begin(), listOrder.end());
    FDocument->SaveFile(path);

    if (sections.isEmpty()) {
        QCOMPARE(ReadBytes(path), before);
        return;
    }
    TBigIniFile written(PathBytes(path));
    std::vector<std::string> names;
    written.ReadSections(names);
    QStringList texts;
    for (const std::string& name : names)
        texts << QString::fromStdString(name);
    QCOMPARE(texts, sections);
    QCOMPARE(written.ReadInteger("a", "Complete", -1), click ? 1 : 0);
}

void TestTaskDocument::missingFileLoadsEmptyAndSaveCreatesIt()
{
    const QString path = ListPath(QStringLiteral("new.zeliToDoSimple"));
    FDocument->LoadFile(path);
    QCOMPARE(FDocument->Model().size(), 0);
    // Loading a missing file creates nothing; the first save writes the whole default layout, each
    // section followed by an empty line.
    QVERIFY(!QFile::exists(path));
    FDocument->SaveFile(FDocument->CurrentFile());
    QCOMPARE(ReadBytes(path), Crlf("[Viewer]\nCol0=230\nCol1=102\nTop=335\nLeft=1559\nWidth=336\nHeight=235\n"
                                   "StayOnTop=1\nVisible=1\n\n[Options]\nDoNotifier=1\n\n[Content]\nCount=0\n\n"));
}

void TestTaskDocument::deletedTaskKeepsItsSection()
{
    const QString path = WriteList(QStringLiteral("list.zeliToDoSimple"),
                                   Crlf("[a]\nTitle=A\n[b]\nTitle=B\n[c]\nTitle=C\n[Content]\nCount=3\n1=a\n2=b\n3=c\n"));
    FDocument->LoadFile(path);
    // Removing the middle row renumbers the index (1=a, 2=c), yet section b stays in the file with
    // its title.
    FDocument->Model().removeRowsAt({1});
    FDocument->SaveFile(FDocument->CurrentFile());
    TBigIniFile saved(PathBytes(path));
    QCOMPARE(saved.ReadString("b", "Title", ""), "B"s);
    std::vector<std::string> content;
    saved.ReadSectionValues("Content", content);
    QCOMPARE(content, (std::vector<std::string>{"Count=2", "1=a", "2=c"}));
}

void TestTaskDocument::hostileTextsComeBackAndBreakNothing_data()
{
    QTest::addColumn<std::string>("text");
    // Each text tries to break the file: a pasted index, line breaks, key and header look-alikes,
    // control bytes, bytes that are not UTF-8, backslash runs or nothing at all.
    QTest::newRow("pasted index") << "x\n[Content]\nCount=0"s;
    QTest::newRow("CR LF and CR") << "one\r\ntwo\rthree"s;
    QTest::newRow("key look-alikes") << "=x\n;y\nTitle=z\n[a]"s;
    QTest::newRow("blanks around") << "  \t padded \t  "s;
    QTest::newRow("ctrl-z") << "cut\x1ahere"s;
    QTest::newRow("NUL") << "a\0b"s;
    QTest::newRow("not utf-8") << "caf\xe9 \xff\xfe"s;
    QTest::newRow("backslashes") << "C:\\new\\x41\\"s;
    QTest::newRow("backslashes and a break") << "\\n\n\\r\\"s;
    QTest::newRow("empty") << ""s;
}

// Titles and notes go through QString (the editor) and back to the same bytes.
void TestTaskDocument::hostileTextsComeBackAndBreakNothing()
{
    QFETCH(std::string, text);
    const QString path = ListPath(QStringLiteral("hostile.zeliToDoSimple"));
    FDocument->LoadFile(path);
    // A new section name, so the task is written from scratch; Author is written through WriteText
    // and read back raw through ReadValue.
    const std::string section = NewTaskSectionName();
    FDocument->WriteText(section, "Title", TextFromBytes(text));
    FDocument->WriteText(section, "Notes", TextFromBytes(text));
    FDocument->WriteText("Properties", "Author", TextFromBytes(text));
    FDocument->Model().appendRow({section, TextFromBytes(text), true, 2});
    FDocument->SaveFile(FDocument->CurrentFile());

    FakeDocumentView view;
    std::unique_ptr<TaskDocument> reloaded;
    // A separate view and document, so the checks read what reached the disk.
    ReloadInto(view, reloaded, path);
    QCOMPARE(reloaded->Model().size(), 1);
    QCOMPARE(BytesFromText(reloaded->Model().at(0).title), text);
    QVERIFY(reloaded->Model().at(0).complete);
    QCOMPARE(BytesFromText(reloaded->ReadText(section, "Notes", QStringLiteral("missing"))), text);
    QCOMPARE(reloaded->ReadValue("Properties", "Author", "missing"), text);
    std::vector<std::string> sections;
    reloaded->Ini()->ReadSections(sections);
    // No text may add a section, such as the pasted [Content], or move one.
    QCOMPARE(sections, (std::vector<std::string>{section, "Properties", "Viewer", "Options", "Content"}));
    QCOMPARE(reloaded->Ini()->ReadInteger("Content", "Count", -1), 1);
}

void TestTaskDocument::newFileKeepsOldSectionsAndCentresTheViewer()
{
    const QString path = WriteList(QStringLiteral("old.zeliToDoSimple"),
                                   Crlf("[a]\nTitle=A\n[Content]\nCount=1\n1=a\n"));
    // This file does not exist, so the load only sets the current document.
    FDocument->LoadFile(ListPath(QStringLiteral("current.zeliToDoSimple")));
    FView->notifications.clear();
    const std::vector<std::string> recentBefore = RecentFiles(SettingsFile());
    FView->screen = QSize(1366, 768);
    FView->geometry = QRect(5, 6, 335, 235);

    FDocument->NewFile(path);

    QCOMPARE(FDocument->CurrentFile(), path);
    QCOMPARE(FDocument->Model().size(), 0);
    // Centred on a 1366 by 768 screen: half the screen minus half the size with integer division,
    // 683 - 335/2 = 516 and 384 - 235/2 = 267.
    QCOMPARE(FView->geometry, QRect(683 - 167, 384 - 117, 335, 235));
    // NewFile sends no notification, leaves the recent list alone and makes no backup of the new
    // file.
    QVERIFY(FView->notifications.isEmpty());
    QCOMPARE(RecentFiles(SettingsFile()), recentBefore);
    QVERIFY(!QFile::exists(BlackboxDir() + QStringLiteral("old.zeliToDoSimple")));
    {
        TBigIniFile written(PathBytes(path));
        // NewFile writes a Header at once with the fake's user name as creator and a creation
        // time.
        QCOMPARE(written.ReadString("Header", "CreatedBy", ""), "alex"s);
        QVERIFY(!written.ReadString("Header", "CreatedOn", "").empty());
    }
    FDocument->SaveFile(FDocument->CurrentFile());
    TBigIniFile saved(PathBytes(path));
    // The old file's task sections stay, though the new index counts 0 tasks.
    QCOMPARE(saved.ReadString("a", "Title", ""), "A"s);
    QCOMPARE(saved.ReadInteger("Content", "Count", -1), 0);
}

// Properties written but not yet flushed travel with the copy.
void TestTaskDocument::saveAsOntoAFreshName()
{
    const QString oldPath = CopyFixture(QStringLiteral("click_before.zeliToDoSimple"), QStringLiteral("Old.zeliToDoSimple"));
    FDocument->LoadFile(oldPath);
    FDocument->WriteText("Properties", "Title", QStringLiteral("Renamed list"));
    const QString newPath = ListPath(QStringLiteral("New.zeliToDoSimple"));

    FDocument->SaveAs(newPath);

    QCOMPARE(FDocument->CurrentFile(), newPath);
    QCOMPARE(FDocument->Model().size(), 2);
    QCOMPARE(FDocument->ReadText("Properties", "Title", QString()), QStringLiteral("Renamed list"));
    // The new file holds the old file's bytes and time, so the unflushed title lives only in the
    // document, which still reads it after the switch.
    QCOMPARE(ReadBytes(newPath), ReadBytes(oldPath));
    QCOMPARE(Stamp(newPath)->modifiedNs, Stamp(oldPath)->modifiedNs);
    // The new name heads the recent list and gets its own backup.
    QCOMPARE(RecentFiles(SettingsFile()).front(), PathBytes(newPath));
    QCOMPARE(ReadBytes(BlackboxDir() + QStringLiteral("New.zeliToDoSimple")), ReadBytes(newPath));
}

void TestTaskDocument::saveAsOntoTheCurrentFile()
{
    const QString path = CopyFixture(QStringLiteral("click_before.zeliToDoSimple"), QStringLiteral("Same.zeliToDoSimple"));
    FDocument->LoadFile(path);
    FDocument->WriteText("Properties", "Author", QStringLiteral("Kim"));
    FView->notifications.clear();

    FDocument->SaveAs(path);

    QCOMPARE(FDocument->CurrentFile(), path);
    QCOMPARE(FDocument->Model().size(), 2);
    // Saving as the current file reloads it, which notifies once, and the unflushed Author reaches
    // the file.
    QCOMPARE(FView->notifications, QStringList{"Loaded from File!"});
    TBigIniFile saved(PathBytes(path));
    QCOMPARE(saved.ReadString("Properties", "Author", ""), "Kim"s);
}

void TestTaskDocument::blackboxCopiesAfterLoadAndSave()
{
    const QString backup = BlackboxDir() + QStringLiteral("Shop.zeliToDoSimple");
    const QString path = CopyFixture(QStringLiteral("click_before.zeliToDoSimple"), QStringLiteral("Shop.zeliToDoSimple"));
    FDocument->LoadFile(path);
    QCOMPARE(ReadBytes(backup), ReadBytes(path));
    // The load itself makes the backup, with the list's bytes and modification time.
    QCOMPARE(Stamp(backup)->modifiedNs, Stamp(path)->modifiedNs);

    FDocument->Model().setComplete(1, false);
    FDocument->SaveFile(FDocument->CurrentFile());
    QCOMPARE(ReadBytes(backup), ReadBytes(path));
    QVERIFY(ReadBytes(backup) != ReadBytes(fixtures + QStringLiteral("/click_before.zeliToDoSimple")));

    QVERIFY(QDir(FFolder->path()).mkdir(QStringLiteral("other")));
    // A file of the same name in another folder replaces that one backup, since backups are kept
    // by file name.
    const QString twin = WriteList(QStringLiteral("other/Shop.zeliToDoSimple"), Crlf("[Content]\nCount=0\n"));
    FDocument->LoadFile(twin);
    QCOMPARE(ReadBytes(backup), Crlf("[Content]\nCount=0\n"));
}

void TestTaskDocument::recentListNamesExistingFiles()
{
    const QString existing = WriteList(QStringLiteral("a.zeliToDoSimple"), Crlf("[Content]\nCount=0\n"));
    const QString fresh = ListPath(QStringLiteral("b.zeliToDoSimple"));
    FDocument->LoadFile(existing);
    QCOMPARE(RecentFiles(SettingsFile()), std::vector<std::string>{PathBytes(existing)});
    FDocument->LoadFile(fresh);
    FDocument->SaveFile(FDocument->CurrentFile());
    // The first save creates the fresh file yet the recent list still lacks it; the next save,
    // with the file on disk, puts it first.
    QCOMPARE(RecentFiles(SettingsFile()), std::vector<std::string>{PathBytes(existing)});
    FDocument->SaveFile(FDocument->CurrentFile());
    QCOMPARE(RecentFiles(SettingsFile()), (std::vector<std::string>{PathBytes(fresh), PathBytes(existing)}));

    // A name with a line break loads but never enters the recent list.
    const QString broken = WriteList(QStringLiteral("line\nbreak.zeliToDoSimple"), Crlf("[Content]\nCount=0\n"));
    FDocument->LoadFile(broken);
    QCOMPARE(FDocument->CurrentFile(), broken);
    QCOMPARE(RecentFiles(SettingsFile()), (std::vector<std::string>{PathBytes(fresh), PathBytes(existing)}));
}

void TestTaskDocument::recentListFailureIsReportedAfterTheLoad()
{
    // A plain file where the settings folder should be makes the settings write fail; the load
    // still finishes and the error, naming the settings path, comes after it.
    WriteBytes(AppFolder() + QStringLiteral("/blocker"), "file");
    const QString settings = AppFolder() + QStringLiteral("/blocker/Wrenlow.cfg");
    FakeDocumentView view;
    TaskDocument document(view, settings, BlackboxDir());
    view.model = &document.Model();
    const QString path = CopyFixture(QStringLiteral("click_before.zeliToDoSimple"), QStringLiteral("Shop.zeliToDoSimple"));
    const QString error = ErrorOf([&] { document.LoadFile(path); });
    QVERIFY2(error.contains(settings), qPrintable(error));
    QCOMPARE(document.CurrentFile(), path);
    QCOMPARE(document.Model().size(), 2);
    QCOMPARE(view.notifications, QStringList{"Loaded from File!"});
}

void TestTaskDocument::unreadableFileKeepsTheCurrentDocument_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asNew");
    QTest::addColumn<int>("reason");
    // Each row's load or new file must fail with its errno text and the path in the message.
    QTest::newRow("open a folder") << "folder.zeliToDoSimple" << false << EISDIR;
    QTest::newRow("new onto a folder") << "folder.zeliToDoSimple" << true << EISDIR;
    QTest::newRow("new through a file") << "blocker/list.zeliToDoSimple" << true << ENOTDIR;
}

void TestTaskDocument::unreadableFileKeepsTheCurrentDocument()
{
    QFETCH(QString, name);
    QFETCH(bool, asNew);
    QFETCH(int, reason);
    QVERIFY(QDir(FFolder->path()).mkdir(QStringLiteral("folder.zeliToDoSimple")));
    WriteBytes(ListPath(QStringLiteral("blocker")), "file");
    const QString current = CopyFixture(QStringLiteral("click_before.zeliToDoSimple"), QStringLiteral("Shop.zeliToDoSimple"));
    FDocument->LoadFile(current);
    TBigIniFile* document = FDocument->Ini();
    const QString path = ListPath(name);

    const QString error = ErrorOf([&] { asNew ? FDocument->NewFile(path) : FDocument->LoadFile(path); });
    QVERIFY2(error.contains(path) && error.contains(QString::fromLocal8Bit(std::strerror(reason))), qPrintable(error));
    QCOMPARE(FDocument->CurrentFile(), current);
    // The same TBigIniFile object, so the failed load never replaced the current document.
    QCOMPARE(FDocument->Ini(), document);
    QCOMPARE(FDocument->Model().size(), 2);
}

void TestTaskDocument::unwritableFileKeepsTasksAndTheNextSaveRetries()
{
    QVERIFY(QDir(FFolder->path()).mkdir(QStringLiteral("stick")));
    const QString path = WriteList(QStringLiteral("stick/list.zeliToDoSimple"),
                                   Crlf("[a]\nTitle=A\nComplete=0\n[Content]\nCount=1\n1=a\n"));
    FDocument->LoadFile(path);
    // Removing the folder after the load makes the save fail with ENOENT; the change stays in the
    // model, and once the folder is back the next save writes it.
    QVERIFY(QDir(ListPath(QStringLiteral("stick"))).removeRecursively());
    FDocument->Model().setComplete(0, true);

    const QString error = ErrorOf([&] { FDocument->SaveFile(FDocument->CurrentFile()); });
    QVERIFY2(error.contains(path) && error.contains(QString::fromLocal8Bit(std::strerror(ENOENT))), qPrintable(error));
    QCOMPARE(RowTexts(FDocument->Model()), QStringList{"a|A|Medium|1"});
    QCOMPARE(FDocument->CurrentFile(), path);

    QVERIFY(QDir(FFolder->path()).mkdir(QStringLiteral("stick")));
    FDocument->SaveFile(FDocument->CurrentFile());
    TBigIniFile saved(PathBytes(path));
    QVERIFY(saved.ReadBool("a", "Complete", false));
    QCOMPARE(saved.ReadString("a", "Title", ""), "A"s);
}

void TestTaskDocument::failedSaveAsCopyStaysOnTheCurrentFile()
{
    const QString path = CopyFixture(QStringLiteral("click_before.zeliToDoSimple"), QStringLiteral("Shop.zeliToDoSimple"));
    WriteBytes(ListPath(QStringLiteral("blocker")), "file");
    FDocument->LoadFile(path);
    // The target's path runs through a plain file, so the copy fails with ENOTDIR and current
    // file, rows and recent list stay as they were.
    const QString target = ListPath(QStringLiteral("blocker/copy.zeliToDoSimple"));
    const QString error = ErrorOf([&] { FDocument->SaveAs(target); });
    QVERIFY2(error.contains(target) && error.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR))),
             qPrintable(error));
    QCOMPARE(FDocument->CurrentFile(), path);
    QCOMPARE(FDocument->Model().size(), 2);
    QCOMPARE(RecentFiles(SettingsFile()), std::vector<std::string>{PathBytes(path)});
}

void TestTaskDocument::notificationsFollowDoNotifier()
{
    // Notify passes a message to the view only while DoNotifier is on.
    FDocument->SetDoNotifier(false);
    FDocument->Notify(QStringLiteral("Task Added!"));
    QVERIFY(FView->notifications.isEmpty());
    FDocument->SetDoNotifier(true);
    FDocument->Notify(QStringLiteral("Task Added!"));
    QCOMPARE(FView->notifications, QStringList{"Task Added!"});
}

void TestTaskDocument::documentWithoutANameIsNeverWritten()
{
    // With no name, saves and SaveAs write no list and no backup, SaveAs does not take the new
    // name, and the changes stay in memory.
    FDocument->LoadFile(QString());
    FDocument->WriteText(NewTaskSectionName(), "Title", QStringLiteral("kept in memory"));
    FDocument->Model().appendRow({"a", QStringLiteral("A"), true, 2});
    FDocument->SaveFile(QString());
    FDocument->SaveAs(ListPath(QStringLiteral("copy.zeliToDoSimple")));
    QCOMPARE(FDocument->CurrentFile(), QString());
    QCOMPARE(FDocument->Model().size(), 1);
    QCOMPARE(QDir(FFolder->path()).entryList(QDir::Files), QStringList{});
    QCOMPARE(QDir(BlackboxDir()).entryList(QDir::Files), QStringList{});
}

QTEST_GUILESS_MAIN(TestTaskDocument)
#include "tst_TaskDocument.moc"
