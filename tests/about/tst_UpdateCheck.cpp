/*
 * Tests the About dialog's update check against a local HTTP server whose reply is picked from the
 * request path by Answer. Each row names a path and a deadline, and gives a PageState expectation
 * built by Checked, Warned or Design. The test shows a dialog, which starts the check, and waits
 * until SpeedButton3 is enabled again. It then compares the cursor, any leftover temp files, every
 * field of the Updates page, any warning dialogs and the addresses the buttons open.
 * WarningCatcher records and closes warning dialogs, while FullBacklog and ClosedPort supply
 * endpoints that never answer or refuse. initTestCase must point TMPDIR at a private folder before
 * any check runs.
 */
#include "RecordingOpener.h"
#include "TestHttpServer.h"
#include "VersionInfo.h"
#include "uDLGAbout.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

// The version the /newer file advertises; the rows show it in red because it differs from the
// program version.
const QString kNewer = QStringLiteral("1.0.0.111");
const QString kDownload = QStringLiteral("https://downloads.korvan.example/zeliToDoSimple-1.0.0.111.zip");
const QString kAppPage = QStringLiteral("https://www.korvan.example/zelitodo/");
// The app page the rows expect when the file has no AppURL key; /empty-values, with an empty
// AppURL, expects an empty field, so only a missing key falls back to this.
const QString kDefaultAppPage = QStringLiteral("https://www.korvan.example/");
// The warning text expected both after 17 redirects and for a redirect loop, so the limit is 16
// hops.
const QString kRedirectLimit = QStringLiteral("Maximum allowed redirects reached : 16");

// Reads the version from the running test binary itself; initTestCase checks that it equals
// PROJECT_VERSION_TEXT, so /same can echo it back.
QString ProgramVersion() { return TVersionInfo(QCoreApplication::applicationFilePath()).FileVersionText(); }

// Every line end becomes CR LF, e.g. "a\nb" becomes "a\r\nb"; text that already holds "\r\n" would
// get a doubled CR.
QByteArray Ini(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace("\n", "\r\n");
    return bytes;
}

// The complete answer: version, both addresses and two release notes, which the rows expect joined
// as "First line\nSecond line".
QByteArray NewerFile()
{
    return Ini(QStringLiteral("[Header]\nVersion=%1\nURL=%2\nAppURL=%3\n[ReleaseNotes]\nCount=2\n1=First line\n2=Second line\n")
                   .arg(kNewer, kDownload, kAppPage));
}

// A file of exactly `size` bytes: a header naming the newer version, then comment lines.
QByteArray FileOfSize(qsizetype size)
{
    // Only the header names a version; the rest is ';' padding added in runs of at most 1000 bytes
    // until the size is exact, while a size below the header's length returns the header
    // unchanged.
    QByteArray bytes = Ini(QStringLiteral("[Header]\nVersion=%1\n").arg(kNewer));
    while (bytes.size() < size) bytes += QByteArray(std::min<qsizetype>(size - bytes.size(), 1000), ';');
    return bytes;
}

