#include "pressbench/css/css_selector_reader.h"

#include "pressbench/css/css_parser.h"
#include "pressbench/css/css_section.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/dom/html_tokenizer.h"

#include <span>

namespace {

bool IsDelim(const TCSSToken& T, char16_t c)
{
    return T.CType == ctDelimiter && T.Name.size() == 1 && T.Name[0] == c;
}

bool IsHighDelim(const TCSSToken& T)
{
    return T.CType == ctDelimiter && T.Name.size() == 1 && T.Name[0].unicode() >= 0x80 && T.Name[0].unicode() <= 0xFF;
}

bool IsOperatorDelim(const TCSSToken& T)
{
    return IsDelim(T, u'~') || IsDelim(T, u'|') || IsDelim(T, u'^') || IsDelim(T, u'$') || IsDelim(T, u'*');
}

// Tokens that end a prelude without a rule.
bool BreaksPrelude(TCSSTokenType Type)
{
    return Type == ctBlockEnd || Type == ctURI || Type == ctCDO || Type == ctCDC || Type == ctSemicolon;
}

// Builds the compounds of one selector from its tokens.
class TSelectorBuilder
{
public:
    TSelectorBuilder(const TCSSTokens& ATokens, bool AUserAgent, bool& AInvalid)
        : T(ATokens), UserAgent(AUserAgent), Invalid(AInvalid)
    {}

    std::unique_ptr<TCSSSelector> Build();

private:
    qsizetype Count() const { return T.size(); }
    void SkipSpace(qsizetype& J, qsizetype End) const
    {
        while (J < End && T[J].CType == ctSpace)
            ++J;
    }
    // Index of the close token matching an open one before From; End when
    // there is none.
    qsizetype FindClose(qsizetype From, qsizetype End, TCSSTokenType Open, TCSSTokenType Close) const;
    // One pseudo-class, id, class or attribute condition at J; false when
    // the token is none of these (J unchanged).
    bool ReadPart(TCSSSelector& S, qsizetype& J, qsizetype End, bool InNot);
    void ReadPseudo(TCSSSelector& S, qsizetype& J, qsizetype End, bool InNot);
    void ReadCondition(TCSSSelector& S, qsizetype From, qsizetype End);
    QString ReadNameRun(qsizetype& J, qsizetype End) const;
    void ReadNotList(TCSSSelector& S, qsizetype From, qsizetype End);
    std::unique_ptr<TCSSSelector> ReadComplex(qsizetype From, qsizetype To);
    void ReadCompound(TCSSSelector& S, qsizetype& I);

