// Speed of the INI engine on generated task lists of 1,000, 10,000 and 100,000 tasks.
// Every figure is the fastest of at least five runs in this process, printed as a ratio to the floor (a):
// reading the file into memory and splitting it into lines with memchr.
//
// Memory: glibc gives large freed blocks back to the system at once, and touching fresh pages again costs
// page faults that outweigh the work measured here. So the bench keeps freed memory inside the process
// (no mmap for allocations, no trimming); every run, the floor's included, then works on warm pages.
// The peak RSS figure comes from a separate process with the allocator's usual settings.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <unordered_map>
#include <vector>

// UTF-8 kept as bytes, SimpleIni's fastest mode and the same treatment the engine gives text.
#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <ini.h>

#include "TaskListGenerator.h"
#include "uBigIni.h"
#include "uFileCommit.h"

namespace {

// Every measurement runs at least five times, then keeps going while its summed timed seconds stay
// under 0.3, up to 1000 runs.
constexpr int kMinimumRuns = 5;
constexpr double kMinimumSeconds = 0.3;
constexpr int kMaximumRuns = 1000;
constexpr double kMiB = 1024.0 * 1024.0;

// Starts timing at construction; Seconds reads the time since then, so each measured part declares
// its watch just before the work it times.
class TStopwatch {
public:
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - FStart).count(); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point FStart = Clock::now();
};

// Each run times its own part (setting up and tearing down stay outside); the fastest run counts.
template <typename Run>
double Fastest(Run run)
{
    // Only the timed parts add to total, so setup does not use up the 0.3 s budget. E.g. a 0.1 ms
    // part runs until the cap of 1000 runs (0.1 s in all), while a 100 ms part stops after the
    // five required runs.
    double best = std::numeric_limits<double>::max(), total = 0;
    for (int runs = 0; runs < kMinimumRuns || (total < kMinimumSeconds && runs < kMaximumRuns); ++runs) {
        const double seconds = run();
        best = std::min(best, seconds);
        total += seconds;
    }
    return best;
}

// Two measurements to be compared with each other, taken in turns: the time an fsync takes drifts
// with the load on the disk, and alternating keeps the drift out of their ratio.
template <typename RunA, typename RunB>
std::pair<double, double> FastestInTurns(RunA runA, RunB runB)
{
    // Each turn runs A and then B and hands their sum to Fastest, so the number of turns follows
    // the pair's combined time, while each side keeps its own minimum across turns.
    double bestA = std::numeric_limits<double>::max(), bestB = bestA;
    Fastest([&] {
        const double a = runA(), b = runB();
        bestA = std::min(bestA, a);
        bestB = std::min(bestB, b);
        return a + b;
    });
    return {bestA, bestB};
}

void SplitLines(std::string_view text, std::vector<std::string_view>& lines)
{
    // Cleared first so the same vector is reused across runs. A CR before each LF is left out of
    // the view; a last line without LF is still kept, and a final LF adds no empty line. E.g.
    // "a\r\nb" gives "a" and "b".
    lines.clear();
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const auto found = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* const lineEnd = found ? found : end;
        // lineEnd > p keeps an empty line from reading the byte before its start.
        const char* const textEnd = lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        lines.emplace_back(p, size_t(textEnd - p));
        p = lineEnd + 1;
    }
}

// What loading a document reads: the Content index, then the seven keys of every task in that order.
size_t ReadAllTasks(TBigIniFile& ini, std::vector<std::string>& names)
{
    names.clear();
    // Fills names from the Content index; lengths and numbers read are summed into a checksum, and
    // main reports failure if all checksums together are zero.
    ini.ReadNumberedList("Content", names, "");
    size_t checksum = 0;
    for (const std::string& name : names) {
        checksum += ini.ReadString(name, "Title", "").size();
        checksum += ini.ReadBool(name, "Complete", false);
        checksum += ini.ReadString(name, "Notes", "").size();
        checksum += size_t(ini.ReadInteger(name, "Progress", 0));
        // Missing keys read as 0, and Priority as 2, the same defaults the SimpleIni version below
        // uses, so both sum the same figures.
        checksum += size_t(ini.ReadInteger(name, "Priority", 2));
        checksum += ini.ReadString(name, "AssociatedURL", "").size();
        checksum += ini.ReadString(name, "AssociatedFile", "").size();
    }
    return checksum;
}

