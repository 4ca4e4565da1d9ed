/*
 * Decodes the paragraph and character formats of presentation text into CSS and bullet markup.
 * Each format starts with a 32-bit mask, and only the fields it announces follow, in a fixed order
 * that is not the order of the bits. So every announced field has to be read, even if unused, or
 * all later runs are misread. ReadParagraphRuns and ReadCharacterRuns loop over these records,
 * give each run its position in the text, and store the runs that TextToHTML later renders.
 */
#include "pressbench/office/word/officeart_text_exceptions.h"

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/word/officeart_shape.h"

#include <QIODevice>

#include <climits>
#include <cmath>

namespace {

quint16 U16(QIODevice& S)
{
    return ReadOfficeArtU16(S);
}

qint16 I16(QIODevice& S)
{
    return qint16(ReadOfficeArtU16(S));
}

quint32 U32(QIODevice& S)
{
    return ReadOfficeArtU32(S);
}

QString Px(int V)
{
    return QString::number(V) + QStringLiteral("px");
}

// Zero deletes the property instead of writing 0px, so a value already in the style does not
// survive an explicit zero.
void SetOrRemove(TCSSStyleSet& Style, const QString& Name, int Pixels)
{
    if (Pixels != 0) {
        Style.SetValue(Name, Px(Pixels));
        return;
    }
    int Index = 0;
    if (Style.Find(Name, Index))
        Style.Delete(Index);
}

// The old value is removed first, so a flag that is explicitly off clears an earlier one. Off is
// expressed by absence, not by a value such as normal.
void SetFlag(TCSSStyleSet& Style, const QString& Name, const QString& Value, bool On)
{
    SetOrRemove(Style, Name, 0);
    if (On)
        Style.SetValue(Name, Value);
}

QString Wrap(const QString& Open, const QString& Marker)
{
    return Open + Marker + QStringLiteral("</span>");
}

}  // namespace

// Changes Marker and Style in place, so values they already hold stay unless the record sets them.
// The result tells a record that is silent about bullets from one that switches them on or off.
TBulletSwitch ReadParagraphException(QIODevice& S, QString& Marker, TCSSStyleSet& Style, bool MasterIndent,
                                     const std::function<QString(int)>& FontName)
{
    const quint32 Mask = U32(S);
    quint16 Bullets = 0;
    // The four lowest mask bits share one flags word, which is present if at least one of them is
    // set.
    if (Mask & 0xF)
        Bullets = U16(S);
    const TBulletSwitch Switch = !(Mask & 0x1) ? bsUnset : (Bullets & 0x1) ? bsOn : bsOff;
    // Stands for a bullet without a character of its own. A character in the next field replaces
    // it, and the fields after that wrap whichever of the two is there.
    if (Bullets & 0x1)
        Marker = QStringLiteral("li");
    // The character is written as a numeric entity: 0x2022 becomes &#8226;.
    if (Mask & 0x80)
        Marker = QStringLiteral("&#") + QString::number(U16(S)) + u';';
    if (Mask & 0x10) {
        // The index is read whenever the mask announces it but applied only if the flags word says
        // the bullet has its own font. Size and colour work the same way.
        const int Font = U16(S);
        if (Bullets & 0x2)
            Marker = Wrap(QStringLiteral("<span style=\"font-family: '") + CssEscapeFontFamily(FontName(Font), false)
                              + QStringLiteral("'\">"),
                          Marker);
    }
    if (Mask & 0x40) {
        // Negative sizes are points, others a percentage of the text: -18 gives 18pt and 75 gives
        // 75%.
        const qint16 Size = I16(S);
        if (Bullets & 0x8)
            Marker =
                Wrap(QStringLiteral("<span style=\"font-size: ")
                         + (Size < 0 ? QString::number(-Size) + QStringLiteral("pt") : QString::number(Size) + u'%')
                         + QStringLiteral("\">"),
                     Marker);
    }
    if (Mask & 0x20) {
        // Red is in the low byte, so 0x00336699 becomes #996633. The top byte is not used.
        const quint32 Color = U32(S);
        if (Bullets & 0x4)
            Marker = Wrap(QStringLiteral("<span style=\"color: #")
                              + QStringLiteral("%1%2%3")
                                    .arg(Color & 0xFF, 2, 16, QChar(u'0'))
                                    .arg((Color >> 8) & 0xFF, 2, 16, QChar(u'0'))
                                    .arg((Color >> 16) & 0xFF, 2, 16, QChar(u'0'))
                              + QStringLiteral("\">"),
                          Marker);
    }
    if (Mask & 0x800) {
        const quint16 A = U16(S);
        Style.SetValue(QStringLiteral("text-align"), A == 0   ? QStringLiteral("left")
                                                     : A == 1 ? QStringLiteral("center")
                                                     : A == 2 ? QStringLiteral("right")
                                                              : QStringLiteral("justify"));
    }
    if (Mask & 0x1000) {
        const qint16 V = I16(S);
        // Negative spacing is an absolute height in master units, so -576 gives 96px. Otherwise it
        // is a percentage, raised by 20 because a single line is taller than the font size: 100
        // gives a factor of 1.2.
        Style.SetValue(QStringLiteral("line-height"),
                       V < 0 ? Px(MasterUnitsToPixels(-V)) : FloatToStrDec(2, (V + 20) / 100.0));
    }
    // Negative values are master units; others are a percentage of a 16px line, so 50 gives 8px.
    const auto Space = [](qint16 V) { return V < 0 ? MasterUnitsToPixels(-V) : int(std::nearbyint(V * 16 / 100.0)); };
    if (Mask & 0x2000)
        SetOrRemove(Style, QStringLiteral("margin-top"), Space(I16(S)));
    if (Mask & 0x4000)
        SetOrRemove(Style, QStringLiteral("margin-bottom"), Space(I16(S)));
    // Read before the indent, which may be measured from it. Without the field it stays 0.
    int Left = 0;
    if (Mask & 0x100) {
        Left = U16(S);
        SetOrRemove(Style, QStringLiteral("margin-left"), MasterUnitsToPixels(Left));
    }
    if (Mask & 0x400) {
        const int Indent = U16(S);
        // With MasterIndent the stored indent counts from the text box's edge while CSS counts
        // from the margin, so the difference is taken: 300 - 108 = 192 units, or 32px. It does not
        // go below 0.
        SetOrRemove(Style, QStringLiteral("text-indent"),
                    MasterIndent ? MasterUnitsToPixels(std::max(0, Indent - Left)) : MasterUnitsToPixels(Indent));
    }
    if (Mask & 0x8000)
        U16(S);
    if (Mask & 0x100000) {
        const QString Tabs = TabStopsCss(S, U16(S));
        if (!Tabs.isEmpty())
            Style.SetValue(QStringLiteral("tab-stops"), Tabs);
    }
    if (Mask & 0x10000)
        U16(S);
    if (Mask & 0xE0000) {
        // Three mask bits share this word, so it is read once for any of them, though only one has
        // an effect here.
        const quint16 Wrap = U16(S);
        if ((Mask & 0x40000) && !(Wrap & 0x2))
            Style.SetValue(QStringLiteral("word-break"), QStringLiteral("break-word"));
    }
    if (Mask & 0x200000)
        if (U16(S) == 1)
            Style.SetValue(QStringLiteral("direction"), QStringLiteral("rtl"));
    // The later fields (bullet picture, bullet scheme) are consumed so the
    // next run starts where it should.
    if (Mask & 0x800000)
        U16(S);
    if (Mask & 0x3000000)
        U32(S);
    // Must come last, as the fields above may have built a marker even though the bullet is off. A
    // record silent about bullets keeps its marker.
    if (Switch == bsOff)
        Marker.clear();
    return Switch;
}

