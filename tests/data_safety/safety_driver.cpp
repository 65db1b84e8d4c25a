// Drives real document saves for the data-safety tests, as the main form does after each click:
//   safety_driver ROOT FIRST_STEP [--saves N] [options below]
// It opens ROOT's list (see SafetyFolder), then for each step from FIRST_STEP applies that step's change
// and saves, N times or until it is killed. After each completed save it notes the step and the
// list's bytes in ROOT/record. It tells where it is on standard output, one line each:
//   "loaded", "begin K", "end K", "fail K <reason>", "load told <reason>" (a load that opened the
//   list but could not update the recent list), and with --fault "calls N fired F".
// --in-place   the deliberately unsafe control: saves a shadow copy, then rewrites the list in place
// --named-temps commits through named temp files, as on file systems without unnamed ones
// --fault      arms the preloaded fault shim for the first save from ZELI_FAULT="call nth errno action"
// --again-on-stdin  after each save, saves once more (with no new change) for each line read from
//                   standard input, until its end
// --reset-recent    removes the settings file after the load, so that the first save writes it again
// --settings FILE   uses FILE as the settings file (another instance may share it) and after each save
//                   also stores the list as the last file there, as the program does when it closes

#include "FaultShim.h"
#include "SafetyFolder.h"
#include "SafetySteps.h"
#include "SaveRecord.h"
#include "uBigIni.h"
#include "uFileCommit.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

struct Options {
    QString root;
    int firstStep = 1;
    long saves = -1;  // until killed
    bool inPlace = false;
    bool namedTemps = false;
    bool fault = false;
    bool again = false;
    bool resetRecent = false;
    QString settings;  // "" for the folder's own
};

void Say(const std::string& line)
{
    const std::string text = line + '\n';
    [[maybe_unused]] const ssize_t ignored = ::write(STDOUT_FILENO, text.data(), text.size());
}

Options ParseOptions(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROOT FIRST_STEP [options]\n", argv[0]);
        std::exit(2);
    }
    Options options;
    options.root = QString::fromLocal8Bit(argv[1]);
    options.firstStep = std::atoi(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--saves" && i + 1 < argc)
            options.saves = std::atol(argv[++i]);
        else if (option == "--in-place")
            options.inPlace = true;
        else if (option == "--named-temps")
            options.namedTemps = true;
        else if (option == "--fault")
            options.fault = true;
        else if (option == "--again-on-stdin")
            options.again = true;
        else if (option == "--reset-recent")
            options.resetRecent = true;
        else if (option == "--settings" && i + 1 < argc)
            options.settings = QString::fromLocal8Bit(argv[++i]);
    }
    return options;
}

// The unsafe way to save, kept slow on purpose so that kills land inside it.
void WriteInPlace(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot open the list in place");
    constexpr qsizetype chunk = 256;
    for (qsizetype done = 0; done < bytes.size(); done += chunk) {
        if (::write(fd, bytes.constData() + done, size_t(std::min(chunk, bytes.size() - done))) < 0)
            break;
        ::usleep(20);
    }
    ::close(fd);
}

void ArmFault(const SafetyFolder& folder)
{
    const FaultShim* shim = FaultShim::Find();
    const char* fault = std::getenv("ZELI_FAULT");
    if (!shim || !fault) {
        std::fprintf(stderr, "--fault needs the preloaded shim and ZELI_FAULT\n");
        std::exit(2);
    }
    std::istringstream fields(fault);
    std::string call;
    long nth = 0;
    int error = 0;
    int action = 0;
    fields >> call >> nth >> error >> action;
    shim->Arm(call, QFile::encodeName(folder.root).toStdString(), nth, error, FaultShim::Action(action));
}

void ReportFault()
{
    const FaultShim* shim = FaultShim::Find();
    shim->Disarm();
    Say("calls " + std::to_string(shim->Count()) + " fired " + std::to_string(shim->Fired()));
}

class Driver {
public:
    explicit Driver(const Options& options)
        : FOptions(options), FFolder(options.root, options.settings), FOpen(FFolder)
    {
    }

    void Run()
    {
        if (FOptions.inPlace)
            WriteFileBytes(FFolder.shadow, ReadFileBytes(FFolder.list));
        Load();
        if (FOptions.resetRecent)
            QFile::remove(FFolder.settings);
        Say("loaded");
        for (long save = 0; FOptions.saves < 0 || save < FOptions.saves; ++save) {
            const int step = FOptions.firstStep + int(save);
            Say("begin " + std::to_string(step));
            ApplyStep(FOpen, step);
            if (FOptions.fault && save == 0)
                ArmFault(FFolder);
            Save(step);
            if (FOptions.fault && save == 0)
                ReportFault();
            while (FOptions.again && WaitForGoAhead())
                Save(step);
        }
    }

private:
    // A load that could not update the recent list has still opened the list, as in the program.
    void Load()
    {
        try {
            FOpen.document.LoadFile(Target());
        } catch (const std::exception& error) {
            if (!FOpen.document.Ini())
                throw;
            Say(std::string("load told ") + error.what());
        }
    }

    QString Target() const { return FOptions.inPlace ? FFolder.shadow : FFolder.list; }

    void Save(int step)
    {
        try {
            FOpen.document.SaveFile(Target());
            if (FOptions.inPlace)
                WriteInPlace(FFolder.list, ReadFileBytes(FFolder.shadow));
        } catch (const std::exception& error) {
            Say("fail " + std::to_string(step) + " " + error.what());
            return;
        }
        WriteSaveRecord(FFolder.record, {step, ReadFileBytes(FFolder.list)});
        if (!FOptions.settings.isEmpty())
            StoreLastFile();
        Say("end " + std::to_string(step));
    }

    void StoreLastFile()
    {
        try {
            TBigIniFile settings(QFile::encodeName(FFolder.settings).toStdString());
            settings.WriteString("Options", "LastFile", QFile::encodeName(FFolder.list).toStdString());
            settings.WriteString("Options", "LastDir", QFile::encodeName(FFolder.lists).toStdString());
            settings.UpdateFile();
        } catch (const std::exception& error) {
            Say(std::string("settings failed ") + error.what());
        }
    }

    static bool WaitForGoAhead()
    {
        std::string line;
        return bool(std::getline(std::cin, line));
    }

    const Options FOptions;
    const SafetyFolder FFolder;
    SafetyDocument FOpen;
};

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    if (options.namedTemps)
        SetUnnamedTempFilesAllowed(false);
    try {
        Driver(options).Run();
    } catch (const std::exception& error) {
        Say(std::string("error ") + error.what());
        return 1;
    }
    return 0;
}
