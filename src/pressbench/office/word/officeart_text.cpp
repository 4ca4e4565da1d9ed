/*
 * Turns the text of a drawing shape into HTML and CSS. TextToHTML writes the body: it takes
 * margins from TextInsets, then either writes one block for plain text or a Word text box story,
 * or walks the paragraph runs line by line and fills each line from the character runs. Run
 * positions count from 1 while QString counts from 0, hence the many "- 1" offsets. WordArtToHTML
 * and TextBoxFrameCss work apart from that path: one stretches measured lines to a box, the other
 * styles the frame around a text box.
 */
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/label_measure.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/shapes/mso_shape.h"
#include "pressbench/office/word/officeart_autonumbers.h"
#include "pressbench/office/word/officeart_shape.h"
#include "pressbench/office/word/word_bytes.h"
#include "pressbench/office/word/word_document.h"

#include <algorithm>
#include <cmath>

namespace {

// A paragraph indented at least this far (px) hangs its bullet in the indent.
constexpr int MinHangingIndent = 20;

using wordbytes::U16;
using wordbytes::U32;

QString Int(qint64 V)
{
    return QString::number(V);
}

QString Escape(const QString& Text)
{
    QString Out;
    EscapeHTMLEntities(Text, -1, Out);
    return Out;
}

// The last position of a run, without overflow for lengths read from a file.
qint64 RunEnd(const TOfficeTextRun& Run)
{
    // Positions are inclusive, so a run at 4 with length 3 ends at 6, and a run of length 0 ends
    // before it starts.
    return qint64(Run.Position) + Run.Length - 1;
}

int EmuProperty(const TOfficeArtShape& Shape, int Id, int Default)
{
    const TOfficeArtProperty* P = Shape.Property(Id);
    return EmuToPixels(P ? P->Value : Default);
}

}  // namespace

// Each vertical tab or carriage return becomes a br. The piece before it is escaped on its own, so
// the tag itself never goes through the escaper.
QString EscapeTextWithBreaks(const QString& Text)
{
    QString Out;
    qsizetype From = 0;
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (Text[i] == QChar(11) || Text[i] == QChar(13)) {
            Out += Escape(Text.mid(From, i - From)) + QStringLiteral("<br>");
            From = i + 1;
        }
    Out += Escape(Text.mid(From));
    // HTML collapses a block that holds nothing but spaces, so the first one turns into a
    // non-breaking space and the line keeps its height. Text with a break never gets here, as the
    // br holds visible characters; empty text stays empty.
    if (!Out.isEmpty() && std::all_of(Out.begin(), Out.end(), [](QChar C) { return C <= u' '; }))
        Out = QStringLiteral("&nbsp;") + Out.mid(1);
    return Out;
}

bool IsBlankText(const QString& Text)
{
    return std::all_of(Text.begin(), Text.end(), [](QChar C) { return C == u' ' || C == u'\t'; });
}

// Text of spaces and tabs only skips the non-breaking space that EscapeTextWithBreaks would put
// in. Empty text counts as blank too.
QString EscapeRunText(const QString& Text)
{
    return IsBlankText(Text) ? Escape(Text) : EscapeTextWithBreaks(Text);
}

// The run's own declarations come first, then colour and font, which need the owner to look them
// up. The appended text has no leading separator, so the style string must already end its last
// declaration.
QString CharacterRunStyle(const TOfficeTextRun& Run, TOfficeObject* Owner)
{
    QString Css = Run.Style.AsString();
    // Colour 0 means the run names none; ReadCharacterFormat stores an explicit 0 as -1 to keep
    // the two apart. Font uses -1 for none, because 0 is a valid index.
    if (Run.Color != 0 && Owner)
        Css += QStringLiteral("color: ") + ColorRefToHex(Owner->GetSchemeColor(quint32(Run.Color))) + u';';
    if (Run.Font != -1 && Owner) {
        QString Name;
        Owner->GetFontName(Run.Font, Name);
        if (!Name.isEmpty())
            Css += QStringLiteral("font-family: '") + CssEscapeFontFamily(Name, false) + QStringLiteral("';");
    }
    return Css;
}

