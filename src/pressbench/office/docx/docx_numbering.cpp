/*
 * Loads one numbering instance into per-level arrays and answers labels and marker CSS from them.
 * The constructor finds the abstract definition, lets the instance's own level definitions replace
 * the abstract ones, and emits a marker rule for the numbered levels. Counters start one below the
 * first number, so Advance has to run for an item before GetLabel is asked for its label. Advance
 * also writes a numbered level's value to the instances in the owner list that have the same
 * abstract id, which is how continued lists stay in step.
 */
#include "pressbench/office/docx/docx_numbering.h"

#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/docx/docx_document.h"

// A name outside this list, such as "ordinal", becomes lstNone, for which DocxListStyleName has no
// CSS name and LevelValue no text.
int DocxNumberFormat(const QString& Name)
{
    if (Name == u"bullet")
        return lstCircle;
    if (Name == u"decimal")
        return lstDecimal;
    if (Name == u"lowerLetter")
        return lstLowerAlpha;
    if (Name == u"upperLetter")
        return lstUpperAlpha;
    if (Name == u"lowerRoman")
        return lstLowerRoman;
    if (Name == u"upperRoman")
        return lstUpperRoman;
    return lstNone;
}

namespace {

// Relies on the numbered styles standing together in the enumeration, from lstDecimal to
// lstUpperRoman.
bool IsNumberedFormat(int Format)
{
    return Format >= lstDecimal && Format <= lstUpperRoman;
}

// A missing node reads as an empty string, so callers need no null checks along the path.
QString AttrOf(const THtXMLNode* Node, QStringView Path, QStringView Attr)
{
    const THtXMLNode* N = Node->NodebyName(Path);
    return N ? N->GetAttribute(Attr) : QString();
}

// Text for a CSS string: quote, backslash, "<" and controls as escapes, so a
// label can close neither the string nor the style element.
QString CssStringText(const QString& Text)
{
    QString Result;
    for (QChar c : Text) {
        const char16_t u = c.unicode();
        // The space ends the hexadecimal escape: a quote followed by "a" becomes \22 a, and
        // without the space the "a" would be read as another digit of the code.
        if (u == u'"' || u == u'\\' || u == u'<' || u < 0x20 || u == 0x7F)
            Result += u'\\' + QString::number(u, 16) + u' ';
        else
            Result += c;
    }
    return Result;
}

// ASCII digits only, because the id is pasted into a class selector without escaping.
bool IsDecimalId(const QString& Id)
{
    if (Id.isEmpty() || Id.size() > 9)
        return false;
    for (QChar c : Id)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString LevelValue(int Format, int N)
{
    switch (Format) {
    case lstDecimal: return QString::number(N);
    // 96 is the code just before "a", so 1 gives "a" and 26 gives "z"; 64 does the same for "A".
    case lstLowerAlpha: return QChar(char16_t(96 + N));
    case lstUpperAlpha: return QChar(char16_t(64 + N));
    default: return QString();
    }
}

}  // namespace

QString DocxListStyleName(int Format)
{
    switch (Format) {
    case lstDecimal: return QStringLiteral("decimal");
    case lstLowerAlpha: return QStringLiteral("lower-alpha");
    case lstUpperAlpha: return QStringLiteral("upper-alpha");
    case lstLowerLatin: return QStringLiteral("lower-latin");
    case lstUpperLatin: return QStringLiteral("upper-latin");
    case lstLowerRoman: return QStringLiteral("lower-roman");
    case lstUpperRoman: return QStringLiteral("upper-roman");
    default: return QString();
    }
}

TDOCXNumbering::TDOCXNumbering(THtXMLNode* ANum, TDOCXDocument* ADocument, TDOCXNumberingList* AOwnerList)
    : Num(ANum), OwnerList(AOwnerList)
{
    // Without a node the levels keep their default values and no counters are taken over.
    if (!Num)
        return;
    if (const THtXMLNode* Ref = Num->NodebyName(u"w:abstractNumId")) {
        // The abstract definition is not a child of Num, so the search starts at the root of the
        // tree.
        const THtNode* Root = Num->Root();
        AbstractNum = static_cast<THtXMLNode*>(
            Root->FindNodebyAttr(u"w:abstractNum", u"w:abstractNumId", Ref->GetAttribute(u"w:val")));
        // An empty reference can match an abstract numbering that has no id attribute at all; such
        // a match is dropped.
        if (AbstractNum && !AbstractNum->HasAttribute(u"w:abstractNumId") && Ref->GetAttribute(u"w:val").isEmpty())
            AbstractNum = nullptr;
    }
    if (AbstractNum) {
        AbstractNumId = HtStrToIntDef(AbstractNum->GetAttribute(u"w:abstractNumId"), 0);
        for (int i = 0, n = AbstractNum->Count(); i < n; ++i) {
            THtXMLNode* L = AbstractNum->Nodes(i);
            if (L->Tag() != u"w:lvl")
                continue;
            const int Level = HtStrToIntDef(L->GetAttribute(u"w:ilvl"), 0);
            if (!ValidLevel(Level))
                continue;
            THtXMLNode* D = L;
            const QString LevelText = QString::number(Level);
            // An override that holds its own "w:lvl" replaces the abstract level as a whole; the
            // two are not merged. An entry for this level without a "w:lvl" is passed over and the
            // search goes on.
            for (int k = 0, m = Num->Count(); k < m; ++k) {
                THtXMLNode* Override = Num->Nodes(k);
                if (Override->HasAttribute(u"w:ilvl") && Override->GetAttribute(u"w:ilvl") == LevelText) {
                    if (THtXMLNode* Own = Override->NodebyName(u"w:lvl")) {
                        D = Own;
                        break;
                    }
                }
            }
            ParaProps[Level] = D->NodebyName(u"w:pPr");
            Format[Level] = DocxNumberFormat(AttrOf(D, u"w:numFmt", u"w:val"));
            int StartValue = 1;
            if (const THtXMLNode* S = D->NodebyName(u"w:start"))
                StartValue = HtStrToIntDef(S->GetAttribute(u"w:val"), 1);
            Start[Level] = StartValue;
            // One below the start, as Advance increments before the label is read: a start of 3
            // stores 2, and the first item becomes 3.
            Counter[Level] = StartValue - 1;
            LabelText[Level] = AttrOf(D, u"w:lvlText", u"w:val");
            FontName[Level] = AttrOf(D, u"w:rPr/w:rFonts", u"w:ascii");
            if (FontName[Level].isEmpty())
                FontName[Level] = AttrOf(D, u"w:rPr/w:rFonts", u"w:hAnsi");
            RunProps[Level] = D->NodebyName(u"w:rPr");
            Suffix[Level] = AttrOf(D, u"w:suff", u"w:val");
            Justification[Level] = AttrOf(D, u"w:lvlJc", u"w:val");
            Legal[Level] = D->NodebyName(u"w:isLgl") != nullptr;
            // Has to follow the assignments above, since AddMarkerRule reads the format and label
            // text of this level.
            if (IsNumberedFormat(Format[Level]))
                AddMarkerRule(ADocument, Level);
        }
    }
    // Replaces the start values set above with the running counters of an earlier instance. The
    // first match is enough for numbered levels, because Advance writes those to all instances of
    // the abstract numbering.
    if (OwnerList)
        for (const auto& Entry : *OwnerList)
            if (Entry.second->AbstractNumId == AbstractNumId) {
                Counter = Entry.second->Counter;
                break;
            }
}

QString TDOCXNumbering::NumIdText() const
{
    return Num ? Num->GetAttribute(u"w:numId") : QString();
}

// The rule counts with the CSS list-item counter, so Counter plays no part. For id 3, level 0,
// decimal and the text "%1." the selector is ".lfm3_0 li::marker" and the content is
// counter(list-item, decimal) ".  ".
void TDOCXNumbering::AddMarkerRule(TDOCXDocument* Document, int Level)
{
    // Only decimal ids reach a selector.
    const QString NumId = NumIdText();
    if (!Document || !IsDecimalId(NumId))
        return;
    QString Q = LabelText[Level];
    const QString C = QStringLiteral("counter(list-item, ") + DocxListStyleName(Format[Level]) + u')';
    // Placeholders count from one: level 0 is written "%1".
    const QString Placeholder = u'%' + QString::number(Level + 1);
    if (!Q.isEmpty()) {
        const qsizetype P = Q.indexOf(Placeholder);
        if (P == 0) {
            Q = C + QStringLiteral(" \"") + CssStringText(Q.mid(Placeholder.size())) + QStringLiteral("  \"");
        } else if (P > 0) {
            // Text on both sides of the counter: "(%2)" on a lowerLetter level 1 gives "("
            // counter(list-item, lower-alpha) ")  ".
            Q = u'"' + CssStringText(Q.left(P)) + QStringLiteral("\" ") + C + QStringLiteral(" \"")
                + CssStringText(Q.mid(P + Placeholder.size())) + QStringLiteral("  \"");
        } else {
            // No placeholder of this level: the counter comes first.
            Q = QStringLiteral("\" ") + C + QStringLiteral(" \"") + CssStringText(Q) + QStringLiteral("  \"");
        }
    } else {
        // A level without text gets a single space, which keeps the browser from drawing its own
        // number.
        Q = QStringLiteral("\" \"");
    }
    Document->AddCSS(QStringLiteral(".lfm") + NumId + u'_' + QString::number(Level)
                     + QStringLiteral(" li::marker {content:") + Q + u'}');
}

bool TDOCXNumbering::IsBulletLevel(int Level) const
{
    if (!ValidLevel(Level))
        return false;
    const int F = Format[Level];
    return (F == lstCircle || F == lstDisc || F == lstSquare) && !LabelText[Level].isEmpty();
}

void TDOCXNumbering::Advance(int Level)
{
    if (!ValidLevel(Level))
        return;
    ++Counter[Level];
    // Other formats advance only their own counter; nothing is shared and deeper levels keep their
    // values.
    if (!IsNumberedFormat(Format[Level]) || !OwnerList)
        return;
    const int Value = Counter[Level];
    for (const auto& Entry : *OwnerList) {
        TDOCXNumbering* Other = Entry.second.get();
        if (Other->AbstractNumId != AbstractNumId)
            continue;
        Other->Counter[Level] = Value;
        // Deeper levels fall back to 0, so the next item there becomes 1: after 1.1 and 1.2, item
        // 2 continues with 2.1.
        for (int Deeper = Level + 1; Deeper < LevelCount; ++Deeper)
            Other->Counter[Deeper] = 0;
    }
    // This instance may not be in the list yet (while it is being created).
    for (int Deeper = Level + 1; Deeper < LevelCount; ++Deeper)
        Counter[Deeper] = 0;
}

// Returns HTML, not plain text, with a space at the end. An invalid level gives just that space.
QString TDOCXNumbering::GetLabel(int Level) const
{
    if (!ValidLevel(Level))
        return QStringLiteral(" ");
    QString Result;
    // A counter of 0 or less shows as 1, so a label asked for before any Advance still has a
    // number.
    const int N = Counter[Level] > 0 ? Counter[Level] : 1;
    QString V;
    if (Format[Level] == lstCircle || Format[Level] == lstDisc)
        Result = QStringLiteral("&#9679;");
    else
        V = LevelValue(Format[Level], N);
    if (!LabelText[Level].isEmpty()) {
        Result = LabelText[Level];
        // Fills in the outer levels as well as this one: at level 1, "%1.%2." with decimal
        // counters 2 and 3 turns into "2.%2." and then "2.3.".
        for (int I = 0; I <= Level; ++I) {
            const int NI = Counter[I] > 0 ? Counter[I] : 1;
            if (Format[I] == lstDecimal || Format[I] == lstLowerAlpha || Format[I] == lstUpperAlpha)
                V = LevelValue(Format[I], NI);
            Result.replace(u'%' + QString::number(I + 1), V);
        }
        // Only the other branch escapes the text; the result of SymbolTextSpanHtml is used as it
        // is, since escaping it would show its tags.
        if (!FontName[Level].isEmpty() && IsSymbolText(FontName[Level], Result)) {
            Result = SymbolTextSpanHtml(FontName[Level], Result);
        } else {
            QString Escaped;
            EscapeHTMLText(Result, -1, Escaped);
            Result = Escaped;
        }
    }
    return Result + u' ';
}
