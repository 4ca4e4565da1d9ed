/*
 * Translates Word property lists into CSS text. Character, paragraph and frame modifiers are
 * applied to a style set in file order, so a later one replaces what an earlier one wrote; row and
 * table borders go into an ordered list of pairs instead. Small helpers convert colours, borders
 * and distances and mostly signal no value with an empty string. Character formatting follows
 * style references recursively and uses the set itself as the state for toggles. Frame conversion
 * also writes to the document, leaving header extent and wrap hints there.
 */
#include "pressbench/office/word/word_props_css.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_document.h"

#include <cmath>

using namespace wordbytes;

namespace {

// Each component is padded to two digits, so 10 becomes 0a. Values are expected within 0 to 255.
QString Hex(int R, int G, int B)
{
    return QStringLiteral("#%1%2%3").arg(R, 2, 16, QChar(u'0')).arg(G, 2, 16, QChar(u'0')).arg(B, 2, 16, QChar(u'0'));
}

// A colour stored with red in the low byte.
QString ColorOfDword(quint32 V)
{
    // 0x000000FF therefore gives #ff0000.
    return Hex(V & 0xFF, (V >> 8) & 0xFF, (V >> 16) & 0xFF);
}

// Either of two values marks the automatic colour, which callers do not turn into a fixed one.
bool AutoColor(quint32 V)
{
    return V == 0xFF000000u || V == 0xFFFFFFFFu;
}

QString BorderStyleWord(int Type)
{
    switch (Type) {
    case 3: return QStringLiteral("double");
    case 6: return QStringLiteral("dotted");
    case 7:
    case 8:
    case 9: return QStringLiteral("dashed");
    // Type 0 would also end up here as solid; the border functions return before calling this for
    // it.
    default: return QStringLiteral("solid");
    }
}

bool Brc80Nil(const QByteArray& B)
{
    // Two leading 0xFF bytes mark a border as absent.
    return Byte(B, 0) == 0xFF && Byte(B, 1) == 0xFF;
}

QString Brc80Width(const QByteArray& B, int Decimals)
{
    // The first byte counts eighths of a point and is raised to at least 2, a quarter point, so
    // that thin lines stay visible. 12 gives one and a half points.
    return FloatToStrDec(Decimals, std::max<int>(Byte(B, 0), 2) / 8.0) + QStringLiteral("pt");
}

QString Px(int V)
{
    return QString::number(V) + QStringLiteral("px");
}

bool ToggleOn(const TWordProperty& Sprm)
{
    return SprmToggleOn(Sprm);
}

// Whether a toggle is on in the set, or by the document's base toggles
// when the set does not say.
bool ToggleIsOn(quint16 Code, const TCSSStyleSet& Set, const TWordDocument& Doc)
{
    // The base toggles matter only where the set has no value of its own, so an explicit normal in
    // the set beats a bold base.
    const auto Base = [&](bool Flag) { return Doc.BaseTogglesValid && Flag; };
    switch (Code) {
    case 0x0835:
        return !Set.GetValue(u"font-weight").isEmpty()
                   ? Set.GetValue(u"font-weight").compare(u"bold", Qt::CaseInsensitive) == 0
                   : Base(Doc.BaseBold);
    case 0x0836:
        return !Set.GetValue(u"font-style").isEmpty() ? Set.GetValue(u"font-style") == u"italic" : Base(Doc.BaseItalic);
    case 0x0839:
        return !Set.GetValue(u"text-shadow").isEmpty() ? Set.GetValue(u"text-shadow") == u"2px 2px"
                                                       : Base(Doc.BaseShadow);
    case 0x083B:
        // Uppercase combined with small-caps counts as small capitals, not as all capitals.
        return !Set.GetValue(u"text-transform").isEmpty()
                   ? Set.GetValue(u"text-transform") == u"uppercase" && Set.GetValue(u"font-variant") != u"small-caps"
                   : Base(Doc.BaseCaps);
    case 0x083C:
        return !Set.GetValue(u"visibility").isEmpty() ? Set.GetValue(u"visibility") == u"hidden" : Base(Doc.BaseHidden);
    default: return false;
    }
}

// Switching off writes an explicit normal, none or visible. An empty value would let an inherited
// one show through and would send ToggleIsOn back to the base toggles.
void SetToggle(TCSSStyleSet& Set, quint16 Code, bool On)
{
    switch (Code) {
    case 0x0835:
        Set.SetValue(QStringLiteral("font-weight"), On ? QStringLiteral("bold") : QStringLiteral("normal"));
        break;
    case 0x0836:
        Set.SetValue(QStringLiteral("font-style"), On ? QStringLiteral("italic") : QStringLiteral("normal"));
        break;
    case 0x0839:
        Set.SetValue(QStringLiteral("text-shadow"), On ? QStringLiteral("2px 2px") : QStringLiteral("none"));
        break;
    case 0x083B:
        Set.SetValue(QStringLiteral("text-transform"), On ? QStringLiteral("uppercase") : QStringLiteral("none"));
        // ToggleIsOn takes the small-caps variant as a sign against all capitals, so it has to be
        // cleared here.
        if (On)
            Set.SetValue(QStringLiteral("font-variant"), QString());
        break;
    case 0x083C:
        Set.SetValue(QStringLiteral("visibility"), On ? QStringLiteral("hidden") : QStringLiteral("visible"));
        break;
    default: break;
    }
}

void AppendDecoration(TCSSStyleSet& Set, const char* Word)
{
    // The new word joins those already there: line-through after underline gives both.
    Set.SetValue(QStringLiteral("text-decoration"),
                 (Set.GetValue(u"text-decoration") + u' ' + QLatin1String(Word)).trimmed());
}

void CharToCss(const TWordPropertyList& List, const TWordDocument& Doc, TCSSStyleSet& Set, int Depth)
{
    // Searches the whole list, so an 0x0802 placed after the current modifier counts too.
    const auto HiddenFieldOn = [&] {
        for (const TWordProperty& P : List.Items)
            if (P.Code == 0x0802 && ToggleOn(P))
                return true;
        return false;
    };
    for (const TWordProperty& P : List.Items) {
        if (SprmGroup(P) != 1)
            continue;
        const quint16 Code = P.Code;
        const quint8 B0 = Byte(P.Operand, 0);
        const bool On = ToggleOn(P);
        // Handles a toggle that is on and meets 0, which clears it, or 0x81, which inverts it:
        // bold from a style plus 0x81 gives normal. If it is off, the switch below runs and 0x81
        // turns it on. NoToggleOff disables the inversion, and so does an 0x0802 that is on in the
        // case of 0x083C; 0x81 then simply means on.
        if (Code >= 0x0835 && Code <= 0x083C && !Doc.NoToggleOff && !P.Operand.isEmpty() && (B0 == 0 || B0 == 0x81)
            && (Code == 0x0835 || Code == 0x0836 || Code == 0x0839 || Code == 0x083B
                || (Code == 0x083C && !HiddenFieldOn()))
            && ToggleIsOn(Code, Set, Doc)) {
            SetToggle(Set, Code, false);
            continue;
        }
        switch (Code) {
        case 0x0800:
            // The check keeps the class from being added again when a style and the run both carry
            // the mark.
            if (On && !Set.GetValue(u"class").contains(u"_deleted"))
                Set.SetValue(QStringLiteral("class"), Set.GetValue(u"class") + QStringLiteral(" _deleted"));
            break;
        case 0x0802:
            if (On)
                Set.SetValue(QStringLiteral("visibility"), QStringLiteral("hidden"));
            break;
        case 0x0835:
        case 0x0836:
        case 0x0839:
        case 0x083B:
        case 0x083C: SetToggle(Set, Code, On); break;
        case 0x0837:
            if (On)
                AppendDecoration(Set, "line-through");
            else
                Set.SetValue(QStringLiteral("text-decoration"), QString());
            break;
        case 0x083A:
            if (!On)
                break;
            if (Doc.SmallCapsAsVariant) {
                // All capitals already in force win over small capitals.
                const bool CapsOn =
                    Set.GetValue(u"text-transform") == u"uppercase" && Set.GetValue(u"font-variant") != u"small-caps";
                if (!CapsOn)
                    Set.SetValue(QStringLiteral("font-variant"), QStringLiteral("small-caps"));
            } else {
                // Without the variant, small capitals are imitated by upper case in a smaller
                // font.
                Set.SetValue(QStringLiteral("text-transform"), QStringLiteral("uppercase"));
                Set.SetValue(QStringLiteral("font-size"), QStringLiteral("smaller"));
            }
            break;
        case 0x0854:
            if (On)
                Set.SetValue(QStringLiteral("text-shadow"), QStringLiteral("-1px -1px"));
            break;
        case 0x0858:
            if (On)
                Set.SetValue(QStringLiteral("text-shadow"), QStringLiteral("1px 1px"));
            break;
        case 0x085A:
            if (On)
                Set.SetValue(QStringLiteral("direction"), QStringLiteral("rtl"));
            break;
        case 0x2A0C:
            // An index outside the palette leaves an earlier background in place, whereas 0x2A42
            // below passes the empty colour on.
            if (const QString C = IcoColorCss(B0); !C.isEmpty())
                Set.SetValue(QStringLiteral("background-color"), C);
            break;
        case 0x2A3E:
            if (B0 != 0)
                AppendDecoration(Set, "underline");
            else
                Set.SetValue(QStringLiteral("text-decoration"), QString());
            break;
        case 0x2A42: Set.SetValue(QStringLiteral("color"), IcoColorCss(B0)); break;
        case 0x2A48:
            if (B0 == 1)
                Set.SetValue(QStringLiteral("vertical-align"), QStringLiteral("super"));
            else if (B0 == 2)
                Set.SetValue(QStringLiteral("vertical-align"), QStringLiteral("sub"));
            break;
        case 0x2A53:
            if (On)
                AppendDecoration(Set, "line-through");
            break;
        case 0x4A30: {
            const int Style = Doc.StyleByIstd(SprmOperandU16(P));
            // The style writes into the same set at this point of the list, so modifiers after the
            // reference override it. The depth limit ends styles that refer to each other in a
            // circle.
            if (Style >= 0 && Depth < 9) {
                const TWordPropertyList& Chars = Doc.StyleSheet.Styles[std::size_t(Style)].Props;
                if (&Chars != &List)
                    CharToCss(Chars, Doc, Set, Depth + 1);
            }
            break;
        }
        case 0x4A43:
            // The operand counts half points and the division drops a remainder: 24 gives 12pt.
            Set.SetValue(QStringLiteral("font-size"), QString::number(SprmOperandU16(P) / 2) + QStringLiteral("pt"));
            break;
        case 0x4A4F: {
            const int Font = SprmOperandU16(P);
            // A list that also has 0x6A09 takes its font from there, whatever the order of the
            // two.
            if (Font < int(Doc.FontTable.size()) && !FindSprm(List, 0x6A09))
                Set.SetValue(QStringLiteral("font-family"), Doc.FontFamilyCss(Font));
            break;
        }
        case 0x6865:
            // An absent or short border removes what a style may have set, including its shadow
            // and padding.
            if (P.Operand.size() < 4 || Brc80Nil(P.Operand)) {
                ClearBorderCss(Set);
            } else {
                const QString Color = IcoColorCss(Byte(P.Operand, 2));
                Set.SetValue(QStringLiteral("border"),
                             QStringLiteral("solid ") + Color + u' ' + Brc80Width(P.Operand, 1));
                if (Byte(P.Operand, 3) & 0x20)
                    Set.SetValue(QStringLiteral("box-shadow"), QStringLiteral("2px 2px 2px ") + Color);
            }
            break;
        case 0x6870: Set.SetValue(QStringLiteral("color"), SprmColorRefCss(P)); break;
        case 0x6877: Set.SetValue(QStringLiteral("text-decoration-color"), SprmColorRefCss(P)); break;
        case 0x6A09: {
            const int Font = B0;
            if (Font < int(Doc.FontTable.size()))
                Set.SetValue(QStringLiteral("font-family"),
                             CssEscapeFontFamily(Doc.FontTable[std::size_t(Font)].Name, true));
            break;
        }
        case 0x8840:
            // The earlier spacing is passed along because a zero is written only if there is
            // something to cancel.
            Set.SetValue(QStringLiteral("letter-spacing"), WordLetterSpacingCss(P, Set.GetValue(u"letter-spacing")));
            break;
        case 0xCA71: Set.SetValue(QStringLiteral("background-color"), ShadingColorCss(P.Operand.left(10))); break;
        case 0xCA72:
            // In this form four 0xFF bytes from offset 4 mark the absent border.
            if (P.Operand.size() < 8
                || (Byte(P.Operand, 4) == 0xFF && Byte(P.Operand, 5) == 0xFF && Byte(P.Operand, 6) == 0xFF
                    && Byte(P.Operand, 7) == 0xFF)) {
                ClearBorderCss(Set);
            } else {
                Set.SetValue(QStringLiteral("border"), QStringLiteral("solid ") + BrcColorCss(P.Operand) + u' '
                                                           + FloatToStrDec(1, Byte(P.Operand, 4) / 8.0)
                                                           + QStringLiteral("pt"));
                Set.SetValue(QStringLiteral("box-shadow"), BrcShadowCss(P.Operand));
            }
            break;
        default: break;
        }
    }
}

// Replacing a value keeps the pair's original place, so the output order is that of first
// appearance. An empty value removes the pair.
void SetPair(TCssPairs& Pairs, const QString& Name, const QString& Value)
{
    for (auto It = Pairs.begin(); It != Pairs.end(); ++It)
        if (It->first == Name) {
            if (Value.isEmpty())
                Pairs.erase(It);
            else
                It->second = Value;
            return;
        }
    if (!Value.isEmpty())
        Pairs.emplace_back(Name, Value);
}

// These values are position codes and not distances; frame placement must not convert them to
// pixels.
bool SpecialVertical(int V)
{
    return V == 0 || V == -4 || V == -8 || V == -12 || V == -16 || V == -20;
}

}  // namespace