// The same through the view-based reads: the index as views, then one section lookup per task.
size_t ReadAllTaskViews(TBigIniFile& ini, std::vector<std::string_view>& names)
{
    // Only four of the seven keys are read here, so (c) view covers less work than (c).
    static constexpr std::string_view kKeys[] = {"Title", "Complete", "Priority", "Notes"};
    names.clear();
    ini.ReadNumberedList(std::string_view("Content"), names, std::string_view());
    // One slot per entry in kKeys; ReadValues refills them for each section, and an empty slot
    // adds nothing to the checksum.
    std::optional<std::string_view> values[std::size(kKeys)];
    size_t checksum = 0;
    for (const std::string_view name : names) {
        ini.ReadValues(name, kKeys, values);
        for (const std::optional<std::string_view>& value : values)
            checksum += value ? value->size() : 0;
    }
    return checksum;
}

// The same lookups through SimpleIni's GetValue: the count comes from Content's Count key, each
// task name from its numbered key, and strtol turns text into numbers.
size_t ReadAllTasks(CSimpleIniA& ini)
{
    const long count = std::strtol(ini.GetValue("Content", "Count", "0"), nullptr, 10);
    size_t checksum = 0;
    for (long i = 1; i <= count; ++i) {
        const char* name = ini.GetValue("Content", std::to_string(i).c_str(), "");
        checksum += std::strlen(ini.GetValue(name, "Title", ""));
        checksum += size_t(std::strtol(ini.GetValue(name, "Complete", "0"), nullptr, 10) != 0);
        checksum += std::strlen(ini.GetValue(name, "Notes", ""));
        checksum += size_t(std::strtol(ini.GetValue(name, "Progress", "0"), nullptr, 10));
        checksum += size_t(std::strtol(ini.GetValue(name, "Priority", "2"), nullptr, 10));
        checksum += std::strlen(ini.GetValue(name, "AssociatedURL", ""));
        checksum += std::strlen(ini.GetValue(name, "AssociatedFile", ""));
    }
    return checksum;
}

// Stores every value under its section and key joined by a newline, so equal keys in different
// sections stay apart; a non-zero return tells ini_parse to go on.
int StoreInihValue(void* user, const char* section, const char* name, const char* value)
{
    auto& values = *static_cast<std::unordered_map<std::string, std::string>*>(user);
    values[std::string(section) + '\n' + name] = value;
    return 1;
}

// Seconds per measured part for one list size; PrintTable and PrintTargets turn them into ratios
// against floor, open, openRead or joinWrite.
struct TFigures {
    int tasks = 0;
    double fileMiB = 0;
    double floor = 0, open = 0, openRead = 0, openViews = 0, listFlush = 0, changeFlush = 0, joinWrite = 0;
    double inih = 0, simpleIni = 0, simpleIniRead = 0;
};

// Holds the path and the buffers that every run for one list size reuses, and sums all reading
// runs into FChecksum.
class TBench {
public:
    explicit TBench(std::string path) : FPath(std::move(path)) {}

    // Each figure is measured on its own, apart from (e) and join, which are taken in turns
    // because both end in an fsync.
    TFigures Measure(int tasks)
    {
        TFigures f;
        f.tasks = tasks;
        f.fileMiB = double(std::filesystem::file_size(FPath)) / kMiB;
        f.floor = Fastest([&] { return Floor(); });
        f.open = Fastest([&] { return Open(); });
        f.openRead = Fastest([&] { return OpenAndRead(); });
        f.openViews = Fastest([&] { return OpenAndReadViews(); });
        f.listFlush = Fastest([&] { return UnchangedListAndFlush(); });
        std::tie(f.changeFlush, f.joinWrite) = FastestInTurns([&] { return OneChangeAndFlush(); },
                                                              [&] { return JoinAndWrite(); });
        f.inih = Fastest([&] { return Inih(); });
        f.simpleIni = Fastest([&] { return SimpleIni(false); });
        f.simpleIniRead = Fastest([&] { return SimpleIni(true); });
        return f;
    }

