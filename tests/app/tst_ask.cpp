/*
 * Checks the yes/no question dialog that AskYesNo shows. Each data row answers it a different way
 * and expects a matching modal result. A second test reads back the question text and the caption
 * the dialog displayed. Each test registers its handler with WhenModalShown before calling
 * AskYesNo, so the handler acts on the dialog while AskYesNo waits for the answer.
 */
#include "ModalDriver.h"
#include "uAsk.h"
#include "uModalResult.h"

#include <QPlainTextEdit>
#include <QTest>

class TestAsk : public QObject {
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expected");
        QTest::newRow("Yes button") << "BitBtn1" << mrYes;
        QTest::newRow("No button") << "BitBtn2" << mrNo;
        QTest::newRow("Enter") << "Enter" << mrYes;
        QTest::newRow("Escape") << "Escape" << mrNo;
        // Closing the window through its close box, rather than pressing a button, is expected to
        // give mrCancel, not mrNo.
        QTest::newRow("close box") << "close" << mrCancel;
    }
    void answers()
    {
        QFETCH(QString, how);
        QFETCH(int, expected);
        WhenModalShown([how](QWidget* dialog) {
            if (how == QLatin1String("Enter"))
                QTest::keyClick(dialog, Qt::Key_Return);
            else if (how == QLatin1String("Escape"))
                QTest::keyClick(dialog, Qt::Key_Escape);
            else if (how == QLatin1String("close"))
                dialog->close();
            else
                dialog->findChild<QPushButton*>(how)->click();
        });
        QCOMPARE(AskYesNo(QStringLiteral("Okay to continue, this will remove items?")), expected);
    }

    void showsTheQuestion()
    {
        QString shown;
        QString caption;
        WhenModalShown([&](QWidget* dialog) {
            shown = dialog->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
            caption = dialog->windowTitle();
            dialog->close();
        });
        AskYesNo(QStringLiteral("Okay to open [plan.txt] file?"));
        QCOMPARE(shown, QStringLiteral("Okay to open [plan.txt] file?"));
        QCOMPARE(caption, QStringLiteral("Question"));
    }
};

QTEST_MAIN(TestAsk)
#include "tst_ask.moc"
