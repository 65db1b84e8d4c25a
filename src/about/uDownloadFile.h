#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QFileDevice;
class QNetworkAccessManager;
class QNetworkReply;

struct TDownloadLimits {
    int MaxRedirects = 16;
    std::chrono::milliseconds ConnectTimeout{3000};
    // Bounds the whole transfer: a server that trickles a byte now and then never trips an idle timeout.
    std::chrono::milliseconds Deadline{15000};
    qint64 MaxBodySize = 1024 * 1024;
};

struct TDownloadResult {
    enum class TOutcome {
        Completed,  // a final status of 200 and the whole body written
        HttpError,  // the server's answer was refused; ErrorText says why
        Failed,     // no usable answer: connection, time limits, size limit, the target file
    };
    TOutcome Outcome = TOutcome::Failed;
    QString ErrorText;
};

// One HTTP GET of `address` into `target`, without blocking: Finished is emitted once, always from the
// event loop. Redirects (http and https only) are followed here, so their count and targets are ours
// to check. Destroying the object cancels a running transfer without a signal.
class TDownloadFile : public QObject {
    Q_OBJECT
public:
    TDownloadFile(QNetworkAccessManager& network, const TDownloadLimits& limits, QObject* parent = nullptr);
    ~TDownloadFile() override;

    void Start(const QString& address, QFileDevice& target);

signals:
    void Finished(const TDownloadResult& result);

private:
    void Request(const QUrl& url);
    void ReplyReadyRead();
    void ReplyFinished();
    void FollowRedirect();
    void DropReply();
    void Finish(TDownloadResult::TOutcome outcome, const QString& errorText = {});

    QNetworkAccessManager& FNetwork;
    const TDownloadLimits FLimits;
    QFileDevice* FTarget = nullptr;
    QPointer<QNetworkReply> FReply;
    QUrl FUrl;
    int FRedirects = 0;
    qint64 FBodySize = 0;
    QTimer FConnectTimer;
    QTimer FDeadlineTimer;
    bool FFinished = false;
};
