// Text records of the player (EMF text outs, WMF text outs), the text clip
// group and glyph-index text.

#include "pressbench/office/metafile/metafile_text.h"

#include "platform/codepage/windows_code_pages.h"
#include "platform/text/stack/glyph_char_map.h"
#include "pressbench/dom/char_classes.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/base/text_decoders.h"
#include "pressbench/office/metafile/emf_player.h"
#include "pressbench/office/metafile/metafile_reading.h"

#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

constexpr quint32 ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004, ETO_GLYPH_INDEX = 0x0010, ETO_NO_RECT = 0x0100,
                  ETO_SMALL_CHARS = 0x0200;
constexpr quint32 EMR_EXTTEXTOUTA = 83;
constexpr quint16 META_EXTTEXTOUT = 0x0A32;
constexpr unsigned AnsiCodePage = 1252;
constexpr int SymbolCharset = 2;

// One font's map, indexed by glyph index and giving a UTF-16 unit, 0 where there is no character.
// A failed build is stored too, with Success false, so that font is not tried again while its
// entry lasts.
struct TEmfGlyphMap
{
    QString Key;
    bool Success = false;
    std::vector<char16_t> Map;
};

// Slots fill from 0 to 7; after that Next names the one to overwrite, in turn. A hit changes
// nothing, so a much-used font is replaced as readily as a rare one.
struct TEmfGlyphCache
{
    std::array<TEmfGlyphMap, 8> Entries;
    int Count = 0;
    int Next = 0;
};

// The one cache of the process. The reference is unguarded: take EmfGlyphCacheLock first and hold
// it as long as an entry is in use.
TEmfGlyphCache& GlyphCache()
{
    static TEmfGlyphCache Cache;
    return Cache;
}

// Shared by all players and never reset, so clip ids stay distinct when several pictures end up in
// one HTML page, even if they are rendered on different threads.
std::atomic<int> TextClipCounter{0};

}  // namespace

unsigned CharsetToCodePage(int Charset)
{
    switch (Charset) {
    case 1: return 1252;
    case 77: return 10007;
    case 255: return 866;
    default: return CharsetAnsiCodePage(Charset);
    }
}

// Looks the font up in the cache, building its map on a miss, then translates the indices outside
// the lock. Empty text means no face, no indices, no lock, a failed build or no index with a
// character; callers cannot tell these apart.
QString GlyphIndicesToText(const QString& Face, int Weight, bool Italic, const std::vector<quint16>& Ids, int Charset)
{
    if (Face.isEmpty() || Ids.empty())
        return QString();
    std::mutex* Lock = EmfGlyphCacheLock();
    if (!Lock)
        return QString();
    // Weights that round to the same hundred share an entry: 449 becomes 400, 450 becomes 500.
    // Anything below 1 counts as 400.
    const int W = Weight < 1 ? 400 : (Weight + 50) / 100 * 100;
    const QString Key = Face.toLower() + u'|' + QString::number(W) + u'|' + QString::number(Italic ? 1 : 0) + u'|'
                        + QString::number(Charset);
    bool Success = false;
    // A copy, because another thread may overwrite the slot as soon as the lock is released.
    std::vector<char16_t> Map;
    {
        // Held through the build as well, so two threads wanting the same font do not both build
        // it; the price is that other lookups wait.
        const std::lock_guard<std::mutex> Guard(*Lock);
        TEmfGlyphCache& Cache = GlyphCache();
        const TEmfGlyphMap* Found = nullptr;
        for (int i = 0; i < Cache.Count && !Found; ++i)
            if (Cache.Entries[size_t(i)].Key == Key)
                Found = &Cache.Entries[size_t(i)];
        if (!Found) {
            TEmfGlyphMap Entry;
            Entry.Key = Key;
            try {
                Entry.Success = BuildGlyphToCharMap(Face, Weight, Italic, Charset, Entry.Map);
            } catch (const std::exception&) {
                // The map may be half filled when the exception arrives, so it is cleared and the
                // failure is cached like any other.
                Entry.Success = false;
                Entry.Map.clear();
            }
            int Slot;
            if (Cache.Count < 8) {
                Slot = Cache.Count++;
            } else {
                // With all eight slots taken, the ninth distinct key replaces slot 0, the tenth
                // slot 1, and after slot 7 it starts again at 0.
                Slot = Cache.Next;
                Cache.Next = (Cache.Next + 1) % 8;
            }
            Cache.Entries[size_t(Slot)] = std::move(Entry);
            Found = &Cache.Entries[size_t(Slot)];
        }
        Success = Found->Success;
        if (Success)
            Map = Found->Map;
    }
    QString Text;
    if (!Success)
        return Text;
    // Indices past the end of the map or without a character are dropped, so the text can be
    // shorter than Ids.
    for (const quint16 Id : Ids)
        if (Id < Map.size() && Map[Id] != 0)
            Text += QChar(Map[Id]);
    return Text;
}