QString IcoColorCss(int Ico)
{
    static const char* const Palette[] = {"#000000", "#0000ff", "#00ffff", "#00ff00", "#ff00ff", "#ff0000",
                                          "#ffff00", "#ffffff", "#000080", "#008080", "#008000", "#800080",
                                          "#800000", "#808000", "#808080", "#c0c0c0"};
    // The index starts at 1: 1 is black and 6 is #ff0000. 0 and anything above 16 give an empty
    // string.
    return Ico >= 1 && Ico <= 16 ? QLatin1String(Palette[Ico - 1]) : QString();
}

QString SprmIcoCss(const TWordProperty& Sprm)
{
    return IcoColorCss(Byte(Sprm.Operand, 0));
}

QString SprmColorRefCss(const TWordProperty& Sprm)
{
    const int R = Byte(Sprm.Operand, 0), G = Byte(Sprm.Operand, 1), B = Byte(Sprm.Operand, 2);
    // Black gives an empty string just as the automatic colour does, so such text takes the colour
    // around it.
    if (Byte(Sprm.Operand, 3) == 0xFF || (R == 0 && G == 0 && B == 0))
        return {};
    return Hex(R, G, B);
}

QString ShadingColorCss(const QByteArray& Shading)
{
    const quint32 Fore = U32(Shading, 0);
    const quint32 Back = U32(Shading, 4);
    const int Pattern = quint16(I16(Shading, 8));
    // Any pattern with an exact foreground is shown as that solid colour, without mixing in the
    // background. Otherwise the background is used, or nothing if that is automatic.
    if (!AutoColor(Fore) && Pattern != 0)
        return ColorOfDword(Fore);
    return AutoColor(Back) ? QString() : ColorOfDword(Back);
}

