#pragma once
// Fonts of the PDF canvas. Every family and style (underline and
// strike-out aside) gets one font program, loaded from the installed fonts
// and shared by all sizes: its font data records which glyphs and character
// codes the page drew, and its number names the page resource ("F0", "F1"...).

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/font_collection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <vector>

class TOTFFont;

// The font program of one family and style and what the page used of it.
struct TPDFFontData
{
    // Ranges of the character codes and glyph ids drawn; all 0 until the
    // first text.
    quint32 CIDMin = 0;
    quint32 CIDMax = 0;
    quint32 GIDMin = 0;
    quint32 GIDMax = 0;
    bool Used = false;
    TOTFFont* OTFFont = nullptr;  // owned by the font collection
    int Number = 0;               // the resource number
    QString Family;               // the family loaded
    quint8 StyleBits = 0;         // bit 0 bold, bit 1 italic

    // Widens the ranges by the glyph ids and by the UTF-16 units of Text, and
    // marks the glyphs as used in the font program for subsetting.
    void AddUsage(const std::vector<quint16>& Glyphs, QStringView Text);
};

class THtFontPDF : public THtFont
{
    HT_FONT_CLASS(THtFontPDF)
public:
    // Set by the collection; the data belongs to the collection.
    TPDFFontData* FontData = nullptr;
    QString ID;  // "F" and the font-data number

    void SetFamily(const QString& AFamily) { SetRealizedFace(AFamily, Size()); }
};

class THtPDFFontCollection : public THtFontCollection
{
public:
    THtPDFFontCollection();
    ~THtPDFFontCollection() override;

    // The cached font of the name, style and size (fallbacks are not used),
    // with the shared font data of its family and style. A family the
    // system lacks is loaded as "Arial".
    THtFont* GetFont(const QString& AName, THtFontStyles AStyle, const QStringList& AFallbacks, float ASize) override;

    // The font data in number order, for the page's font resources.
    int FontDataCount() const { return int(FFontData.size()); }
    TPDFFontData& FontData(int Number) const { return *FFontData[std::size_t(Number)]; }

private:
    // The data of the family and style, loaded on first use; Font's family
    // becomes "Arial" when the family had to be replaced.
    TPDFFontData& DataFor(THtFontPDF& Font, const QString& AName, THtFontStyles AStyle);

    // Lower-case family, "|", masked style in decimal, to the font data.
    QHash<QString, TPDFFontData*> FDataByFace;
    QHash<QString, QString> FFamilyByFace;  // the family actually loaded
    std::vector<std::unique_ptr<TPDFFontData>> FFontData;
    std::vector<std::unique_ptr<TOTFFont>> FOTFFonts;
};