// Maps each request path to a canned reply. HttpResponse builds a full response from a status, a
// body and extra header lines. The braced pairs give raw bytes plus a flag that is true only for
// the two stall routes. Unknown paths get 404.
HttpAnswer Answer(const QString& path)
{
    const QString redirect = QStringLiteral("/redirect/");
    if (path.startsWith(redirect)) {
        // N counts the hops still to go: each 302 points to N-1 until 0 serves the newer file, so
        // /redirect/16 makes 16 redirects and /redirect/17 makes 17; a non-numeric tail gives
        // toInt 0 and answers at once.
        const int left = path.mid(redirect.size()).toInt();
        if (left == 0) return HttpResponse(200, NewerFile());
        return HttpResponse(302, {}, "Location: " + redirect.toUtf8() + QByteArray::number(left - 1) + "\r\n");
    }
    // Serves the program's own version, so the check finds nothing newer.
    if (path == u"/same") return HttpResponse(200, Ini(QStringLiteral("[Header]\nVersion=%1\n").arg(ProgramVersion())));
    if (path == u"/newer") return HttpResponse(200, NewerFile());
    if (path == u"/older") return HttpResponse(200, Ini(QStringLiteral("[Header]\nVersion=1.0.0.109\n")));
    // The row for this route calls it the same number written with other text, and expects it
    // shown verbatim in red.
    if (path == u"/padded") return HttpResponse(200, Ini(QStringLiteral("[Header]\nVersion=1.0.0.0110\n")));
    if (path == u"/missing") return HttpResponse(200, Ini(QStringLiteral("[Other]\nVersion=9\n")));
    // The length is given explicitly so that the embedded zero bytes stay in the 16-byte body.
    if (path == u"/not-ini") return HttpResponse(200, QByteArray("\x89PNG\r\n\x1a\n\0\0binary", 16));
    if (path == u"/empty-values") return HttpResponse(200, Ini(QStringLiteral("[Header]\nURL=\nAppURL=\n")));
    // Count says 3 but key 2 is absent; the row expects "a\n\nc", so a missing note becomes an
    // empty line.
    if (path == u"/gap") return HttpResponse(200, Ini(QStringLiteral("[ReleaseNotes]\nCount=3\n1=a\n3=c\n")));
    if (path == u"/negative-count") return HttpResponse(200, Ini(QStringLiteral("[ReleaseNotes]\nCount=-1\n1=a\n")));
    if (path == u"/bad-count") return HttpResponse(200, Ini(QStringLiteral("[ReleaseNotes]\nCount=two\n1=a\n")));
    if (path == u"/blank-app-url") return HttpResponse(200, Ini(QStringLiteral("[Header]\nAppURL=   \n")));
    if (path == u"/javascript")
        return HttpResponse(200, Ini(QStringLiteral("[Header]\nURL=javascript:alert(1)\nAppURL=file:///etc/passwd\n")));
    if (path == u"/status/404") return HttpResponse(404, "not here");
    if (path == u"/status/500") return HttpResponse(500, "broken");
    // Redirects to itself forever; only the redirect limit ends it.
    if (path == u"/loop") return HttpResponse(301, {}, "Location: /loop\r\n");
    if (path == u"/redirect-ftp") return HttpResponse(302, {}, "Location: ftp://127.0.0.1/zeliToDoSimple.korvanUDF\r\n");
    if (path == u"/redirect-without-location") return HttpResponse(302, {});
    // Raw bytes with no HTTP status line, after which the exchange ends.
    if (path == u"/not-http") return {"SSH-2.0-OpenSSH_9.2\r\n\r\n", false};
    if (path == u"/stall") return {{}, true};
    // The headers promise 5000 bytes, but only a few are sent before the reply goes silent.
    if (path == u"/stall-in-body") return {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n[Header]\r\n", true};
    if (path == u"/truncated") {
        const QByteArray body = NewerFile();
        // Content-Length promises more than the body holds and the connection closes, so the body
        // arrives short.
        return {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n" + body, false};
    }
    // Exactly 1 MiB must still be accepted, while one byte more must be refused.
    if (path == u"/exactly-1-MiB") return HttpResponse(200, FileOfSize(1024 * 1024));
    if (path == u"/oversized") return HttpResponse(200, FileOfSize(1024 * 1024 + 1));
    return HttpResponse(404, "no route");
}

// What the Updates page shows and does.
struct PageState {
    // The page's design text; rows whose file lacks a Version key expect this same text, in red.
    QString version = QStringLiteral("1.0.0.0");
    QColor versionColor = Qt::black;
    QString downloadUrl, appUrl;
    // Whether btnDownload, btnDirectDownload and btnAppURL are enabled.
    bool download = false, directDownload = false, appPage = false;
    bool instructions = true;  // memReleaseNotes still shows its design text
    QString notes;
    // At most one warning is expected, written as "title | message".
    QString warning;
    QStringList opened;  // after clicking btnDirectDownload, btnAppURL and btnDownload in this order
};

// The untouched page with no warning, as after a check that fails silently or is cancelled.
PageState Design() { return {}; }

// Button states follow from the values: Download only for red, direct download when url is set,
// app page when appUrl is set. opened mirrors ComparePage's click order, so /newer yields
// [kDownload, kAppPage, kAppPage], and the same-version row yields just [kDefaultAppPage].
PageState Checked(const QString& version, const QColor& color, const QString& url, const QString& appUrl,
                  const QString& notes)
{
    PageState state;
    state.version = version;
    state.versionColor = color;
    state.downloadUrl = url;
    state.appUrl = appUrl;
    state.download = color == QColor(255, 0, 0);
    state.directDownload = !url.isEmpty();
    state.appPage = !appUrl.isEmpty();
    state.instructions = false;
    state.notes = notes;
    auto opens = [](const QString& address) { return address.startsWith(u"http://") || address.startsWith(u"https://"); };
    if (opens(url)) state.opened.append(url);
    if (opens(appUrl)) state.opened.append(appUrl);
    // The Download button is enabled only for red, and it opens the app page, which is the third
    // entry.
    if (state.download && opens(appUrl)) state.opened.append(appUrl);
    return state;
}

// A check that warns still leaves the page in its design state.
PageState Warned(const QString& text)
{
    PageState state;
    state.warning = text;
    return state;
}

// Records and closes every warning dialog as soon as it is up.
class WarningCatcher {
public:
    // Polls every 5 ms for a visible modal dialog named TfrmDLGWarning and closes it, so the
    // dialog's modal loop returns and the test can go on; polling happens only while an event loop
    // runs, e.g. inside QTRY or a modal exec.
    WarningCatcher()
    {
        FTimer.callOnTimeout([this] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != u"TfrmDLGWarning" || !dialog->isVisible()) return;
            const auto* message = dialog->findChild<QPlainTextEdit*>(QStringLiteral("memMSG"));
            // This produces strings like "Download Error! | Unexpected response status code: 404",
            // matching Warned.
            seen.append(dialog->windowTitle() + QStringLiteral(" | ") + (message ? message->toPlainText() : QString()));
            dialog->close();
        });
        FTimer.start(5);
    }
    QStringList seen;

private:
    QTimer FTimer;
};

