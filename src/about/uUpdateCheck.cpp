/*
 * Runs one update check at a time. Start creates a TDownloadFile child and a uniquely named
 * temporary file, and the download writes into that file. When the download finishes,
 * DownloadFinished turns the result into a TUpdateCheckResult, releases the download and the file,
 * and emits Finished. Cancel and the destructor release both without any signal.
 */
#include "uUpdateCheck.h"

#include "uPlatform.h"

#include <QNetworkProxy>
#include <QTemporaryFile>

#include <exception>
#include <utility>

TUpdateCheck::TUpdateCheck(QString address, QString defaultAppURL, const TDownloadLimits& limits,
                           QObject* parent)
    : QObject(parent), FAddress(std::move(address)), FDefaultAppURL(std::move(defaultAppURL)), FLimits(limits) {
    // Requests go straight to the server, with no proxy.
    FNetwork.setProxy(QNetworkProxy::NoProxy);
    FNetwork.setAutoDeleteReplies(false);
}

TUpdateCheck::~TUpdateCheck() { Cancel(); }

void TUpdateCheck::Start() {
    if (Running()) return;
    // The download is a child of this check, and its pointer being non-null is what Running
    // reports.
    FDownload = new TDownloadFile(FNetwork, FLimits, this);
    connect(FDownload, &TDownloadFile::Finished, this, &TUpdateCheck::DownloadFinished);
    const QString folder = TempFolder();
    FTempFile = std::make_unique<QTemporaryFile>(folder + QStringLiteral("zeliToDoSimple-XXXXXX.korvanUDF"));
    // Without a file to download into, the check fails quietly, as for an unreachable server.
    const bool haveFile = !folder.isEmpty() && FTempFile->open();
    FDownload->Start(haveFile ? FAddress : QString(), *FTempFile);
}

void TUpdateCheck::Cancel() {
    // Deleting the download at once also removes its connection, so a cancelled check never
    // reaches DownloadFinished.
    delete FDownload;
    FDownload = nullptr;
    FTempFile.reset();  // removes the file
}

void TUpdateCheck::DownloadFinished(const TDownloadResult& download) {
    // Evaluate reads the temporary file, so it must run before the file is released below.
    const TUpdateCheckResult result = Evaluate(download);
    FDownload->deleteLater();  // we are inside its signal
    FDownload = nullptr;
    FTempFile.reset();
    emit Finished(result);
}

TUpdateCheckResult TUpdateCheck::Evaluate(const TDownloadResult& download) {
    using TOutcome = TUpdateCheckResult::TOutcome;
    switch (download.Outcome) {
    case TDownloadResult::TOutcome::HttpError:
        return {TOutcome::DownloadError, {}, download.ErrorText};
    case TDownloadResult::TOutcome::Failed:
        // A default result has the Failed outcome.
        return {};
    case TDownloadResult::TOutcome::Completed:
        break;
    }
    try {
        // The default application URL fills in when the file has no AppURL key.
        return {TOutcome::Completed, ReadUpdateDefinition(FTempFile->fileName(), FDefaultAppURL), {}};
    } catch (const std::exception&) {
        // The file we just wrote could not be read back: as good as no download.
        return {};
    }
}
