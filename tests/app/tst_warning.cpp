/*
 * Checks the modal warning dialog that ShowWarning opens: both its titles, its message, its
 * stay-on-top flag and fixed size, closing by Enter, and that a second call shows only its own
 * text. Each test arms WhenModalShown before calling ShowWarning, because the dialog runs its own
 * event loop and only a queued timer callback can read and close it from inside. ShowAndRead
 * gathers what the dialog shows into a SeenDialog so the checks run after ShowWarning returns.
 */
#include "ModalDriver.h"
#include "uWarning.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Copies of what the dialog showed, taken while it was still up.
struct SeenDialog {
    QString windowTitle, stTitle, message;
    bool staysOnTop = false;
    QSize size;
};

// Shows the warning, reads what it displays, then closes it with `close`.
SeenDialog ShowAndRead(const QString& title, const QString& message, std::function<void(QWidget*)> close)
{
    SeenDialog seen;
    // Queued before ShowWarning is called; seen is captured by reference and stays alive because
    // ShowWarning is called and returns within this function. The object names stTitle and memMSG
    // must match the dialog's widgets.
    WhenModalShown([&seen, close](QWidget* dialog) {
        seen.windowTitle = dialog->windowTitle();
        seen.stTitle = dialog->findChild<QLabel*>(QStringLiteral("stTitle"))->text();
        seen.message = dialog->findChild<QPlainTextEdit*>(QStringLiteral("memMSG"))->toPlainText();
        seen.staysOnTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.size = dialog->size();
        // Everything is read before the given close runs, since the dialog may be gone after it.
        close(dialog);
    });
    ShowWarning(title, message);
    return seen;
}

} // namespace

class TestWarning : public QObject {
    Q_OBJECT
private slots:
    void showsTitleTwiceAndTheMessage()
    {
        const SeenDialog seen = ShowAndRead(QStringLiteral("zeliToDo - Simple"),
                                            QStringLiteral("line one\nline two"),
                                            [](QWidget* dialog) { dialog->close(); });
        QCOMPARE(seen.windowTitle, QStringLiteral("zeliToDo - Simple"));
        QCOMPARE(seen.stTitle, QStringLiteral("zeliToDo - Simple"));
        QCOMPARE(seen.message, QStringLiteral("line one\nline two"));
        QVERIFY(seen.staysOnTop);
        // The size is fixed at 438 by 169; aLongMessageKeepsTheSize checks the same with a
        // 5000-character message.
        QCOMPARE(seen.size, QSize(438, 169));
    }

    void enterClosesTheDialog()
    {
        bool closedByEnter = false;
        WhenModalShown([&closedByEnter](QWidget* dialog) {
            // The key goes to whichever widget holds focus, and visibility is read right after the
            // click is delivered.
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            closedByEnter = !dialog->isVisible();
        });
        ShowWarning(QStringLiteral("t"), QStringLiteral("m"));
        QVERIFY(closedByEnter);
    }

    void emptyTitleStillShows()
    {
        const SeenDialog seen = ShowAndRead(QString(), QStringLiteral("m"), [](QWidget* dialog) { dialog->close(); });
        // An empty title leaves the label empty while the message still shows.
        QCOMPARE(seen.stTitle, QString());
        QCOMPARE(seen.message, QStringLiteral("m"));
    }

    void aLongMessageKeepsTheSize()
    {
        const SeenDialog seen = ShowAndRead(QStringLiteral("t"), QString(5000, QLatin1Char('x')),
                                            [](QWidget* dialog) { dialog->close(); });
        QCOMPARE(seen.size, QSize(438, 169));
    }

    void secondCallShowsNothingOfTheFirst()
    {
        ShowAndRead(QStringLiteral("first"), QStringLiteral("first text"), [](QWidget* d) { d->close(); });
        const SeenDialog seen
            = ShowAndRead(QStringLiteral("second"), QStringLiteral("second text"), [](QWidget* d) { d->close(); });
        // Only the message is compared: text left over from the first call would show as "first
        // text".
        QCOMPARE(seen.message, QStringLiteral("second text"));
    }
};

QTEST_MAIN(TestWarning)
#include "tst_warning.moc"