QString Brc80ToCss(const TWordProperty& Sprm)
{
    const QByteArray& B = Sprm.Operand;
    // An absent border and type 0 give an empty string, which the caller stores as the side's
    // value.
    if (Brc80Nil(B) || Byte(B, 1) == 0)
        return {};
    return BorderStyleWord(Byte(B, 1)) + u' ' + IcoColorCss(Byte(B, 2)) + u' ' + Brc80Width(B, 2);
}

QString CellBrc80ToCss(const QByteArray& B)
{
    if (Brc80Nil(B) || Byte(B, 1) == 0)
        return {};
    // The palette index may give no colour, and the extra space is then left out.
    const QString Color = IcoColorCss(Byte(B, 2));
    return BorderStyleWord(Byte(B, 1)) + u' ' + (Color.isEmpty() ? QString() : Color + u' ') + Brc80Width(B, 2);
}

QString BrcToCss(const QByteArray& B)
{
    // Layout of the newer form: three colour bytes, the automatic flag, the width and the type.
    // The flag yields black.
    const int Type = Byte(B, 5);
    if (Type == 0 || Type == 255)
        return {};
    QString Css = BorderStyleWord(Type)
                  + (Byte(B, 3) ? QStringLiteral(" black") : u' ' + Hex(Byte(B, 0), Byte(B, 1), Byte(B, 2)));
    // Up to type 63 the width byte counts eighths of a point, from 64 on whole points: 8 means 1
    // point in the first case and 8 in the second.
    if (Type < 64)
        Css += u' ' + FloatToStrDec(2, Byte(B, 4) / 8.0) + QStringLiteral("pt");
    else
        Css += u' ' + FloatToStrDec(1, Byte(B, 4)) + QStringLiteral("pt");
    return Css;
}

int Brc80Space(const QByteArray& B, int Length)
{
    // The low five bits hold the distance to the text in points, up to 31. The bit above them is
    // the shadow flag: 0x24 is a distance of 4 with a shadow.
    return Length < 4 || Brc80Nil(B) ? 0 : Byte(B, 3) & 0x1F;
}

int BrcSpace(const QByteArray& B)
{
    // The older form's byte 3 has its counterpart at offset 6 here.
    return B.size() < 8 ? 0 : Byte(B, 6) & 0x1F;
}

bool BrcHasColor(const QByteArray& B)
{
    // Short operands count as having no exact colour, which makes ParaSprmsToCss use the palette
    // form of the side if there is one.
    return B.size() >= 8 && Byte(B, 3) == 0;
}

