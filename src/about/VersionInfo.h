#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct TTranslation {
    uint16_t Language = 0;
    uint16_t CodePage = 0;
};

// The version resource of an executable file, read once at construction. Here the resource is the
// VS_VERSIONINFO block that zeli_add_version_resource places in the file's ".zeli_version" section.
// A file without a readable block gives an invalid object: version 0.0.0.0 and empty strings.
class TVersionInfo {
public:
    explicit TVersionInfo(const QString& FileName);

    bool Valid() const { return FValid; }
    int TranslationCount() const { return static_cast<int>(FTranslations.size()); }

    uint64_t FileVersionNumber() const;
    static QString VersionToText(uint64_t Number);
    QString FileVersionText() const;

    const TTranslation* Translation(int Index) const;

    QString StringValue(const QString& Name) const;
    QString StringValue(const QString& Name, int Index) const;
    QString StringValue(const QString& Name, uint16_t Language, uint16_t CodePage) const;
    QString StringValue(const QString& Name, const QString& BlockKey) const;

private:
    struct TFixedFileVersion {
        uint32_t MostSignificant = 0, LeastSignificant = 0;
    };

    void ReadFixedInfo();
    void ReadTranslations();

    QByteArray FData;
    bool FValid = false;
    std::optional<TFixedFileVersion> FFixedInfo;
    std::vector<TTranslation> FTranslations;
};
