#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QToolButton;

// The task editor. It only shows and collects the fields of one task; the task commands fill and read it.
class TfrmDLGToDo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDLGToDo(QWidget* parent = nullptr);

    // Shows the editor modally: 1 for OK, 2 for Cancel or the close box.
    int Execute();

    QString title() const;
    void setTitle(const QString& title);
    bool complete() const;
    void setComplete(bool complete);
    int priorityIndex() const;  // -1 when nothing is chosen
    void setPriorityIndex(int index);  // -1 clears the choice; a number that is no level leaves it as it is
    QString url() const;
    void setUrl(const QString& url);
    QString file() const;
    void setFile(const QString& file);
    int progress() const;
    void setProgress(int percent);  // clamped to 0..100
    QString notes() const;
    void setNotes(const QString& notes);

    QCheckBox* chkComplete = nullptr;
    QLineEdit* txtTitle = nullptr;
    QComboBox* cboPriority = nullptr;
    QLineEdit* txtAssociatedURL = nullptr;
    QLineEdit* feAssociatedFile = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLabel* stProgress = nullptr;
    QSlider* pbProgress = nullptr;
    QPlainTextEdit* memNote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createFields();
    void layOut();
    void pbProgressChange(int position);
    void txtAssociatedURLButtonClick();
    void feAssociatedFileButtonClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
};
