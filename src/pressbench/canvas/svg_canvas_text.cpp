// The SVG canvas's text elements, links and anchors.

#include "pressbench/canvas/svg_canvas.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_text.h"

namespace {

// Both styles are tested first because CSS takes the two lines as one blank-separated value; two
// separate declarations would leave only the later one in force.
QStringView DecorationOf(THtFontStyles Style)
{
    const bool Under = Style.Contains(hfsUnderline);
    const bool Strike = Style.Contains(hfsStrikeOut);
    if (Under && Strike)
        return u"underline line-through";
    if (Under)
        return u"underline";
    return Strike ? u"line-through" : u"";
}

QStringView WritingModeOf(TCSSWritingMode Mode)
{
    switch (Mode) {
    case wmVerticalRL: return u"vertical-rl";
    case wmVerticalLR: return u"vertical-lr";
    case wmSidewaysRL: return u"sideways-rl";
    case wmSidewaysLR: return u"sideways-lr";
    default: return u"";
    }
}

// Names are written as given, so only plain XML names pass.
bool IsAttributeName(QStringView Name)
{
    // The empty test has to come first, since front() needs at least one character. Names such as
    // data-x or xlink:href pass, while 1a and a name holding a blank fail.
    if (Name.isEmpty() || !(Name.front().isLetter() || Name.front() == u'_'))
        return false;
    for (const QChar C : Name)
        if (!C.isLetterOrNumber() && C != u'-' && C != u'_' && C != u':' && C != u'.')
            return false;
    return true;
}

}  // namespace

void THtSVGCanvas::DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                              qint32 AFirstChar, qint32 ALength)
{
    TCSSStyleSet Set;
    Set.SetValue(QStringLiteral("font-family"), Font.Name());
    Set.SetValue(QStringLiteral("font-size"), FloatToStrDec(2, Font.Height()) + QStringLiteral("px"));
    Set.SetValue(QStringLiteral("fill"), ARGBToHexColor(TextStyle.Color));
    if (Font.Style().Contains(hfsBold))
        Set.SetValue(QStringLiteral("font-weight"), QStringLiteral("bold"));
    if (Font.Style().Contains(hfsItalic))
        Set.SetValue(QStringLiteral("font-style"), QStringLiteral("italic"));

    THtSVGWriter& Out = W();
    // SVG places text by its baseline, so the ascent is added to the top edge: a top of 10 with an
    // ascent of 12 gives y 22.
    Out.s(u"<text x=\"").F(R.Left).s(u"\" y=\"").F(R.Top + Font.Ascent).s(u"\"");
    // An attribute whose name fails the test is dropped silently, and the clearing below keeps the
    // rest from reaching a second text element.
    for (const THtSVGAttribute& A : FCustomAttributes)
        if (IsAttributeName(A.Name))
            Out.s(u" ").s(A.Name).s(u"=\"").s(XmlEscaped(A.Value)).s(u"\"");
    FCustomAttributes.clear();

    QString ClassName;
    FIndexer.IndexSvgStyle(Set, ClassName);
    if (!ClassName.isEmpty())
        Out.s(u" class=\"").s(ClassName).s(u"\"");
    // These two are set only after the set has been indexed, so they play no part in choosing the
    // class and reach the element through its style attribute.
    Set.SetValue(QStringLiteral("text-decoration"), DecorationOf(Font.Style()).toString());
    Set.SetValue(QStringLiteral("writing-mode"), WritingModeOf(TextStyle.WritingMode).toString());
    if (const QString Declarations = Set.AsString(); !Declarations.isEmpty())
        Out.s(u" style=\"").s(XmlEscaped(Declarations)).s(u"\"");

    // A negative length takes the rest of s from AFirstChar.
    QString Text = s.mid(qMax<qsizetype>(AFirstChar, 1) - 1, ALength < 0 ? -1 : qsizetype(ALength));
    // A non-breaking space is written as a plain blank.
    Text.replace(QChar(0x00A0), u' ');
    Out.s(u">").s(XmlEscaped(Text)).s(u"</text>\r\n");
}

void THtSVGCanvas::DrawLink(const TRectF& /*R*/, const QString& Href, bool IsAnchor)
{
    if (!IsAnchor)
        return;
    // An id that is still waiting gets an empty element of its own before the new one takes its
    // place. With anchors a and b and no text between them, a is written here and b waits for the
    // next DrawString.
    const QString Pending = CustomAttribute(QStringLiteral("id"));
    if (!Pending.isEmpty())
        W().s(u"<a id=\"").s(XmlEscaped(Pending)).s(u"\"></a>");
    SetCustomAttribute(QStringLiteral("id"), Href);
}

void THtSVGCanvas::BeginLink(const QString& Href, const QString& Title)
{
    // The element stays open so that whatever is drawn next falls inside the link; each call needs
    // a matching EndLink.
    W().s(u"<a href=\"").s(XmlEscaped(Href)).s(u"\" title=\"").s(XmlEscaped(Title)).s(u"\">");
}

void THtSVGCanvas::EndLink()
{
    W().s(u"</a>");
}
