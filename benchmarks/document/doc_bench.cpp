// Times the main form's LoadFile and SaveFile, with the real viewer (offscreen), on generated lists
// of 1,000, 10,000 and 100,000 tasks against the engine's own open of the same file and a plain
// write of the same bytes. Every figure is the minimum of many in-process runs. Peak memory is
// measured in a child process that loads, clicks and saves the largest list.
//
//   doc_bench [TASKS...]   the table, for the given list sizes or 1,000, 10,000 and 100,000
//   doc_bench --peak FILE  (internal) prints the peak RSS growth in bytes of one load/click/save

#include "TaskDocument.h"
#include "uBigIni.h"
#include "uMain.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::string PathBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Text of 20 to 80 bytes with UTF-8, ";", ",", quotes and Windows paths, as people type it.
std::string SomeText(std::mt19937& random)
{
    static const char* const words[] = {"Order",  "spare",        "parts;", "call",    "\"Kim\"",    "re:",
                                        "Grüße",  "naïve,",       "€ 40",   "日本",    "C:\\Work\\", "list.txt",
                                        "budget", "price, first", "café",   "x=1",     "[draft]",    "Übersicht"};
    std::uniform_int_distribution<size_t> pick(0, std::size(words) - 1);
    std::uniform_int_distribution<size_t> length(20, 80);
    const size_t wanted = length(random);
    std::string text;
    while (text.size() < wanted) {
        if (!text.empty())
            text += ' ';
        text += words[pick(random)];
    }
    return text;
}

std::string GuidFor(int task)
{
    char name[64];
    std::snprintf(name, sizeof name, "{%08X-1A2B-4C3D-8E4F-%012X}", static_cast<unsigned>(task * 2654435761u),
                  static_cast<unsigned>(task));
    return name;
}

void AppendLine(std::string& file, std::string_view key, std::string_view value)
{
    file.append(key).append("=").append(value).append("\r\n");
}

// A list as the program writes it: header, task sections, viewer, options, index; CR LF.
std::string GenerateList(int tasks)
{
    std::mt19937 random(20240607);
    std::string file = "[Header]\r\nCreatedOn=05.06.21 09:15:00\r\nCreatedBy=alex\r\n\r\n";
    for (int task = 1; task <= tasks; ++task) {
        file.append("[").append(GuidFor(task)).append("]\r\n");
        AppendLine(file, "Title", SomeText(random));
        AppendLine(file, "Complete", task % 3 == 0 ? "1" : "0");
        AppendLine(file, "Notes", SomeText(random));
        AppendLine(file, "Progress", std::to_string(task % 101));
        AppendLine(file, "Priority", std::to_string(task % 6));
        AppendLine(file, "AssociatedURL", "http://example.com/" + std::to_string(task));
        AppendLine(file, "AssociatedFile", "C:\\Users\\alex\\Documents\\task" + std::to_string(task) + ".txt");
        file.append("\r\n");
    }
    file += "[Viewer]\r\nCol0=230\r\nCol1=102\r\nTop=335\r\nLeft=1559\r\nWidth=336\r\nHeight=235\r\n"
            "StayOnTop=1\r\nVisible=1\r\n\r\n[Options]\r\nDoNotifier=1\r\n\r\n[Content]\r\n";
    AppendLine(file, "Count", std::to_string(tasks));
    for (int task = 1; task <= tasks; ++task)
        AppendLine(file, std::to_string(task), GuidFor(task));
    return file.append("\r\n");
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Timer {
    double best = 1e300;
    void Time(const std::function<void()>& timed)
    {
        const auto start = std::chrono::steady_clock::now();
        timed();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
};

// At least `minimum` runs, and more until two seconds have passed.
struct Rounds {
    int minimum;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    explicit Rounds(int atLeast) : minimum(atLeast) {}
    bool More(int done) const
    {
        return done < minimum || std::chrono::steady_clock::now() - start < std::chrono::seconds(2);
    }
};

// The floor a save is held against: the same bytes written once with fsync and an atomic rename.
void PlainWrite(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".plain";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0 || ::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())
        || ::fsync(file) != 0 || ::close(file) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0)
        std::perror("plain write");
    const int folder = ::open(path.substr(0, path.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(folder);
    ::close(folder);
}

long PeakRssKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// The program as the user starts it, in an account of its own: main form, viewer, settings, backups.
struct Session {
    QTemporaryDir folder;
    std::unique_ptr<TfrmMain> main;

    Session()
    {
        qputenv("HOME", folder.path().toUtf8());
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
        Reset();
    }
    void Reset()
    {
        main.reset();
        main = std::make_unique<TfrmMain>(QStringList());
    }
    void Load(const QString& path) { main->LoadFile(path); }
    void Save() { main->SaveFile(main->Document().CurrentFile()); }
    // A check box ticked in the list: the model changes, then the list's click saves.
    void Click()
    {
        TaskListModel& model = main->Document().Model();
        model.setComplete(0, !model.isComplete(0));
        Save();
    }
};

int PeakChild(const QString& path)
{
    Session session;
    const long before = PeakRssKiB();
    session.Load(path);
    session.Click();
    std::printf("%ld\n", (PeakRssKiB() - before) * 1024);
    return 0;
}

long PeakGrowthBytes(const QString& path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), path});
    child.waitForFinished(-1);
    return child.readAllStandardOutput().trimmed().toLong();
}