// Keys in slot order, failed builds included. Once slots have been overwritten this is no longer
// the order of arrival.
QStringList EmfGlyphCacheKeys()
{
    QStringList Keys;
    std::mutex* Lock = EmfGlyphCacheLock();
    if (!Lock)
        return Keys;
    const std::lock_guard<std::mutex> Guard(*Lock);
    const TEmfGlyphCache& Cache = GlyphCache();
    for (int i = 0; i < Cache.Count; ++i)
        Keys << Cache.Entries[size_t(i)].Key;
    return Keys;
}

void ClearEmfGlyphCache()
{
    std::mutex* Lock = EmfGlyphCacheLock();
    if (!Lock)
        return;
    const std::lock_guard<std::mutex> Guard(*Lock);
    GlyphCache() = TEmfGlyphCache();
}

// --- the player's text records

bool THtEMFImage::OpenTextClip(const TRect& R)
{
    // True means a group was opened and the caller must write its closing tag; on false nothing
    // was written. Empty or inverted rectangles are refused here, those that shrink to nothing in
    // device units just below.
    if (R.Left >= R.Right || R.Top >= R.Bottom)
        return false;
    const TPoint A = ToDevice(R.Left, R.Top), B = ToDevice(R.Right, R.Bottom);
    if (A.X == B.X || A.Y == B.Y)
        return false;
    const int n = ++TextClipCounter;
    // Only the top and bottom of R cut the text; the fixed, very wide x range leaves the sides
    // open. The mapping may flip the y axis, hence min and abs: device edges 40 and 10 give y 10
    // and height 30. The difference is taken in 64 bits so that far-apart edges cannot overflow.
    FDefinitions += QStringLiteral("<clipPath id=\"emftc%1\"><rect x=\"-1000000\" y=\"%2\" width=\"2000000\" "
                                   "height=\"%3\"/></clipPath>")
                        .arg(n)
                        .arg(std::min(A.Y, B.Y))
                        .arg(std::abs(qint64(B.Y) - A.Y));
    FOutput->Add(QStringLiteral("<g clip-path=\"url(#emftc%1)\">").arg(n));
    return true;
}

QString THtEMFImage::RotateAttribute(const QString& X, const QString& Y) const
{
    // SVG turns clockwise for positive angles, the escapement counter-clockwise, so the sign
    // changes. X and Y arrive as the strings already used for the element's position, which makes
    // the pivot match it exactly.
    return QStringLiteral("transform=\"rotate(%1, %2, %3)\" ").arg(FloatToStrDec(0, -FState.Escapement), X, Y);
}