QString BrcColorCss(const QByteArray& B)
{
    return Byte(B, 3) ? QStringLiteral("black") : Hex(Byte(B, 0), Byte(B, 1), Byte(B, 2));
}

QString BrcShadowCss(const QByteArray& B)
{
    if (!(Byte(B, 6) & 0x20))
        return {};
    // The shadow is as wide as the line, computed in twips with a minimum of 16. A width byte of
    // 24 gives 60 twips, or 3 points; 4 gives 10, raised to 16, or 0.8 points.
    const int W = std::max(Byte(B, 4) * 20 / 8, 16);
    const QString Pt = FloatToStrDec(2, W / 20.0) + QStringLiteral("pt");
    return Pt + u' ' + Pt + QStringLiteral(" 0 black");
}

void ClearBorderCss(TCSSStyleSet& Set)
{
    Set.SetValue(QStringLiteral("border"), QString());
    Set.SetValue(QStringLiteral("box-shadow"), QString());
    // Padding goes too, because the border functions set it as the distance between border and
    // text.
    Set.SetValue(QStringLiteral("padding"), QString());
}

QString SprmTwipsToPx(const TWordProperty& Sprm)
{
    // Fifteen twips make a pixel: 720 gives 48px. The sign is kept, as margins may be negative.
    return Px(int(std::nearbyint(I16(Sprm.Operand, 0) / 15.0)));
}

QString SprmTwipsToPxNonNeg(const TWordProperty& Sprm)
{
    // CSS padding cannot be negative, so -120 gives 0px.
    return Px(std::max(0, int(std::nearbyint(I16(Sprm.Operand, 0) / 15.0))));
}

QString WordLetterSpacingCss(const TWordProperty& Sprm, const QString& Previous)
{
    const int V = std::clamp<int>(I16(Sprm.Operand, 0), -31680, 31680);
    // A zero with no earlier spacing other than zero changes nothing, so the old text is returned.
    // If the earlier value has a digit from 1 to 9, the zero is written out to cancel it.
    if (V == 0 && std::none_of(Previous.begin(), Previous.end(), [](QChar C) { return C >= u'1' && C <= u'9'; }))
        return Previous;
    return FloatToStrDec(2, V / 20.0) + QStringLiteral("pt");
}

void CharSprmsToCss(const TWordPropertyList& List, const TWordDocument& Document, TCSSStyleSet& Set)
{
    CharToCss(List, Document, Set, 0);
}

// Applies one tab modifier to the stops gathered so far. Stops must be sorted by position on entry
// and stays so, because the binary search depends on it. Deletions come before additions, so a
// stop named in both is kept.
void ApplyTabChanges(const TWordProperty& Sprm, TWordTabStops& Stops)
{
    const QByteArray& Op = Sprm.Operand;
    const int Deletes = Byte(Op, 0);
    const bool WithTolerance = Sprm.Code == 0xC615;
    for (int i = 0; i < Deletes && 1 + 2 * i + 1 < Op.size(); ++i) {
        const int Position = I16(Op, 1 + 2 * i);
        // 0xC615 stores a tolerance for each deleted position, behind all the positions. A
        // tolerance of 25 around 720 removes stops from 695 to 745; 0xC60D removes exact matches.
        const int Tolerance = WithTolerance ? std::abs(int(I16(Op, 1 + 2 * Deletes + 2 * i))) : 0;
        std::erase_if(Stops, [&](const TWordTabStop& S) { return std::abs(S.Position - Position) <= Tolerance; });
    }
    // Skips the count and the deletion data: with one deletion the additions start at offset 3, or
    // at 5 when there are tolerances.
    const int AddAt = 1 + (WithTolerance ? 4 : 2) * Deletes;
    const int Adds = Byte(Op, AddAt);
    for (int i = 0; i < Adds; ++i) {
        const int Position = I16(Op, AddAt + 1 + 2 * i);
        // The kinds follow all the added positions, one byte each, with the kind in the low three
        // bits.
        const int Kind = Byte(Op, AddAt + 1 + 2 * Adds + i) & 7;
        auto It = std::lower_bound(Stops.begin(), Stops.end(), Position,
                                   [](const TWordTabStop& S, int P) { return S.Position < P; });
        // A position that already has a stop gets the new kind, so no position occurs twice.
        if (It != Stops.end() && It->Position == Position)
            It->Kind = Kind;
        else
            Stops.insert(It, TWordTabStop{Position, Kind});
    }
}

// Replays the tab modifiers of a list and writes the stops as text with a leading space, or leaves
// Text empty when there are none. TabModel selects the fuller form, with decimal stops and
// fractional pixels.
void TabStopsCss(const TWordPropertyList& List, bool ListLevel, bool TabModel, QString& Text, bool CellDecimal,
                 int FirstIndent, int LeftIndent)
{
    Text.clear();
    TWordTabStops Stops;
    for (const TWordProperty& P : List.Items)
        if (P.Code == 0xC60D || (P.Code == 0xC615 && !ListLevel))
            ApplyTabChanges(P, Stops);
    // A lone decimal stop in a cell gets a form of its own, which names the position to align on.
    if (CellDecimal && !TabModel && !ListLevel && Stops.size() == 1 && Stops[0].Kind == 3 && Stops[0].Position >= 0) {
        Text = QStringLiteral(" cell decimal ") + FloatToStrDec(2, Stops[0].Position / 15.0) + QStringLiteral("px");
        return;
    }
    // With a hanging first line the left indent acts as a left stop. It is inserted in order,
    // unless a stop is already there.
    if (TabModel && FirstIndent < 0
        && std::none_of(Stops.begin(), Stops.end(), [&](const TWordTabStop& S) { return S.Position == LeftIndent; })) {
        const auto It = std::lower_bound(Stops.begin(), Stops.end(), LeftIndent,
                                         [](const TWordTabStop& S, int P) { return S.Position < P; });
        Stops.insert(It, TWordTabStop{LeftIndent, 0});
    }
    QString Out;
    bool PreviousLeft = true;
    bool Decimal = false;
    for (const TWordTabStop& S : Stops) {
        // The tab model leaves out stops of kind 4 but keeps negative positions; the plain form
        // does the reverse.
        if (TabModel ? S.Kind == 4 : S.Position < 0)
            continue;
        bool Left = false;
        if (S.Kind == 1) {
            Out += QStringLiteral("center ");
        } else if (S.Kind == 2) {
            Out += QStringLiteral("right ");
        } else if (S.Kind == 3 && TabModel) {
            Out += QStringLiteral("decimal ");
            Decimal = true;
        } else {
            Left = true;
            // The word left is written just after a stop of another kind, since a bare position
            // means left: left 48, centre 96, left 144 gives 48px center 96px left 144px. Outside
            // the tab model a decimal stop counts as left.
            if (!PreviousLeft)
                Out += QStringLiteral("left ");
        }
        PreviousLeft = Left;
        Out += (TabModel ? FloatToStrDec(2, S.Position / 15.0) : QString::number(TwipsToPixels(S.Position)))
               + QStringLiteral("px ");
    }
    // The prefix marks a list that contains decimal stops.
    if (Decimal)
        Out = QStringLiteral("word ") + Out;
    Out = Out.trimmed();
    if (!Out.isEmpty())
        Text = u' ' + Out;
}