    const TCSSTokens& T;
    const bool UserAgent;
    bool& Invalid;
};

qsizetype TSelectorBuilder::FindClose(qsizetype From, qsizetype End, TCSSTokenType Open, TCSSTokenType Close) const
{
    int Depth = 1;
    for (qsizetype J = From; J < End; ++J) {
        if (T[J].CType == Open)
            ++Depth;
        else if (T[J].CType == Close && --Depth == 0)
            return J;
    }
    return End;
}

bool TSelectorBuilder::ReadPart(TCSSSelector& S, qsizetype& J, qsizetype End, bool InNot)
{
    const TCSSToken& K = T[J];
    switch (K.CType) {
    case ctColon: {
        qsizetype N = J + 1;
        if (N < End && T[N].CType == ctColon)
            ++N;
        if (N >= End || (T[N].CType != ctIdent && T[N].CType != ctFunction))
            return false;
        J = N;
        ReadPseudo(S, J, End, InNot);
        return true;
    }
    case ctHash:
        S.Id = K.Name;
        ++J;
        return true;
    case ctDelimiter:
        if (!IsDelim(K, u'.') || J + 1 >= End || T[J + 1].CType != ctIdent)
            return false;
        S.AddClass(T[J + 1].Name);
        J += 2;
        return true;
    case ctOpenBr: {
        if (!S.AttrText.isEmpty())
            S.AttrText += CSSAttrSeparator;
        const qsizetype E = FindClose(J + 1, End, ctOpenBr, ctCloseBr);
        ReadCondition(S, J + 1, E);
        J = E < End ? E + 1 : End;
        return true;
    }
    default: return false;
    }
}

// J is at the name; passes the name and its parenthesised argument.
void TSelectorBuilder::ReadPseudo(TCSSSelector& S, qsizetype& J, qsizetype End, bool InNot)
{
    const QString& Name = T[J].Name;
    ++J;
    if (J >= End || T[J].CType != ctOpenPar) {
        S.AddPseudo(Name);
        return;
    }
    const qsizetype First = J + 1;
    const qsizetype Close = FindClose(First, End, ctOpenPar, ctClosePar);
    if (First == Close)
        S.AddPseudo(Name);
    else if (!InNot && HtAsciiSameText(Name, QLatin1StringView("not")))
        ReadNotList(S, First, Close);
    else
        S.AddPseudo(Name, std::span<const TCSSToken>(T.constData() + First, size_t(Close - First)));
    J = Close < End ? Close + 1 : End;
}

QString TSelectorBuilder::ReadNameRun(qsizetype& J, qsizetype End) const
{
    QString Name;
    bool AfterIdent = false;
    for (; J < End; ++J) {
        if (T[J].CType == ctIdent && !AfterIdent) {
            Name += T[J].Name;
            AfterIdent = true;
        } else if (IsHighDelim(T[J])) {
            Name += T[J].Name;
            AfterIdent = false;
        } else {
            break;
        }
    }
    return Name;
}

void TSelectorBuilder::ReadCondition(TCSSSelector& S, qsizetype From, qsizetype End)
{
    const auto Unreadable = [&] {
        S.AttrText += CSSAttrInvalid;
        Invalid = true;
    };
    qsizetype J = From;
    SkipSpace(J, End);
    if (J + 1 < End && IsDelim(T[J], u'*') && IsDelim(T[J + 1], u'|'))
        J += 2;
    else if (J + 1 < End && IsDelim(T[J], u'|') && T[J + 1].CType == ctIdent)
        ++J;
    const QString Name = ReadNameRun(J, End);
    if (Name.isEmpty())
        return Unreadable();
    SkipSpace(J, End);
    QString Text = Name;
    QString Value;
    if (J < End) {
        if (IsDelim(T[J], u'=')) {
            ++J;
        } else if (J + 1 < End && IsOperatorDelim(T[J]) && IsDelim(T[J + 1], u'=')) {
            Text += T[J].Name;
            J += 2;
        } else {
            return Unreadable();
        }
        SkipSpace(J, End);
        if (J < End && (T[J].CType == ctString || (UserAgent && T[J].CType == ctNumber)))
            Value = T[J++].Name;
        else if ((Value = ReadNameRun(J, End)).isEmpty())
            return Unreadable();
        Text += u'=' + Value;
        SkipSpace(J, End);
        if (J < End && T[J].CType == ctIdent && T[J].Name.size() == 1) {
            const char16_t Flag = T[J].Name[0].unicode() | 0x20;
            if (Flag == u'i' || (UserAgent && Flag == u's')) {
                Text += CSSAttrFlag;
                Text += QChar(Flag);
                ++J;
                SkipSpace(J, End);
            }
        }
        if (J < End)
            return Unreadable();
    }
    const auto HoldsMarks = [](const QString& s) {
        return s.contains(CSSAttrSeparator) || s.contains(CSSAttrFlag) || s.contains(CSSAttrInvalid);
    };
    if (Name.contains(u'=') || QStringView(u"~|^$*!").contains(Name.back()) || HoldsMarks(Name) || HoldsMarks(Value))
        return Unreadable();
    S.AttrText += Text;
}

void TSelectorBuilder::ReadNotList(TCSSSelector& S, qsizetype From, qsizetype End)
{
    int Paren = 0;
    int Bracket = 0;
    qsizetype Start = From;
    for (qsizetype J = From; J <= End; ++J) {
        if (J < End) {
            const TCSSTokenType Type = T[J].CType;
            Paren += Type == ctOpenPar ? 1 : Type == ctClosePar ? -1 : 0;
            Bracket += Type == ctOpenBr ? 1 : Type == ctCloseBr ? -1 : 0;
            if (Type != ctComma || Paren > 0 || Bracket > 0)
                continue;
        }
        std::unique_ptr<TCSSSelector> Arg = ReadComplex(Start, J);
        S.NotSelectors.push_back(Arg ? std::move(Arg) : std::make_unique<TCSSSelector>());
        Start = J + 1;
    }
}

// A complex selector of a :not argument; null when it cannot be read.
std::unique_ptr<TCSSSelector> TSelectorBuilder::ReadComplex(qsizetype From, qsizetype To)
{
    std::unique_ptr<TCSSSelector> Cur;
    int Compounds = 0;
    int Combinator = -1;  // pending before the next compound
    bool Separated = false;
    qsizetype J = From;
    while (J < To) {
        const TCSSToken& K = T[J];
        if (K.CType == ctSpace) {
            Separated = Cur != nullptr;
            ++J;
            continue;
        }
        if (IsDelim(K, u'>') || IsDelim(K, u'+') || IsDelim(K, u'~')) {
            if (!Cur || Combinator >= 0)
                return nullptr;
            Combinator = IsDelim(K, u'>') ? ccChild : IsDelim(K, u'+') ? ccNextSibling : ccFollowingSibling;
            ++J;
            continue;
        }
        if ((Cur && !Separated && Combinator < 0) || ++Compounds > CSSMaxCompounds)
            return nullptr;
        auto Next = std::make_unique<TCSSSelector>(std::move(Cur));
        Next->Combinator = quint8(Combinator < 0 ? ccDescendant : Combinator);
        const qsizetype Start = J;
        if (T[J].CType == ctIdent || IsDelim(T[J], u'*'))
            Next->Tag = HtAsciiLower(T[J++].Name);
        while (J < To && ReadPart(*Next, J, To, true)) {
        }
        if (J == Start || Next->AttrText.contains(CSSAttrInvalid))
            return nullptr;
        Next->Universal = Next->Tag == u"*";
        Cur = std::move(Next);
        Combinator = -1;
        Separated = false;
    }
    if (!Cur || Combinator >= 0)
        return nullptr;
    for (TCSSSelector* S = Cur.get(); S; S = S->Left())
        if (!S->AttrText.isEmpty())
            S->CompileAttributes();
    return Cur;
}

void TSelectorBuilder::ReadCompound(TCSSSelector& S, qsizetype& I)
{
    if (I < Count() && T[I].CType == ctSpace)
        ++I;
    if (I < Count() && T[I].CType == ctDelimiter && !IsDelim(T[I], u'.') && !IsDelim(T[I], u'*')) {
        S.Combinator = IsDelim(T[I], u'+')   ? ccNextSibling
                       : IsDelim(T[I], u'>') ? ccChild
                       : IsDelim(T[I], u'~') ? ccFollowingSibling
                                             : ccDescendant;
        ++I;
        SkipSpace(I, Count());
    }
    if (I < Count()) {
        const TCSSTokenType Type = T[I].CType;
        if (Type == ctIdent || Type == ctAtKeyword || Type == ctString || Type == ctNumber || Type == ctPercentage
            || Type == ctDimension || IsDelim(T[I], u'*'))
            S.Tag = HtAsciiLower(T[I++].Name);
    }
    while (I < Count()) {
        if (ReadPart(S, I, Count(), false))
            continue;
        const TCSSTokenType Type = T[I].CType;
        if (Type == ctFunction || Type == ctOpenPar) {
            // The text up to ")" joins the attribute text as written; alone it
            // tests for an attribute of that name.
            const qsizetype Close = T[I].CType == ctOpenPar ? FindClose(I + 1, Count(), ctOpenPar, ctClosePar)
                                                            : FindClose(I + 2, Count(), ctOpenPar, ctClosePar);
            for (; I < Close; ++I)
                S.AttrText += T[I].Name;
            I = Close < Count() ? Close + 1 : Count();
            continue;
        }
        if (IsDelim(T[I], u'.')) {
            ++I;  // not followed by a name: passed alone
            continue;
        }
        if (Type == ctBlockStart || BreaksPrelude(Type) || Type == ctComma || Type == ctClosePar || Type == ctCloseBr
            || Type == ctSlash)
            ++I;
        break;
    }
}

std::unique_ptr<TCSSSelector> TSelectorBuilder::Build()
{
    if (T.isEmpty())
        return nullptr;
    std::unique_ptr<TCSSSelector> Cur;
    int Compounds = 0;
    qsizetype I = 0;
    while (I < Count()) {
        if (++Compounds > CSSMaxCompounds) {
            Invalid = true;
            return nullptr;
        }
        Cur = std::make_unique<TCSSSelector>(std::move(Cur));
        const qsizetype Start = I;
        ReadCompound(*Cur, I);
        if (I == Start)
            ++I;  // a token no rule reads: passed, so that reading ends
        Cur->Universal = Cur->Tag == u"*";
    }
    Cur->StartPos = T.first().StartPos;
    Cur->EndPos = T.last().EndPos;
    Cur->Compile();
    return Cur;
}

}  // namespace

