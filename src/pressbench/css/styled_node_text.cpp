// TStyledHTMLNode: counters and list-item prefixes, the inner text with
// those prefixes, the tag repairs after parsing and the debug dump.

#include "pressbench/css/styled_node.h"

#include "pressbench/css/counter_roman.h"
#include "pressbench/css/counter_scope.h"
#include "pressbench/css/element_style.h"

#include "pressbench/dom/ht_entities.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

// Bijective base 26: 1 a, 26 z, 27 aa.
QString CounterLetters(qint32 Value, char16_t First)
{
    QString Digits;
    // Taking 1 off before each division makes 26 the last one-letter value: 28 first gives (28 -
    // 1) % 26 = 1, a b, then V = 27 / 26 = 1, an a in front, so ab. Zero and negative values would
    // leave the string empty, so CounterText() writes those as plain numbers instead.
    for (qint64 V = Value; V > 0; V = (V - 1) / 26)
        Digits.prepend(QChar(char16_t(First + (V - 1) % 26)));
    return Digits;
}

QString EscapedText(const QString& S)
{
    QString Result;
    EscapeHTMLEntities(S, -1, Result);
    return Result;
}

QString EscapedAttr(const QString& S)
{
    QString Result;
    EscapeHTMLText(S, -1, Result);
    return Result;
}

}  // namespace

// ---------------------------------------------------------------------------
// Counters

QString TStyledHTMLNode::CounterText(TListStyleType ListType, qint32 Value)
{
    switch (ListType) {
    case lstLowerAlpha:
    case lstLowerLatin: return Value > 0 ? CounterLetters(Value, u'a') : QString::number(Value);
    case lstUpperAlpha:
    case lstUpperLatin: return Value > 0 ? CounterLetters(Value, u'A') : QString::number(Value);
    case lstUpperRoman: return CounterRoman(Value);
    case lstLowerRoman: return CounterRoman(Value).toLower();
    default: return QString::number(Value);
    }
}

void TStyledHTMLNode::SetCounter(const QString& Name, qint32 Value)
{
    // The counter searches skip what holds no counters: every ancestor
    // learns that one lies below it.
    for (THtNode* N = Parent(); N; N = N->Parent()) {
        TStyledHTMLNode* S = AsStyledNode(N);
        if (!S)
            continue;
        // An earlier walk that set this flag went on towards the root, so the ancestors above have
        // it already and this walk can end here.
        if (S->Flags.Has(efCountersBelow))
            break;
        S->Flags.Include(efCountersBelow);
    }
    // A counter this node already has is set in place; a second entry of the same name would also
    // report the node to CounterHolderAdded() again.
    if (TCSSCounter* C = FindCounter(Counters, Name)) {
        C->Value = Value;
        return;
    }
    Counters.push_back({Name, Value});
    Flags.Include(efHasCounters);
    CounterHolderAdded(this, Name);
}

bool HoldsNoCountersBelow(const THtNode* Node)
{
    // The flag tells of descendants only, as SetCounter() starts at the parent; the node's own
    // counters need a separate look. A node that is not styled cannot carry the flag and so is not
    // ruled out.
    const TStyledHTMLNode* S = AsStyledNode(Node);
    return S && !S->Flags.Has(efCountersBelow);
}

void TStyledHTMLNode::IncrementCounter(const QString& Name)
{
    // Without a counter in scope nothing happens, and none is created. At the top of the qint32
    // range the value stays put, since a signed overflow would be undefined.
    TCSSCounter* C = CounterInScope(this, Name);
    if (C && C->Value < std::numeric_limits<qint32>::max())
        ++C->Value;
}

// ---------------------------------------------------------------------------
// Inner text

