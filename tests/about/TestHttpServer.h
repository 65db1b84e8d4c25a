#pragma once
// A small HTTP server on 127.0.0.1 for the update check's tests. Each request's path picks a canned
// answer; an answer can also hold the connection open without finishing.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

struct HttpAnswer {
    QByteArray bytes;    // sent as they are
    bool stall = false;  // keep the connection open after sending `bytes`
};

// A complete answer: status line, Content-Length, Connection: close, `headers`, then `body`.
HttpAnswer HttpResponse(int status, const QByteArray& body, const QByteArray& headers = {});

class TestHttpServer : public QObject {
    Q_OBJECT
public:
    using Route = std::function<HttpAnswer(const QString& path)>;

    explicit TestHttpServer(Route route);

    QString Url(const QString& path) const;
    const QStringList& Requests() const { return FRequests; }

private:
    void Accept();
    void Serve(QTcpSocket* socket);

    QTcpServer FServer;
    Route FRoute;
    QStringList FRequests;
};