std::unique_ptr<TCSSSelector> BuildSelector(const TCSSTokens& Tokens, bool UserAgent, bool& Invalid)
{
    return TSelectorBuilder(Tokens, UserAgent, Invalid).Build();
}

void ReadSelector(TCSSParser& Parser)
{
    TCSSSection& Section = *Parser.Section;
    TCSSTokens& Buffer = Parser.Tokens;
    if (Section.Selectors.Count() == 0) {
        Section.BlockStartPos = Parser.Token().StartPos;
        Section.Selectors.StartPos = Parser.Token().StartPos;
    }
    Buffer.clear();
    Buffer.append(Parser.Token());
    int Brackets = Parser.Token().CType == ctOpenBr ? 1 : 0;
    int Parens = 0;
    for (;;) {
        Parser.Next();
        if (Parser.Eof())
            break;
        const TCSSToken& K = Parser.Token();
        if (K.CType == ctBlockStart || (K.CType == ctComma && Brackets <= 0 && Parens <= 0))
            break;
        if (BreaksPrelude(K.CType)) {
            Parser.SkipBlock();
            return;
        }
        if (K.CType == ctComment || K.CType == ctSlash)
            continue;
        Brackets += K.CType == ctOpenBr ? 1 : K.CType == ctCloseBr ? -1 : 0;
        Parens += K.CType == ctOpenPar ? 1 : K.CType == ctClosePar ? -1 : 0;
        Buffer.append(K);
    }
    Parser.ApplyNesting();
    while (!Buffer.isEmpty() && Buffer.last().CType == ctSpace)
        Buffer.removeLast();
    bool Invalid = false;
    std::unique_ptr<TCSSSelector> S = BuildSelector(Buffer, Parser.UserAgent, Invalid);
    if (Invalid)
        Parser.InvalidSelector = true;
    if (!S)
        return;
    if (Parser.NestRefs > 0) {
        S->WeightAdjust = 16 * Parser.ScopeRefs - Parser.NestRefs * Parser.ScopeSpecificity;
        S->Nested = true;
    }
    Section.AddSelector(S.release());
}
