#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM into a Qt signal on the GUI thread, so that a terminated program closes like Exit.
// The handler itself only writes one byte into a pipe; a second SIGTERM ends the process at once.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

signals:
    void terminationRequested();

private:
    void onPipeReadable();

    QSocketNotifier* FNotifier = nullptr;
};
