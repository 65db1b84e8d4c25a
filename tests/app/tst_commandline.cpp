/*
 * Tests the command-line handling. It checks which first argument asks for help or version
 * information, which problem a list argument has, and how an unusable list argument is reported in
 * a warning while the last list opens instead. It also checks that the built program prints help
 * or version text and exits even with no display. MakePathOfKind builds each kind of file-system
 * object inside a temporary folder, and RunProgram starts the real executable as a separate
 * process with its display variables removed.
 */
#include "ModalDriver.h"
#include "TestHome.h"
#include "uCommandLine.h"
#include "uMain.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Registering the optional lets QTest store it in a data column and hand it back through QFETCH.
Q_DECLARE_METATYPE(std::optional<InformationRequest>)

namespace {

// Root reads any file whatever its permissions, but not this write-only kernel setting.
const QString writeOnlyForRoot = QStringLiteral("/proc/sys/vm/compact_memory");

// Makes the file system object a row names inside `folder` and returns its path.
QString MakePathOfKind(const QString& kind, const QTemporaryDir& folder)
{
    // Every kind is made under the same name inside the temporary folder, and it goes away when
    // the QTemporaryDir is destroyed.
    const QString path = folder.filePath(QStringLiteral("item"));
    // As root, dropping permissions would not make a file unreadable, so the fixed system path is
    // returned instead.
    if (kind == QLatin1String("unreadable") && geteuid() == 0)
        return writeOnlyForRoot;
    if (kind == QLatin1String("list") || kind == QLatin1String("unreadable")) {
        // The unreadable case starts as a valid list and then keeps only owner write permission,
        // so opening it is the only step that can fail.
        TestHome::Write(path, "[Content]\r\nCount=0\r\n");
        if (kind == QLatin1String("unreadable"))
            QFile::setPermissions(path, QFile::WriteOwner);
    } else if (kind == QLatin1String("folder")) {
        QDir().mkpath(path);
    } else if (kind == QLatin1String("pipe")) {
        // A named pipe is expected to be refused as not a regular file without being opened, since
        // reading it would wait for a writer.
        mkfifo(QFile::encodeName(path).constData(), 0600);
    } else if (kind == QLatin1String("link to folder")) {
        QDir().mkpath(folder.filePath(QStringLiteral("target")));
        // A symbolic link to a folder is expected to be reported as a folder, so the check follows
        // the link.
        QFile::link(folder.filePath(QStringLiteral("target")), path);
    } else if (kind == QLatin1String("device")) {
        // An existing character device is returned as it is rather than created.
        return QStringLiteral("/dev/zero");
    }
    // For the "missing" kind no branch matches, so the returned path names nothing on disk.
    return path;
}

struct ProgramRun {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString output;
};

// Runs the real program with no display at all unless the arguments name a Qt platform.
ProgramRun RunProgram(const QStringList& arguments)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these removed Qt has no display to connect to, so help and version must be answered
    // without opening any window; only the last data row names a platform itself.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PROGRAM_FILE), arguments);
    // The wait allows at most 20 seconds. A program that hangs is killed and the second wait
    // collects it, so its exit status reads as a crash and the test fails rather than hanging.
    if (!program.waitForFinished(20000))
        program.kill();
    program.waitForFinished();
    // Only standard output is captured and compared; standard error is ignored.
    return {program.exitCode(), program.exitStatus(), QString::fromLocal8Bit(program.readAllStandardOutput())};
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void onlyAFirstArgumentOfOurOwnAsks_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<std::optional<InformationRequest>>("expected");
        // An empty optional means the arguments ask for no information and are taken as lists to
        // open.
        const std::optional<InformationRequest> none;
        QTest::newRow("no arguments") << QStringList{} << none;
        QTest::newRow("--help") << QStringList{"--help"} << std::optional(InformationRequest::Help);
        QTest::newRow("-h") << QStringList{"-h"} << std::optional(InformationRequest::Help);
        QTest::newRow("--version") << QStringList{"--version"} << std::optional(InformationRequest::Version);
        QTest::newRow("-v") << QStringList{"-v"} << std::optional(InformationRequest::Version);
        // Only the first argument decides: "-v" wins over a later "--help", and in the next row a
        // list name placed first hides "--help" entirely.
        QTest::newRow("first wins") << QStringList{"-v", "--help"} << std::optional(InformationRequest::Version);
        QTest::newRow("a list first") << QStringList{"todo.zeliToDoSimple", "--help"} << none;
        // Matching is exact and case-sensitive, so unknown dash options, "-V", longer words,
        // "=value" forms, a lone dash and an empty argument are all treated as list names.
        QTest::newRow("other dash option is a list") << QStringList{"-x"} << none;
        QTest::newRow("capital V is a list") << QStringList{"-V"} << none;
        QTest::newRow("longer word is a list") << QStringList{"--helpful"} << none;
        QTest::newRow("option with value is a list") << QStringList{"--version=2"} << none;
        QTest::newRow("single dash is a list") << QStringList{"-"} << none;
        QTest::newRow("empty argument") << QStringList{""} << none;
    }
    void onlyAFirstArgumentOfOurOwnAsks()
    {
        QFETCH(QStringList, arguments);
        QFETCH(std::optional<InformationRequest>, expected);
        QCOMPARE(InformationRequestOf(arguments), expected);
    }

    void listArgumentProblems_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        // An empty problem string means the argument is acceptable; a missing file passes because
        // the list is created later.
        QTest::newRow("readable list") << "list" << "";
        QTest::newRow("missing list is created later") << "missing" << "";
        QTest::newRow("folder") << "folder" << "It is a folder.";
        QTest::newRow("link to a folder") << "link to folder" << "It is a folder.";
        QTest::newRow("pipe is not opened") << "pipe" << "It is not a regular file.";
        QTest::newRow("endless device") << "device" << "It is not a regular file.";
        QTest::newRow("unreadable") << "unreadable" << "It cannot be read: Permission denied.";
    }
    void listArgumentProblems()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        // If the program runs as root and the system path is absent, nothing exists that root
        // cannot read, so this row is skipped.
        if (kind == QLatin1String("unreadable") && geteuid() == 0 && !QFileInfo::exists(writeOnlyForRoot))
            QSKIP("no file here that root cannot read");
        QTemporaryDir folder;
        QCOMPARE(ListArgumentProblem(MakePathOfKind(kind, folder)), problem);
    }

    void emptyNameIsAProblem()
    {
        // A null name gets its own message before any file-system check is made.
        QCOMPARE(ListArgumentProblem(QString()), QStringLiteral("The name is empty."));
    }

    void aListThatCanBeOpenedPassesUntouched()
    {
        QTemporaryDir folder;
        const QStringList arguments{MakePathOfKind(QStringLiteral("list"), folder), QStringLiteral("more")};
        // An openable list passes with every argument after it unchanged. "-notes" is no
        // information request and names nothing on disk, so it passes like a missing list would.
        QCOMPARE(OpenableArguments(arguments), arguments);
        QCOMPARE(OpenableArguments({QStringLiteral("-notes")}), QStringList{QStringLiteral("-notes")});
    }

    void aFolderIsNamedInAWarningAndTheLastListOpens()
    {
        TestHome home;
        const QString lastList = home.Path(QStringLiteral("Last.zeliToDoSimple"));
        // Settings written in advance point LastFile at a list in the home folder that does not
        // exist yet.
        TestHome::Write(home.SettingsFile(), "[Options]\r\nLastFile=" + lastList.toUtf8() + "\r\n\r\n");
        const QString folder = home.Path(QStringLiteral("lists"));
        QDir().mkpath(folder);

        QString title, message;
        // The warning is modal, so its handler must be registered before OpenableArguments runs.
        WhenModalShown([&](QWidget* dialog) {
            title = dialog->windowTitle();
            message = dialog->findChild<QPlainTextEdit*>(QStringLiteral("memMSG"))->toPlainText();
            dialog->close();
        });
        const QStringList arguments = OpenableArguments({folder});
        QCOMPARE(title, QStringLiteral("zeliToDoSimple"));
        // The message names the rejected folder, then the problem text from the folder check, then
        // says that the last list is opened instead.
        QCOMPARE(message, QStringLiteral("Cannot open this task list:\n%1\nIt is a folder.\n"
                                         "The last list is opened instead.")
                              .arg(folder));

        // The returned arguments are expected to no longer name the folder, so the window falls
        // back to the LastFile list.
        TfrmMain main(arguments);
        QCOMPARE(main.Document().CurrentFile(), lastList);
        main.SetCloseReporting(TfrmMain::CloseReporting::StandardError);
        main.close();
        // Closing writes the settings back, still naming the last list.
        QVERIFY(TestHome::Read(home.SettingsFile()).contains("LastFile=" + lastList.toUtf8()));
    }

    void versionComesFromTheVersionResource()
    {
        // The version comes from the built program's version resource; a plain list file has no
        // such resource, so the fallback text is expected.
        QCOMPARE(VersionText(QStringLiteral(PROGRAM_FILE)), QStringLiteral("zeliToDoSimple 1.0.0.110\n"));
        QTemporaryDir folder;
        const QString plain = MakePathOfKind(QStringLiteral("list"), folder);
        QCOMPARE(VersionText(plain), QStringLiteral("zeliToDoSimple (version unknown)\n"));
    }

    void programAnswersAndExits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        // The help text is built in this process and compared with what the separate program
        // prints, so both must produce it the same way.
        const QString help = HelpText();
        const QString version = QStringLiteral("zeliToDoSimple 1.0.0.110\n");
        QTest::newRow("--help without a display") << QStringList{"--help"} << help;
        QTest::newRow("-h without a display") << QStringList{"-h"} << help;
        QTest::newRow("--version without a display") << QStringList{"--version"} << version;
        QTest::newRow("-v without a display") << QStringList{"-v"} << version;
        // The program is expected to pass over Qt's own options and their values, so "-v" still
        // counts as the first argument.
        QTest::newRow("after Qt's own options") << QStringList{"-platform", "offscreen", "-style", "fusion", "-v"}
                                                << version;
    }
    void programAnswersAndExits()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        const ProgramRun run = RunProgram(arguments);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, output);
    }

};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