void ParaSprmsToCss(const TWordPropertyList& List, bool InCell, const TWordDocument& Document, QString& Text,
                    bool TabModel, bool ListLevel)
{
    TCSSStyleSet Set;
    // The tab model is dropped in cells and for list levels, even if the caller asked for it.
    const bool Tabs = TabModel && !InCell && !ListLevel;
    int RightIndent = 0, LeftIndent = 0, FirstIndent = 0;
    // The indents are gathered in advance because TabStopsCss needs their final values. A negative
    // 0x8411 is taken as 0, so a hanging indent can come only from 0x8460.
    if (Tabs)
        for (const TWordProperty& P : List.Items) {
            if (P.Code == 0x840E || P.Code == 0x845D)
                RightIndent = I16(P.Operand, 0);
            else if (P.Code == 0x840F || P.Code == 0x845E)
                LeftIndent = I16(P.Operand, 0);
            else if (P.Code == 0x8411)
                FirstIndent = std::max<int>(I16(P.Operand, 0), 0);
            else if (P.Code == 0x8460)
                FirstIndent = I16(P.Operand, 0);
        }
    bool InTable = false;
    // In a cell the indents and spacing become padding with negative values cut to 0; elsewhere
    // they become margins and keep their sign.
    const auto Side = [&](const char* Padding, const char* Margin, const TWordProperty& P) {
        if (InCell)
            Set.SetValue(QLatin1String(Padding), SprmTwipsToPxNonNeg(P));
        else
            Set.SetValue(QLatin1String(Margin), SprmTwipsToPx(P));
    };
    static const char* const BorderSides[] = {"top", "left", "bottom", "right"};
    for (const TWordProperty& P : List.Items) {
        // Character and table modifiers can stand in the same list and are passed over here.
        if (SprmGroup(P) != 0)
            continue;
        const quint8 B0 = Byte(P.Operand, 0);
        switch (P.Code) {
        case 0x2403:
        case 0x2461: {
            static const char* const Align[] = {"left", "center", "right", "justify", "justify", "justify"};
            // Values above 5 leave an earlier alignment in place; 3 to 5 all justify.
            if (B0 <= 5)
                Set.SetValue(QStringLiteral("text-align"), QLatin1String(Align[B0]));
            break;
        }
        case 0x2405:
            if (SprmToggleOn(P))
                Set.SetValue(QStringLiteral("page-break-inside"), QStringLiteral("avoid"));
            break;
        case 0x2407:
            if (SprmToggleOn(P))
                Set.SetValue(QStringLiteral("page-break-before"), QStringLiteral("always"));
            break;
        case 0x2416: InTable = SprmToggleOn(P); break;
        case 0x2431:
            if (B0 == 1)
                Set.SetValue(QStringLiteral("page-break-inside"), QStringLiteral("avoid"));
            break;
        case 0x2434:
            // The emptiness check keeps a missing operand from being taken for the value 0.
            if (!P.Operand.isEmpty() && B0 == 0)
                Set.SetValue(QStringLiteral("word-break"), QStringLiteral("break-word"));
            break;
        case 0x2441:
            if (SprmToggleOn(P))
                Set.SetValue(QStringLiteral("direction"), QStringLiteral("rtl"));
            else if (B0 == 0)
                Set.SetValue(QStringLiteral("direction"), QString());
            break;
        case 0x6412: {
            const int Line = I16(P.Operand, 0);
            const int Multiple = I16(P.Operand, 2);
            const quint16 Unsigned = quint16(Line);
            // With Multiple 1 the value counts 240ths of a line, and a single line is taken as
            // 1.2: 360 gives 0.5 + 1.2 = 1.7.
            if (Multiple == 1 && Line < 31680)
                Set.SetValue(QStringLiteral("line-height"),
                             Line == 240 ? QStringLiteral("1.2") : FloatToStrDec(2, (Line - 240) / 240.0 + 1.2));
            else if (Multiple == 0 && Unsigned >= 33856)
                Set.SetValue(QStringLiteral("line-height"),
                             FloatToStrDec(2, TwipsToPixels(65536 - Unsigned)) + QStringLiteral("px"));
            break;
        }
        case 0x6424:
        case 0x6425:
        case 0x6426:
        case 0x6427: {
            // Writers store the side twice: in the old form with a palette
            // colour and in the new one with the exact colour, which wins
            // unless it is the automatic colour (the palette colour is then
            // the one shown, grey for the 3-D styles).
            if (const TWordProperty* Exact = FindSprm(List, quint16(P.Code - 0x6424 + 0xC64E));
                Exact && BrcHasColor(Exact->Operand))
                break;
            const QString Name = QLatin1String(BorderSides[P.Code - 0x6424]);
            Set.SetValue(QStringLiteral("border-") + Name, Brc80ToCss(P));
            if (const int Space = Brc80Space(P.Operand, int(P.Operand.size())); Space > 0)
                Set.SetValue(QStringLiteral("padding-") + Name, QString::number(Space) + QStringLiteral("pt"));
            break;
        }
        case 0xC64E:
        case 0xC64F:
        case 0xC650:
        case 0xC651: {
            // Mirror image of the test for the older codes: an automatic colour yields to the
            // palette form if the list has one, so one of the two forms describes the side.
            if (P.Operand.size() < 8 || (!BrcHasColor(P.Operand) && FindSprm(List, quint16(P.Code - 0xC64E + 0x6424))))
                break;
            const QString Name = QLatin1String(BorderSides[P.Code - 0xC64E]);
            Set.SetValue(QStringLiteral("border-") + Name, BrcToCss(P.Operand));
            if (const int Space = BrcSpace(P.Operand); Space > 0)
                Set.SetValue(QStringLiteral("padding-") + Name, QString::number(Space) + QStringLiteral("pt"));
            break;
        }
        // Newer writers store only the logical indents 0x845D/0x845E.
        case 0x840E:
        case 0x845D: Side("padding-right", "margin-right", P); break;
        case 0x840F:
        case 0x845E: Side("padding-left", "margin-left", P); break;
        case 0x8411:
            // Zero and negative values clear the indent, so here hanging lines are left to 0x8460.
            Set.SetValue(QStringLiteral("text-indent"), I16(P.Operand, 0) <= 0 ? QString() : SprmTwipsToPx(P));
            break;
        case 0x8460: {
            const int V = I16(P.Operand, 0);
            Set.SetValue(QStringLiteral("text-indent"),
                         V == 0 || (V < 0 && ListLevel) ? QString() : Px(TwipsToPixels(V)));
            break;
        }
        case 0xA413: Side("padding-top", "margin-top", P); break;
        case 0xA414: Side("padding-bottom", "margin-bottom", P); break;
        case 0xC64D: Set.SetValue(QStringLiteral("background-color"), ShadingColorCss(P.Operand.left(10))); break;
        default: break;
        }
    }
    // Done after the loop so that the centring wins over the paragraph's own alignment.
    if (IsCentredAutoWidthFrame(List, Document))
        Set.SetValue(QStringLiteral("text-align"), QStringLiteral("center"));
    QString Stops;
    if (Tabs) {
        const bool Rtl = Set.GetValue(u"direction") == u"rtl";
        // In right-to-left text the line starts at the right, so the right indent supplies the
        // implied stop.
        TabStopsCss(List, ListLevel, true, Stops, false, FirstIndent, Rtl ? RightIndent : LeftIndent);
    } else {
        TabStopsCss(List, ListLevel, false, Stops, InCell || InTable, 0, 0);
    }
    if (!Stops.isEmpty())
        Set.SetValue(QStringLiteral("tab-stops"), Stops);
    Text = Set.AsString();
}

