/*
 * Answers each connection once: bytes are gathered until the blank line ending the headers, the
 * request path is recorded and handed to the route, and the route's bytes are written before the
 * socket closes, unless the answer stalls.
 */
#include "TestHttpServer.h"

#include <QTcpSocket>

HttpAnswer HttpResponse(int status, const QByteArray& body, const QByteArray& headers)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + " Canned\r\n";
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    bytes += "Connection: close\r\n" + headers + "\r\n" + body;
    return {bytes, false};
}

TestHttpServer::TestHttpServer(Route route) : FRoute(std::move(route))
{
    connect(&FServer, &QTcpServer::newConnection, this, &TestHttpServer::Accept);
    if (!FServer.listen(QHostAddress::LocalHost)) qFatal("the test server cannot listen");
}

QString TestHttpServer::Url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(path);
}

void TestHttpServer::Accept()
{
    while (QTcpSocket* socket = FServer.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TestHttpServer::Serve(QTcpSocket* socket)
{
    // Bytes read so far live in a dynamic property of the socket, so a request split over several
    // reads is joined; "answered" blocks a second reply.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool()) return;
    socket->setProperty("answered", true);
    // For "GET /a HTTP/1.1" the path is "/a"; a request line of one word gives an empty path.
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QString::fromUtf8(requestLine[1]) : QString();
    FRequests.append(path);
    const HttpAnswer answer = FRoute(path);
    socket->write(answer.bytes);
    if (!answer.stall) socket->disconnectFromHost();
}
