/*
 * Drives the About dialog through its widgets: the version table, tree nodes that switch the page
 * stack only when clicked, page headings, link labels and icon buttons whose opens land in a
 * RecordingOpener, the hover font, and the feedback mail address. Helpers build options with an
 * empty update address, show a dialog and wait until it is exposed so synthesized clicks hit
 * laid-out widgets, and list tree nodes in the order they are drawn. The last slot runs the dialog
 * modally through the About command.
 */
#include "ModalDriver.h"
#include "RecordingOpener.h"
#include "uAbout.h"
#include "uAddresses.h"
#include "uDLGAbout.h"
#include "uLinkLabel.h"
#include "uPlatform.h"
#include "version_values.h"

#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// No update check reaches the network in these tests: an empty address fails at once, quietly.
TAboutOptions OfflineOptions(const QString& executable = QCoreApplication::applicationFilePath())
{
    TAboutOptions options;
    options.ExecutableFile = executable;
    options.UpdateAddress = QString();
    return options;
}

// Clicks by position need a mapped, laid-out window; if it never appears, qFatal ends the whole
// run rather than one slot.
std::unique_ptr<TfrmDLGAbout> ShownDialog(const TAboutOptions& options = OfflineOptions())
{
    auto dialog = std::make_unique<TfrmDLGAbout>(nullptr, options);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get())) qFatal("the About dialog was not shown");
    return dialog;
}

// Column 0 holds the property name and column 1 its value.
QString Detail(const TfrmDLGAbout& dialog, int row) { return dialog.vlApp->item(row, 1)->text(); }

// An absent key gives "<missing>" rather than an empty string, so it cannot match an empty detail
// cell.
QString BuiltString(std::u16string_view key)
{
    for (const TVersionString& entry : zeli_version::Strings)
        if (entry.Key == key) return QString::fromUtf16(entry.Value.data(), qsizetype(entry.Value.size()));
    return QStringLiteral("<missing>");
}

// The iterator walks every item depth-first, parents before children, collapsed ones included,
// which is the drawn order while the tree is expanded.
QList<QTreeWidgetItem*> NodesInDisplayOrder(QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) nodes.append(*it);
    return nodes;
}

// visualItemRect is in viewport coordinates, so the click goes to the viewport, where the tree
// receives mouse presses.
void ClickNode(TfrmDLGAbout& dialog, QTreeWidgetItem* node)
{
    const QRect area = dialog.tvAbout->visualItemRect(node);
    QTest::mouseClick(dialog.tvAbout->viewport(), Qt::LeftButton, {}, area.center());
}

// Brings up the page that holds `widget`, so it can be clicked.
void ShowPageOf(TfrmDLGAbout& dialog, QWidget* widget)
{
    while (widget && widget->parentWidget() != dialog.nbAbout) widget = widget->parentWidget();
    dialog.nbAbout->setCurrentWidget(widget);
}

QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

class TestDLGAbout : public QObject {
    Q_OBJECT
private slots:
    void versionDetailsComeFromTheExecutable()
    {
        const TfrmDLGAbout dialog(nullptr, OfflineOptions());
        const QString version = QStringLiteral(PROJECT_VERSION_TEXT);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About zeliToDoSimple ") + version);
        QCOMPARE(dialog.vlApp->rowCount(), 7);
        QCOMPARE(dialog.vlApp->horizontalHeaderItem(0)->text(), QStringLiteral("Property"));
        QCOMPARE(dialog.vlApp->horizontalHeaderItem(1)->text(), QStringLiteral("Value"));
        const QStringList keys{QStringLiteral("Version"), QStringLiteral("Product Version"),
                               QStringLiteral("Description"), QStringLiteral("Comments"),
                               QStringLiteral("Copyright"), QStringLiteral("Current Username"),
                               QStringLiteral("Computer Name")};
        // User and computer names are read through platform helpers at test time, so the
        // expectation follows the machine the test runs on; three strings come from the
        // compiled-in version table.
        const QStringList values{version,
                                 QStringLiteral("1.0.0.0"),
                                 BuiltString(u"FileDescription"),
                                 BuiltString(u"Comments"),
                                 BuiltString(u"LegalCopyright"),
                                 CurrentUserName(),
                                 CurrentComputerName()};
        for (int row = 0; row < 7; ++row) {
            QCOMPARE(dialog.vlApp->item(row, 0)->text(), keys[row]);
            QCOMPARE(Detail(dialog, row), values[row]);
        }
        // A non-empty description keeps the comparison above from passing on two empty strings.
        QVERIFY(!Detail(dialog, 2).isEmpty());
        QCOMPARE(dialog.txtCurrentVersion->text(), version);
        QCOMPARE(dialog.stTitle->text(), QStringLiteral("About zeliToDo - Simple"));
    }