// The operand holds up to six borders of four bytes: top, left, bottom, right, then the inner
// horizontal and inner vertical lines. Mode 0 writes the outer four, 1 the inner two, and any
// other value both, with the inner ones replacing the outer.
void TableBordersToCss(const QByteArray& Operand, TCssPairs& Pairs, int Mode)
{
    const auto Write = [&](const char* Name, int Offset) {
        // Sides beyond the end of a short operand are skipped and keep earlier values.
        if (Offset + 4 > Operand.size())
            return;
        const QString Css = CellBrc80ToCss(Operand.mid(Offset, 4));
        if (!Css.isEmpty())
            SetPair(Pairs, QLatin1String(Name), Css);
    };
    if (Mode != 1) {
        Write("border-top", 0);
        Write("border-left", 4);
        Write("border-bottom", 8);
        Write("border-right", 12);
    }
    if (Mode != 0) {
        // An inner horizontal line becomes both the top and the bottom border, and the vertical
        // one both left and right.
        Write("border-top", 16);
        Write("border-bottom", 16);
        Write("border-left", 20);
        Write("border-right", 20);
    }
}

// Builds the style of a table row. Text is replaced, and stays empty when no modifier applies.
void RowSprmsToCss(const TWordPropertyList& List, QString& Text)
{
    TCssPairs Pairs;
    for (const TWordProperty& P : List.Items) {
        switch (P.Code) {
        case 0x3403:
        case 0x3619:
            if (SprmOperandIsOne(P))
                SetPair(Pairs, QStringLiteral("page-break-inside"), QStringLiteral("avoid"));
            break;
        case 0x560B:
            if (SprmOperandIsOne(P))
                SetPair(Pairs, QStringLiteral("direction"), QStringLiteral("rtl"));
            break;
        case 0x9407:
            // Zero means no fixed height and writes nothing.
            if (const int H = I16(P.Operand, 0); H != 0) {
                SetPair(Pairs, QStringLiteral("height"), Px(std::abs(TwipsToPixels(H))));
                // A negative height is exact: what does not fit is cut.
                if (H < 0) {
                    SetPair(Pairs, QStringLiteral("max-height"), Px(std::abs(TwipsToPixels(H))));
                    SetPair(Pairs, QStringLiteral("overflow"), QStringLiteral("hidden"));
                }
            }
            break;
        case 0xD605: TableBordersToCss(P.Operand, Pairs, 1); break;
        default: break;
        }
    }
    Text.clear();
    for (const auto& [Name, Value] : Pairs)
        Text += Name + u':' + Value + u';';
}

// Reads the toggles back from a set. The strings compared must match those SetToggle writes;
// changing one without the other would lose the state.
void ToggleStateFromCss(const TCSSStyleSet& Set, bool& Bold, bool& Italic, bool& Shadow, bool& Caps, bool& Hidden)
{
    Bold = Set.GetValue(u"font-weight").compare(u"bold", Qt::CaseInsensitive) == 0;
    Italic = Set.GetValue(u"font-style") == u"italic";
    Shadow = Set.GetValue(u"text-shadow") == u"2px 2px";
    Caps = Set.GetValue(u"text-transform") == u"uppercase" && Set.GetValue(u"font-variant") != u"small-caps";
    Hidden = Set.GetValue(u"visibility") == u"hidden";
}