// Master units are 576 to the inch and pixels 96, so 6 units make a pixel. Halves go to the even
// number in the default rounding mode: 3 units give 0 and 9 give 2.
int MasterUnitsToPixels(double Value)
{
    return int(std::nearbyint(Value / 576.0 * 96.0));
}

// The form used for a shape's own text: the indent is taken as stored, and font names come from
// the owner. Without an owner the name is empty.
TBulletSwitch ReadShapeParagraphFormat(TOfficeObject* Owner, QIODevice& Stream, QString& Marker, TCSSStyleSet& Style)
{
    return ReadParagraphException(Stream, Marker, Style, false, [Owner](int Font) {
        QString Name;
        if (Owner)
            Owner->GetFontName(Font, Name);
        return Name;
    });
}

// Color and Font are written only if the record has them, so the caller must preset its values for
// "none". Returns the auto-number entry of the run.
int ReadCharacterFormat(QIODevice& S, qint32& Color, qint32& Font, TCSSStyleSet& Style)
{
    const quint32 Mask = U32(S);
    // Bits 10 to 13 of the style flags name the run's entry among its text's
    // auto-numbers; a run without them takes the first.
    int Extension = 0;
    if (Mask & 0x3EB7) {
        const quint16 Flags = U16(S);
        if (Mask & 0x3C00)
            Extension = (Flags >> 10) & 0xF;
        if (Mask & 0x1)
            SetFlag(Style, QStringLiteral("font-weight"), QStringLiteral("bold"), Flags & 0x1);
        if (Mask & 0x2)
            SetFlag(Style, QStringLiteral("font-style"), QStringLiteral("italic"), Flags & 0x2);
        if (Mask & 0x4)
            SetFlag(Style, QStringLiteral("text-decoration"), QStringLiteral("underline"), Flags & 0x4);
        if ((Mask & 0x10) && (Flags & 0x10))
            Style.SetValue(QStringLiteral("text-shadow"), QStringLiteral("2px 2px 2px #555"));
    }
    if (Mask & 0x10000)
        Font = U16(S);
    if (Mask & 0x200000)
        U16(S);
    if (Mask & 0x400000)
        U16(S);
    if (Mask & 0x800000)
        U16(S);
    if (Mask & 0x20000)
        Style.SetValue(QStringLiteral("font-size"), QString::number(U16(S)) + QStringLiteral("pt"));
    if (Mask & 0x40000) {
        const quint32 C = U32(S);
        // 0 already means that the run has no colour, so an explicit 0 is stored as -1.
        Color = C == 0 ? -1 : qint32(C);
    }
    if (Mask & 0x80000) {
        const qint16 Position = I16(S);
        if (Position != 0) {
            Style.SetValue(QStringLiteral("vertical-align"),
                           Position < 0 ? QStringLiteral("sub") : QStringLiteral("super"));
            // Has to follow the font size above, as both write the same property and the smaller
            // size must win.
            Style.SetValue(QStringLiteral("font-size"), QStringLiteral("0.8em"));
        }
    }
    // Later fields are consumed so the next run stays aligned: the 2002
    // extension, two font references and the 2007 extension.
    if (Mask & 0x100000)
        U32(S);
    if (Mask & 0x1000000)
        U16(S);
    if (Mask & 0x2000000)
        U16(S);
    if (Mask & 0x4000000)
        U32(S);
    return Extension;
}

