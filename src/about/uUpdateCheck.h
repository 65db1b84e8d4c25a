#pragma once

#include "uDownloadFile.h"
#include "uUpdateDefinition.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <memory>

class QTemporaryFile;

struct TUpdateCheckResult {
    enum class TOutcome { Completed, DownloadError, Failed };
    TOutcome Outcome = TOutcome::Failed;
    TUpdateDefinition Definition;  // when Completed
    QString ErrorText;             // when DownloadError: the text for the user
};

// Fetches the update-definition file into a private temporary file and reads it, without blocking.
// The temporary file has an unpredictable name and is gone when the check ends or is cancelled.
class TUpdateCheck : public QObject {
    Q_OBJECT
public:
    TUpdateCheck(QString address, QString defaultAppURL, const TDownloadLimits& limits,
                 QObject* parent = nullptr);
    ~TUpdateCheck() override;

    bool Running() const { return FDownload != nullptr; }
    void Start();   // ignored while a check runs
    void Cancel();  // ends a running check without a signal

signals:
    void Finished(const TUpdateCheckResult& result);

private:
    void DownloadFinished(const TDownloadResult& download);
    TUpdateCheckResult Evaluate(const TDownloadResult& download);

    const QString FAddress;
    const QString FDefaultAppURL;
    const TDownloadLimits FLimits;
    QNetworkAccessManager FNetwork;
    std::unique_ptr<QTemporaryFile> FTempFile;
    TDownloadFile* FDownload = nullptr;  // a child; non-null while a check runs
};
