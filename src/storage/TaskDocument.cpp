#include "TaskDocument.h"

#include "uByteText.h"
#include "uFileCommit.h"
#include "uValueCodec.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

const std::string contentSection = "Content";
const std::string viewerSection = "Viewer";
const std::string optionsSection = "Options";
const std::string headerSection = "Header";
const std::string recentSection = "MRU";
constexpr int maxRecentFiles = 35;
// Section name and title of a task, to size the rows' text before reading them.
constexpr size_t typicalRowBytes = 96;

// What the list shows of a task, read for all tasks in one go, with the flag of an escaped title.
enum RowField { titleField, completeField, priorityField, titleFlagField, rowFieldCount };
const std::string titleFlagKey = EscapedFlagKey("Title");
const std::string_view rowKeys[rowFieldCount] = {"Title", "Complete", "Priority", titleFlagKey};

// Far beyond any screen, and small enough that no geometry sum overflows.
constexpr int32_t pixelLimit = 1 << 24;

// A value read with others, as the engine's ReadInteger reads it.
int32_t ReadNumber(std::optional<std::string_view> value, int32_t def)
{
    return value ? ParseIniInteger(*value).value_or(def) : def;
}

std::string PathBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

std::string ColumnKey(int column)
{
    return "Col" + std::to_string(column);
}

void RethrowIfSet(const std::exception_ptr& error)
{
    if (error)
        std::rethrow_exception(error);
}

bool IsSameFile(const std::string& first, const std::string& second)
{
    if (first == second)
        return true;
    const std::optional<FileStamp> firstStamp = StampOfFile(first);
    const std::optional<FileStamp> secondStamp = StampOfFile(second);
    return firstStamp && secondStamp && firstStamp->SameFile(*secondStamp);
}