// Distances from the anchor's edges to the text, in pixels. A text rectangle in property 0x0157
// gives the base values, scaled from geometry units to the anchor; left and right then gain the
// shape's text margins, while top and bottom do not and fall back to 5 when they are 0.
QRect TOfficeArtShape::TextInsets(const QRect& Anchor, const QRect& Geometry) const
{
    int L = 0, T = 0, R = 0, B = 0;
    const TOfficeArtProperty* P = Property(0x0157);
    // The rectangle is four 32-bit numbers behind a 6-byte array header, hence at least 22 bytes.
    // The width and height tests keep the scales below from dividing by zero.
    if (P && P->Complex.size() >= 22 && Geometry.width() && Geometry.height() && U16(P->Complex, 0) != 0) {
        const double SX = double(Anchor.width()) / Geometry.width(), SY = double(Anchor.height()) / Geometry.height();
        // Hostile text rectangles stay within a page's reach.
        const auto Scaled = [&](double Scale, int At) {
            return int(std::lround(std::clamp(Scale * qint32(U32(P->Complex, At)), -1e7, 1e7)));
        };
        // With an anchor 200 wide and a geometry 21600 wide, a rectangle from 5400 to 16200 gives
        // 50 on the left and 200 - 150 = 50 on the right. The right and bottom edges are
        // subtracted because the result holds insets, not coordinates.
        L = Scaled(SX, 6);
        T = Scaled(SY, 10);
        R = Anchor.width() - Scaled(SX, 14);
        B = Anchor.height() - Scaled(SY, 18);
    }
    R += EmuProperty(*this, 0x0083, 91440);
    L += EmuProperty(*this, 0x0081, 91440);
    if (T == 0)
        T = 5;
    if (B == 0)
        B = 5;
    // The two-point constructor stores the values as they are, so the caller gets them back
    // through left, top, right and bottom. Width and height of this rectangle mean nothing.
    return QRect(QPoint(L, T), QPoint(R, B));  // the four insets, not a box
}

