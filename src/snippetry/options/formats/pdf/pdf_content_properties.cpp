/*
 * Keeps the settings of the contents page, its cover and the bookmarks, and merges a cover into a
 * finished PDF. CoverFile decides which cover is usable: CoverPages and AddCover both go through
 * it, and it remembers its verdict in FChecked, FFilePath and FTempCover. The Cmd methods turn
 * settings into command-line text and back, while the margin strings follow the user's locale.
 */
#include "snippetry/options/formats/pdf/pdf_content_properties.h"

#include "platform/pdfkit/pdf_kit_document.h"
#include "snippetry/foundation/file_names.h"
#include "snippetry/foundation/file_routines.h"
#include "snippetry/options/color_names.h"
#include "snippetry/options/formats/pdf/pdf_file_properties.h"
#include "snippetry/options/option_texts.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <exception>

namespace {

// Counters of the merged file's name: "~<name>000.pdf" to "~<name>999.pdf".
constexpr int MaxMergeNames = 1000;

}  // namespace

// --- TPDFCoverPage

TPDFCoverPage::~TPDFCoverPage()
{
    // FTempCover is set only for a copy CoverFile made itself, so the user's own cover file is
    // never deleted here.
    if (!FTempCover.isEmpty())
        QFile::remove(FTempCover);
}

void TPDFCoverPage::SetCmdFilePath(const QString& Value)
{
    FFilePath = Value;
    FStyle = cpsCustom;
}

QString TPDFCoverPage::CoverFile()
{
    if (!FTempCover.isEmpty())
        return FTempCover;
    if (FChecked)
        return FFilePath;
    // Set before the checks, so that a rejected file is not opened again: the rejection clears
    // FFilePath, and the next call returns it empty.
    FChecked = true;
    if (!QFileInfo(FFilePath).isFile() || !IsFileExt(FFilePath, QStringLiteral(".pdf"))) {
        FFilePath.clear();
        return {};
    }
    try {
        TPdfKitDocument Cover;
        // A file the kit cannot open, or one without pages, is no cover.
        if (!Cover.LoadFromFile(FFilePath) || Cover.PageCount() < 1) {
            FFilePath.clear();
            return {};
        }
        // A one-page cover is used in place and FTempCover stays empty; only a longer one needs a
        // copy of its first page.
        if (Cover.PageCount() == 1)
            return FFilePath;
        TPdfKitDocument FirstPage;
        const QString Temp = GetTempFileNameExt(QStringLiteral(".pdf"));
        if (!FirstPage.CopyPages(Cover, {1}) || !FirstPage.SaveToFile(Temp)) {
            QFile::remove(Temp);
            FFilePath.clear();
            return {};
        }
        FTempCover = Temp;
        return FTempCover;
    } catch (const std::exception&) {
        FFilePath.clear();
        return {};
    }
}

int TPDFCoverPage::CoverPages()
{
    switch (FStyle) {
    case cpsNone: return 0;
    case cpsFirstPage: return 1;
    case cpsCustom: break;
    }
    // The first count for cpsCustom may open the PDF and clear FFilePath.
    return CoverFile().isEmpty() ? 0 : 1;
}