    size_t Checksum() const { return FChecksum; }

private:
    // The reference every ratio divides by: the whole file read into FContent and cut into line
    // views, with no parsing.
    double Floor()
    {
        const TStopwatch watch;
        ReadWholeFile(FPath, FContent);
        SplitLines(std::string_view(FContent.data.get(), FContent.size), FLines);
        return watch.Seconds();
    }

    // Construction happens inside the timed span; the optional is destroyed only after Seconds has
    // been read, so tearing down is not counted.
    double Open()
    {
        std::optional<TBigIniFile> ini;
        const TStopwatch watch;
        ini.emplace(FPath);
        return watch.Seconds();
    }

    // Opening and reading all keys are timed together; the destructor again runs after the time is
    // taken.
    double OpenAndRead()
    {
        const TStopwatch watch;
        TBigIniFile ini(FPath);
        FChecksum += ReadAllTasks(ini, FNames);
        return watch.Seconds();
    }

    double OpenAndReadViews()
    {
        const TStopwatch watch;
        TBigIniFile ini(FPath);
        FChecksum += ReadAllTaskViews(ini, FViews);
        return watch.Seconds();
    }

    // Opening and reading the index happen before the watch starts, so only writing back the same
    // index and the flush are timed.
    double UnchangedListAndFlush()
    {
        TBigIniFile ini(FPath);
        FNames.clear();
        ini.ReadNumberedList("Content", FNames, "");
        const TStopwatch watch;
        ini.WriteNumberedList("Content", FNames);
        ini.UpdateFile();
        return watch.Seconds();
    }

    // Flips Complete on the middle task and flushes it to FPath, so each run writes the opposite
    // value and the next run reads that state.
    double OneChangeAndFlush()
    {
        TBigIniFile ini(FPath);
        FNames.clear();
        ini.ReadNumberedList("Content", FNames, "");
        // The middle entry of the index, e.g. entry 5000 of 10,000.
        const std::string& task = FNames[FNames.size() / 2];
        const bool complete = ini.ReadBool(task, "Complete", false);
        const TStopwatch watch;
        ini.WriteBool(task, "Complete", !complete);
        ini.UpdateFile();
        return watch.Seconds();
    }

    // The least any save can do: the same lines joined into one buffer, written with the same commit.
    double JoinAndWrite()
    {
        // Reads and splits the file untimed; in turns it runs after OneChangeAndFlush, so FLines
        // holds the file as that change left it.
        Floor();
        const TStopwatch watch;
        // Sizes the buffer first, each line plus two bytes for CR LF, so joining needs one
        // allocation.
        size_t size = 0;
        for (const std::string_view line : FLines)
            size += line.size() + 2;
        std::string joined;
        joined.reserve(size);
        for (const std::string_view line : FLines) {
            joined += line;
            joined += "\r\n";
        }
        WriteFileAtomically(FPath, joined);
        return watch.Seconds();
    }

    double Inih()
    {
        std::unordered_map<std::string, std::string> values;
        const TStopwatch watch;
        // ini_parse returns a negative value when the file cannot be opened or memory runs out,
        // and that ends the bench.
        if (ini_parse(FPath.c_str(), StoreInihValue, &values) < 0)
            throw std::runtime_error("inih cannot read " + FPath);
        // The time is read before the map's size goes into the checksum and before the map is
        // destroyed.
        const double seconds = watch.Seconds();
        FChecksum += values.size();
        return seconds;
    }

    double SimpleIni(bool readTasks)
    {
        std::optional<CSimpleIniA> ini;
        const TStopwatch watch;
        // The true argument to CSimpleIniA sets its UTF-8 mode.
        ini.emplace(true);
        if (ini->LoadFile(FPath.c_str()) < 0)
            throw std::runtime_error("SimpleIni cannot load " + FPath);
        if (readTasks)
            FChecksum += ReadAllTasks(*ini);
        return watch.Seconds();
    }

    std::string FPath;
    // Buffer from the latest Floor; FLines points into it, so each Floor call refreshes both
    // together.
    TFileContent FContent;
    std::vector<std::string_view> FLines; // views into FContent
    std::vector<std::string> FNames;
    std::vector<std::string_view> FViews;
    // Summed over every reading run; Checksum hands it to main.
    size_t FChecksum = 0;
};

