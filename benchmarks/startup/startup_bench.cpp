// Start-up cost of the program against an empty Qt Widgets program started the same way: the time from
// starting the process until its window (the viewer) is mapped by the X server and named after the list it
// shows, and the resident memory once the program has been idle for a while. The program runs with an empty list and with a list of 10,000 tasks.
//
//   startup_bench [ROUNDS]   re-runs itself under xvfb-run, so every figure comes from the same display
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn, so each child inherits the HOME and XDG_DATA_HOME that Measure sets just
// before.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A program that shows no matching window within 30 s fails the run; RSS is read after 2 s of
// idling.
constexpr auto windowTimeout = std::chrono::seconds(30);
constexpr auto idleTime = std::chrono::seconds(2);
constexpr int largeListSize = 10000;

struct Sample {
    double startMs = 0;
    double rssMiB = 0;
};

// samples gets one Sample per counted round; windowTitle has to equal the window's name byte for
// byte.
struct Case {
    const char* label;
    std::string program;
    std::vector<std::string> arguments;
    std::string windowTitle;
    std::vector<Sample> samples;
};

// Watches the X server for a program's window: mapped, and carrying the title the program gives it once
// its content is loaded (the viewer is mapped early and named after the list it shows).
class WindowWatch {
public:
    // Subscribes to substructure notifications on the root window so map events of top-level
    // windows arrive, and interns _NET_WM_PID, whose name is 11 bytes long; if the reply fails,
    // FPidAtom stays XCB_ATOM_NONE.
    WindowWatch()
        : FConnection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(FConnection))
            throw std::runtime_error("cannot connect to the X display");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(FConnection, root, XCB_CW_EVENT_MASK, &mask);
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(FConnection, 0, 11, "_NET_WM_PID");
        if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(FConnection, cookie, nullptr)) {
            FPidAtom = reply->atom;
            std::free(reply);
        }
        xcb_flush(FConnection);
    }
    ~WindowWatch() { xcb_disconnect(FConnection); }
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // Returns when a window of process `pid` was both mapped and named `title`, or nothing by `deadline`.
    std::optional<Clock::time_point> WaitForWindow(pid_t pid, const std::string& title, Clock::time_point deadline)
    {
        // Windows of pid mapped during this call; a title change counts only for one of these.
        std::vector<xcb_window_t> mapped;
        while (Clock::now() < deadline) {
            // Drains every queued event before waiting; each event's time is taken when it is
            // dequeued, not when it is handled.
            while (xcb_generic_event_t* event = xcb_poll_for_event(FConnection)) {
                const Clock::time_point when = Clock::now();
                // Masks off the bit X sets on events sent by other clients, leaving the event
                // type.
                const uint8_t type = event->response_type & 0x7f;
                xcb_window_t window = 0;
                if (type == XCB_MAP_NOTIFY) {
                    window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                    // Follows only windows whose _NET_WM_PID is the spawned process, and asks for
                    // their property changes so a later rename arrives.
                    if (PropertyNumber(window, FPidAtom) == uint32_t(pid)) {
                        mapped.push_back(window);
                        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                        xcb_change_window_attributes(FConnection, window, XCB_CW_EVENT_MASK, &mask);
                        xcb_flush(FConnection);
                    }
                } else if (type == XCB_PROPERTY_NOTIFY) {
                    const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
                    if (change->atom == XCB_ATOM_WM_NAME)
                        window = change->window;
                }
                std::free(event);
                // The name is checked on the map event too, so a window titled before it was
                // mapped matches at once.
                if (window && std::find(mapped.begin(), mapped.end(), window) != mapped.end()
                    && WindowName(window) == title)
                    return when;
            }
            // Waits at most 50 ms for more events, so the deadline is checked at least that often.
            pollfd descriptor{xcb_get_file_descriptor(FConnection), POLLIN, 0};
            poll(&descriptor, 1, 50);
        }
        return std::nullopt;
    }

private:
    std::string Property(xcb_window_t window, xcb_atom_t property)
    {
        // Asks for up to 256 32-bit units, 1 KiB, of any type; without a reply the result is
        // empty.
        const xcb_get_property_cookie_t cookie
            = xcb_get_property(FConnection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(FConnection, cookie, nullptr);
        if (!reply)
            return {};
        std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                          size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
        return value;
    }

    std::string WindowName(xcb_window_t window) { return Property(window, XCB_ATOM_WM_NAME); }

    uint32_t PropertyNumber(xcb_window_t window, xcb_atom_t property)
    {
        const std::string value = Property(window, property);
        uint32_t number = 0;
        // Only a value of exactly four bytes is read, in host byte order; any other size or a
        // missing property gives 0.
        if (value.size() == sizeof number)
            std::memcpy(&number, value.data(), sizeof number);
        return number;
    }

    xcb_connection_t* FConnection;
    xcb_atom_t FPidAtom = XCB_ATOM_NONE;
};

std::string NewTaskName(int number)
{
    char name[40];
    // The number goes into both hex fields; e.g. 255 gives {000000FF-0000-4000-8000-0000000000FF}.
    std::snprintf(name, sizeof name, "{%08X-0000-4000-8000-%012X}", unsigned(number), unsigned(number));
    return name;
}

void WriteTaskList(const fs::path& path, int count)
{
    // Index first, then the sections; the Complete comparison is written as 0 or 1 by the stream's
    // default bool formatting.
    std::ofstream out(path, std::ios::binary);
    out << "[Content]\r\nCount=" << count << "\r\n";
    for (int i = 1; i <= count; ++i)
        out << i << '=' << NewTaskName(i) << "\r\n";
    for (int i = 1; i <= count; ++i)
        out << "\r\n[" << NewTaskName(i) << "]\r\nTitle=Task number " << i << " with a title of usual length\r\n"
            << "Complete=" << (i % 3 == 0) << "\r\nNotes=\r\nProgress=" << (i % 101) << "\r\nPriority=" << (i % 6)
            << "\r\nAssociatedURL=http://\r\n";
}

