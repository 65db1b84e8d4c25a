/*
 * Declares the About dialog and the options it is built from. TAboutOptions supplies the
 * executable whose version is shown, plus the update address and download limits. The
 * constructor's Create methods build the frame, the page tree and each page. Picking a node in
 * tvAbout shows the nbAbout page whose index the node carries. On the Updates page,
 * SpeedButton3Click starts FUpdateCheck, and UpdateCheckFinished restores the controls and fills
 * in the downloaded definition; FormShow starts that check once, while FFirstShow is set.
 */
#pragma once

#include "uAddresses.h"
#include "uDownloadFile.h"

#include <QCoreApplication>
#include <QDialog>
#include <QList>
#include <QString>

class QDialogButtonBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class TLinkLabel;
class TUpdateCheck;
struct TUpdateCheckResult;
struct TUpdateDefinition;

// Each field has a default, so an empty brace list gives a working dialog. UpdateLimits then
// allows 16 redirects, 3 seconds to connect, 15 seconds in all and a body of 1 MiB.
struct TAboutOptions {
    QString ExecutableFile = QCoreApplication::applicationFilePath();  // whose version resource is shown
    QString UpdateAddress = Addresses::UpdateAddress();
    TDownloadLimits UpdateLimits;
};

// The About dialog: a tree of pages with the product description, the version details, credits,
// the feedback mail, links, the update check, the maker, the maker's other programs and donations.
class TfrmDLGAbout : public QDialog {
    Q_OBJECT
public:
    // Page indices of nbAbout, carried by the tree's nodes.
    enum TPage { pageAbout, pageAppDetails, pageThanks, pageFeedback, pageLinks, pageUpdates,
                 // The enumerators run from 0 to 8 in the same order as the page fields below, so
                 // pageDonations is 8 and refers to Page1.
                 pageAboutKorvan, pageOther, pageDonations };

    // Leaving out options builds the dialog from a default TAboutOptions.
    explicit TfrmDLGAbout(QWidget* parent = nullptr, const TAboutOptions& options = {});
    ~TfrmDLGAbout() override;

    // QDialog's accept and reject both end in done, so closing through the buttons passes here
    // too.
    void done(int result) override;  // also cancels a running update check

    // Frame
    QFrame* Panel1 = nullptr;
    QLabel* stTitle = nullptr;
    QWidget* Panel2 = nullptr;
    QTreeWidget* tvAbout = nullptr;
    QStackedWidget* nbAbout = nullptr;
    QDialogButtonBox* ButtonPanel1 = nullptr;

    // Pages, by index
    QWidget* pgAbout = nullptr;
    QWidget* pgAppDetails = nullptr;
    QWidget* pgThanks = nullptr;
    QWidget* pgFeedback = nullptr;
    QWidget* pgLinks = nullptr;
    QWidget* pgUpdates = nullptr;
    QWidget* pgAboutKorvan = nullptr;
    QWidget* pgOther = nullptr;
    // The donations page, at index pageDonations.
    QWidget* Page1 = nullptr;

    // pgAbout
    QLabel* stTitle1 = nullptr;
    QPlainTextEdit* memAbout = nullptr;
    QLabel* lblCopyrightNotice = nullptr;
    TLinkLabel* lblKorvanDesign1 = nullptr;

    // pgAppDetails
    QLabel* stTitle2 = nullptr;
    QTableWidget* vlApp = nullptr;

    // pgThanks
    QLabel* stTitle3 = nullptr;
    QScrollArea* sbAbout = nullptr;

    // pgFeedback
    QLabel* stTitle4 = nullptr;
    QPlainTextEdit* memFeedbackHeader = nullptr;
    QWidget* Panel14 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtFeedbackSubject = nullptr;
    QLabel* StaticText2 = nullptr;
    QPlainTextEdit* memMessage = nullptr;
    QToolButton* SpeedButton1 = nullptr;

    // pgLinks
    QLabel* stTitle5 = nullptr;
    QLabel* Label10 = nullptr;
    TLinkLabel* lblKorvanDesign8 = nullptr;

    // pgUpdates
    QLabel* stTitle6 = nullptr;
    QWidget* Panel18 = nullptr;
    QLabel* StaticText3 = nullptr;
    // ShowUpdateDefinition compares this text with txtInternetVersion as plain strings.
    QLineEdit* txtCurrentVersion = nullptr;
    QWidget* Panel19 = nullptr;
    QLabel* StaticText4 = nullptr;
    QLineEdit* txtInternetVersion = nullptr;
    QWidget* Panel22 = nullptr;
    QLabel* StaticText6 = nullptr;
    QLineEdit* txtDownloadURL = nullptr;
    // Stays disabled until a completed check leaves txtDownloadURL non-empty.
    QToolButton* btnDirectDownload = nullptr;
    QWidget* Panel23 = nullptr;
    QLabel* StaticText7 = nullptr;
    QLineEdit* txtAppURL = nullptr;
    QToolButton* btnAppURL = nullptr;
    QWidget* Panel20 = nullptr;
    QLabel* StaticText5 = nullptr;
    QPlainTextEdit* memReleaseNotes = nullptr;
    QWidget* Panel21 = nullptr;
    // Starts the update check and stays disabled while the check runs.
    QToolButton* SpeedButton3 = nullptr;
    // Enabled only when the downloaded version text differs from the current one.
    QToolButton* btnDownload = nullptr;

    // pgAboutKorvan
    QLabel* stTitle8 = nullptr;
    QPlainTextEdit* memAboutKorvan = nullptr;
    TLinkLabel* lblKorvanDesign2 = nullptr;
    TLinkLabel* lblKorvanDesign3 = nullptr;

    // pgOther: one icon button (btnOtherVosNotepad...) and one link label per program
    QLabel* Label9 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QList<QToolButton*> OtherSoftwareButtons;

    // Page1 (donations)
    QLabel* stTitle7 = nullptr;
    TLinkLabel* Label16 = nullptr;
    TLinkLabel* Label17 = nullptr;

    // Handlers
    void tvAboutClick(QObject* Sender);
    void lblHLGoogleClick(QObject* Sender);
    void lblHLGoogleMouseEnter(QObject* Sender);
    void lblHLGoogleMouseLeave(QObject* Sender);
    void btnOtherVosNotepadClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void btnDownloadClick(QObject* Sender);
    void btnAppURLClick(QObject* Sender);
    void btnDirectDownloadClick(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateFrame();
    void CreateTree();
    void CreatePages();
    void CreatePageAbout();
    void CreatePageAppDetails();
    void CreatePageThanks();
    void CreatePageFeedback();
    void CreatePageLinks();
    void CreatePageUpdates();
    void CreatePageAboutKorvan();
    void CreatePageOther();
    void CreatePageDonations();
    // Sets the referenced page pointer and returns the page's vertical layout, to which each
    // CreatePage method adds its rows in order.
    QVBoxLayout* AddPage(QWidget*& page, const char* name);
    TLinkLabel* NewLinkLabel(const QString& caption, const QString& target, const char* name);

    void FormCreate(const TAboutOptions& options);
    void FormShow();
    void SetDetail(int row, const QString& value);

    // Runs for every outcome of a check and restores the button and cursor before looking at the
    // result.
    void UpdateCheckFinished(const TUpdateCheckResult& result);
    void ShowUpdateDefinition(const TUpdateDefinition& definition);
    void EndUpdateCheck();

    // SpeedButton3Click uses this pointer without a null check, so it must be set before the first
    // show or click.
    TUpdateCheck* FUpdateCheck = nullptr;
    // Starts false, so FormShow does nothing until something sets it to true.
    bool FFirstShow = false;
};