// Builds the tab-stops value from pairs of position and type. The keyword for a left stop is
// written only after a stop of another type: a centred stop at 576 and a left one at 1152 give
// "center 96px left 192px", while two left stops give bare positions.
QString TabStopsCss(QIODevice& Stream, int Count)
{
    QString Text;
    int Previous = -1;
    // The count comes from the file, so the loop also ends when fewer than the 4 bytes of a pair
    // remain.
    for (int i = 0; i < Count && Stream.pos() + 4 <= Stream.size(); ++i) {
        const qint16 Position = qint16(ReadOfficeArtU16(Stream));
        int Type = ReadOfficeArtU16(Stream);
        // Skipped only after both fields have been read, so the next pair still starts in the
        // right place.
        if (Position < 0)
            continue;
        if (Type > 3)
            Type = 0;
        if (Type == 1)
            Text += QStringLiteral("center ");
        else if (Type == 2)
            Text += QStringLiteral("right ");
        else if (Type == 3)
            Text += QStringLiteral("decimal ");
        else if (Previous > 0)
            Text += QStringLiteral("left ");
        Text += Px(MasterUnitsToPixels(Position)) + u' ';
        Previous = Type;
    }
    return Text;
}

void TOfficeArtShape::ReadParagraphRuns(QIODevice& Stream, qint64 End, int TextLength)
{
    qint64 Start = 1;
    // One more than the text, because the run lengths also count the closing paragraph mark: a
    // text of 10 can have runs of 6 and 5.
    qint64 Remaining = qint64(TextLength) + 1;
    while (Stream.pos() < End && Stream.pos() < Stream.size() && Start < INT_MAX) {
        // Capped so that Start cannot pass the largest int, whatever length the file gives. A run
        // longer than the text is still kept; TextToHTML cuts it.
        const qint32 Count = qint32(std::min<quint32>(ReadOfficeArtU32(Stream), quint32(INT_MAX - Start)));
        const int Level = ReadOfficeArtU16(Stream);
        QString Marker;
        TCSSStyleSet Style;
        const TBulletSwitch Switch = ReadShapeParagraphFormat(FDocument, Stream, Marker, Style);
        AddParagraphRun(int(Start), Count, Level, Marker, Style);
        FParagraphRuns.back().Bullet = Switch;
        Start += Count;
        Remaining -= Count;
        if (Remaining <= 0 || Count <= 0)
            break;
    }
}

void TOfficeArtShape::ReadCharacterRuns(QIODevice& Stream, qint64 End, int TextLength)
{
    int Start = 1;
    qint64 Remaining = qint64(TextLength) + 1;
    while (Stream.pos() < End && Stream.pos() < Stream.size()) {
        const qint64 Count = ReadOfficeArtU32(Stream);
        // Unlike a paragraph run, a character run longer than what is left ends the reading before
        // its format is decoded. This also keeps the casts to int below in range.
        if (Count > Remaining || Count <= 0)
            break;
        // The presets for "not given" that CharacterRunStyle tests for.
        qint32 Font = -1, Color = 0;
        TCSSStyleSet Style;
        const int Extension = ReadCharacterFormat(Stream, Color, Font, Style);
        AddCharacterRun(Start, int(Count), Font, Color, Style);
        FCharacterRuns.back().Extension = Extension;
        Start += int(Count);
        Remaining -= Count;
        if (Remaining <= 0)
            break;
    }
}