    void withoutAResourceTheVersionIsZero()
    {
        const TfrmDLGAbout dialog(nullptr, OfflineOptions(QStringLiteral(NO_VERSION_EXECUTABLE)));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About zeliToDoSimple 0.0.0.0"));
        QCOMPARE(Detail(dialog, 0), QStringLiteral("0.0.0.0"));
        QCOMPARE(dialog.txtCurrentVersion->text(), QStringLiteral("0.0.0.0"));
        for (int row = 1; row <= 4; ++row) QCOMPARE(Detail(dialog, row), QString());
        QCOMPARE(Detail(dialog, 5), CurrentUserName());
        QCOMPARE(Detail(dialog, 6), CurrentComputerName());
    }

    void everyDialogStartsOnTheFirstPage()
    {
        // Two dialogs in turn: the first is left on the Updates page by clicking node 6 and is
        // destroyed at the end of its pass, so the second shows whether a new dialog still opens
        // on the first page.
        for (int opening = 0; opening < 2; ++opening) {
            auto dialog = ShownDialog();
            QTreeWidgetItem* first = dialog->tvAbout->topLevelItem(0);
            QCOMPARE(dialog->tvAbout->currentItem(), first);
            QVERIFY(first->isSelected());
            QVERIFY(first->isExpanded());
            QCOMPARE(dialog->nbAbout->currentWidget(), dialog->pgAbout);
            ClickNode(*dialog, NodesInDisplayOrder(dialog->tvAbout).at(6));
            QCOMPARE(dialog->nbAbout->currentWidget(), dialog->pgUpdates);
        }
    }

    // node is the index in drawn order, pageIndex the position in the page stack; the two orders
    // differ, e.g. node 3 leads to page 1 and node 1 to page 6.
    void treeClicksSwitchPages_data()
    {
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<QString>("page");
        QTest::newRow("1") << 0 << "About zeliToDo - Simple" << 0 << "pgAbout";
        QTest::newRow("2") << 1 << "About Korvan" << 6 << "pgAboutKorvan";
        QTest::newRow("3") << 2 << "Other Korvan Software" << 7 << "pgOther";
        QTest::newRow("4") << 3 << "Application Details" << 1 << "pgAppDetails";
        QTest::newRow("5") << 4 << "Feedback" << 3 << "pgFeedback";
        QTest::newRow("6") << 5 << "With Thanks" << 2 << "pgThanks";
        QTest::newRow("7") << 6 << "Updates" << 5 << "pgUpdates";
        QTest::newRow("8") << 7 << "Links" << 4 << "pgLinks";
        QTest::newRow("9") << 8 << "Donations" << 8 << "Page1";
    }

    void treeClicksSwitchPages()
    {
        QFETCH(int, node);
        QFETCH(QString, caption);
        QFETCH(int, pageIndex);
        QFETCH(QString, page);
        auto dialog = ShownDialog();
        const QList<QTreeWidgetItem*> nodes = NodesInDisplayOrder(dialog->tvAbout);
        QCOMPARE(nodes.size(), 9);
        QCOMPARE(nodes[node]->text(0), caption);
        // Start from a page no node of the table shows first.
        ClickNode(*dialog, nodes[node == 4 ? 5 : 4]);
        // Node 4 opens page 3 and node 5 page 2, so before this click the stack is never already
        // on pageIndex; without that step row 1 would pass with no switch, since the dialog opens
        // on page 0.
        ClickNode(*dialog, nodes[node]);
        QCOMPARE(dialog->nbAbout->currentIndex(), pageIndex);
        QCOMPARE(dialog->nbAbout->currentWidget()->objectName(), page);
    }

    void onlyClicksSwitchPages()
    {
        auto dialog = ShownDialog();
        const QList<QTreeWidgetItem*> nodes = NodesInDisplayOrder(dialog->tvAbout);
        ClickNode(*dialog, nodes[3]);
        QCOMPARE(dialog->nbAbout->currentWidget(), dialog->pgAppDetails);

        // Key navigation makes node 4 current but must not change the page.
        QTest::keyClick(dialog->tvAbout, Qt::Key_Down);
        QCOMPARE(dialog->tvAbout->currentItem(), nodes[4]);
        QCOMPARE(dialog->nbAbout->currentWidget(), dialog->pgAppDetails);

        // A point 3 pixels above the viewport's bottom edge; the QVERIFY confirms no node lies
        // there, so the click lands on empty space.
        const QPoint belowTheNodes(20, dialog->tvAbout->viewport()->height() - 3);
        QVERIFY(!dialog->tvAbout->itemAt(belowTheNodes));
        QTest::mouseClick(dialog->tvAbout->viewport(), Qt::LeftButton, {}, belowTheNodes);
        QCOMPARE(dialog->nbAbout->currentWidget(), dialog->pgAppDetails);
    }