// The list as the program saves it (index in the shown order), then with its task sections put back in
// the order they were made, as a list kept by another program may be laid out.
void WriteForeignLayout(Session& session, const QString& path, const std::string& list, int tasks)
{
    WriteFile(PathBytes(path), list);
    session.Load(path);
    session.Save();
    std::vector<std::string> made;
    for (int task = 1; task <= tasks; ++task)
        made.push_back(GuidFor(task));
    TBigIniFile ini(PathBytes(path));
    ini.ArrangeSections(std::vector<std::string_view>(made.begin(), made.end()));
}

void MeasureSize(int tasks)
{
    Session session;
    const QString list = session.folder.filePath(QStringLiteral("Bench.zeliToDoSimple"));
    const std::string listPath = PathBytes(list);
    const std::string generated = GenerateList(tasks);
    WriteFile(listPath, generated);
    const QString foreignList = session.folder.filePath(QStringLiteral("Foreign.zeliToDoSimple"));
    WriteForeignLayout(session, foreignList, generated, tasks);
    const double fileMiB = static_cast<double>(ReadFile(listPath).size()) / (1024.0 * 1024.0);

    // The runs interleave so that every figure meets the same state of caches and memory.
    Timer engineOpen, plainWrite, firstLoad, reload, firstSave, clickSave, unchangedSave, foreignReload;
    const std::string plainPath = PathBytes(session.folder.filePath(QStringLiteral("plain.zeliToDoSimple")));
    // A shared machine has slow spells lasting seconds: runs go on for a while, so that every figure
    // also meets the quiet ones.
    const Rounds rounds(tasks < 100'000 ? 25 : 9);
    for (int run = 0; rounds.More(run); ++run) {
        engineOpen.Time([&] { TBigIniFile ini(listPath); });
        session.Reset();
        firstLoad.Time([&] { session.Load(list); });
        reload.Time([&] { session.Load(list); });
        firstSave.Time([&] { session.Save(); });
        clickSave.Time([&] { session.Click(); });
        unchangedSave.Time([&] { session.Save(); });
        const std::string savedBytes = ReadFile(listPath);
        plainWrite.Time([&] { PlainWrite(plainPath, savedBytes); });
    }
    // Apart from the runs above, so that they all meet the same state of memory.
    for (int run = 0; rounds.More(run); ++run) {
        session.Reset();
        session.Load(foreignList);
        foreignReload.Time([&] { session.Load(foreignList); });
    }

    const auto line = [](const char* what, const Timer& timer, const Timer& reference, const char* against) {
        std::printf("    %-34s %8.2f ms  %5.2fx %s\n", what, timer.best, timer.best / reference.best, against);
    };
    std::printf("%7d tasks, %6.2f MiB: engine open %.2f ms, plain write+fsync+rename %.2f ms\n", tasks, fileMiB,
                engineOpen.best, plainWrite.best);
    line("load, backup already current", reload, engineOpen, "engine open   (target <= 3)");
    line("load, first of the session", firstLoad, engineOpen, "engine open   (includes the backup copy)");
    line("load, laid out by another program", foreignReload, engineOpen, "engine open   (tasks not in list order)");
    line("save after one click + backup", clickSave, plainWrite, "plain write   (target <= 3)");
    line("save that changes nothing", unchangedSave, engineOpen, "engine open   (target <= 0.5)");
    line("first save after a load, no change", firstSave, engineOpen, "engine open   (target <= 0.5)");
    if (tasks == 100'000) {
        const long growth = PeakGrowthBytes(list);
        std::printf("    peak RSS above the empty program: %.2f MiB = %.2fx the file   (target <= 3)\n",
                    static_cast<double>(growth) / (1024.0 * 1024.0),
                    static_cast<double>(growth) / (fileMiB * 1024.0 * 1024.0));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's remarks on every window would bury the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--peak")
        return PeakChild(QString::fromLocal8Bit(argv[2]));
    // A page fault costs tens of microseconds on these virtual machines, so memory handed back to the
    // system and faulted in again would dominate every time. Freed memory stays in the process, for
    // the engine's runs and the document's alike, so the times compare work. The peak child runs as
    // the program does.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, -1);
    std::vector<int> sizes;
    for (int argument = 1; argument < argc; ++argument)
        sizes.push_back(std::atoi(argv[argument]));
    if (sizes.empty())
        sizes = {1'000, 10'000, 100'000};
    std::printf("doc_bench: each time the minimum of all runs in two seconds, and of at least 25 (9 at 100,000 tasks)\n");
    for (const int tasks : sizes)
        MeasureSize(tasks);
    return 0;
}