// Peak RSS in KiB of a fresh process that runs ini_bench in `mode` on `path` ("" opens nothing).
// The child reports its own high-water mark: the one the kernel keeps for children also counts
// the pages this process had at the fork.
long PeakRssOfChild(const char* mode, const std::string& path)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    // The child's stdout is the pipe's write end; it execs this same binary in the given mode,
    // whose main prints its own peak before anything else.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::execl("/proc/self/exe", "ini_bench", mode, path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char report[64] = {};
    // One read of at most 63 bytes takes the report "peak checksum"; strtol stops at the space, so
    // only the peak in KiB is returned.
    const ssize_t got = ::read(pipeFds[0], report, sizeof report - 1);
    ::close(pipeFds[0]);
    int status = 0;
    // A failed fork, a failed exec (exit 127), a non-zero exit or no output all give -1.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || got <= 0)
        return -1;
    return std::strtol(report, nullptr, 10);
}

// VmHWM in /proc/self/status is this process's peak resident set in kB; -1 if no such line is
// found.
long OwnPeakRss()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:"))
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

constexpr const char* kReadMode = "--read-only";
constexpr const char* kChangeMode = "--change-and-flush";

// Child mode for PeakRssOfChild: does the full read of (c), then prints its peak RSS and the
// checksum.
int ReadOnly(const std::string& path)
{
    TBigIniFile ini(path);
    std::vector<std::string> names;
    const size_t checksum = ReadAllTasks(ini, names);
    std::printf("%ld %zu\n", OwnPeakRss(), checksum);
    return 0;
}

// What a save after ticking one check box costs: open, one change, flush.
int ChangeAndFlush(const std::string& path)
{
    TBigIniFile ini(path);
    std::vector<std::string> names;
    ini.ReadNumberedList("Content", names, "");
    // An empty index skips the change, but the file is still flushed.
    if (!names.empty()) {
        const std::string& task = names[names.size() / 2];
        ini.WriteBool(task, "Complete", !ini.ReadBool(task, "Complete", false));
    }
    ini.UpdateFile();
    std::printf("%ld %zu\n", OwnPeakRss(), names.size());
    return 0;
}

const char* Verdict(bool met)
{
    return met ? "met" : "MISSED";
}

void PrintTable(const std::vector<TFigures>& all)
{
    std::printf("Fastest of >= %d runs; (b)-(e) as multiples of the floor (a)\n\n", kMinimumRuns);
    std::printf("%8s %9s %10s | %6s %8s %8s %8s %8s %10s | %6s %9s %11s\n", "tasks", "file MiB", "(a) ms", "(b)",
                "(c)", "(c) view", "(d)", "(e)", "(e)/join", "inih", "SimpleIni", "SimpleIni+r");
    for (const TFigures& f : all) {
        // Only (a) is printed in milliseconds; every other column is a ratio, e.g. a 6 ms open
        // over a 2 ms floor shows 3.00.
        std::printf("%8d %9.1f %10.3f | %6.2f %8.2f %8.2f %8.3f %8.2f %10.2f | %6.1f %9.1f %11.1f\n", f.tasks,
                    f.fileMiB, f.floor * 1000, f.open / f.floor, f.openRead / f.floor, f.openViews / f.floor,
                    f.listFlush / f.floor, f.changeFlush / f.floor, f.changeFlush / f.joinWrite, f.inih / f.floor,
                    f.simpleIni / f.floor, f.simpleIniRead / f.floor);
    }
    std::printf("\n(a) read + memchr split  (b) open  (c) open + 7 keys of every task  (c) view: open + the Content\n"
                "index as views + ReadValues of 4 keys per task  (d) WriteNumberedList of the unchanged Content +\n"
                "UpdateFile  (e) one Complete changed + flush  join: the same lines joined and written once with the\n"
                "same fsync and rename  SimpleIni+r: load + the same lookups as (c)\n\n");
}