    void headings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("stTitle1") << "stTitle1" << "About zeliToDo - Simple";
        // The leading spaces are part of the expected captions.
        QTest::newRow("stTitle2") << "stTitle2" << "   Application Details";
        QTest::newRow("stTitle3") << "stTitle3" << "   With Thanks To...";
        QTest::newRow("stTitle4") << "stTitle4" << "   Sending Feedback";
        QTest::newRow("stTitle5") << "stTitle5" << "   Links";
        QTest::newRow("stTitle6") << "stTitle6" << "   Updates";
        QTest::newRow("stTitle7") << "stTitle7" << "Making Donations";
        QTest::newRow("stTitle8") << "stTitle8" << "Korvan";
        QTest::newRow("StaticText1") << "StaticText1" << "Subject : ";
        QTest::newRow("Label1") << "Label1" << "Feedback on zeliToDoSimple";
        QTest::newRow("StaticText2") << "StaticText2" << "Message : ";
    }

    void headings()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        const TfrmDLGAbout dialog(nullptr, OfflineOptions());
        const auto* label = dialog.findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
    }

    void linkLabelsOpenTheirTargets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        // Targets come from the shared address constants, except the mail link, whose expected
        // address is written out; rows "other program 1" and "8" use entries 0 and 7.
        QTest::newRow("maker, about page") << "lblKorvanDesign1" << Utf8(Addresses::MakerWebSite);
        QTest::newRow("maker, maker page") << "lblKorvanDesign2" << Utf8(Addresses::MakerWebSite);
        QTest::newRow("contact mail") << "lblKorvanDesign3" << QStringLiteral("mailto:feedback@korvan.example");
        QTest::newRow("testing area") << "lblKorvanDesign8" << Utf8(Addresses::TestingAreaPage);
        QTest::newRow("donation 1") << "Label16" << Utf8(Addresses::DonationPageCard);
        QTest::newRow("donation 2") << "Label17" << Utf8(Addresses::DonationPageTransfer);
        QTest::newRow("credit 1") << "lblCredit1" << Utf8(Addresses::QtWebSite);
        QTest::newRow("credit 3") << "lblCredit3" << Utf8(Addresses::GoogleTestWebSite);
        QTest::newRow("other program 1") << "lblOther1" << Utf8(Addresses::OtherSoftware[0].Address);
        QTest::newRow("other program 8") << "lblOther8" << Utf8(Addresses::OtherSoftware[7].Address);
    }

    void linkLabelsOpenTheirTargets()
    {
        QFETCH(QString, name);
        QFETCH(QString, target);
        // Declared before the dialog, the opener is destroyed after it, so it outlives every click
        // the dialog handles.
        RecordingOpener opener;
        auto dialog = ShownDialog();
        auto* label = dialog->findChild<TLinkLabel*>(name);
        QVERIFY(label);
        // The target sits in the hint property, not in the tool tip, which must stay empty.
        QCOMPARE(label->property(kHintProperty).toString(), target);
        QVERIFY(label->toolTip().isEmpty());
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        // The label may sit on a page that is not current, so its page is brought up before the
        // click.
        ShowPageOf(*dialog, label);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(opener.calls.size(), 1);
        QCOMPARE(opener.calls[0].first, ShellOpenKind::Url);
        QCOMPARE(opener.calls[0].second, target);
    }

    void linkWithoutTargetOpensNothing()
    {
        RecordingOpener opener;
        auto dialog = ShownDialog();
        // This label is on the first page, which is current when the dialog opens, so no page
        // change is needed before clicking.
        dialog->lblKorvanDesign1->setProperty(kHintProperty, QString());
        QTest::mouseClick(dialog->lblKorvanDesign1, Qt::LeftButton);
        QVERIFY(opener.calls.isEmpty());
    }

    void iconButtonsOpenTheirPrograms()
    {
        RecordingOpener opener;
        auto dialog = ShownDialog();
        // Listed in the order of the OtherSoftware entries they open, which the loop compares
        // index by index.
        const QStringList names{"btnOtherVosNotepad",  "btnOtherVosNotepad2", "btnOtherVosNotepad5",
                                "btnOtherVosNotepad6", "btnOtherVosNotepad7", "btnOtherVosNotepad8",
                                "btnOtherVosNotepad9", "btnOtherVosNotepad11"};
        dialog->nbAbout->setCurrentWidget(dialog->pgOther);
        QCOMPARE(dialog->OtherSoftwareButtons.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            auto* button = dialog->findChild<QToolButton*>(names[i]);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            // Each click adds exactly one call, so after click i the count is i + 1.
            QCOMPARE(opener.calls.size(), i + 1);
            QCOMPARE(opener.calls[i].second, Utf8(Addresses::OtherSoftware[i].Address));
        }
        // With the first button's hint cleared, a further click must leave the count at eight.
        dialog->OtherSoftwareButtons[0]->setProperty(kHintProperty, QString());
        QTest::mouseClick(dialog->OtherSoftwareButtons[0], Qt::LeftButton);
        QCOMPARE(opener.calls.size(), names.size());
    }

    void hoverMakesLinksBoldItalic()
    {
        auto dialog = ShownDialog();
        dialog->nbAbout->setCurrentWidget(dialog->Page1);
        TLinkLabel* label = dialog->Label16;
        const int designSize = label->font().pixelSize();
        // Enter and leave events are sent straight to the label, so no real pointer is needed; the
        // font is read back after each.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(label, &enter);
        QVERIFY(label->font().bold());
        QVERIFY(label->font().italic());
        QVERIFY(label->font().underline());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(label, &leave);
        QVERIFY(!label->font().bold());
        QVERIFY(!label->font().italic());
        // Underline stays through both events and the pixel size is unchanged, so only bold and
        // italic follow the hover.
        QVERIFY(label->font().underline());
        QCOMPARE(label->font().pixelSize(), designSize);
    }

    void feedbackMail_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("tail");  // what follows "Feedback_"
        // Subject and message are each percent-encoded by UTF-8 byte, space as %20 and every mark,
        // even "-", as %XX; for example "a-b" becomes a%2Db.
        QTest::newRow("example") << "Hi there" << "a-b" << "Hi%20there&body=a%2Db";
        QTest::newRow("empty") << "" << "" << "&body=";
        QTest::newRow("structure characters") << "a&b?c#d" << "x=1&y=2%" << "a%26b%3Fc%23d&body=x%3D1%26y%3D2%25";
        // A line break in the message is sent as CR LF, %0D%0A, a trailing one included.
        QTest::newRow("lines") << "" << "a\nb" << "&body=a%0D%0Ab";
        QTest::newRow("empty last line") << "" << "a\n" << "&body=a%0D%0A";
        QTest::newRow("non-ASCII") << "é" << "Grüße €" << "%C3%A9&body=Gr%C3%BC%C3%9Fe%20%E2%82%AC";
        QTest::newRow("tab and plus") << "1+1" << "\t" << "1%2B1&body=%09";
    }

    void feedbackMail()
    {
        QFETCH(QString, subject);
        QFETCH(QString, message);
        QFETCH(QString, tail);
        RecordingOpener opener;
        auto dialog = ShownDialog();
        dialog->nbAbout->setCurrentWidget(dialog->pgFeedback);
        dialog->txtFeedbackSubject->setText(subject);
        dialog->memMessage->setPlainText(message);
        // Clicking SpeedButton1 opens one mail address built from the two fields, which keep their
        // text afterwards.
        QTest::mouseClick(dialog->SpeedButton1, Qt::LeftButton);
        QCOMPARE(opener.calls.size(), 1);
        QCOMPARE(opener.calls[0].first, ShellOpenKind::Url);
        QCOMPARE(opener.calls[0].second,
                 QStringLiteral("mailto:feedback@korvan.example?subject=zeliToDoSimple%20Feedback_") + tail);
        QCOMPARE(dialog->txtFeedbackSubject->text(), subject);
        QCOMPARE(dialog->memMessage->toPlainText(), message);
    }

    // The About command runs the dialog modally; closing it while its first check still runs is clean.
    void aboutCommandRunsAModalDialog()
    {
        // The update address variable points at a loopback port for this slot only and is unset
        // once RunAboutDialog returns.
        qputenv("ZELITODO_UPDATE_URL", "http://127.0.0.1:9/files/zeliToDoSimple.korvanUDF");
        QString seenTitle;
        // The callback receives the modal widget, keeps its object name and closes it; seenTitle
        // stays empty if it is never called.
        WhenModalShown([&seenTitle](QWidget* dialog) {
            seenTitle = dialog->objectName();
            dialog->close();
        });
        RunAboutDialog(nullptr);
        qunsetenv("ZELITODO_UPDATE_URL");
        QCOMPARE(seenTitle, QStringLiteral("TfrmDLGAbout"));
    }
};

// QTEST_MAIN builds a QApplication, which the widgets need.
QTEST_MAIN(TestDLGAbout)
#include "tst_DLGAbout.moc"
