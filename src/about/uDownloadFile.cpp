/*
 * Fetches one address over HTTP or HTTPS into a file device without blocking, following redirects
 * itself. Start arms the overall deadline and checks the scheme; Request sends a GET with
 * automatic redirects, cookies and credential reuse turned off. ReplyReadyRead writes only 200
 * bodies to the target and counts them against the size limit. ReplyFinished either sorts the
 * final answer into an outcome or hands a redirect to FollowRedirect, which drops the old reply
 * and calls Request again. Every exit goes through Finish, which the FFinished flag makes
 * one-shot.
 */
#include "uDownloadFile.h"

#include "uHttpAddress.h"

#include <QFileDevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr int kStatusOk = 200;

// These statuses are followed only when the answer also carries a Location header.
bool IsRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

TDownloadFile::TDownloadFile(QNetworkAccessManager& network, const TDownloadLimits& limits, QObject* parent)
    : QObject(parent), FNetwork(network), FLimits(limits) {
    // Both timers fire once; either timeout fails the download.
    FConnectTimer.setSingleShot(true);
    FDeadlineTimer.setSingleShot(true);
    connect(&FConnectTimer, &QTimer::timeout, this, [this] { Finish(TDownloadResult::TOutcome::Failed); });
    connect(&FDeadlineTimer, &QTimer::timeout, this, [this] { Finish(TDownloadResult::TOutcome::Failed); });
}

TDownloadFile::~TDownloadFile() { DropReply(); }

void TDownloadFile::Start(const QString& address, QFileDevice& target) {
    FTarget = &target;
    // The deadline starts before the scheme check and is never restarted, so one 15-second budget
    // by default covers every redirect hop.
    FDeadlineTimer.start(FLimits.Deadline);
    const QUrl url(address, QUrl::TolerantMode);
    if (!IsHttpAddress(url)) {
        // Finished always comes from the event loop, so callers never see it inside Start.
        QTimer::singleShot(0, this, [this] { Finish(TDownloadResult::TOutcome::Failed); });
        return;
    }
    Request(url);
}

void TDownloadFile::Request(const QUrl& url) {
    FUrl = url;
    QNetworkRequest request(url);
    // With manual redirects, ReplyFinished sees each 3xx answer, and FollowRedirect can apply its
    // count and scheme limits.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The request carries nothing of ours: no cookies kept from earlier answers, no credentials.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    FReply = FNetwork.get(request);
    // Qt has no connect timeout of its own: the clock runs from the socket's connect until the request is out.
    connect(FReply, &QNetworkReply::socketStartedConnecting, this,
            [this] { FConnectTimer.start(FLimits.ConnectTimeout); });
    connect(FReply, &QNetworkReply::requestSent, this, [this] { FConnectTimer.stop(); });
    connect(FReply, &QNetworkReply::readyRead, this, &TDownloadFile::ReplyReadyRead);
    connect(FReply, &QNetworkReply::finished, this, &TDownloadFile::ReplyFinished);
}

void TDownloadFile::ReplyReadyRead() {
    const QByteArray data = FReply->readAll();
    // Only the final answer's body is kept; redirects and error pages are read and dropped.
    if (FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != kStatusOk) return;
    FBodySize += data.size();
    // With the default limit of 1048576 bytes, the chunk that brings the total to 1048577 fails
    // the download; a short write to the target fails it too.
    if (FBodySize > FLimits.MaxBodySize || FTarget->write(data) != data.size())
        Finish(TDownloadResult::TOutcome::Failed);
}

void TDownloadFile::ReplyFinished() {
    using TOutcome = TDownloadResult::TOutcome;
    FConnectTimer.stop();
    // Drains any unread bytes; this can already call Finish, hence the check that follows.
    ReplyReadyRead();
    if (FFinished) return;

    const QVariant status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // QNetworkReply::ProtocolFailure marks a malformed answer, which is reported as HttpError with
    // Qt's error text.
    const bool malformed = FReply->error() == QNetworkReply::ProtocolFailure;
    if (!status.isValid()) {
        // Without a status line this is either a broken answer or no answer at all.
        if (malformed)
            Finish(TOutcome::HttpError, FReply->errorString());
        else
            Finish(TOutcome::Failed);
    } else if (IsRedirectStatus(status.toInt()) && FReply->hasRawHeader("Location")) {
        FollowRedirect();
    } else if (status.toInt() != kStatusOk) {
        Finish(TOutcome::HttpError, QStringLiteral("Unexpected response status code: %1").arg(status.toInt()));
    } else if (malformed) {
        Finish(TOutcome::HttpError, FReply->errorString());
    } else if (FReply->error() != QNetworkReply::NoError || !FTarget->flush()) {
        Finish(TOutcome::Failed);
    } else {
        Finish(TOutcome::Completed);
    }
}

void TDownloadFile::FollowRedirect() {
    using TOutcome = TDownloadResult::TOutcome;
    // FRedirects counts redirects already followed: with the default of 16, sixteen are followed
    // and the seventeenth is refused.
    if (FRedirects >= FLimits.MaxRedirects) {
        Finish(TOutcome::HttpError,
               QStringLiteral("Maximum allowed redirects reached : %1").arg(FLimits.MaxRedirects));
        return;
    }
    const QUrl next =
        FUrl.resolved(QUrl(QString::fromUtf8(FReply->rawHeader("Location")), QUrl::TolerantMode));
    if (!IsHttpAddress(next)) {
        Finish(TOutcome::HttpError, QStringLiteral("Redirect refused: the new address is neither http nor https"));
        return;
    }
    ++FRedirects;
    DropReply();
    Request(next);
}

void TDownloadFile::DropReply() {
    if (!FReply) return;
    // Disconnecting before abort keeps the finished signal that abort may emit from reaching
    // ReplyFinished.
    FReply->disconnect(this);
    FReply->abort();
    FReply->deleteLater();
    FReply = nullptr;
}

void TDownloadFile::Finish(TDownloadResult::TOutcome outcome, const QString& errorText) {
    // Later calls are ignored, for example a timer that fires after a write failure has already
    // finished the download.
    if (FFinished) return;
    FFinished = true;
    FConnectTimer.stop();
    FDeadlineTimer.stop();
    DropReply();
    emit Finished(TDownloadResult{outcome, errorText});
}
