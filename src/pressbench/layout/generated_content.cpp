/*
 * Builds the text shown by ::before and ::after boxes and works out page numbers for it.
 * UpdatePseudoElement creates, restyles or removes a box according to its matched rules;
 * GenerateContent, run on the element that has the box, turns the content tokens into text, and
 * UpdateGeneratedChild shows that text through a child of the box. Text with quote marks is also
 * kept as QuoteData in the box, so that a later restyle can put it back. The page count enters the
 * text as PageCountMark, which has to be replaced later. ExpandURL works on plain strings instead
 * of tokens.
 */
#include "pressbench/layout/generated_content.h"

#include "pressbench/css/cascade.h"
#include "pressbench/css/counter_scope.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_value_readers.h"
#include "pressbench/css/rule_maps.h"
#include "pressbench/dom/html_tokenizer.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/image_element.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/running_elements.h"
#include "pressbench/layout/style_computation.h"
#include "pressbench/layout/text_element.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The arguments of a content function: the first token of each
// comma-separated argument (identifier or string).
struct TContentFunction
{
    QString Name;
    QStringList Args;
};

// Reads the function whose name token is at I; I ends on its ")" (or past
// the end of an unterminated one).
TContentFunction ReadFunction(const TCSSTokens& Tokens, qsizetype& I)
{
    TContentFunction F{Tokens[I].Name, {}};
    // The opening parenthesis is a token of its own and raises Depth to 1; nested parentheses
    // raise it further, and their contents are skipped. NeedArg lets one token through per comma,
    // so counters(a, "-") gives the arguments a and -.
    int Depth = 0;
    bool NeedArg = true;
    for (++I; I < Tokens.size(); ++I) {
        const TCSSToken& T = Tokens[I];
        if (T.CType == ctOpenPar)  // a function's name token comes before it
            ++Depth;
        else if (T.CType == ctClosePar && --Depth <= 0)
            break;
        else if (Depth == 1 && T.CType == ctComma)
            NeedArg = true;
        else if (Depth == 1 && NeedArg && (T.CType == ctIdent || T.CType == ctString)) {
            F.Args.append(T.Name);
            NeedArg = false;
        }
    }
    return F;
}