QString WithTrailingSlash(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

TaskDocument::TaskDocument(DocumentView& view, QString settingsFile, QString blackboxDir)
    : FView(view), FSettingsFile(std::move(settingsFile)), FBlackboxDir(WithTrailingSlash(blackboxDir))
{
}

TaskListModel& TaskDocument::Model()
{
    return FModel;
}

TBigIniFile* TaskDocument::Ini()
{
    return FDocument.get();
}

const QString& TaskDocument::CurrentFile() const
{
    return FCurrentFile;
}

void TaskDocument::SetCurrentFile(const QString& fileName)
{
    FCurrentFile = fileName;
}

bool TaskDocument::DoNotifier() const
{
    return FDoNotifier;
}

void TaskDocument::SetDoNotifier(bool doNotifier)
{
    FDoNotifier = doNotifier;
}

bool TaskDocument::StayOnTop() const
{
    return FStayOnTop;
}

void TaskDocument::SetStayOnTop(bool stayOnTop)
{
    FStayOnTop = stayOnTop;
}

QRect TaskDocument::ViewerFields() const
{
    return FViewerFields;
}

void TaskDocument::SetViewerFields(const QRect& fields)
{
    FViewerFields = fields;
}

void TaskDocument::LoadFile(const QString& fileName)
{
    ReplaceDocument(OpenReplacement(fileName));
    FCurrentFile = fileName;
    const std::exception_ptr recentError = UpdateRecentList();
    CopyToBlackbox();
    FillRows();
    ApplyViewerSettings();
    FView.showCurrentFile();
    Notify(QStringLiteral("Loaded from File!"));
    RethrowIfSet(recentError);
}

void TaskDocument::SaveFile(const QString& fileName)
{
    EnsureDocument(fileName);
    FCurrentFile = fileName;
    const std::exception_ptr recentError = UpdateRecentList();
    WriteListState();
    FDocument->UpdateFile();
    FView.showCurrentFile();
    CopyToBlackbox();
    RethrowIfSet(recentError);
}

void TaskDocument::NewFile(const QString& fileName)
{
    std::unique_ptr<TBigIniFile> document = OpenReplacement(fileName);
    ::WriteValue(*document, headerSection, "CreatedOn", BytesFromText(DateTimeText(QDateTime::currentDateTime())));
    ::WriteValue(*document, headerSection, "CreatedBy", BytesFromText(FView.currentUserName()));
    document->UpdateFile();
    ReplaceDocument(std::move(document));
    FModel.resetRows(TaskRows());
    CentreViewer();
    FCurrentFile = fileName;
    FView.showCurrentFile();
}

// The current file is flushed first so the copy carries everything written into the document,
// and a failed copy leaves the program on the current file rather than on an empty new one.
void TaskDocument::SaveAs(const QString& fileName)
{
    if (FCurrentFile.isEmpty())
        return;
    if (FDocument)
        FDocument->UpdateFile();
    const std::string source = PathBytes(FCurrentFile);
    const std::string target = PathBytes(fileName);
    if (!IsSameFile(source, target))
        CopyFileAtomically(source, target);
    LoadFile(fileName);
}

void TaskDocument::CopyToBlackbox()
{
    if (FCurrentFile.isEmpty() || FBlackboxDir.isEmpty())
        return;
    const QString target = FBlackboxDir + QFileInfo(FCurrentFile).fileName();
    try {
        FBlackbox.Copy(PathBytes(FCurrentFile), PathBytes(target));
    } catch (const std::exception&) {
        // A backup is a courtesy; its failure must not get in the way of the document.
    }
}

void TaskDocument::Notify(const QString& message)
{
    if (FDoNotifier)
        FView.notify(message);
}

QString TaskDocument::ReadText(const std::string& section, const std::string& key, const QString& def)
{
    return FDocument ? TextFromBytes(ReadValue(section, key, BytesFromText(def))) : def;
}

void TaskDocument::WriteText(const std::string& section, const std::string& key, const QString& value)
{
    WriteValue(section, key, BytesFromText(value));
}

std::string TaskDocument::ReadValue(const std::string& section, const std::string& key, const std::string& def)
{
    return FDocument ? ::ReadValue(*FDocument, section, key, def) : def;
}

void TaskDocument::WriteValue(const std::string& section, const std::string& key, std::string_view value)
{
    ::WriteValue(EnsureDocument(FCurrentFile), section, key, value);
}

// Flushes the open document, then opens `fileName` (the same file included, so it is read with
// what was just flushed). Throws before anything changes when either step fails.
std::unique_ptr<TBigIniFile> TaskDocument::OpenReplacement(const QString& fileName)
{
    if (FDocument)
        FDocument->UpdateFile();
    return std::make_unique<TBigIniFile>(PathBytes(fileName));
}

void TaskDocument::ReplaceDocument(std::unique_ptr<TBigIniFile> document)
{
    FDocument = std::move(document);
    FStoredRows.reset();
    FSectionsArranged = false;
}

TBigIniFile& TaskDocument::EnsureDocument(const QString& fileName)
{
    if (!FDocument)
        ReplaceDocument(std::make_unique<TBigIniFile>(PathBytes(fileName)));
    return *FDocument;
}

// The recent list is secondary: its failure must not stop the document's own work, so it is
// handed back to be raised once that work is done. A name with a line break is not listed, as it
// would break the settings file.
std::exception_ptr TaskDocument::UpdateRecentList()
{
    const std::string entry = PathBytes(FCurrentFile);
    if (NeedsEscaping(entry))
        return nullptr;
    try {
        AddToRecentList(PathBytes(FSettingsFile), recentSection, entry, maxRecentFiles);
    } catch (const std::exception&) {
        return std::current_exception();
    }
    return nullptr;
}

// The rows of the index, noting what of them the document already holds as a save would write it.
void TaskDocument::FillRows()
{
    bool completeStored = true;
    bool contentAsWritten = false;
    TaskRows rows = ReadRows(completeStored, contentAsWritten);
    std::optional<std::vector<int>> contentOrder;
    if (contentAsWritten) {
        contentOrder.emplace(rows.size());
        std::iota(contentOrder->begin(), contentOrder->end(), 0);
    }
    FModel.resetRows(std::move(rows));
    if (completeStored)
        FStoredRows = StoredRows{FModel.layoutRevision(), std::move(contentOrder)};
}

// `completeStored` turns false unless every Complete key reads exactly as SaveFile writes it;
// `contentAsWritten` tells whether the index is as writing these rows back in file order would leave it.
TaskRows TaskDocument::ReadRows(bool& completeStored, bool& contentAsWritten)
{
    std::vector<std::string_view> sections;
    contentAsWritten = FDocument->ReadNumberedList(contentSection, sections, std::string_view());
    TaskRows rows;
    rows.reserve(sections.size(), sections.size() * typicalRowBytes);
    FDocument->ReadValuesOfSections(sections, rowKeys,
                                    [&](size_t i, std::span<const std::optional<std::string_view>> values) {
                                        AppendRow(sections[i], values, rows, completeStored);
                                    });
    return rows;
}

void TaskDocument::AppendRow(std::string_view section, std::span<const std::optional<std::string_view>> values,
                             TaskRows& rows, bool& completeStored)
{
    std::string_view titleText = values[titleField].value_or(std::string_view());
    std::string decoded;
    // Most titles carry no flag and are used as they stand.
    if (values[titleFlagField]) {
        decoded = DecodedValue(titleText, values[titleFlagField]);
        titleText = decoded;
    }
    const bool stored = values[completeField] == "0" || values[completeField] == "1";
    completeStored = completeStored && stored;
    rows.append(section, titleText, ReadNumber(values[completeField], 0) != 0,
                ReadNumber(values[priorityField], defaultPriority));
}


void TaskDocument::ApplyViewerSettings()
{
    for (int column = 0; column < FView.columnCount(); ++column)
        FView.setColumnWidth(column, ReadPixels(ColumnKey(column), FView.columnWidth(column)));
    FDoNotifier = FDocument->ReadBool(optionsSection, "DoNotifier", true);
    const QRect current = FView.viewerGeometry();
    const int32_t top = ReadPixels("Top", current.y());
    const int32_t left = ReadPixels("Left", current.x());
    const int32_t width = ReadPixels("Width", current.width());
    const int32_t height = ReadPixels("Height", current.height());
    FViewerFields = QRect(left, top, width, height);
    FStayOnTop = FDocument->ReadBool(viewerSection, "StayOnTop", true);
    FView.setViewerGeometry(FViewerFields);
    FView.setViewerVisible(FDocument->ReadBool(viewerSection, "Visible", true));
    FView.setViewerStaysOnTop(FStayOnTop);
}

// Geometry from a file is bounded so that no later sum of positions and sizes can overflow.
int32_t TaskDocument::ReadPixels(const std::string& key, int32_t def)
{
    return std::clamp(FDocument->ReadInteger(viewerSection, key, def), -pixelLimit, pixelLimit);
}

std::vector<int> TaskDocument::RowsInListOrder() const
{
    std::vector<int> rows = FView.rowsInListOrder();
    std::erase_if(rows, [this](int row) { return row < 0 || row >= FModel.size(); });
    return rows;
}

// Check boxes and order that the document already holds from an earlier save are not written
// again, so a save after one click writes one key and a save after none writes nothing.
void TaskDocument::WriteListState()
{
    const std::vector<int> order = RowsInListOrder();
    const uint64_t layout = FModel.layoutRevision();
    const bool layoutStored = FStoredRows && FStoredRows->layoutRevision == layout;
    const std::vector<int> changed = FModel.takeCompleteChanges();
    WriteComplete(layoutStored ? changed : order);
    for (int column = 0; column < FView.columnCount(); ++column)
        FDocument->WriteInteger(viewerSection, ColumnKey(column), FView.columnWidth(column));
    FViewerFields = FView.viewerGeometry();
    FDocument->WriteBool(optionsSection, "DoNotifier", FDoNotifier);
    FDocument->WriteInteger(viewerSection, "Top", FViewerFields.y());
    FDocument->WriteInteger(viewerSection, "Left", FViewerFields.x());
    FDocument->WriteInteger(viewerSection, "Width", FViewerFields.width());
    FDocument->WriteInteger(viewerSection, "Height", FViewerFields.height());
    const bool contentChanged = !layoutStored || FStoredRows->contentOrder != order;
    if (contentChanged)
        WriteContent(order);
    FDocument->WriteBool(viewerSection, "StayOnTop", FView.viewerStaysOnTop());
    FDocument->WriteBool(viewerSection, "Visible", FView.viewerVisible());
    if (FDocument->Modified() && (contentChanged || !FSectionsArranged))
        ArrangeTaskSections(order);
    FStoredRows = StoredRows{layout, order};
}

// A list whose task sections lie in its own order is read front to back when it is loaded again.
// Only done when the file is written anyway, so that a save that changes nothing still writes nothing.
void TaskDocument::ArrangeTaskSections(const std::vector<int>& order)
{
    FDocument->ArrangeSections(SectionsOf(order));
    FSectionsArranged = true;
}

void TaskDocument::WriteComplete(const std::vector<int>& rows)
{
    for (const int row : rows)
        FDocument->WriteBool(std::string(FModel.section(row)), "Complete", FModel.isComplete(row));
}

void TaskDocument::WriteContent(const std::vector<int>& order)
{
    const std::vector<std::string_view> sections = SectionsOf(order);
    FDocument->WriteNumberedList(contentSection, std::vector<std::string>(sections.begin(), sections.end()));
}

std::vector<std::string_view> TaskDocument::SectionsOf(const std::vector<int>& rows) const
{
    std::vector<std::string_view> sections;
    sections.reserve(rows.size());
    for (const int row : rows)
        sections.push_back(FModel.section(row));
    return sections;
}

void TaskDocument::CentreViewer()
{
    const QSize screen = FView.screenSize();
    QRect geometry = FView.viewerGeometry();
    geometry.moveTo(screen.width() / 2 - geometry.width() / 2, screen.height() / 2 - geometry.height() / 2);
    FView.setViewerGeometry(geometry);
}
