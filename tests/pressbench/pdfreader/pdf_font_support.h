#pragma once
// Fonts of test documents: the fonts unit started once, font dictionaries
// written with PdfBuilder and loaded, and an installed TrueType program.

#include "pdf_page_support.h"

#include "common/fonts_unit.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_fonts.h"
#include "pressbench/pdfreader/pdf_objects.h"

#include <QFile>

inline const char* const DejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline QByteArray DejaVuSans()
{
    QFile F(QString::fromLatin1(DejaVuSansFile));
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

inline TPDFDictionary* DictionaryOf(TPDFDocument& Doc, int Number)
{
    auto* Indirect = dynamic_cast<TPDFIndirectObject*>(Doc.GetObject(Number));
    return Indirect ? dynamic_cast<TPDFDictionary*>(Indirect->Value.get()) : nullptr;
}

// A document whose objects from 5 on the caller sets; Content shows text
// with the font resources F1 = 5 and F2 = 6 when those are fonts.
struct TFontPage : TOnePage
{
    TFontPage() { Resources = "<< /Font << /F1 5 0 R /F2 6 0 R >> >>"; }

    std::unique_ptr<TPDFDocument> Load(bool TextOnly = false)
    {
        StartFontsUnit();
        auto Doc = std::make_unique<TPDFDocument>();
        Doc->SetTextOnly(TextOnly);
        Doc->LoadfromBytes(Build());
        return Doc;
    }
};

// The characters a font gives for a string.
inline QString Decoded(TPDFFont& Font, const QByteArray& Bytes)
{
    TPDFTextRun Run;
    Font.DecodeText(Bytes, Run);
    return Run.Chars;
}

inline QString PageText(TPDFDocument& Doc)
{
    QString Text;
    Doc.GetText(Text, nullptr);
    return Text;
}