bool IsCentredAutoWidthFrame(const TWordPropertyList& List, const TWordDocument& Document)
{
    // Applies to a frame of a single paragraph in a header or footer. Runs of two or more are
    // handled in FrameSprmsToCss through AutoWidthRun.
    if (!Document.HeaderFooterMode || Document.FrameRunLength >= 2)
        return false;
    const TWordProperty* X = FindSprm(List, 0x8418);
    const TWordProperty* W = FindSprm(List, 0x841A);
    // Position -4 means centred, and a missing or zero width means automatic.
    return X && I16(X->Operand, 0) == -4 && (!W || I16(W->Operand, 0) == 0);
}

// Places a frame or, with TableList, a positioned table. The paragraph's modifiers go first and
// the table's position then overrides them; the steps after the loops correct the result once
// position, float and width are all known. Besides filling Text it updates HeaderBottom and the
// wrap hints in Doc.
void FrameSprmsToCss(const TWordPropertyList& List, TWordDocument& Doc, bool AbsoluteFrames, QString& Text,
                     const TWordPropertyList* TableList)
{
    // Distances are measured against the first section. Without sections the document's width and
    // a default section are used.
    const TWordSection First = Doc.Sections.empty() ? TWordSection{} : Doc.Sections.front();
    const int PageWidth = Doc.Sections.empty() ? int(std::lround(Doc.Width)) : First.PageWidthPx;
    const int LeftMargin = First.LeftPx;
    const int RightMargin = First.RightPx;
    const int TextWidth = PageWidth - LeftMargin - RightMargin;

    const TWordProperty* Pc = TableList ? FindSprm(*TableList, 0x360D) : FindSprm(List, 0x261B);
    // Two bits give the vertical anchor and the next two the horizontal one, each 3 if the
    // modifier is missing. 0x90 means vertical 1 and horizontal 2, which is the page.
    const int Vertical = Pc ? (Byte(Pc->Operand, 0) >> 4) & 3 : 3;
    const int Horizontal = Pc ? (Byte(Pc->Operand, 0) >> 6) & 3 : 3;
    const bool PageH = Horizontal == 2;
    const bool HeaderFrame = Doc.HeaderFooterMode && !Doc.FooterMode;
    const bool Footer = Doc.HeaderFooterMode && Doc.FooterMode;
    const TWordProperty* Width = FindSprm(List, 0x841A);
    // Several paragraphs sharing a frame of automatic width.
    const bool AutoWidthRun =
        Doc.HeaderFooterMode && Doc.FrameRunLength >= 2 && (!Width || I16(Width->Operand, 0) == 0);
    const int BoxStart = PageH ? 0 : LeftMargin;
    const int BoxWidth = PageH ? PageWidth : TextWidth;

    TCSSStyleSet Set;
    bool Centred = false;
    bool HasRemembered = false;
    int Remembered = 0;
    const auto Horiz = [&](int X) {
        enum
        {
            None,
            LeftState,
            RightState,
            CentreState
        } State = None;
        // In headers and footers -16 and -12 name page sides that swap between odd and even pages:
        // -16 is right on an odd page and left on an even one.
        if (Doc.HeaderFooterMode) {
            if (X == -16)
                State = Doc.EvenPageStory ? LeftState : RightState;
            else if (X == -12)
                State = Doc.EvenPageStory ? RightState : LeftState;
            else if (X == -4)
                State = CentreState;
        }
        // A run of automatic width is centred as one box for any of these codes, so no float may
        // remain.
        if (AutoWidthRun && (X == -4 || X == -8 || X == -12 || X == -16)) {
            Set.SetValue(QStringLiteral("float"), QString());
            Centred = true;
        } else if (X == -8 || State == RightState) {
            Set.SetValue(QStringLiteral("float"), QStringLiteral("right"));
        } else {
            Set.SetValue(QStringLiteral("float"), QString());
            if (State == CentreState) {
                Centred = true;
            } else if (State == None && X != -12) {
                const int V = TwipsToPixels(X);
                if (Footer) {
                    // A footer's offset is kept relative to the page, so the margin is added
                    // unless it is already page based. Elsewhere the offset is relative to the
                    // text, and a page-based one loses the margin.
                    Set.SetValue(QStringLiteral("left"), Px(PageH ? V : V + LeftMargin));
                } else {
                    // An absolute header frame needs another origin, but a vertical modifier may
                    // still follow, so the raw offset is kept for the correction after the loops.
                    HasRemembered = true;
                    Remembered = V;
                    Set.SetValue(QStringLiteral("left"), Px(PageH ? V - LeftMargin : V));
                }
            }
        }
    };
    const auto Vert = [&](int Y) {
        // Leaves position and top unset, which the later steps test for.
        if (SpecialVertical(Y))
            return;
        const int V = TwipsToPixels(Y);
        // Anchors 0 and 1 with a positive offset leave the text flow, as does any positive offset
        // when AbsoluteFrames is set. Other offsets shift the frame from its place in the flow.
        if (V > 0 && (Vertical == 0 || Vertical == 1 || AbsoluteFrames)) {
            Set.SetValue(QStringLiteral("position"), QStringLiteral("absolute"));
            int Top;
            if (Footer)
                Top = V + First.BottomPx + First.FooterPx - First.PageHeightPx;
            else if (HeaderFrame)
                Top = Vertical == 1 ? V - Doc.HeaderDistancePx : Doc.HeaderTopMarginPx + V - Doc.HeaderDistancePx;
            else
                Top = Vertical == 1 ? V - First.TopPx : V;
            Set.SetValue(QStringLiteral("top"), Px(Top));
        } else {
            Set.SetValue(QStringLiteral("position"), QStringLiteral("relative"));
            Set.SetValue(QStringLiteral("top"), Px(V));
        }
    };
    const TWordProperty* TableX = TableList ? FindSprm(*TableList, 0x940E) : nullptr;
    const TWordProperty* TableY = TableList ? FindSprm(*TableList, 0x940F) : nullptr;
    const QString MaxWidth = Px(TextWidth);
    for (const TWordProperty& P : List.Items) {
        // A table position replaces the paragraph's on that axis alone, so the other axis can
        // still come from the paragraph.
        if ((P.Code == 0x8418 && TableX) || (P.Code == 0x8419 && TableY))
            continue;
        if (P.Code != 0x8418 && P.Code != 0x8419 && P.Code != 0x841A)
            continue;
        Set.SetValue(QStringLiteral("max-width"), MaxWidth);
        const int V = I16(P.Operand, 0);
        if (P.Code == 0x8418)
            Horiz(V);
        else if (P.Code == 0x8419)
            Vert(V);
        else if (V != 0)
            Set.SetValue(QStringLiteral("width"), SprmTwipsToPx(P));
    }
    for (const TWordProperty* P : {TableX, TableY}) {
        if (!P)
            continue;
        Set.SetValue(QStringLiteral("max-width"), MaxWidth);
        if (P == TableX)
            Horiz(I16(P->Operand, 0));
        else
            Vert(I16(P->Operand, 0));
    }
    const bool Absolute = Set.GetValue(u"position") == u"absolute";
    // Replaces the text-relative left written in Horiz by one measured from the page for a header
    // frame that turned out absolute.
    if (HeaderFrame && HasRemembered && Absolute)
        Set.SetValue(QStringLiteral("left"), Px(PageH ? Remembered : Doc.HeaderLeftMarginPx + Remembered));
    // A centred frame without a width is stretched over the text area or the page. Its text is
    // then centred inside, except for a run, whose text keeps its own alignment.
    if (Centred && Set.GetValue(u"width").isEmpty()
        && (Absolute || (Set.GetValue(u"position") == u"relative" && Set.GetValue(u"top") == u"0px"))) {
        if (!Absolute)
            Set.SetValue(QStringLiteral("top"), QString());
        Set.SetValue(QStringLiteral("position"), QStringLiteral("absolute"));
        Set.SetValue(QStringLiteral("float"), QString());
        Set.SetValue(QStringLiteral("left"), Px(BoxStart));
        Set.SetValue(QStringLiteral("width"), Px(BoxWidth));
        Set.SetValue(QStringLiteral("max-width"), Px(BoxWidth));
        if (!AutoWidthRun)
            Set.SetValue(QStringLiteral("text-align"), QStringLiteral("center"));
    }
    // A frame with no offset and no float would take up a full line in a header or footer; the
    // float lets other content stand beside it.
    if (Doc.HeaderFooterMode && Set.GetValue(u"position") == u"relative" && Set.GetValue(u"top") == u"0px"
        && Set.GetValue(u"float").isEmpty())
        Set.SetValue(QStringLiteral("float"), QStringLiteral("left"));
    const TWordProperty* ParaY = FindSprm(List, 0x8419);
    if (Doc.HeaderFooterMode && Set.GetValue(u"float").isEmpty() && ParaY && !SpecialVertical(I16(ParaY->Operand, 0))) {
        const int V = TwipsToPixels(I16(ParaY->Operand, 0));
        const TWordProperty* ParaPc = FindSprm(List, 0x261B);
        const int Anchor = ParaPc ? (Byte(ParaPc->Operand, 0) >> 4) & 3 : 3;
        // A footer paragraph anchored at 2 or 3 is taken out of the flow at its natural place,
        // with top auto and the offset as a margin. Position codes were excluded above.
        if (V != 0 && Doc.FooterMode && (Anchor == 2 || Anchor == 3)) {
            // Read before position is overwritten, because the left offset becomes a margin only
            // for a frame that was not yet absolute.
            const bool WasAbsolute = Set.GetValue(u"position") == u"absolute";
            Set.SetValue(QStringLiteral("position"), QStringLiteral("absolute"));
            // An absolute box shrinks to its content, so the maximum width is made the width.
            if (Set.GetValue(u"width").isEmpty() && !Set.GetValue(u"max-width").isEmpty())
                Set.SetValue(QStringLiteral("width"), Set.GetValue(u"max-width"));
            Set.SetValue(QStringLiteral("top"), QStringLiteral("auto"));
            Set.SetValue(QStringLiteral("margin-top"), Px(V));
            if (!WasAbsolute && !Set.GetValue(u"left").isEmpty()) {
                Set.SetValue(QStringLiteral("margin-left"), Set.GetValue(u"left"));
                Set.SetValue(QStringLiteral("left"), QStringLiteral("auto"));
            }
        }
    }
    if (HeaderFrame && !TableList && Set.GetValue(u"position") == u"absolute" && Doc.HeaderSection >= 0
        && Doc.HeaderSection < int(Doc.Sections.size()))
        Doc.HeaderBottom =
            std::max(Doc.HeaderBottom, Doc.HeaderFrameBottom(List, Doc.Sections[std::size_t(Doc.HeaderSection)]));
    // Cleared on each call, so hints from an earlier frame do not stay in force.
    Doc.WrapPin.clear();
    Doc.WrapDrop.clear();
    if (TableList && Vertical == 2 && Doc.InMainStory && !Doc.HeaderFooterMode
        && Set.GetValue(u"position") == u"relative") {
        // Removes the px ending: -12px gives -12. A missing top gives 0 and sets neither hint.
        const int Top = Set.GetValue(u"top").chopped(2).toInt();
        const auto FromText = [&](quint16 Code) {
            const TWordProperty* P = FindSprm(*TableList, Code);
            return QString::number(std::max(0, P ? TwipsToPixels(I16(P->Operand, 0)) : 0));
        };
        // More than 7 pixels upwards records the two distances to the text, cut at 0; a downward
        // shift records its size. From -7 to 0 nothing is recorded.
        if (Top < -7)
            Doc.WrapPin = FromText(0x9410) + u',' + FromText(0x941E);
        else if (Top > 0)
            Doc.WrapDrop = QString::number(Top);
    }
    // Depending on the anchor, the column's offset has to be taken out or put in: a page-based
    // left loses it if the box is relative, and a text-based left gains it if the box is absolute.
    // The other two combinations stay as they are.
    if (Doc.ColumnShift != 0 && !Doc.HeaderFooterMode && !Set.GetValue(u"left").isEmpty()) {
        const int Left = Set.GetValue(u"left").chopped(2).toInt();
        if (PageH && Set.GetValue(u"position") == u"relative")
            Set.SetValue(QStringLiteral("left"), Px(Left - Doc.ColumnShift));
        else if (!PageH && Set.GetValue(u"position") == u"absolute")
            Set.SetValue(QStringLiteral("left"), Px(Left + Doc.ColumnShift));
    }
    Text = Set.AsString();
}