// Writes one text element at device point P, with all styling taken from the current state.
// IntegerDy selects whole-number baseline shifts in place of fractional ones.
void THtEMFImage::WriteEmfText(const TPoint& P, const QString& Text, bool GlyphText, bool IntegerDy)
{
    TFastString& Out = *FOutput;
    Out.Add(QStringLiteral("<text x=\"%1\" y=\"%2\" ").arg(P.X).arg(P.Y));
    if (FState.Escapement != 0)
        Out.Add(RotateAttribute(QString::number(P.X), QString::number(P.Y)));
    const int Size = RoundEven(ScaleLength(std::abs(FState.FontHeight)));
    // 5 centres the text on P and 4 ends it there; other values start at P, the SVG default.
    if (FState.HorzAlign == 5)
        Out.Add(u"text-anchor=\"middle\"");
    else if (FState.HorzAlign == 4)
        Out.Add(u"text-anchor=\"end\"");
    // SVG puts y on the baseline, so top-aligned text (1) moves down by 0.8 of the size and
    // bottom-aligned text (2) up by 0.2. Size 12 gives 9.6 for the first, or 10 with IntegerDy.
    if (FState.VertAlign == 1)
        Out.Add(u" dy=\"")
            .Add(IntegerDy ? QString::number(RoundEven(Size * 0.8)) : FloatToStrDec(2, Size * 0.8))
            .Add(u"\"");
    else if (FState.VertAlign == 2)
        Out.Add(u" dy=\"")
            .Add(IntegerDy ? u'-' + QString::number(RoundEven(Size * 0.2)) : FloatToStrDec(2, -(Size * 0.2)))
            .Add(u"\"");
    QString Style;
    if (FState.FontStyle & 1)
        Style += QStringLiteral("font-weight:bold;");
    if (FState.FontStyle & 2)
        Style += QStringLiteral("font-style:italic;");
    if (FState.FontStyle & 4)
        Style += QStringLiteral("text-decoration:underline;");
    if (FState.FontStyle & 8)
        Style += QStringLiteral("text-decoration:line-through;");
    if (GlyphText)
        Style += QStringLiteral("direction:ltr;text-align:left;");
    Style += QStringLiteral("fill:") + ARGBToHexColor(ColorToARGB(TColor(FState.TextColor))) + u';';
    QString Face, Escaped;
    EscapeHTMLText(FState.FaceName, -1, Face);
    EscapeHTMLEntities(Text, -1, Escaped);
    Out.Add(QStringLiteral(" font-family=\"%1\" style=\"%2font-size: %3px\">").arg(Face, Style).arg(Size));
    Out.Add(Escaped).Add(u"</text>");
}

void THtEMFImage::ExtTextOutRecord(qint64 Size, quint32 Type)
{
    // The 8-byte type and size are already read. The string offset counts from the record's start,
    // so Start must be taken before any other field is read.
    const qint64 Start = FPos - 8;
    Skip(16 + 4 + 8);  // bounds, graphics mode, scales
    const TPoint Reference = Point32();
    const quint32 Chars = U32();
    const quint32 OffString = U32();
    const quint32 Options = U32();
    const TRect Clip = Rect32();
    U32();  // offDx: advances are not used
    // Painted before the character count is tested, since a record without text may still fill its
    // rectangle, and before the text so that the text lies on top.
    if ((Options & ETO_OPAQUE) && !(Options & ETO_NO_RECT) && !TextOnly)
        FillRectCrisp(Clip.Left, Clip.Top, Clip.Right, Clip.Bottom, ColorToARGB(TColor(FState.BackgroundColor)));
    if (Chars == 0)
        return;
    // Opened only once there are characters, so the return above leaves no group behind. Every
    // later exit has to close it.
    const bool Clipped = (Options & ETO_CLIPPED) && !(Options & ETO_NO_RECT) && OpenTextClip(Clip);
    QString Text;
    const bool Glyphs = Options & ETO_GLYPH_INDEX;
    if (Glyphs) {
        std::vector<quint16> Ids;
        // The fixed fields take 76 bytes, so a smaller offset would read them as glyphs. The sums
        // are 64-bit because a huge count would wrap in 32, and the test precedes the resize so
        // that such a count allocates nothing. On failure Ids stays empty and the record yields no
        // text.
        if (OffString >= 76 && qint64(OffString) + 2 * qint64(Chars) <= Size
            && Holds(Start + OffString, 2 * qint64(Chars))) {
            FPos = Start + OffString;
            Ids.resize(Chars);
            for (quint16& Id : Ids)
                Id = U16();
        }
        Text = GlyphIndicesToText(FState.FaceName, FState.FontWeight, FState.FontStyle & 2, Ids, FState.FontCharset);
        if (Text.isEmpty()) {
            if (Clipped)
                FOutput->Add(u"</g>");
            return;
        }
        // Glyphs come in the order they are drawn, while HTML expects reading order and lets the
        // browser arrange it.
        Text = VisualToLogicalText(Text);
    } else if (Type == EMR_EXTTEXTOUTA) {
        Text = BytesToUnicode(BytesAt(Start + OffString, Chars), AnsiCodePage);
    } else {
        // toString copies the characters, so Text does not depend on Raw, which ends with this
        // block. The halved size ignores an odd last byte.
        const QByteArray Raw = BytesAt(Start + OffString, qint64(Chars) * 2);
        Text = QStringView(reinterpret_cast<const char16_t*>(Raw.constData()), Raw.size() / 2).toString();
    }
    WriteEmfText(ToDevice(Reference.X, Reference.Y), Text, Glyphs, false);
    if (Clipped)
        FOutput->Add(u"</g>");
}

