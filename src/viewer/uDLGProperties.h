#pragma once

#include "uViewerPlacement.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QTreeWidget;
class TaskDocument;
class TfrmViewer;

// The document's properties, the viewer's placement and stacking, and the notifications option.
class TfrmDLGProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDLGProperties(QWidget* parent = nullptr);

    // Position sliders cover `desktop`; sizes run from `minimum` up to the desktop's size. The position
    // maxima keep at least `minimum` of the viewer on the desktop.
    void setPlacementRanges(const QRect& desktop, const QSize& minimum);
    void setPlacement(const QRect& placement);  // clamped into the ranges
    QRect placement() const;

    QTreeWidget* tvSelector = nullptr;
    QStackedWidget* nbSelector = nullptr;
    QWidget* Page1 = nullptr;
    QWidget* Page2 = nullptr;
    QWidget* Page3 = nullptr;
    QWidget* Page4 = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtAuthor = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtWebsite = nullptr;
    QScrollBar* sbTop = nullptr;
    QScrollBar* sbLeft = nullptr;
    QScrollBar* sbWidth = nullptr;
    QScrollBar* sbHeight = nullptr;
    QCheckBox* chkStayOnTop = nullptr;
    QCheckBox* chkDoNotifiers = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

signals:
    void placementChanged();  // any of the four sliders moved

private:
    void createSelector();
    void createPages();
    void tvSelectorClick();
};

// The Properties command: shows the viewer, lets it follow the sliders live, and on OK writes the document's
// properties (without flushing) and applies the viewer and notification settings. Cancel writes nothing and
// puts the viewer back where it was. Returns 1 for OK, 2 otherwise.
int RunPropertiesDialog(TaskDocument& document, TfrmViewer& viewer, QWidget* parent);
