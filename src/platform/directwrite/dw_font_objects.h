#pragma once
// The font objects behind the layer's font interfaces: one face entry per
// font (an installed file or bytes read through a loader), grouped into
// families and collections.

#include "platform/directwrite/dw_fonts.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

// One font of a collection. Installed faces load on first use.
class TDWFaceEntry
{
public:
    TDWFaceEntry(const QString& FileName, int FaceIndex, int Weight, int Stretch, bool Italic);
    explicit TDWFaceEntry(TTextFaceRef Face);

    int Weight() const { return FWeight; }
    int Stretch() const { return FStretch; }
    bool Italic() const { return FItalic; }
    // Null when the file cannot be read.
    TTextFaceRef Face() const;

private:
    QString FFileName;
    int FFaceIndex = 0;
    int FWeight = 400;
    int FStretch = 5;
    bool FItalic = false;
    mutable std::once_flag FOnce;
    mutable TTextFaceRef FFace;
};
using TDWFaceEntryRef = std::shared_ptr<TDWFaceEntry>;

struct TDWFamilyData
{
    QString English;
    QStringList Names;
    std::vector<TDWFaceEntryRef> Faces;
};

class TDWCollection : public IDWriteFontCollection, public std::enable_shared_from_this<TDWCollection>
{
public:
    // System: lookups fall back on the one "installed" rule.
    TDWCollection(std::vector<TDWFamilyData> Families, bool System);
    quint32 GetFontFamilyCount() const override;
    HRESULT GetFontFamily(quint32 Index, TDWFontFamilyRef& Family) const override;
    HRESULT FindFamilyName(const QString& FamilyName, quint32& Index, bool& Exists) const override;
    const TDWFamilyData& Family(quint32 Index) const { return FFamilies[Index]; }

private:
    std::vector<TDWFamilyData> FFamilies;
    QHash<QString, quint32> FByName;
    bool FSystem;
};

// The installed fonts, built once per process.
std::shared_ptr<TDWCollection> DWSystemCollection();
// A collection of the faces of font files given as bytes; files that are no
// fonts are skipped.
std::shared_ptr<TDWCollection> DWCollectionFromBytes(const std::vector<QByteArray>& Files);
// The font of a family closest to the weight, stretch and style (the
// platform's matching rule: style, then stretch, then weight).
TDWFontRef DWMatchFont(const std::shared_ptr<const TDWCollection>& Collection, quint32 FamilyIndex,
                       DWRITE_FONT_WEIGHT Weight, DWRITE_FONT_STRETCH Stretch, DWRITE_FONT_STYLE Style);
// The font a face of a collection stands for (for fallback results).
TDWFontRef DWFontOf(const std::shared_ptr<const TDWCollection>& Collection, quint32 FamilyIndex,
                    const TDWFaceEntryRef& Entry);
// A font face over a text-stack face.
TDWFontFaceRef DWFontFaceOf(const TTextFaceRef& Face);