// Rect is the geometry's coordinate box that TextInsets scales from, not the place on the page;
// that comes from FAnchor. HTML is replaced, not appended to, and stays empty for a shape with
// neither text nor paragraph runs.
void TOfficeArtShape::TextToHTML(TOfficeObject* Owner, const QRect& Rect, bool QuarterTurn, QString& HTML) const
{
    HTML.clear();
    // QRect counts its right and bottom edge as inside, so one is taken off each: an anchor from
    // 10 to 110 has a width of 100.
    const QRect Anchor(QPoint(FAnchor.Left, FAnchor.Top), QPoint(FAnchor.Right - 1, FAnchor.Bottom - 1));
    const QRect In = TextInsets(Anchor, Rect);
    int L = In.left(), T = In.top(), R = In.right(), B = In.bottom();
    int End = 0;
    const bool Runs = !FParagraphRuns.empty();
    QString Story;
    // The Word story is tried only for a text box without presentation runs. When it succeeds,
    // explicit top and bottom margins replace the values from TextInsets; when it fails, Story
    // stays empty and the plain text is written instead.
    if (!Runs && FTextBoxIndex > 0)
        if (const auto* Word = dynamic_cast<const TWordDocument*>(FDocument);
            Word && WordTextBoxStoryToHTML(*Word, *this, Story)) {
            if (const TOfficeArtProperty* P = Property(0x0082))
                T = EmuToPixels(P->Value);
            if (const TOfficeArtProperty* P = Property(0x0084))
                B = EmuToPixels(P->Value);
        }
    const int W = Anchor.width(), H = Anchor.height();
    // An ellipse without geometry or a text rectangle of its own needs extra room so that the
    // text's corners stay inside the curve. A quarter turn swaps the sides that are measured.
    if (FShapeType == 3 && !IsBlankText(FText.trimmed()) && W > 0 && H > 0 && !Property(0x0145) && !Property(0x0157)) {
        const int Side = EllipseTextInset(QuarterTurn ? H : W, L + R);
        // The run path below writes no top or bottom margins, so it passes 0 here and later uses
        // End as padding on a single line. Plain text adds End to both margins instead.
        End = EllipseTextInset(QuarterTurn ? W : H, Runs ? 0 : T + B);
        L += Side;
        R += Side;
        if (!Runs) {
            T += End;
            B += End;
        }
    }
    if (FText.isEmpty() && !Runs)
        return;
    if (!Runs) {
        HTML += QStringLiteral("<div style=\"");
        if (L)
            HTML += QStringLiteral("margin-left: ") + Int(L) + QStringLiteral("px;");
        if (R)
            HTML += QStringLiteral("margin-right: ") + Int(R) + QStringLiteral("px;");
        if (T)
            HTML += QStringLiteral("margin-top: ") + Int(T) + QStringLiteral("px;");
        if (B)
            HTML += QStringLiteral("margin-bottom: ") + Int(B) + QStringLiteral("px;");
        HTML +=
            QStringLiteral("\">") + (Story.isEmpty() ? EscapeTextWithBreaks(FText) : Story) + QStringLiteral("</div>");
        return;
    }
    const int AnchorText = TextAnchor();
    const bool Middle = AnchorText == 1 || AnchorText == 4;
    const bool Bottom = AnchorText == 2 || AnchorText == 5 || AnchorText == 7 || AnchorText == 9;
    QString Flow;
    // The turn is put on each paragraph's element, not on the body as a whole. Other values leave
    // the text level.
    if (const TOfficeArtProperty* F = Property(0x0088)) {
        if (F->Value == 1 || F->Value == 3 || F->Value == 5)
            Flow = QStringLiteral("transform: rotate(90deg);");
        else if (F->Value == 2)
            Flow = QStringLiteral("transform: rotate(-90deg);");
    }
    const int TextEnd = int(FText.size());
    // Several runs can reach the end of the text, as their lengths may run past it. Only the last
    // of them may carry the bottom padding; with none reaching it, the index stays -1 and no line
    // gets any.
    int LastReaching = -1;
    for (int i = 0; i < int(FParagraphRuns.size()); ++i)
        if (RunEnd(FParagraphRuns[std::size_t(i)]) >= TextEnd)
            LastReaching = i;
    bool FirstLine = true;
    // Lives outside the paragraph loop so that numbering carries on from one paragraph to the
    // next.
    TOfficeAutoNumberCounter Numbers;
    for (int i = 0; i < int(FParagraphRuns.size()); ++i) {
        // A copy, because the indent and the font size are changed below and this method is const.
        TOfficeTextRun Run = FParagraphRuns[std::size_t(i)];
        // The end is cut to the text, since a run may also count the closing paragraph mark. A run
        // that starts past the text, or has no length, yields no element.
        const int X = Run.Position, E = int(std::min<qint64>(RunEnd(Run), TextEnd));
        if (Run.Length <= 0 || X > TextEnd)
            continue;
        const bool Item = Run.Marker.contains(QStringLiteral("li"));
        const QString Tag = Item                   ? QStringLiteral("li")
                            : IndentLevelAt(X) < 1 ? QStringLiteral("div")
                                                   : QStringLiteral("li");
        // The paragraph's own indent counts from the text box's inset.
        const int Indent = int(std::lround(Run.Style.GetPixels(u"margin-left")));
        // Taken out of the style here and written again below as one sum with the inset: an inset
        // of 10 and an indent of 36 give a margin of 46px. Left in, it would be declared twice.
        Run.Style.SetValue(QStringLiteral("margin-left"), QString());
        // Every paragraph of the run starts with the bullet, set off from
        // its text and hanging in the indent when there is room (on the
        // right of a right-to-left paragraph); an empty paragraph shows none.
        // The paragraph's first-line indent would reach into the bullet's
        // box and push the bullet over the text.
        const QString Hang = Run.Style.HasValue(u"direction", u"rtl") ? QStringLiteral("margin-right:-1.2em")
                                                                      : QStringLiteral("margin-left:-1.2em");
        const QString MarkerOpen =
            Indent >= MinHangingIndent
                ? QStringLiteral("<span style=\"display:inline-block;text-indent:0;width:1.2em;") + Hang
                      + QStringLiteral("\">")
                : QStringLiteral("<span style=\"display:inline-block;text-indent:0;min-width:1em\">");
        int Z = X;
        // A bounded walk: every line moves Z on by at least one character.
        while (Z <= E) {
            // The line keeps its carriage return, which later becomes a br and gives an empty
            // paragraph its height. For "ab", a return and "cd" in a run from 1 to 5, the first
            // line is 1 to 3 and the second 4 to 5.
            const qsizetype Cr = FText.indexOf(QChar(13), Z - 1);
            const int LineEnd = Cr >= 0 && Cr + 1 <= E ? int(Cr) + 1 : E;
            if (!FCharacterRuns.empty()) {
                // The block takes the size of the text's first character run, whichever paragraph
                // this is. Spans with a size of their own override it for their text.
                const QString Size = FCharacterRuns.front().Style.GetValue(u"font-size");
                if (!Size.isEmpty())
                    Run.Style.SetValue(QStringLiteral("font-size"), Size);
            }
            QString Padding;
            if (End > 0 && !Middle) {
                if (Bottom && i == LastReaching && LineEnd >= E)
                    Padding = QStringLiteral("padding-bottom: ") + Int(End) + QStringLiteral("px;");
                else if (!Bottom && FirstLine)
                    Padding = QStringLiteral("padding-top: ") + Int(End) + QStringLiteral("px;");
            }
            // Finds the first character run that reaches the line's start. This needs the runs in
            // text order, which is how ReadCharacterRuns adds them.
            auto C = std::find_if(FCharacterRuns.begin(), FCharacterRuns.end(),
                                  [Z](const TOfficeTextRun& Ch) { return RunEnd(Ch) >= Z; });
            const bool Blank = IsBlankStr(FText.mid(Z - 1, LineEnd - Z + 1));
            // A numbered paragraph's bullet is its number, in the text's font.
            const TOfficeAutoNumber Auto = Run.Marker.isEmpty() || C == FCharacterRuns.end()
                                               ? TOfficeAutoNumber{}
                                               : AutoNumberOf(&*C, FAutoNumbers);
            // Called for every line written, blank and unnumbered ones included, so the counter
            // sees the whole sequence in order.
            const QString Number = Numbers.Next(Run.Level, Auto, Blank);
            // A number wins over the paragraph's marker. For a list item the marker is only the
            // word li, a sign to use that tag, so it must not appear as text.
            const QString Bullet = !Number.isEmpty() ? Escape(Number) : Item ? QString() : Run.Marker;
            // A numbered line becomes a div, so the browser does not add a list marker beside the
            // number.
            const QString LineTag = Number.isEmpty() ? Tag : QStringLiteral("div");
            const bool Bulleted = !Bullet.isEmpty() && !Blank;
            // The space keeps the bullet out of the first word of the text
            // taken from the page.
            const QString Marker = Bulleted ? MarkerOpen + Bullet + QStringLiteral(" </span>") : QString();
            HTML += u'<' + LineTag + QStringLiteral(" style=\"") + Run.Style.AsString()
                    + QStringLiteral("position:relative;") + Flow;
            if (L + Indent)
                HTML += QStringLiteral("margin-left: ") + Int(L + Indent) + QStringLiteral("px;");
            if (R)
                HTML += QStringLiteral("margin-right: ") + Int(R) + QStringLiteral("px;");
            HTML += Padding + QStringLiteral("\">");
            if (C == FCharacterRuns.end()) {
                if (Bulleted)
                    HTML += Marker;
                HTML += EscapeTextWithBreaks(FText.mid(Z - 1, LineEnd - Z + 1));
            } else {
                // Each run is clipped to the line: for a line from 4 to 9, runs 1 to 5 and 6 to 12
                // give spans over 4 to 5 and 6 to 9. Runs without length are passed over.
                for (; C != FCharacterRuns.end() && C->Position <= LineEnd; ++C) {
                    const int From = std::max(C->Position, Z), To = int(std::min<qint64>(LineEnd, RunEnd(*C)));
                    if (To < From)
                        continue;
                    HTML += QStringLiteral("<span style=\"") + CharacterRunStyle(*C, Owner) + QStringLiteral("\">");
                    // The bullet sits inside the first span and so takes the font, size and colour
                    // of the text it precedes, unless its own markup sets them.
                    if (From == Z && Bulleted)
                        HTML += Marker;
                    HTML += EscapeTextWithBreaks(FText.mid(From - 1, To - From + 1)) + QStringLiteral("</span>");
                }
            }
            HTML += QStringLiteral("</") + LineTag + u'>';
            Z = LineEnd + 1;
            FirstLine = false;
        }
    }
}