void PrintTargets(const std::vector<TFigures>& all)
{
    for (const TFigures& f : all) {
        // Lists of fewer than 10,000 tasks are not judged.
        if (f.tasks < 10000)
            continue;
        std::printf("%d tasks: (b) %.2f <= 2 %s; (c) %.2f <= 8 %s; (d) %.3f <= 0.5 %s; (e)/join %.2f <= 2 %s\n",
                    f.tasks, f.open / f.floor, Verdict(f.open <= 2 * f.floor), f.openRead / f.floor,
                    Verdict(f.openRead <= 8 * f.floor), f.listFlush / f.floor, Verdict(f.listFlush <= 0.5 * f.floor),
                    f.changeFlush / f.joinWrite, Verdict(f.changeFlush <= 2 * f.joinWrite));
        // These three hold the other parsers to at least five times the engine's time.
        std::printf("    inih/(b) %.1f >= 5 %s; SimpleIni/(b) %.1f >= 5 %s; (SimpleIni+r)/(c) %.1f >= 5 %s\n",
                    f.inih / f.open, Verdict(f.inih >= 5 * f.open), f.simpleIni / f.open,
                    Verdict(f.simpleIni >= 5 * f.open), f.simpleIniRead / f.openRead,
                    Verdict(f.simpleIniRead >= 5 * f.openRead));
    }
    // Takes the last two entries as the 100,000 and 10,000 task lists, the order main measures
    // them in; ten times the tasks may make (c) at most twelve times slower, printed beside the
    // floor's own growth.
    const auto& large = all.back();
    const auto& medium = all[all.size() - 2];
    std::printf("(c) growth 100,000 / 10,000 tasks: %.1f <= 12 %s (the floor's own growth: %.1f)\n",
                large.openRead / medium.openRead, Verdict(large.openRead <= 12 * medium.openRead),
                large.floor / medium.floor);
}

void PrintPeakRss(const std::string& path, const TFigures& largest)
{
    // The baseline child gets an empty path; children report KiB, divided by 1024 here for MiB.
    const long baseline = PeakRssOfChild(kReadMode, "");
    const long peak = PeakRssOfChild(kReadMode, path);
    // E.g. a 20 MiB file allows 2 × 20 + 10 = 50 MiB.
    const double limit = 2 * largest.fileMiB + 10;
    std::printf("Peak RSS of a process opening the %d-task file and reading all keys: %.1f MiB (an empty process: "
                "%.1f MiB); file %.1f MiB; limit 2 x file + 10 MiB = %.1f MiB %s\n",
                largest.tasks, double(peak) / 1024, double(baseline) / 1024, largest.fileMiB, limit,
                Verdict(peak >= 0 && double(peak) / 1024 <= limit));
    const long flushPeak = PeakRssOfChild(kChangeMode, path);
    std::printf("Peak RSS of a process opening the %d-task file, changing one key and flushing: %.1f MiB, "
                "%.2f x the file above the empty process\n",
                largest.tasks, double(flushPeak) / 1024, (double(flushPeak - baseline) / 1024) / largest.fileMiB);
}

} // namespace

int main(int argc, char** argv)
{
    // Child modes are handled before the mallopt calls, so the children run with the allocator's
    // usual settings.
    if (argc == 3 && std::strcmp(argv[1], kReadMode) == 0)
        return ReadOnly(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], kChangeMode) == 0)
        return ChangeAndFlush(argv[2]);

    // No allocations through mmap and a trim threshold of INT_MAX keep freed memory inside the
    // process, as the header describes.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());

    std::string folder = (std::filesystem::temp_directory_path() / "ini_bench-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX inside folder's own buffer, so folder then names the
    // created directory.
    if (!::mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    std::vector<TFigures> all;
    std::string largestPath;
    size_t checksum = 0;
    // Each list size is its own seed, so every run of the bench generates the same files.
    for (const int tasks : {1000, 10000, 100000}) {
        const std::string path = folder + "/tasks-" + std::to_string(tasks) + ".zeliToDoSimple";
        // The temporary stream is flushed and closed at the end of this statement, before TBench
        // reads the file.
        std::ofstream(path, std::ios::binary) << GenerateTaskList(tasks, unsigned(tasks));
        TBench bench(path);
        all.push_back(bench.Measure(tasks));
        checksum += bench.Checksum();
        largestPath = path;
    }
    PrintTable(all);
    PrintTargets(all);
    PrintPeakRss(largestPath, all.back());
    std::filesystem::remove_all(folder);
    // Exits with 1 if the checksums of all sizes sum to zero.
    return checksum == 0 ? 1 : 0;
}
