/*
 * Loads the style sheet's custom font faces into the font collection and tells later lookups which
 * names they gave. LoadWebFonts makes this document the collection's current one for the whole
 * walk, and LoadWebFontFace takes each face from one source: a global virtual image, inline data,
 * the image handler or a local file. Data passes the signature check before it reaches the
 * collection, and a family the collection then knows is entered in FAvailableWebFamilies.
 * ResolveFontFaceName relies on the LoadedName set during loading, IsWebFontAvailable on that set.
 */
#include "pressbench/layout/web_fonts.h"

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/css/css_font_faces.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/dom/ht_files_urls.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/global_services.h"
#include "pressbench/layout/local_files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

// Serves as the least size accepted and as the number of bytes read from a file, though only the
// first four are compared.
constexpr qsizetype SignatureLength = 16;

bool FontMagicOff()
{
    return qgetenv("QM_NO_HTFONTMAGIC") == "1";
}

// Sets the collection's current document for a scope, also on failure.
class TFontDocumentScope
{
public:
    TFontDocumentScope(THtFontCollection* ACollection, THtFontDocument Doc) : FCollection(ACollection)
    {
        if (FCollection)
            FCollection->Document = Doc;
    }
    ~TFontDocumentScope()
    {
        // Resets to null, not to an earlier document, so scopes on one collection must not be
        // nested.
        if (FCollection)
            FCollection->Document = nullptr;
    }
    TFontDocumentScope(const TFontDocumentScope&) = delete;
    TFontDocumentScope& operator=(const TFontDocumentScope&) = delete;

private:
    THtFontCollection* FCollection;
};

}  // namespace

bool IsFontData(const QByteArray& Bytes)
{
    if (Bytes.size() < SignatureLength)
        return false;
    // The first signature begins with a zero byte, so its length is given; as a plain literal it
    // would end up empty.
    static const std::array<QByteArray, 6> Signatures{
        QByteArray("\x00\x01\x00\x00", 4), "OTTO", "true", "ttcf", "wOF2", "wOFF"};
    const QByteArray Head = Bytes.left(4);
    return std::find(Signatures.begin(), Signatures.end(), Head) != Signatures.end();
}

bool FontBytesAccepted(const QByteArray& Bytes)
{
    return IsFontData(Bytes) || FontMagicOff();
}

bool FontFileAccepted(const QString& FileName)
{
    if (FontMagicOff())
        return true;
    QFile F(FileName);
    if (!IsReadableLocalFile(FileName) || !F.open(QIODevice::ReadOnly))
        return true;
    // A file shorter than 16 bytes yields a shorter read, which the size test in IsFontData turns
    // down.
    return IsFontData(F.read(SignatureLength));
}

void THtDocument::LoadWebFonts()
{
    THtFontCollection* Collection = FontCollection();
    if (!Collection || !Styles->CustomFonts)
        return;
    const TFontDocumentScope Scope(Collection, this);
    const bool HasGlobal = HtGlobalExists();
    int Pos = 0;
    while (TCSSCustomFontFamily* Family = Styles->CustomFonts->NextObject(Pos))
        for (const std::unique_ptr<TCSSCustomFont>& Face : Family->Faces)
            try {
                // An Exception ends this face alone; the loop goes on with the next.
                LoadWebFontFace(*Face, HasGlobal);
            } catch (const Exception&) {
                // one face failing leaves its family as it was
            }
}

void THtDocument::LoadWebFontFace(TCSSCustomFont& Face, bool HasGlobal)
{
    THtFontCollection* Collection = FontCollection();
    // Set before a source is tried, so ResolveFontFaceName can use it even if loading then fails.
    Face.LoadedName = Face.FamilyName;
    QString FamilyName;
    THtFontStyles Style;
    THtFontStretch Stretch{};
    THtFont::DecodeFontName(Face.LoadedName, FamilyName, Style, Stretch);
    // Empty or refused bytes are dropped silently. The stream is local and ends with the call.
    const auto AddBytes = [&](const QByteArray& Bytes) {
        if (Bytes.isEmpty() || !FontBytesAccepted(Bytes))
            return;
        QBuffer Stream;
        Stream.setData(Bytes);
        Stream.open(QIODevice::ReadOnly);
        Collection->AddFontStream(FamilyName, &Stream, Style);
        MarkWebFontAvailable(Face.FamilyName, FamilyName);
    };

    const QString& Src = Face.Src;
    // A virtual image settles the source: if GetImage fails, no other source is tried.
    if (HasGlobal && GetHtGlobal()->IsVirtualImage(Src)) {
        QByteArray Bytes;
        if (GetHtGlobal()->GetImage(this, Src, Bytes))
            AddBytes(Bytes);
        return;
    }
    // Only the text after the first comma is decoded: "data:font/woff;base64,d09G" passes on
    // "d09G".
    if (Src.startsWith(u"data:")) {
        if (const auto Service = THtCanvas::FontService())
            AddBytes(Service->ConvertFromWOFF(Base64DecodeToBytes(QStringView(Src).mid(Src.indexOf(u',') + 1)),
                                              Face.LoadedName));
        return;
    }
    QString Address = Src;
    // A source without a colon is relative: it is joined to the current file's folder, or to the
    // application's folder when there is no current file.
    if (!Src.contains(u':')) {
        const QString Folder = !CurrentFile.isEmpty()         ? QFileInfo(CurrentFile).absolutePath()
                               : QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                              : QString();
        Address = CombineURL(Folder + u'/', Src);
    }
    // The prefix also covers https. With no handler set, the address falls through to the local
    // file tests.
    if (Address.startsWith(u"http") && OnGetImage) {
        QByteArray Bytes;
        OnGetImage(this, Address, Bytes);
        AddBytes(Bytes);
        return;
    }
    // Only regular local files under the size cap reach the collection.
    if (!FontFileAccepted(Address) || !IsReadableLocalFile(Address))
        return;
    Collection->AddFontFile(FamilyName, Address, Style);
    MarkWebFontAvailable(Face.FamilyName, FamilyName);
}

void THtDocument::MarkWebFontAvailable(const QString& Family, const QString& CollectionFamily)
{
    // Asked after the font was added, so a family the collection did not take stays unmarked.
    // Lookups use lower-cased names, so Family must be entered in lower case.
    if (!FAvailableWebFamilies.contains(Family) && FontCollection()->FamilyAvailable(CollectionFamily))
        FAvailableWebFamilies.insert(Family);
}

void THtDocument::ResolveFontFaceName(const QString& Name, THtFontStyles Style, QString& Result) const
{
    // Name itself is the answer when the family, a face for the style or its LoadedName is
    // lacking.
    Result = Name;
    TCSSCustomFontFamily* Family = Styles->CustomFonts ? Styles->CustomFonts->GetObject(Name.toLower()) : nullptr;
    if (const TCSSCustomFont* Face = Family ? Family->FindFont(Style) : nullptr; Face && !Face->LoadedName.isEmpty())
        Result = Face->LoadedName;
}

bool THtDocument::IsWebFontAvailable(const QString& Family) const
{
    return FAvailableWebFamilies.contains(Family.toLower());
}