// A listening socket whose accept queue is full: new connections are never answered.
class FullBacklog {
public:
    // Binds loopback with port 0 so the kernel picks one, and reads it back with getsockname.
    // Backlog 0 and four non-blocking connects from the fillers take up the queue; because nothing
    // ever calls accept, the dialog's own connect is never answered.
    FullBacklog()
    {
        FListener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (FListener < 0 || ::bind(FListener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(FListener, 0) != 0 ||
            ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            qFatal("cannot set up the silent listener");
        port = ntohs(address.sin_port);
        for (int& filler : FFillers) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    // Closes the fillers before the listener.
    ~FullBacklog()
    {
        for (int filler : FFillers) ::close(filler);
        ::close(FListener);
    }
    quint16 port = 0;

private:
    int FListener = -1;
    int FFillers[4] = {};
};

// The probe closes when it goes out of scope at return, so later connections to that port find no
// listener unless something else takes the port in between.
quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

}  // namespace

// Lets PageState be a QTest data column.
Q_DECLARE_METATYPE(PageState)

class TestUpdateCheck : public QObject {
    Q_OBJECT

    QTemporaryDir FTemp;
    // Shared by all tests; checksAgainOnRequest starts a server of its own so that it can change
    // the answer.
    TestHttpServer FServer{&Answer};

    // Only the address and the overall deadline differ from the default options; the check starts
    // when the dialog is shown, not when it is built.
    std::unique_ptr<TfrmDLGAbout> Dialog(const QString& address, std::chrono::milliseconds deadline = 5s)
    {
        TAboutOptions options;
        options.UpdateAddress = address;
        options.UpdateLimits.Deadline = deadline;
        return std::make_unique<TfrmDLGAbout>(nullptr, options);
    }

    QStringList TempFiles() const
    {
        // Hidden and system entries count too, so any file the check leaves in the redirected temp
        // folder fails the comparison.
        return QDir(FTemp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static void WaitForTheCheck(const TfrmDLGAbout& dialog)
    {
        // SpeedButton3 stays disabled while a check runs, as checkRunsInTheBackground shows, so
        // its return marks the end; 10 s leaves room beyond the default 5 s deadline.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.SpeedButton3->isEnabled(), 10000);
    }

    static void ComparePage(TfrmDLGAbout& dialog, const PageState& expected, const QStringList& warnings)
    {
        QCOMPARE(dialog.txtInternetVersion->text(), expected.version);
        QCOMPARE(dialog.txtInternetVersion->palette().color(QPalette::Text), expected.versionColor);
        QCOMPARE(dialog.txtDownloadURL->text(), expected.downloadUrl);
        QCOMPARE(dialog.txtAppURL->text(), expected.appUrl);
        QCOMPARE(dialog.btnDownload->isEnabled(), expected.download);
        QCOMPARE(dialog.btnDirectDownload->isEnabled(), expected.directDownload);
        QCOMPARE(dialog.btnAppURL->isEnabled(), expected.appPage);
        // With no completed check, the notes box keeps its design instructions, so only their
        // start is checked.
        if (expected.instructions)
            QVERIFY(dialog.memReleaseNotes->toPlainText().startsWith(u"Press \"Check for New Version\""));
        else
            QCOMPARE(dialog.memReleaseNotes->toPlainText(), expected.notes);
        // No warning must appear for rows that expect none, and exactly one for the others.
        QCOMPARE(warnings, expected.warning.isEmpty() ? QStringList() : QStringList{expected.warning});

        // Captures the addresses the clicks open; a click on a disabled button delivers nothing,
        // so only enabled buttons add entries.
        RecordingOpener opener;
        dialog.nbAbout->setCurrentWidget(dialog.pgUpdates);
        // This order must match the order Checked builds opened in.
        for (QToolButton* button : {dialog.btnDirectDownload, dialog.btnAppURL, dialog.btnDownload})
            QTest::mouseClick(button, Qt::LeftButton);
        QStringList opened;
        // Only the address, the second member of each call, is compared.
        for (const auto& call : opener.calls) opened.append(call.second);
        QCOMPARE(opened, expected.opened);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FTemp.isValid());
        // Everything the check writes goes to a folder of its own, so leftovers show.
        qputenv("TMPDIR", FTemp.path().toUtf8());
        QCOMPARE(QDir::tempPath(), FTemp.path());
        // /same echoes this value, so it must equal the project's version text.
        QCOMPARE(ProgramVersion(), QStringLiteral(PROJECT_VERSION_TEXT));
    }

    void oneCheck_data()
    {
        QTest::addColumn<QString>("path");
        // Stall rows use 300 ms so that the deadline, not the 10 s wait, ends them.
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<PageState>("expected");
        // Green marks the same version; every other version that is read is red.
        const QColor red(255, 0, 0), green(0, 128, 0);
        const QString current = ProgramVersion();

        QTest::newRow("same version") << "/same" << 5000 << Checked(current, green, {}, kDefaultAppPage, {});
        const PageState newer = Checked(kNewer, red, kDownload, kAppPage, "First line\nSecond line");
        QTest::newRow("newer version") << "/newer" << 5000 << newer;
        QTest::newRow("older version") << "/older" << 5000 << Checked("1.0.0.109", red, {}, kDefaultAppPage, {});
        QTest::newRow("same number, other text") << "/padded" << 5000 << Checked("1.0.0.0110", red, {}, kDefaultAppPage, {});
        QTest::newRow("missing keys") << "/missing" << 5000 << Checked("1.0.0.0", red, {}, kDefaultAppPage, {});
        QTest::newRow("not INI text") << "/not-ini" << 5000 << Checked("1.0.0.0", red, {}, kDefaultAppPage, {});
        QTest::newRow("empty values") << "/empty-values" << 5000 << Checked("1.0.0.0", red, {}, {}, {});
        QTest::newRow("note missing in the count") << "/gap" << 5000 << Checked("1.0.0.0", red, {}, kDefaultAppPage, "a\n\nc");
        QTest::newRow("negative count") << "/negative-count" << 5000 << Checked("1.0.0.0", red, {}, kDefaultAppPage, {});
        QTest::newRow("malformed count") << "/bad-count" << 5000 << Checked("1.0.0.0", red, {}, kDefaultAppPage, {});
        QTest::newRow("blank web page") << "/blank-app-url" << 5000 << Checked("1.0.0.0", red, {}, "   ", {});
        QTest::newRow("script and file addresses")
            << "/javascript" << 5000 << Checked("1.0.0.0", red, "javascript:alert(1)", "file:///etc/passwd", {});
        // 16 hops still succeed and show the full newer page.
        QTest::newRow("16 redirects") << "/redirect/16" << 5000 << newer;
        QTest::newRow("404") << "/status/404" << 5000 << Warned("Download Error! | Unexpected response status code: 404");
        QTest::newRow("500") << "/status/500" << 5000 << Warned("Download Error! | Unexpected response status code: 500");
        QTest::newRow("17 redirects") << "/redirect/17" << 5000 << Warned("Download Error! | " + kRedirectLimit);
        QTest::newRow("redirect loop") << "/loop" << 5000 << Warned("Download Error! | " + kRedirectLimit);
        QTest::newRow("redirect to ftp") << "/redirect-ftp" << 5000
            << Warned("Download Error! | Redirect refused: the new address is neither http nor https");
        QTest::newRow("redirect without address") << "/redirect-without-location" << 5000
            << Warned("Download Error! | Unexpected response status code: 302");
        // Qt reports a missing status line as a closed connection, so it counts as one.
        QTest::newRow("not an HTTP answer") << "/not-http" << 5000 << Design();
        // "refused" is not a path: oneCheck swaps it for an address at ClosedPort.
        QTest::newRow("connection refused") << "refused" << 5000 << Design();
        // A stalled connection ends silently at the deadline, with no warning.
        QTest::newRow("server stalls") << "/stall" << 300 << Design();
        QTest::newRow("server stalls in the body") << "/stall-in-body" << 300 << Design();
        QTest::newRow("truncated body") << "/truncated" << 5000 << Design();
        // That file has only the Version key, so no download address and the default app page.
        QTest::newRow("body of 1 MiB") << "/exactly-1-MiB" << 5000 << Checked(kNewer, red, {}, kDefaultAppPage, {});
        QTest::newRow("body over 1 MiB") << "/oversized" << 5000 << Design();
    }

    void oneCheck()
    {
        QFETCH(QString, path);
        QFETCH(int, deadlineMs);
        QFETCH(PageState, expected);
        const QString address = path == u"refused"
            ? QStringLiteral("http://127.0.0.1:%1/files/zeliToDoSimple.korvanUDF").arg(ClosedPort())
            : FServer.Url(path);
        // Created before the dialog so that a warning raised during the first check is caught.
        WarningCatcher warnings;
        auto dialog = Dialog(address, std::chrono::milliseconds(deadlineMs));
        dialog->show();
        WaitForTheCheck(*dialog);
        // The busy cursor must be restored whether the check succeeds, warns or fails.
        QCOMPARE(dialog->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(TempFiles(), QStringList());
        ComparePage(*dialog, expected, warnings.seen);
    }

    void checkRunsInTheBackground()
    {
        // A 10 s deadline keeps the check running through the whole test.
        auto dialog = Dialog(FServer.Url(QStringLiteral("/stall")), 10s);
        dialog->show();
        // Once the server has the request, the check is certainly in flight.
        QTRY_VERIFY(FServer.Requests().endsWith(QStringLiteral("/stall")));
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->SpeedButton3->isEnabled());
        // The dialog stays visible and usable while waiting: only the check button is disabled and
        // the cursor shows busy.
        QCOMPARE(dialog->cursor().shape(), Qt::BusyCursor);

        dialog->reject();  // the user closes the dialog during the check
        // Closing the dialog cancels the check at once: the button and cursor are restored before
        // reject returns.
        QVERIFY(dialog->SpeedButton3->isEnabled());
        QCOMPARE(dialog->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(TempFiles(), QStringList());
        // Gives any late network events time to arrive; the page must still show its design state.
        QTest::qWait(100);
        ComparePage(*dialog, Design(), {});
    }

    void destroyingTheDialogCancelsTheCheck()
    {
        auto dialog = Dialog(FServer.Url(QStringLiteral("/stall")), 10s);
        dialog->show();
        QTRY_VERIFY(FServer.Requests().endsWith(QStringLiteral("/stall")));
        // Destroys the dialog while its request is still pending.
        dialog.reset();
        QCOMPARE(TempFiles(), QStringList());
        // Runs the pending events after the deletion, so a late callback into the destroyed dialog
        // would surface here.
        QTest::qWait(50);
    }

    void connectLimit()
    {
        FullBacklog silent;
        TAboutOptions options;
        options.UpdateAddress = QStringLiteral("http://127.0.0.1:%1/x").arg(silent.port);
        // A 200 ms connect limit under a 20 s deadline: finishing within 5 s proves the connect
        // limit, not the deadline, ended the check.
        options.UpdateLimits.ConnectTimeout = 200ms;
        options.UpdateLimits.Deadline = 20s;
        TfrmDLGAbout dialog(nullptr, options);
        WarningCatcher warnings;
        QElapsedTimer clock;
        clock.start();
        dialog.show();
        WaitForTheCheck(dialog);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        ComparePage(dialog, Design(), warnings.seen);
    }

    // The first show checks once; the button checks again, and the new answer replaces the old one.
    void checksAgainOnRequest()
    {
        QString answer = QStringLiteral("/newer");
        // Captures answer by reference and ignores the requested path, so each request gets
        // whatever answer holds at that moment.
        TestHttpServer server([&answer](const QString&) { return Answer(answer); });
        auto dialog = Dialog(server.Url(QStringLiteral("/")));
        dialog->show();
        WaitForTheCheck(*dialog);
        QCOMPARE(dialog->txtInternetVersion->text(), kNewer);
        // Hiding and showing again must not start a second check: one request only.
        dialog->hide();
        dialog->show();
        QTest::qWait(50);
        QCOMPARE(server.Requests().size(), 1);

        answer = QStringLiteral("/same");
        // The button starts a fresh check against the new answer.
        QTest::mouseClick(dialog->SpeedButton3, Qt::LeftButton);
        WaitForTheCheck(*dialog);
        QCOMPARE(server.Requests().size(), 2);
        // The second answer fully replaces the first: the download address and notes from /newer
        // are gone.
        ComparePage(*dialog, Checked(ProgramVersion(), QColor(0, 128, 0), {}, kDefaultAppPage, {}), {});
        QCOMPARE(TempFiles(), QStringList());
    }
};

QTEST_MAIN(TestUpdateCheck)
#include "tst_UpdateCheck.moc"