// Draws each line at its natural width and stretches it sideways with a CSS scale until it fills
// Width; the height comes from the font size alone. An empty result means nothing could be drawn.
QString TOfficeArtShape::WordArtToHTML(const QString& Color, double Width, double Height) const
{
    // The first flag stops drawing only when it is explicitly off, the second only when explicitly
    // on. An absent flag reads as -1 and passes both tests.
    if (Color.isEmpty() || Width <= 0 || Height <= 0 || GetBoolProperty(0x01BF, 4) == 0
        || GetBoolProperty(0x00FF, 13) == 1)
        return {};
    const QString Text = PropertyText(0x00C0);
    if (Text.trimmed().isEmpty())
        return {};
    QStringList Lines{QString()};
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar C = Text[i];
        // A line feed right after a carriage return is dropped, so the pair makes one break, not
        // two.
        if (C == QChar(13) || C == QChar(11) || (C == QChar(10) && (i == 0 || Text[i - 1] != QChar(13))))
            Lines.append(QString());
        else if (C == u'\t')
            Lines.back() += u' ';
        else if (C >= u' ')
            Lines.back() += C;
    }
    // Trailing blank lines are not drawn but keep their share of the height.
    const qsizetype Count = Lines.size();
    while (!Lines.isEmpty() && Lines.back().trimmed().isEmpty())
        Lines.removeLast();
    if (Lines.isEmpty())
        return {};
    QString Font;
    // The name goes into a single-quoted CSS string inside a double-quoted attribute, so
    // characters that could end either are left out.
    for (QChar C : PropertyText(0x00C5).trimmed())
        if (C >= u' ' && !QStringView(u"'\"\\;<>&{}").contains(C))
            Font += C;
    if (Font.isEmpty())
        Font = QStringLiteral("Arial");
    const bool Bold = GetBoolProperty(0x00FF, 5) == 1, Italic = GetBoolProperty(0x00FF, 4) == 1;
    const double LineHeight = Height / double(Count);
    const double Points = LineHeight * 72 / 96;
    // Measuring one letter shows whether the font can be used at all. If not, Arial is tried, and
    // without it there is no width to scale by.
    if (GdiTextWidth(Font, Bold, Italic, QStringLiteral("M"), Points) <= 0) {
        Font = QStringLiteral("Arial");
        if (GdiTextWidth(Font, Bold, Italic, QStringLiteral("M"), Points) <= 0)
            return {};
    }
    QString Html;
    const QString LH = FloatToStrDec(2, LineHeight);
    for (int k = 0; k < Lines.size(); ++k) {
        if (Lines[k].trimmed().isEmpty())
            continue;
        const double T = GdiTextWidth(Font, Bold, Italic, Lines[k], Points);
        if (T <= 0)
            continue;
        // The scale is the box width over the measured width: 300 over 150 stretches by 2.
        // Spacing, indent and transform are reset because inherited values would make the drawn
        // width differ from the measured one. The top uses k, so skipped blank lines still leave
        // their gap.
        Html += QStringLiteral("<div style=\"position:absolute;left:0px;top:") + FloatToStrDec(2, k * LineHeight)
                + QStringLiteral("px;width:") + FloatToStrDec(2, T) + QStringLiteral("px;white-space:pre;font-family:'")
                + Font + QStringLiteral("', Arial, sans-serif;font-size:") + LH + QStringLiteral("px;line-height:") + LH
                + QStringLiteral("px;font-weight:") + (Bold ? QStringLiteral("bold") : QStringLiteral("normal"))
                + QStringLiteral(";font-style:") + (Italic ? QStringLiteral("italic") : QStringLiteral("normal"))
                + QStringLiteral(";text-decoration:none;text-transform:none;text-indent:0;text-align:center;"
                                 "letter-spacing:0;word-spacing:0;color:")
                + Color + QStringLiteral(";transform-origin:0 0;transform:scale(") + FloatToStrDec(4, Width / T)
                + QStringLiteral(",1);\">") + EscapeTextWithBreaks(Lines[k]) + QStringLiteral("</div>");
    }
    return Html;
}