// Unlike the full record this one has no string offset: the characters follow the fixed fields
// directly, at byte 36 without a rectangle and at byte 52 with one.
void THtEMFImage::SmallTextOutRecord(qint64 Size)
{
    const qint64 Start = FPos - 8;
    const qint32 X = I32(), Y = I32();
    const quint32 Chars = U32();
    const quint32 Options = U32();
    const quint32 GraphicsMode = U32();
    Skip(8);
    // Read even when nothing is painted, because the characters start right after it.
    if (!(Options & ETO_NO_RECT)) {
        const TRect Clip = Rect32();
        if ((Options & ETO_OPAQUE) && !TextOnly)
            FillRectCrisp(Clip.Left, Clip.Top, Clip.Right, Clip.Bottom, ColorToARGB(TColor(FState.BackgroundColor)));
    }
    if (Chars == 0)
        return;
    const bool Small = Options & ETO_SMALL_CHARS;
    const qint64 Width = Small ? 1 : 2;
    // Five one-byte characters after a rectangle need a Size of at least 57 (52 + 5). The result
    // guards the glyph branch, which sizes its array from Chars.
    const bool Fits = FPos - Start + qint64(Chars) * Width <= Size && Holds(FPos, qint64(Chars) * Width);
    QString Text;
    const bool Glyphs = Options & ETO_GLYPH_INDEX;
    if (Glyphs) {
        std::vector<quint16> Ids;
        if (Fits) {
            Ids.resize(Chars);
            for (quint16& Id : Ids)
                Id = Small ? U8() : U16();
        }
        Text = GlyphIndicesToText(FState.FaceName, FState.FontWeight, FState.FontStyle & 2, Ids, FState.FontCharset);
        if (Text.isEmpty())
            return;
        Text = VisualToLogicalText(Text);
    } else if (Small) {
        Text = BytesToUnicode(Bytes(Chars), AnsiCodePage);
    } else {
        const QByteArray Raw = Bytes(qint64(Chars) * 2);
        Text = QStringView(reinterpret_cast<const char16_t*>(Raw.constData()), Raw.size() / 2).toString();
    }
    // Mode 2 is GDI's advanced graphics mode; every other value takes the page mapping alone.
    const TPoint P = GraphicsMode == 2 ? ToDevice(X, Y) : PageToDevice(X, Y);
    WriteEmfText(P, Text, Glyphs, true);
}

