#pragma once

#include "TaskDocument.h"
#include "uReportRow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

// A document without a window: the report code only reads it.
class HeadlessView : public DocumentView {
public:
    QRect viewerGeometry() const override { return geometry; }
    void setViewerGeometry(const QRect& value) override { geometry = value; }
    bool viewerVisible() const override { return visible; }
    void setViewerVisible(bool value) override { visible = value; }
    bool viewerStaysOnTop() const override { return onTop; }
    void setViewerStaysOnTop(bool value) override { onTop = value; }
    int columnCount() const override { return 2; }
    int columnWidth(int) const override { return 100; }
    void setColumnWidth(int, int) override {}
    std::vector<int> rowsInListOrder() const override { return {}; }
    void showCurrentFile() override {}
    void notify(const QString&) override {}
    QSize screenSize() const override { return {1920, 1080}; }
    QString currentUserName() const override { return QStringLiteral("tester"); }

private:
    QRect geometry{0, 0, 336, 235};
    bool visible = true;
    bool onTop = true;
};

// A task list loaded from a copy of a file in the test data folder; settings and backups stay in a
// temporary folder.
class FixtureDocument {
public:
    explicit FixtureDocument(const QString& dataFile)
    {
        QDir(folder.path()).mkdir(QStringLiteral("Blackbox"));
        const QString copy = folder.filePath(dataFile);
        QFile::copy(QStringLiteral(REPORTS_TEST_DATA "/") + dataFile, copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        document.LoadFile(copy);
    }

    QTemporaryDir folder;
    HeadlessView view;
    TaskDocument document{view, folder.filePath(QStringLiteral("Wrenlow.cfg")),
                          folder.filePath(QStringLiteral("Blackbox/"))};
};

// The rows of Home.zeliToDoSimple as the viewer lists them; the last one names a missing section.
inline std::vector<ReportRow> HomeRows()
{
    return {
        {true, QStringLiteral("High"), "{11111111-1111-1111-1111-111111111111}", QStringLiteral("Order spare parts")},
        {false, QStringLiteral("Urgent"), "{22222222-2222-2222-2222-222222222222}",
         QStringLiteral(u"Call Zoë about the café")},
        {false, QStringLiteral("Very Low"), "{33333333-3333-3333-3333-333333333333}",
         QStringLiteral("Fix <b>budget</b>")},
        {false, QStringLiteral("Medium"), "{44444444-4444-4444-4444-444444444444}", QString()},
    };
}

inline QByteArray ExpectedReport(const QString& name)
{
    QFile file(QStringLiteral(REPORTS_TEST_DATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