QString TStyledHTMLNode::GetInnerText()
{
    if (Display() == dsNone || TagType == htScript || TagType == htStyle || TagType == htComment
        || TagType == htDirective)
        return QString();
    QString Text = THtmlNode::GetInnerText();
    if (Display() != dsListItem)
        return Text;
    const TStyledHTMLNode* List = Container ? Container : StyledParent();
    if (!List || !List->FStyle)
        return Text;
    const TListStyleType Type = List->FStyle->ListStyleType();
    if (Type == lstNone)
        return Text;
    // The prefix brings its own line break, so mid(2) drops the first two characters of the base
    // text; all three bullet shapes become an asterisk.
    if (Type == lstCircle || Type == lstDisc || Type == lstSquare)
        return QStringLiteral("\r\n* ") + Text.mid(2);
    bool Ok = false;
    // A missing or malformed start leaves Ok false and becomes 1, while a written 0 or negative
    // number is kept.
    qint64 Start = List->GetAttribute(u"start").toInt(&Ok);
    if (!Ok)
        Start = 1;
    // The sum is made in 64 bits and then clamped, so a huge start cannot wrap around. An index of
    // 2 with start=5 gives 7, which lower-alpha shows as g.
    const qint64 N = std::clamp<qint64>(ListItemIndex() + Start, std::numeric_limits<qint32>::min(),
                                        std::numeric_limits<qint32>::max());
    return QStringLiteral("\r\n") + CounterText(Type, qint32(N)) + QStringLiteral(". ") + Text.mid(2);
}

// ---------------------------------------------------------------------------
// Tag repairs

THtmlNode* TStyledHTMLNode::InternalParse(THtmlParser* HP)
{
    THtmlNode* Result = THtmlNode::InternalParse(HP);
    THtNode* P = Parent();
    // A body nested in another gets a name of its own, which the user-agent sheet styles as a
    // plain block, so rules for body do not apply a second time. Directly under foreignobject it
    // keeps its tag.
    if (P && Tag() == u"body" && P->Tag() != u"foreignobject" && (Root()->Tag() == u"body" || HasParentTag(u"body")))
        SetTag(QStringLiteral("xbody"));
    else if (P && Tag() == u"html" && (HasParentTag(u"html") || HasParentTag(u"body")))
        SetTag(QStringLiteral("xhtml"));
    else if (Tag().startsWith(u"c:")) {
        // A tag such as c:red becomes a span with color=red; the colour is taken first, because
        // SetTag() replaces the name it is read from.
        ParseAttribute(QStringLiteral("color"), Tag().mid(2));
        SetTag(QStringLiteral("span"));
    }
    return Result;
}

// ---------------------------------------------------------------------------
// Debug dump

void TStyledHTMLNode::DebugPrint(const QString& Offset, QStringList& L)
{
    // The dump is itself HTML, where runs of plain spaces would collapse; for the same reason tag,
    // class, id and content are escaped below.
    const QString Indent = QString(Offset).replace(u' ', QStringLiteral("&nbsp;"));
    HtWalkSubtree<int>(
        this,
        [&](THtNode* N, int* ParentDepth, int& Depth) {
            Depth = ParentDepth ? *ParentDepth + 1 : 0;
            QString Line = Indent + QStringLiteral("&nbsp;&nbsp;").repeated(Depth) + QStringLiteral("<b>")
                           + EscapedText(N->Tag()) + QStringLiteral("</b>");
            const QString Class = N->GetAttribute(u"class");
            if (!Class.isEmpty())
                Line += u'.' + EscapedAttr(Class);
            const QString Id = N->GetAttribute(u"id");
            if (!Id.isEmpty())
                Line += u'#' + EscapedAttr(Id);
            Line += QStringLiteral("<span color=\"green\">") + EscapedText(N->Content()) + QStringLiteral("</span>");
            if (const auto* S = dynamic_cast<const TStyledHTMLNode*>(N)) {
                auto Whole = [](float V) { return QString::number(std::lround(V)); };
                const TRectF& R = S->OuterRect;
                Line += QStringLiteral(" [") + Whole(S->RealLeft()) + QStringLiteral(", ") + Whole(S->RealTop())
                        + QStringLiteral("] (") + Whole(R.Left) + QStringLiteral(", ") + Whole(R.Top)
                        + QStringLiteral(", ") + Whole(R.Right) + QStringLiteral(", ") + Whole(R.Bottom) + u')';
            }
            L << Line + QStringLiteral("<br>");
            return true;
        },
        [](THtNode*, int&) {});
}