void THtEMFImage::WmfTextOutRecord(qint64 Size, quint16 Function)
{
    // The 6-byte header is already read, so this is the first byte after the record.
    const qint64 End = FPos - 6 + Size;
    qint16 X, Y;
    quint16 Length;
    QByteArray Raw;
    TRect Clip;
    quint16 Options = 0;
    std::vector<qint16> Dx;
    // The two layouts differ: the extended record puts the position first and the string later,
    // the plain one puts length and string before the position. Both store y ahead of x.
    if (Function == META_EXTTEXTOUT) {
        Y = I16();
        X = I16();
        Length = U16();
        Options = U16();
        // The rectangle is present only with one of these flags; reading it without them would
        // swallow the start of the string.
        if (Options & (ETO_OPAQUE | ETO_CLIPPED)) {
            Clip.Left = I16();
            Clip.Top = I16();
            Clip.Right = I16();
            Clip.Bottom = I16();
        }
        if ((Options & ETO_OPAQUE) && !TextOnly)
            FillRectCrisp(Clip.Left, Clip.Top, Clip.Right, Clip.Bottom, ColorToARGB(TColor(FState.BackgroundColor)));
        Raw = Bytes(Length);
        // Strings are padded to whole 16-bit words; without this skip, an odd length would shift
        // everything read after it.
        if (Length % 2)
            Skip(1);
        // Advances are optional. They are taken only if one for each byte fits in both the record
        // and the data; otherwise Dx stays empty and the string is written as one element.
        if (std::min(End, FLimit) - FPos >= qint64(Length) * 2) {
            Dx.resize(Length);
            for (qint16& d : Dx)
                d = I16();
        }
    } else {
        Length = U16();
        if (Length == 0)
            return;
        Raw = Bytes(Length);
        if (Length % 2)
            Skip(1);
        Y = I16();
        X = I16();
    }
    QString Text;
    // Each symbol byte gives exactly one character, which keeps the text as long as Dx.
    if (FState.TextCharset == SymbolCharset)
        for (const char b : Raw)
            Text += QChar(char16_t(SymbolCharToUnicode(quint8(b))));
    else
        Text = BytesToUnicode(Raw, CharsetToCodePage(FState.TextCharset));
    const bool Clipped = Function == META_EXTTEXTOUT && (Options & ETO_CLIPPED) && OpenTextClip(Clip);
    // With UpdateCP the record's own coordinates are ignored and the stored position is used as it
    // stands, without another mapping.
    const TPoint P = FState.UpdateCP ? TPoint{FTextPosX, FTextPosY} : ToDevice(X, Y);
    const int FontSize = RoundEven(ScaleLength(std::abs(FState.FontHeight)));
    // The characters are Unicode by now, so an ordinary face can show them. This changes the
    // player's state, not just this record's output.
    if (FState.FaceName == QStringLiteral("Symbol"))
        FState.FaceName = QStringLiteral("Times New Roman");
    const QString Dy = FState.VertAlign == 1 ? QStringLiteral(" dy=\"%1\"").arg(RoundEven(FontSize * 0.8)) : QString();
    QString Face;
    EscapeHTMLText(FState.FaceName, -1, Face);
    const QString Attributes = QStringLiteral(" font-family=\"%1\" style=\"font-size: %2px;fill:%3\">")
                                   .arg(Face)
                                   .arg(FontSize)
                                   .arg(ARGBToHexColor(ColorToARGB(TColor(FState.TextColor))));
    TFastString& Out = *FOutput;
    // Dx has an entry per byte. A multi-byte code page can yield fewer characters than bytes, and
    // the advances would then belong to the wrong ones, so such text goes out whole.
    if (!Dx.empty() && qsizetype(Dx.size()) == Text.size()) {
        double Advance = 0;
        for (const qint16 d : Dx)
            Advance += ScaleX(d);
        // The characters advance along the baseline, which turns with the
        // escapement (counter-clockwise, so y falls as the angle grows).
        const double Angle = double(FState.Escapement) * M_PI / 180;
        const double Cos = FState.Escapement != 0 ? std::cos(Angle) : 1;
        const double Sin = FState.Escapement != 0 ? std::sin(Angle) : 0;
        double x = P.X;
        double y = P.Y;
        // Each character is its own element, so text-anchor cannot align the string; the start
        // moves back along the baseline instead. Advances of 10, 20 and 30 make 60: centred text
        // starts 30 earlier, right-aligned text 60.
        const double Shift = FState.HorzAlign == 5 ? Advance / 2 : FState.HorzAlign == 4 ? Advance : 0;
        x -= Shift * Cos;
        y += Shift * Sin;
        for (qsizetype i = 0; i < Text.size(); ++i) {
            // Only the printed copy is rounded; x and y keep their full precision, so errors do
            // not add up along the string.
            const QString XText = FloatToStrDec(2, x);
            const QString YText = FState.Escapement != 0 ? FloatToStrDec(2, y) : QString::number(P.Y);
            Out.Add(QStringLiteral("<text x=\"%1\" y=\"%2\" ").arg(XText, YText));
            if (FState.Escapement != 0)
                Out.Add(RotateAttribute(XText, YText));
            QString Char;
            EscapeHTMLEntities(QString(Text[i]), -1, Char);
            Out.Add(Dy).Add(Attributes).Add(Char).Add(u"</text>");
            // At an escapement of 90 the cosine is practically 0 and the sine 1: x stays put and y
            // falls by the whole advance.
            x += ScaleX(Dx[size_t(i)]) * Cos;
            y -= ScaleX(Dx[size_t(i)]) * Sin;
        }
    } else {
        Out.Add(QStringLiteral("<text x=\"%1\" y=\"%2\" ").arg(P.X).arg(P.Y));
        if (FState.Escapement != 0)
            Out.Add(RotateAttribute(QString::number(P.X), QString::number(P.Y)));
        if (FState.HorzAlign == 5)
            Out.Add(u"text-anchor=\"middle\" ");
        else if (FState.HorzAlign == 4)
            Out.Add(u"text-anchor=\"end\" ");
        QString Escaped;
        EscapeHTMLEntities(Text, -1, Escaped);
        Out.Add(Dy).Add(Attributes).Add(Escaped).Add(u"</text>");
    }
    if (Clipped)
        Out.Add(u"</g>");
}