double ResidentMiB(pid_t pid)
{
    // VmRSS is in kB, so dividing by 1024 gives MiB; 0 if the line cannot be read.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

void EndProcess(pid_t pid)
{
    // SIGTERM first, polled every 20 ms for up to 10 s, then SIGKILL and a blocking wait, so the
    // child is reaped before the next run starts.
    kill(pid, SIGTERM);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Starts the case's program in a fresh home, times its window and measures its memory once idle.
Sample Measure(WindowWatch& watch, const Case& run, const fs::path& home)
{
    // Each run gets its own home, removed after it, so no run sees the settings or backups of an
    // earlier one.
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);

    std::vector<char*> argv{const_cast<char*>(run.program.c_str())};
    for (const std::string& argument : run.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The clock starts before posix_spawn, so creating the process counts in the start-up time.
    const Clock::time_point started = Clock::now();
    pid_t pid = 0;
    if (const int error = posix_spawn(&pid, run.program.c_str(), nullptr, nullptr, argv.data(), environ))
        throw std::runtime_error(run.program + ": " + std::strerror(error));
    const std::optional<Clock::time_point> shown = watch.WaitForWindow(pid, run.windowTitle, started + windowTimeout);
    if (!shown) {
        EndProcess(pid);
        throw std::runtime_error(std::string(run.label) + ": no window \"" + run.windowTitle + "\"");
    }
    std::this_thread::sleep_for(idleTime);
    // The time runs to the window's match, not to the end of the idle wait; RSS is read after that
    // wait.
    const Sample sample{std::chrono::duration<double, std::milli>(*shown - started).count(), ResidentMiB(pid)};
    EndProcess(pid);
    fs::remove_all(home);
    return sample;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Sorts a copy and takes index size / 2, the upper middle for an even count; e.g. four values
    // give the third smallest.
    return values[values.size() / 2];
}

double MedianOf(const Case& run, double Sample::*field)
{
    std::vector<double> values;
    for (const Sample& sample : run.samples)
        values.push_back(sample.*field);
    return Median(values);
}

void PrintTable(const std::vector<Case>& cases, int rounds)
{
    // The first case is the yardstick; every ratio divides by its medians.
    const double baseStart = MedianOf(cases.front(), &Sample::startMs);
    const double baseRss = MedianOf(cases.front(), &Sample::rssMiB);
    std::printf("Start-up under Xvfb, median of %d rounds; RSS after %lld s idle\n\n", rounds,
                static_cast<long long>(idleTime.count()));
    std::printf("| %-34s | %13s | %11s | %8s | %9s |\n", "program", "to window, ms", "ratio", "RSS, MiB", "ratio");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(15, '-').c_str(),
                std::string(13, '-').c_str(), std::string(10, '-').c_str(), std::string(11, '-').c_str());
    for (const Case& run : cases) {
        const double start = MedianOf(run, &Sample::startMs);
        const double rss = MedianOf(run, &Sample::rssMiB);
        std::printf("| %-34s | %13.0f | %10.2fx | %8.1f | %8.2fx |\n", run.label, start, start / baseStart, rss,
                    rss / baseRss);
    }
}

int RunInsideDisplay(int rounds)
{
    // Unset so the programs use the X display from xvfb-run, the one WindowWatch observes.
    unsetenv("QT_QPA_PLATFORM");
    char folderPattern[] = "/tmp/startup-bench-XXXXXX";
    if (!mkdtemp(folderPattern))
        throw std::runtime_error("cannot make a scratch folder");
    const fs::path folder = folderPattern;
    const fs::path largeList = folder / "Large.zeliToDoSimple";
    WriteTaskList(largeList, largeListSize);

    std::vector<Case> cases{
        {"empty Qt Widgets program", EMPTY_PROGRAM_FILE, {}, "Empty Qt Widgets program", {}},
        {"zeliToDoSimple, empty list", PROGRAM_FILE, {}, "Wrenlow.zeliToDo", {}},
        {"zeliToDoSimple, 10,000 tasks", PROGRAM_FILE, {largeList.string()}, "Large.zeliToDoSimple", {}},
    };
    WindowWatch watch;
    // The first round warms the file cache and the font cache and is not counted.
    for (int round = 0; round <= rounds; ++round)
        for (Case& run : cases) {
            // Every case of a round uses the same home path; Measure removes it after each run, so
            // each still starts fresh.
            const Sample sample = Measure(watch, run, folder / ("home-" + std::to_string(round)));
            if (round > 0)
                run.samples.push_back(sample);
        }
    fs::remove_all(folder);
    PrintTable(cases, rounds);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // At least one counted round; 7 without an argument.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // On the first start the marker is set and the process replaces itself with xvfb-run running
    // this same binary; that second start sees the marker and measures.
    if (!std::getenv("STARTUP_BENCH_INSIDE_DISPLAY")) {
        setenv("STARTUP_BENCH_INSIDE_DISPLAY", "1", 1);
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        const std::string roundsText = std::to_string(rounds);
        execlp("xvfb-run", "xvfb-run", "--auto-servernum", "--server-args=-screen 0 1280x1024x24", self.c_str(),
               roundsText.c_str(), static_cast<char*>(nullptr));
        // execlp returns only when it fails.
        std::perror("xvfb-run");
        return 1;
    }
    try {
        return RunInsideDisplay(rounds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 1;
    }
}
