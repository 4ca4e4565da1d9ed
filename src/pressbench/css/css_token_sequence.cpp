#include "pressbench/css/css_token_sequence.h"

#include "pressbench/css/css_color_functions.h"
#include "pressbench/css/css_feature_switches.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_checksums.h"

#include <utility>

TCSSTokenSequence::TCSSTokenSequence(const TCSSTokenSequence& Other)
{
    *this = Other;
}

TCSSTokenSequence& TCSSTokenSequence::operator=(const TCSSTokenSequence& Other)
{
    if (this == &Other)
        return *this;
    FOwnTokens = Other.FOwnTokens;
    FPTokens = Other.FPTokens == &Other.FOwnTokens ? &FOwnTokens : Other.FPTokens;
    Index = Other.Index;
    Count = Other.Count;
    Eof = Other.Eof;
    T = Other.T ? &std::as_const(*FPTokens)[Index] : nullptr;
    return *this;
}

void TCSSTokenSequence::Init(PCSSTokens PTokens)
{
    FPTokens = PTokens;
    Index = 0;
    Count = PTokens ? qint32(PTokens->size()) : 0;
    Eof = Count == 0;
    T = Eof ? nullptr : &std::as_const(*FPTokens)[0];
}

void TCSSTokenSequence::InitStore(const TCSSTokens& ATokens)
{
    FOwnTokens = ATokens;
    Init(&FOwnTokens);
}

bool TCSSTokenSequence::Next(qint32 Steps)
{
    Index += Steps;
    Eof = Index < 0 || Index >= Count;
    T = Eof ? nullptr : &std::as_const(*FPTokens)[Index];
    return !Eof;
}

qint32 TCSSTokenSequence::Position() const
{
    return T ? Index : Count - 1;
}

bool TCSSTokenSequence::NextNonSpace()
{
    bool More;
    do
        More = Next(1);
    while (More && (T->CType == ctComment || T->CType == ctSpace));
    return More;
}

void TCSSTokenSequence::SkipToCloseParen(qint32 Start)
{
    Index = Start - 1;
    Next(1);
    int Depth = 0;
    while (Next(1)) {
        if (T->CType == ctOpenPar) {
            ++Depth;
        } else if (T->CType == ctClosePar && --Depth <= 0) {
            return;
        }
    }
}

bool TCSSTokenSequence::ReadIdentColor(quint32& Color)
{
    const TCSSToken& Tok = *T;
    quint32 Parsed = Tok.Color;
    // A system colour follows the theme: it is parsed afresh every time.
    if (Tok.Color == 0 || Tok.Flags == 1) {
        if (Tok.Color == 0 && Tok.Name == u"inherit")
            return false;
        bool IsSystem = false;
        Parsed = ParseColorEx(Tok.Name, IsSystem);
        if (Tok.Color == 0) {
            // Only the cache is written: the walked array is copied first
            // when it shares its tokens.
            TCSSToken& Own = (*FPTokens)[Index];
            T = &Own;
            Own.Color = Parsed;
            Own.Flags = IsSystem ? 1 : 0;
        }
    }
    if (Parsed == HtInvalidColor)
        return QM_NO_COLORIDENTDROP();
    Color = Parsed;
    return true;
}

bool TCSSTokenSequence::ReadHashColor(quint32& Color) const
{
    if (T->Color == 0 && T->Name != u"0000" && T->Name != u"00000000")
        return false;
    Color = T->Color;
    return true;
}

bool TCSSTokenSequence::ReadRGBArguments(quint32& Color)
{
    quint32 A = 0;
    int N = 0;
    bool Base = false;
    while (Next(1) && T->CType != ctClosePar) {
        const float x = T->AsFloat;
        switch (T->CType) {
        case ctIdent:
        case ctHash:
            if (T->Color != 0) {
                A = T->Color;
                Base = true;
            }
            break;
        case ctNumber:
            if (N == 3 || Base)
                A |= ClampChannel(double(x) * 255) << 24;
            else
                A = A * 256 + ClampChannel(x);
            ++N;
            break;
        case ctPercentage:
            if (N == 3) {
                A |= ClampChannel(double(x) * 255 / 100) << 24;
                N = 4;
            } else {
                A = A * 256 + ClampChannel(double(x) * 255 / 100);
                ++N;
            }
            break;
        default: break;
        }
    }
    if (N == 3)
        A |= 0xFF000000u;
    if (N == 0 && !Base)
        return false;
    Color = A;
    return true;
}

bool TCSSTokenSequence::ReadColor(quint32& Color)
{
    if (!T)
        return false;
    switch (T->CType) {
    case ctIdent: return ReadIdentColor(Color);
    case ctHash: return ReadHashColor(Color);
    case ctNumber: {
        const quint32 Parsed = ParseColor(u'#' + T->Name);
        if (Parsed != HtInvalidColor)
            Color = Parsed;
        return false;
    }
    case ctFunction: break;
    default: return false;
    }
    if (T->Name.startsWith(u"rgb")) {
        if (Count == 1) {
            Color = T->Color;
            return true;
        }
        return ReadRGBArguments(Color);
    }
    if (IsColorFunction(T->Name)) {
        TCSSColorValue Value;
        if (!ReadColorFunction(*this, Value, 0))
            return false;
        Color = ColorValueToARGB(Value);
        return true;
    }
    // The colour is known once the variable has been substituted.
    return T->Name.startsWith(u"var");
}

QString CSSDeclarationText(QStringView WrittenName, const TCSSTokens& Tokens, bool Important)
{
    bool Quote = false;
    if (!Tokens.isEmpty() && Tokens.first().CType != ctURI)
        for (const TCSSToken& Tok : Tokens)
            if (Tok.CType == ctSpace || Tok.Name.contains(u' ')) {
                Quote = true;
                break;
            }
    QString Text = WrittenName.toString() + u':';
    if (Quote)
        Text += u'\'';
    for (qsizetype i = 0; i < Tokens.size(); ++i) {
        const TCSSToken& Tok = Tokens[i];
        switch (Tok.CType) {
        case ctBlockStart:
        case ctBlockEnd:
        case ctColon:
        case ctSemicolon:
        case ctComma:
        case ctOpenPar:
        case ctClosePar:
        case ctOpenBr:
        case ctCloseBr: Text += Tok.Name; break;
        case ctHash: Text += QLatin1StringView(" #") + Tok.Name; break;
        case ctURI: Text += QLatin1StringView("url('") + Tok.Name + QLatin1StringView("')"); break;
        case ctSpace: Text += u' '; break;
        default:
            if (i > 0)
                Text += u' ';
            Text += Tok.Name;
            break;
        }
    }
    if (Quote)
        Text += u'\'';
    if (Important)
        return Text + QLatin1StringView("!important;");
    qsizetype End = Text.size();
    while (End > 0 && Text[End - 1].isSpace())
        --End;
    Text.truncate(End);
    return Text + u';';
}

quint32 CSSTokensHash(const TCSSTokens& Tokens)
{
    quint32 Hash = 0;
    for (const TCSSToken& Tok : Tokens)
        Hash ^= StrCRC32(Tok.Name);
    return Hash;
}