QString TOfficeArtShape::TextBoxFrameStyle(bool BorderSet, double Width, double Height)
{
    return TextBoxFrameCss(BorderSet ? 1 : 0, int(std::lround(Width)), int(std::lround(Height)));
}

// The frame's padding, background and clipping. Padding is the text margin less the border, since
// border and padding both lie inside the given size; turned text gets no padding here.
QString TOfficeArtShape::TextBoxFrameCss(int Border, int Width, int Height) const
{
    const TOfficeArtProperty* FlowP = Property(0x0088);
    const bool Vertical = FlowP && FlowP->Value != 0;
    const auto Inset = [&](int Id, int Default) {
        return Vertical ? 0 : std::max(0, EmuProperty(*this, Id, Default) - Border);
    };
    int L = Inset(0x0081, 91440), T = Inset(0x0082, 45720), R = Inset(0x0083, 91440), B = Inset(0x0084, 45720);
    // Margins that would use up the whole width are dropped as a pair: 9 + 9 plus two borders of 1
    // is 20, too much for a width of 15. The same holds for the height.
    if (L + R + 2 * Border >= Width)
        L = R = 0;
    if (T + B + 2 * Border >= Height)
        T = B = 0;
    QString Css = QStringLiteral("box-sizing:border-box;padding:") + Int(T) + QStringLiteral("px ") + Int(R)
                  + QStringLiteral("px ") + Int(B) + QStringLiteral("px ") + Int(L) + QStringLiteral("px;");
    const TOfficeArtProperty* Type = Property(0x0180);
    const bool NoFill =
        GetBoolProperty(0x01BF, 4) == 0 || (Type && (Type->Value == 2 || Type->Value == 3 || Type->Value == 9));
    if (!NoFill) {
        // Colours carry alpha in the top byte. A fill without a colour is opaque white, and one
        // whose alpha ends up 0 writes no background at all.
        quint32 Color = Property(0x0181) ? ResolveColor(quint32(Property(0x0181)->Value), nullptr) : 0xFFFFFFFF;
        if (const TOfficeArtProperty* O = Property(0x0182))
            Color = ScaleColorAlpha(Color, FixedToFloat(O->Value));
        if (Color >> 24)
            Css += QStringLiteral("background-color:") + ARGBToHexColor(Color) + u';';
    }
    // Text taller than the frame is cut off unless the flag is explicitly on; an absent flag clips
    // as well.
    if (!Vertical && GetBoolProperty(0x00BF, 1) != 1)
        Css += QStringLiteral("overflow-y:hidden;");
    return Css;
}
