// libFuzzer target for the task-list document: any file content is loaded, one check box is clicked,
// a note made of the input bytes is written, the list is saved and loaded again. Checks, besides
// "no crash, no sanitizer report, no error on a readable and writable file":
//   - the note comes back byte for byte and creates no section,
//   - every task keeps its title, and the clicked task's check box is stored.
// Files go to the temporary folder; point TMPDIR at a RAM disk (/dev/shm) for speed, since every
// save syncs to disk.

#include "FakeDocumentView.h"
#include "TaskDocument.h"
#include "uCaseFold.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace {

const std::string noteSection = "{FUZZ0000-0000-0000-0000-000000000000}";

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct Folder {
    QTemporaryDir temporary;
    QString list = temporary.filePath(QStringLiteral("fuzz.zeliToDoSimple"));
    QString settings = temporary.filePath(QStringLiteral("Wrenlow.cfg"));
    QString blackbox = temporary.filePath(QStringLiteral("Blackbox/"));
    Folder() { QDir(temporary.path()).mkdir(QStringLiteral("Blackbox")); }
};

struct OpenList {
    FakeDocumentView view;
    TaskDocument document;

    explicit OpenList(const Folder& folder) : document(view, folder.settings, folder.blackbox)
    {
        view.model = &document.Model();
        document.LoadFile(folder.list);
    }
};

// The sections a file written from this document holds: those with at least one line.
std::set<std::string> WrittenSections(TaskDocument& document)
{
    std::vector<std::string> names;
    document.Ini()->ReadSections(names);
    std::set<std::string> written;
    for (const std::string& name : names) {
        std::vector<std::string> lines;
        document.Ini()->ReadSectionValues(name, lines);
        if (!lines.empty())
            written.insert(name);
    }
    return written;
}

// Section names compare as the engine compares them: "a" and "A" name one section.
bool SharesSection(const TaskListModel& model, const std::string& section)
{
    int rows = 0;
    for (int row = 0; row < model.size(); ++row)
        rows += EqualsIgnoringCase(model.at(row).section, section);
    return rows > 1;
}

std::map<std::string, QString> TitlesBySection(const TaskListModel& model)
{
    std::map<std::string, QString> titles;
    for (int row = 0; row < model.size(); ++row)
        titles.emplace(model.at(row).section, model.at(row).title);
    return titles;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Folder folder;
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        QFile file(folder.list);
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Require(file.write(input.data(), static_cast<qint64>(input.size())) == static_cast<qint64>(input.size()));
    }

    OpenList before(folder);
    TaskListModel& rows = before.document.Model();
    const bool clicking = rows.size() > 0 && !SharesSection(rows, rows.at(0).section);
    const std::string clicked = clicking ? rows.at(0).section : std::string();
    const bool clickedState = clicking && !rows.at(0).complete;
    if (clicking)
        rows.setComplete(0, clickedState);
    before.document.WriteValue(noteSection, "Notes", input);
    before.document.SaveFile(folder.list);
    const std::set<std::string> sections = WrittenSections(before.document);
    const std::map<std::string, QString> titles = TitlesBySection(rows);

    OpenList after(folder);
    Require(after.document.ReadValue(noteSection, "Notes", "") == input);
    Require(WrittenSections(after.document) == sections);
    const TaskListModel& reloaded = after.document.Model();
    for (int row = 0; row < reloaded.size(); ++row) {
        const TaskRow& task = reloaded.at(row);
        const auto title = titles.find(task.section);
        Require(title == titles.end() || title->second == task.title);
        Require(!clicking || task.section != clicked || task.complete == clickedState);
    }
    return 0;
}