qint32 ClampToInt(qint64 V)
{
    // Callers add in 64 bits first, so a sum outside the qint32 range stops at the nearest limit
    // instead of wrapping.
    return qint32(std::clamp<qint64>(V, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// A list-style keyword as the counter style; decimal for anything else.
TListStyleType CounterStyle(const QString& Keyword)
{
    int Value = 0;
    const TCSSPropRec* Rec = FindCSSProperty(u"list-style-type");
    if (!Keyword.isEmpty() && Rec && Rec->FindKeyword(Keyword.trimmed(), Value))
        return TListStyleType(Value);
    return lstDecimal;
}

const TCSSCounter* OwnCounter(const THtNode* N, const QString& Name)
{
    // Looks at this node alone and not at its ancestors, unlike CounterInScope. The result points
    // into the node's own Counters and is null when there is no such counter.
    const TStyledHTMLNode* S = AsStyledNode(N);
    return S ? FindCounter(S->Counters, Name) : nullptr;
}

// The values of every counter of the name in scope of E, outermost first,
// joined by the separator.
QString NestedCounters(const THtNode* E, const QString& Name, const QString& Separator)
{
    QString Result;
    const THtNode* Owner = nullptr;
    // Each round goes on from the parent of the node that owns the counter just found, so no owner
    // is counted twice. With 3 on the inner list, 2 on the outer one and "." as separator, Result
    // grows from "3" to "2.3".
    for (const THtNode* N = E; N; N = Owner->Parent()) {
        const TCSSCounter* C = CounterInScope(N, Name, &Owner);
        if (!C)
            break;
        Result = Result.isEmpty() ? QString::number(C->Value) : QString::number(C->Value) + Separator + Result;
    }
    return Result;
}

QString FirstIdent(const TCSSTokens& Tokens)
{
    // Spaces and comments are skipped; any other token, such as a string, ends the search with an
    // empty result. That is how a quoted "none" stays text in ContentIsNone.
    for (const TCSSToken& T : Tokens)
        if (T.CType == ctIdent)
            return T.Name.toLower();
        else if (T.CType != ctSpace && T.CType != ctComment)
            break;
    return QString();
}

// The content value is none or normal (normal acts as none on a pseudo
// element; a quoted "none" is text).
bool ContentIsNone(const TBaseElementStyle& S)
{
    const TCSSValue* V = S.FindProp(cspContent, false);
    const QString Ident = V ? FirstIdent(V->Tokens) : QString();
    return Ident == u"none" || Ident == u"normal";
}

// The text after the ")" that closes the function starting at Text[0];
// Arg the text between; an unterminated function takes the rest.
QString AfterCall(const QString& Text, qsizetype NameLength, QString& Arg)
{
    // NameLength includes the opening parenthesis. For "counter(a) b" and 8, Arg becomes "a" and "
    // b" is returned.
    const qsizetype Close = Text.indexOf(u')', NameLength);
    Arg = Text.mid(NameLength, Close < 0 ? -1 : Close - NameLength);
    return Close < 0 ? QString() : Text.mid(Close + 1);
}

qint64 CurrentPageNumber(const THtDocument* D)
{
    // Page counts from 0, so page 0 with offset 0 is number 1. Without a document the sum is 0.
    // Starting from qint64 keeps the additions from overflowing.
    return qint64(PageNumberOffset(D)) + (D ? D->Page : -1) + 1;
}

void ReplaceAllIn(QString& Text, const QString& From, const QString& To)
{
    if (Text.contains(From))
        Text.replace(From, To);
}

// The one child that shows a pseudo element's text: a picture for a
// data:image text, else a text element.
void UpdateGeneratedChild(TElement& P)
{
    const QString Text = P.Content();
    THtNode* First = P.GetNode(0);
    TCSSStyleSheet* Styles = P.Document ? P.Document->Styles.get() : nullptr;
    // Empty text without quote data creates no child. It is also what a restyle outside content
    // generation leaves, so children from an earlier pass keep their text and only get new styles.
    if (Text.isEmpty() && !P.Rare().QuoteData) {
        for (int i = 0; i < P.Count(); ++i)
            if (TElement* E = P.ChildElement(i))
                E->CalcStyle(Styles);
        return;
    }
    const bool Image = Text.startsWith(u"data:image");
    // A child of the right kind is reused; one of the wrong kind is deleted, as when the text
    // changes from words to a data:image picture.
    const bool Keep =
        Image ? dynamic_cast<TImageElement*>(First) != nullptr : dynamic_cast<TTextElement*>(First) != nullptr;
    if (!Keep) {
        if (First)
            P.DeleteChild(First);
        P.AddChild(Image ? TImageElement::StaticClass() : TTextElement::StaticClass());
    }
    TElement* Child = P.ChildElement(0);
    if (!Child)
        return;
    Child->FindContainer();
    if (auto* Picture = dynamic_cast<TImageElement*>(Child)) {
        Picture->SetUrl(Text);
        Picture->CalcStyle(Styles);
        return;
    }
    Child->SetContent(Text);
    Child->CalcStyle(Styles);
}

// The text of one content function for the element E.
QString FunctionText(const TElement& E, const TContentFunction& Call)
{
    // QStringList::value gives an empty string for a missing argument, so a call without arguments
    // needs no check of its own here.
    const QString Name = Call.Args.value(0);
    if (Call.Name == u"attr")
        return E.GetAttribute(Name);
    if (Call.Name == u"counters")
        return NestedCounters(&E, Name, Call.Args.value(1));
    if (Call.Name != u"counter")
        return QString();
    if (Name == u"page")
        return QString::number(CurrentPageNumber(E.Document));
    // The total is not known until paging has finished, so the mark goes into the text in its
    // place.
    if (Name == u"pagecount")
        return PageCountMark.toString();
    const TListStyleType Style = CounterStyle(Call.Args.value(1));
    // The number comes from the position in the list and not from a stored counter: start="5" with
    // a ListItemIndex of 2 gives 7. A missing or unreadable start counts as 1.
    if (Name == u"list-item") {
        bool Ok = false;
        const int Start = E.Container ? E.Container->GetAttribute(u"start").toInt(&Ok) : 0;
        return TStyledHTMLNode::CounterText(Style, ClampToInt(qint64(Ok ? Start : 1) + E.ListItemIndex()));
    }
    const TCSSCounter* C = CounterInScope(&E, Name);
    return C ? TStyledHTMLNode::CounterText(Style, C->Value) : QString();
}

}  // namespace

// ---------------------------------------------------------------------------
// Page numbers

int PageNumberOffset(const THtDocument* D)
{
    // A section without numbering of its own continues the one it follows.
    const TPageBreakElement* S = D ? D->CurrentSection : nullptr;
    // The step limit ends the walk should the links form a loop. When the chain runs out without a
    // numbered section, the offset is 0.
    for (int Steps = 0; S && !S->HasPageNumber && Steps < 100000; ++Steps)
        S = S->NextSectionLink;
    return S ? S->PageNumberOffset : 0;
}

bool IsEvenPage(const THtDocument* D)
{
    const qint64 P = std::max(D ? D->Page : 0, 0);
    const TPageBreakElement* S = D ? D->CurrentSection : nullptr;
    // In a section without a number of its own, evenness counts from the section's first page:
    // Page 5 with FirstPage 4 is its second page, hence even.
    if (S && !S->HasPageNumber)
        return (P - S->FirstPage + 1) % 2 == 0;
    return (P + PageNumberOffset(D) + 1) % 2 == 0;
}

int DeclaredPageCountDigits(const THtNode* E)
{
    for (const THtNode* N = E; N; N = N->Parent()) {
        const QString V = N->GetAttribute(u"data-dud-numpages").trimmed();
        if (V.isEmpty())
            continue;
        // The nearest non-empty attribute decides; a bad one ends the search with 0 and does not
        // fall through to the ancestors. Five characters at most also keep toInt from overflowing.
        if (V.size() > 5 || !std::all_of(V.begin(), V.end(), [](QChar C) { return C >= u'0' && C <= u'9'; }))
            return 0;
        const int Number = V.toInt();
        // Counting the digits of the parsed number drops leading zeros: "0012" gives 2.
        return Number > 0 ? int(QString::number(Number).size()) : 0;
    }
    return 0;
}

bool ZeroPageCountPlaceholder(int Digits, const QString& Text, int Index, int Count, QString& Slice)
{
    if (Digits <= 0 || Count < PageCountMark.size() || Index < 0)
        return false;
    // Slice is already overwritten when the next test returns false, whereas the return above
    // leaves it untouched; callers must go by the result. With Digits 3 a slice "of $$|$#" becomes
    // "of 000". A mark cut off by the slice's edge is not replaced.
    Slice = Text.mid(Index, Count);
    if (!Slice.contains(PageCountMark))
        return false;
    Slice.replace(PageCountMark.toString(), QString(Digits, u'0'));
    return true;
}

// ---------------------------------------------------------------------------
// Pseudo elements

void TElement::UpdatePseudoElement(THtPseudoSlot Slot, TCSSWeightList* Rules)
{
    THtDocument* D = Document;
    // Taken before the box is created or removed, so that the comparison further down can tell
    // whether it appeared or vanished.
    const bool Existed = Pseudo(Slot) != nullptr;
    TElement* P = Pseudo(Slot);
    if (Rules && Rules->Count() > 0) {
        if (P)
            P->SetContent(QString());
        else {
            // Tagged, so that the box is no text run.
            SetPseudo(Slot, std::make_unique<TElement>(Slot == psBefore ? QStringLiteral("::before")
                                                                        : QStringLiteral("::after")));
            P = Pseudo(Slot);
            P->FindContainer();
            P->InitStyleFontSize();
        }
        P->Index = Index;
        TElementStyle& PS = *P->Style();
        // The old properties must be saved before ResetStyle, since StyleChanged further down
        // needs them for its comparison; they are cleared after that.
        PS.SaveLastProps();
        P->ResetStyle(false);
        // Inheriting comes before the rules are applied, so that a rule's own value replaces the
        // inherited one.
        if (Style())
            PS.Inherit(Style());
        ApplyRules(PS, *Rules, false);
        // Text is generated only without a document or while the document is generating content.
        // In other restyles a box with quotes gets back the text last rendered for it.
        if (!PS.PropertySet[cspContent]) {
            P->SetContent(QString());
            P->EditRare().QuoteData.reset();
        } else if (!D || D->GeneratingContent)
            GenerateContent(P);
        else if (P->Rare().QuoteData)
            P->SetContent(P->Rare().QuoteData->Applied);
        if (ContentIsNone(PS)) {
            P->DeleteAllChildren();  // text generated before must not stay on show
            return;
        }
        P->FindContainer();
        P->InitStyleFontSize();
        // A floated box, or one with any position but static, is laid out as a block; none and
        // inline-block stay as they are.
        if (PS.FDisplay != dsNone && PS.FDisplay != dsInlineBlock
            && (PS.FPosition != epStatic || ComputedFloat(PS) != fNone))
            PS.FDisplay = dsBlock;
        P->Flags.Set(efHasBackground, PS.BackgroundPresent());
        // A forced page break before or after the box also sets the border flag, even if no border
        // is drawn.
        P->Flags.Set(efHasBorder,
                     PS.BorderPresent() || PS.PageBreakBefore() == pbAlways || PS.PageBreakAfter() == pbAlways);
        P->Flags.Set(efVisible,
                     PS.FDisplay != dsNone && PS.Visibility != cvHidden && (!Parent() || Parent()->Visible()));
        UpdateGeneratedChild(*P);
        ApplyAnimationFrame(*P, PS, D ? D->Styles.get() : nullptr, StyleScratchList(*this, 0));
    } else if (P) {
        // The container's flow is reset while the box still exists. SetPseudo then gives the box
        // up, so P must not be used after it.
        if (TElement* C = AsElement(P->Container); C && C != P && C->SelfFlow)
            C->SelfFlow->Reset();
        SetPseudo(Slot, nullptr);
        P = nullptr;
    }
    if (D && Existed != (P != nullptr)) {
        D->NeedRecalc = true;
        D->NeedRepaint = true;
    }
    if (!P)
        return;
    TElementStyle& PS = *P->Style();
    // The locals start from the document's present flags and are stored back after the call, so
    // StyleChanged works on top of requests already made, including the one just above.
    bool NeedRecalc = D ? D->NeedRecalc : false;
    bool NeedRepaint = D ? D->NeedRepaint : false;
    PS.StyleChanged(NeedRecalc, NeedRepaint);
    if (D) {
        D->NeedRecalc = NeedRecalc;
        D->NeedRepaint = NeedRepaint;
    }
    P->CalcBoxDeltas();
    PS.FLastProps.clear();
    P->UpdateFormattingContext();
    if ((IsOutOfFlowPosition(PS.FPosition) || ComputedFloat(PS) != fNone) && P->LineBlocks
        && P->LineBlocks->Count() > 0)
        P->LineBlocks->GetBlock(0)->Flags.Include(trfOutofFlow);
}

// ---------------------------------------------------------------------------
// Content text

void TElement::GenerateContent(TElement* Target)
{
    // Attributes and counters are read from this element, while the style and the finished text
    // belong to Target. For a pseudo element, attr() therefore reads the attributes of the element
    // that has it.
    const TElementStyle* TS = Target ? Target->Style() : nullptr;
    const TCSSValue* V = TS ? TS->FindProp(cspContent, false) : nullptr;
    if (!V)
        return;
    const TCSSTokens& Tokens = V->Tokens;
    QString Result;
    THtQuoteTemplate Template;
    int Start = 1;
    for (qsizetype I = 0; I < Tokens.size(); ++I) {
        const TCSSToken& T = Tokens[I];
        THtQuoteKind Kind;
        // none or normal throws away all that was collected so far, quote pieces included. An
        // identifier that is neither this nor a quote keyword is added as literal text.
        if (T.CType == ctIdent
            && (HtAsciiSameText(T.Name, QLatin1StringView("none"))
                || HtAsciiSameText(T.Name, QLatin1StringView("normal")))) {
            Result.clear();
            Template.clear();
            Start = 1;
        } else if (T.CType == ctIdent && QuoteKindFromName(T.Name, Kind))
            AddQuotePiece(Template, Result, Start, Kind);
        else if (T.CType == ctIdent || T.CType == ctString)
            Result += T.Name;
        else if (T.CType == ctFunction)
            Result += FunctionText(*this, ReadFunction(Tokens, I));
    }
    // Old quote data must go once the content has no quotes, or the next restyle would put its
    // Applied text back.
    if (Template.empty())
        Target->EditRare().QuoteData.reset();
    else {
        AddQuoteTail(Template, Result, Start);
        THtQuoteData Temporary;
        if (Target != this && !Target->Rare().QuoteData)
            Target->EditRare().QuoteData = std::make_unique<THtQuoteData>();
        // An element that generates its own content keeps no quote data, so a temporary serves for
        // rendering. Data already in a pseudo element is reused, and its Depth stays as it was.
        THtQuoteData& Q = Target == this ? Temporary : *Target->EditRare().QuoteData;
        if (Document)
            Document->HasQuotes = true;
        Q.Pieces = std::move(Template);
        Q.Pairs = ResolveQuotePairs(Target);
        // Render gets a copy, so the stored Depth stays the level at which this text begins.
        int Depth = Q.Depth;
        Result = Q.Render(Depth);
        Q.Applied = Result;
    }
    Target->SetContent(Result);
}

THtQuotePairs TElement::ResolveQuotePairs(TElement* Target) const
{
    THtQuotePairs Pairs;
    bool Walk = true;
    for (const TElement* N = Target; N && Walk; N = N->Parent()) {
        const TElementStyle* S = N->Style();
        const TCSSValue* V = S ? S->FindProp(cspQuotes, false) : nullptr;
        // A node without the property counts as 1 and passes the question to its parent. Result 4
        // means that Pairs has been filled; 3 leaves the choice to the language.
        switch (V ? ParseQuotePairs(V->Tokens, Pairs) : 1) {
        case 2: return {};            // none
        case 3: Walk = false; break;  // auto, initial
        case 4: return Pairs;
        default: break;  // inherit or invalid: the parent decides
        }
    }
    const TStyledHTMLNode* Owner = this;
    // The marks follow the language around the quotation, not the one inside it: a French q in an
    // English paragraph gets English marks.
    if ((Tag() == u"q" || Tag() == u"blockquote") && StyledParent())
        Owner = StyledParent();
    return QuotesForLanguage(Owner->Lang());
}

QString TElement::ExpandURL(const QString& Text) const
{
    QString Result = Text;
    if (Result == u"none")
        return Result;
    if (Result.startsWith(u"attr(")) {
        QString Arg;
        // Only the argument is used; text behind the closing parenthesis is dropped. The attribute
        // is read from the parent, not from this element.
        AfterCall(Result, 5, Arg);
        const THtNode* P = Parent();
        Result = P ? P->GetAttribute(Arg.trimmed()) : QString();
    }
    // These two are replaced wherever they occur, and before the test below, so that page and
    // pagecount are not looked up there as ordinary counters.
    ReplaceAllIn(Result, QStringLiteral("counter(page)"), QString::number(CurrentPageNumber(Document)));
    ReplaceAllIn(Result, QStringLiteral("counter(pagecount)"), PageCountMark.toString());
    QString Arg;
    if (Result.startsWith(u"counter(")) {
        Result = AfterCall(Result, 8, Arg);
        const qsizetype Comma = Arg.indexOf(u',');
        // Without a comma, left(-1) returns the whole argument, so the name needs no special case.
        const QString Name = Arg.left(Comma).trimmed();
        const TListStyleType Style = CounterStyle(Comma < 0 ? QString() : Arg.mid(Comma + 1).trimmed());
        // The nearest node that holds the counter wins: "counter(fig) b" with fig at 3 becomes "3
        // b". If none holds it, only the text behind the call remains.
        for (const THtNode* N = this; N; N = N->Parent())
            if (const TCSSCounter* C = OwnCounter(N, Name))
                return CounterText(Style, C->Value) + Result;
    } else if (Result.startsWith(u"counters(")) {
        Result = AfterCall(Result, 9, Arg);
        const qsizetype Comma = Arg.indexOf(u',');
        const QString Name = Arg.left(Comma);
        const QString Separator = Comma < 0 ? QString() : Arg.mid(Comma + 1);
        // The walk goes outwards and puts each value in front, so the outermost counter ends up
        // first.
        for (const THtNode* N = this; N; N = N->Parent())
            if (const TCSSCounter* C = OwnCounter(N, Name))
                Result = QString::number(C->Value) + Separator + Result;
    }
    return Result;
}
