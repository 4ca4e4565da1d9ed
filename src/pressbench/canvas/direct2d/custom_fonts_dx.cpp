#include "pressbench/canvas/direct2d/custom_fonts_dx.h"

#include "platform/text/font_match.h"
#include "platform/text/stack/text_face.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/direct2d/custom_font_loaders_dx.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>

#include <algorithm>

namespace {

// The stream's bytes: a byte-array stream's own array (cut to the stream's
// size), else the bytes from the current position. Nothing larger than a
// font file may be is read.
QByteArray StreamBytes(QIODevice* Stream)
{
    if (!Stream)
        return {};
    const qint64 Size = Stream->size();
    if (Size > MaxFontFileSize)
        throw EHtCanvasError(QStringLiteral("Font data too large"));
    if (auto* Buffer = qobject_cast<QBuffer*>(Stream)) {
        const QByteArray& Own = Buffer->buffer();
        return Own.size() > Size ? Own.left(Size) : Own;
    }
    return Stream->read(Size);
}

}  // namespace

TDXCustomFonts::TDXCustomFonts()
{
    FontList.reserve(32);
}

// CollectionList is declared last, so the collections go before the fonts
// their loaders name.
TDXCustomFonts::~TDXCustomFonts() = default;

QString TDXCustomFonts::FontKey(const QString& FontName, THtFontStyles Style)
{
    return FontName.toLower() + u'|' + QString::number(FontStyleBits(Style));
}

void TDXCustomFonts::AddFontStream(const QString& FontName, QIODevice* Stream, THtFontStyles Style)
{
    QByteArray Bytes = StreamBytes(Stream);
    // Document fonts are hostile: bytes the text stack cannot open as a
    // font are refused here, before any collection reads them.
    if (TTextFace::FaceCount(Bytes) == 0)
        throw ETextStackError(QStringLiteral("Invalid font data"));
    for (const auto& Stored : FOrder) {
        if (Stored->FontData != Bytes)
            continue;
        if (Stored->FontName == FontName)
            return;
        Bytes = Stored->FontData;  // shares the stored array
        break;
    }
    auto Font = std::make_unique<TDXCustomFont>();
    Font->FontName = FontName;
    Font->FontStyle = Style;
    Font->FontNameLower = FontKey(FontName, Style);
    Font->FontData = Bytes;
    if (auto* File = qobject_cast<QFile*>(Stream))
        Font->FontFileName = File->fileName();
    // Registration has retired any earlier font of this key; one left over
    // (registration kept its face) is retired here rather than leaked.
    if (FontList.contains(Font->FontNameLower))
        RetireFont(Font->FontNameLower);
    FontList.insert(Font->FontNameLower, Font.get());
    FOrder.push_back(std::move(Font));
    FUpdated = true;
}

void TDXCustomFonts::BuildCollection()
{
    auto Collection = std::make_unique<TDXCustomFontCollection>();
    for (const auto& Font : FOrder)
        if (!Font->Collection) {
            Font->Collection = Collection.get();
            Collection->FontList.push_back(Font.get());
        }
    TDXCustomFontCollection* Built = Collection.get();
    CollectionList.push_back(std::move(Collection));
    Built->Build();
    FUpdated = false;
}

TDXCustomFont* TDXCustomFonts::FindByName(const QString& Name, const QString& Family) const
{
    for (const auto& Font : FOrder)
        if (Font->FontName.compare(Name, Qt::CaseInsensitive) == 0
            || Font->FontName.compare(Family, Qt::CaseInsensitive) == 0)
            return Font.get();
    return nullptr;
}

bool TDXCustomFonts::HasFont(const QString& FontName, THtFontStyles Style, TDXCustomFontCollection*& Serving)
{
    Serving = nullptr;
    if (FUpdated)
        BuildCollection();
    TDXCustomFont* Font = FontList.value(FontKey(FontName, Style));
    if (!Font) {
        QString Family;
        THtFontStyles NameStyle;
        THtFontStretch Stretch = fsStretchNormal;
        THtFont::DecodeFontName(FontName, Family, NameStyle, Stretch);
        Font = FontList.value(FontKey(Family, Style));
        if (!Font)
            Font = FindByName(FontName, Family);
    }
    if (!Font)
        return false;
    Serving = Font->Collection;
    return Serving != nullptr;
}

void TDXCustomFonts::RetireFont(const QString& Key)
{
    TDXCustomFont* Font = FontList.take(Key);
    if (!Font)
        return;
    const auto It = std::find_if(FOrder.begin(), FOrder.end(), [&](const auto& F) { return F.get() == Font; });
    Font->Retired = true;
    FRetired.push_back(std::move(*It));
    FOrder.erase(It);
}

void TDXCustomFonts::FreeRetired()
{
    if (FRetired.empty())
        return;
    const auto DropRetired = [this](auto Pred) {
        FRetired.erase(std::remove_if(FRetired.begin(), FRetired.end(), Pred), FRetired.end());
    };
    for (auto It = CollectionList.rbegin(); It != CollectionList.rend();) {
        TDXCustomFontCollection* Collection = It->get();
        const auto& Served = Collection->FontList;
        if (!std::all_of(Served.begin(), Served.end(), [](const TDXCustomFont* F) { return F->Retired; })) {
            ++It;
            continue;
        }
        DropRetired([&](const auto& F) { return F->Collection == Collection; });
        It = decltype(It)(CollectionList.erase(std::next(It).base()));
    }
    DropRetired([](const auto& F) { return F->Collection == nullptr; });
}