void TPDFCoverPage::AddCover(const QString& FileName)
{
    // cpsFirstPage counts as one page in CoverPages, but there is no file to merge for it.
    if (FStyle != cpsCustom)
        return;
    const QString Cover = CoverFile();
    if (Cover.isEmpty())
        return;
    const QString Folder = ExtractFolderPart(FileName);
    const QString Name = ExtractNamePart(FileName);
    const QString Ext = ExtractFileExt(FileName);
    QString Merged;
    // For "report.pdf" this tries "~report000.pdf", then "~report001.pdf", and takes the first
    // free name. With all of them taken the document stays without a cover.
    for (int Counter = 0; Counter < MaxMergeNames && Merged.isEmpty(); ++Counter) {
        const QString Candidate =
            Folder + u'~' + Name + QStringLiteral("%1").arg(Counter, 3, 10, QLatin1Char('0')) + Ext;
        if (!QFileInfo::exists(Candidate))
            Merged = Candidate;
    }
    if (Merged.isEmpty())
        return;
    try {
        TPdfKitDocument CoverDoc, Document, Result;
        if (!CoverDoc.LoadFromFile(Cover) || !Document.LoadFromFile(FileName))
            return;
        QList<int> Pages;
        for (int Page = 1; Page <= Document.PageCount(); ++Page)
            Pages.append(Page);
        // The cover is copied first and so becomes page 1. The chain stops at the first failing
        // step, and FileName is not touched before the final move; if that move fails, the merged
        // file is removed.
        if (Result.CopyPages(CoverDoc, {1}) && Result.CopyPages(Document, Pages) && Result.SaveToFile(Merged)
            && !MoveFileReplacing(Merged, FileName))
            QFile::remove(Merged);
    } catch (const std::exception&) {
        QFile::remove(Merged);
    }
}

// --- TPDFContentProperties

TPDFContentProperties::TPDFContentProperties(QObject* Parent)
    : QObject(Parent),
      FFont(std::make_unique<TPlatformFont>(QStringLiteral("Calibri"), 11, fsUnderline, RGBToColor(0, 0, 0))),
      FCover(std::make_unique<TPDFCoverPage>())
{}

TPDFContentProperties::~TPDFContentProperties() = default;

QString TPDFContentProperties::CmdLineColor() const
{
    return ColorToColorName(FLineColor);
}

void TPDFContentProperties::SetCmdLineColor(const QString& Value)
{
    FLineColor = ColorNameToColor(Value.trimmed());
}

QString TPDFContentProperties::CmdFont() const
{
    return FFont->CmdText();
}

void TPDFContentProperties::SetCmdFont(const QString& Value)
{
    FFont->SetCmdText(Value.trimmed());
}

QString TPDFContentProperties::MarginStr(TContentMargin Index) const
{
    return InchesToLocaleText(FMargins[Index]);
}

void TPDFContentProperties::SetMarginStr(TContentMargin Index, const QString& Value)
{
    FMargins[Index] = LocaleLengthToInches(Value);
}

QString TPDFContentProperties::CmdMargins() const
{
    // Two decimals are kept: 20 mm, held as 0.787 inches, is written as "0.79".
    QStringList Items;
    for (double Margin : FMargins)
        Items.append(QString::number(Margin, 'f', 2));
    return u'[' + Items.join(u',') + u']';
}

void TPDFContentProperties::SetCmdMargins(const QString& Value)
{
    // The pieces follow the order of TContentMargin. "[1,,0.5]" sets left to 1 and right to 0.5;
    // top and bottom keep their values. The comma can separate because numbers are read with "."
    // as decimal mark.
    const QStringList Pieces = StripCmdBrackets(Value.trimmed()).split(u',');
    for (int I = 0; I < 4 && I < Pieces.size(); ++I) {
        bool Ok = false;
        const double Margin = QLocale::c().toDouble(Pieces[I].trimmed(), &Ok);
        // "inf" and "nan" parse as numbers too, hence the test for a finite value.
        if (Ok && std::isfinite(Margin))
            FMargins[I] = Margin;
    }
}

void TPDFContentProperties::Assign(const TPDFContentProperties& Source)
{
    FMargins = Source.FMargins;
    FLineColor = Source.FLineColor;
    // Copies into the existing font object, so pointers handed out by Font() stay valid.
    FFont->Assign(*Source.FFont);
    FLineStyle = Source.FLineStyle;
    FVisible = Source.FVisible;
    FAddOddPage = Source.FAddOddPage;
}

// --- TPDFBookmarkProperties

void TPDFBookmarkProperties::SetBFile(const QString& Value)
{
    FBFile = Value;
    // An empty name leaves the bookmark type as it was.
    if (!Value.isEmpty())
        FBType = btList;
}
