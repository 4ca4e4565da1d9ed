#include "pressbench/css/css_property_rule.h"

#include "pressbench/css/css_custom_property_store.h"
#include "pressbench/css/css_declaration.h"
#include "pressbench/css/css_parser.h"

#include "pressbench/dom/colour_text.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace {

using TNameList = std::initializer_list<const char16_t*>;

bool InList(QStringView Text, TNameList Names)
{
    for (const char16_t* Name : Names)
        if (Text.compare(QStringView(Name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The unit of a dimension: the letters after its number, lower case.
QString DimensionUnit(const TCSSToken& T)
{
    qsizetype Start = T.Name.size();
    while (Start > 0 && T.Name.at(Start - 1).unicode() < 0x80 && T.Name.at(Start - 1).isLetter())
        --Start;
    return T.Name.mid(Start).toLower();
}

const TNameList RelativeUnits = {u"em",  u"ex",  u"ch",  u"rem", u"lh",  u"rlh", u"cap", u"ic",    u"rcap",
                                 u"ric", u"rex", u"rch", u"cqw", u"cqh", u"cqi", u"cqb", u"cqmin", u"cqmax"};

const TNameList AbsoluteLengthUnits = {u"px",    u"cm",    u"mm",    u"q",   u"in",  u"pt",    u"pc",   u"vw",
                                       u"vh",    u"vmin",  u"vmax",  u"vi",  u"vb",  u"svw",   u"svh",  u"svi",
                                       u"svb",   u"svmin", u"svmax", u"lvw", u"lvh", u"lvi",   u"lvb",  u"lvmin",
                                       u"lvmax", u"dvw",   u"dvh",   u"dvi", u"dvb", u"dvmin", u"dvmax"};

const TNameList MathFunctions = {u"calc", u"min",  u"max",   u"clamp", u"abs",  u"sign",         u"round",    u"mod",
                                 u"rem",  u"sin",  u"cos",   u"tan",   u"asin", u"acos",         u"atan",     u"atan2",
                                 u"pow",  u"sqrt", u"hypot", u"log",   u"exp",  u"-webkit-calc", u"-moz-calc"};

const TNameList ColorFunctions = {u"rgb",   u"rgba",  u"hsl",   u"hsla",      u"hwb",        u"lab",        u"lch",
                                  u"oklab", u"oklch", u"color", u"color-mix", u"light-dark", u"device-cmyk"};

const TNameList ColorKeywords = {u"currentcolor",
                                 u"transparent",
                                 u"canvas",
                                 u"canvastext",
                                 u"linktext",
                                 u"visitedtext",
                                 u"activetext",
                                 u"buttonface",
                                 u"buttontext",
                                 u"buttonborder",
                                 u"field",
                                 u"fieldtext",
                                 u"highlight",
                                 u"highlighttext",
                                 u"selecteditem",
                                 u"selecteditemtext",
                                 u"mark",
                                 u"marktext",
                                 u"graytext",
                                 u"accentcolor",
                                 u"accentcolortext",
                                 u"activeborder",
                                 u"activecaption",
                                 u"appworkspace",
                                 u"background",
                                 u"buttonhighlight",
                                 u"buttonshadow",
                                 u"captiontext",
                                 u"inactiveborder",
                                 u"inactivecaption",
                                 u"inactivecaptiontext",
                                 u"infobackground",
                                 u"infotext",
                                 u"menu",
                                 u"menutext",
                                 u"scrollbar",
                                 u"threeddarkshadow",
                                 u"threedface",
                                 u"threedhighlight",
                                 u"threedlightshadow",
                                 u"threedshadow",
                                 u"window",
                                 u"windowframe",
                                 u"windowtext"};

struct TKindName
{
    const char16_t* Name;
    TCSSPropSynKind Kind;
};

const std::array<TKindName, 15> KindNames = {{{u"custom-ident", pskCustomIdent},
                                              {u"length", pskLength},
                                              {u"number", pskNumber},
                                              {u"integer", pskInteger},
                                              {u"percentage", pskPercentage},
                                              {u"length-percentage", pskLengthPercentage},
                                              {u"color", pskColor},
                                              {u"angle", pskAngle},
                                              {u"time", pskTime},
                                              {u"resolution", pskResolution},
                                              {u"string", pskString},
                                              {u"url", pskUrl},
                                              {u"image", pskImage},
                                              {u"transform-function", pskTransformFunction},
                                              {u"transform-list", pskTransformList}}};

bool IsMultiplier(QChar C)
{
    return C == u'+' || C == u'#';
}

// "<name>" with an optional multiplier.
bool ParseTypeComponent(QStringView Part, TCSSPropSynComp& Comp)
{
    const qsizetype Close = Part.indexOf(u'>');
    if (Close < 0)
        return false;
    const QStringView Name = Part.mid(1, Close - 1);
    const QStringView Rest = Part.mid(Close + 1);
    const TKindName* Found = nullptr;
    for (const TKindName& K : KindNames)
        if (Name.compare(QStringView(K.Name), Qt::CaseInsensitive) == 0)
            Found = &K;
    if (!Found || Rest.size() > 1 || (Rest.size() == 1 && !IsMultiplier(Rest.at(0))))
        return false;
    Comp.Kind = Found->Kind;
    if (Comp.Kind == pskTransformList) {
        // A list already: it takes no multiplier of its own.
        if (!Rest.isEmpty())
            return false;
        Comp.Multiplier = u'+';
    } else if (!Rest.isEmpty()) {
        Comp.Multiplier = Rest.at(0);
    }
    return true;
}

bool ParseLiteralComponent(QStringView Part, TCSSPropSynComp& Comp)
{
    if (Part.size() > 1 && IsMultiplier(Part.back())) {
        Comp.Multiplier = Part.back();
        Part.chop(1);
    }
    if (Part.isEmpty() || Part.front().isDigit())
        return false;
    for (const QChar C : Part) {
        const char16_t U = C.unicode();
        const bool Ok = (U >= u'a' && U <= u'z') || (U >= u'A' && U <= u'Z') || (U >= u'0' && U <= u'9') || U == u'-'
                        || U == u'_' || U >= 0x80;
        if (!Ok)
            return false;
    }
    Comp.Kind = pskLiteral;
    Comp.Ident = Part.toString();
    return true;
}

bool IsSpaceOrComment(const TCSSToken& T)
{
    return T.CType == ctSpace || T.CType == ctComment;
}

bool IsNumeric(const TCSSToken& T)
{
    return T.CType == ctNumber || T.CType == ctPercentage || T.CType == ctDimension;
}

// A run of value tokens that a syntax component matches as one unit.
struct TTerm
{
    const TCSSToken* First;
    int Count;
};

// Comments and white space do not separate or form terms.
std::vector<TTerm> CutTerms(const TCSSTokens& Tokens)
{
    std::vector<const TCSSToken*> Sig;
    for (const TCSSToken& T : Tokens)
        if (!IsSpaceOrComment(T))
            Sig.push_back(&T);
    std::vector<TTerm> Terms;
    const int N = int(Sig.size());
    for (int i = 0; i < N;) {
        const TCSSToken& T = *Sig[std::size_t(i)];
        int Count = 1;
        if (T.CType == ctDelimiter && T.Name == u"+" && i + 1 < N && IsNumeric(*Sig[std::size_t(i) + 1])) {
            // A signed number: the sign is not a term of its own.
            Terms.push_back({Sig[std::size_t(i) + 1], 1});
            i += 2;
            continue;
        }
        const bool Group = T.CType == ctOpenPar;
        if (Group || (T.CType == ctFunction && i + 1 < N && Sig[std::size_t(i) + 1]->CType == ctOpenPar)) {
            int j = Group ? i : i + 1;
            int Level = 0;
            for (; j < N; ++j) {
                const TCSSTokenType K = Sig[std::size_t(j)]->CType;
                if (K == ctOpenPar)
                    ++Level;
                else if (K == ctClosePar && --Level == 0)
                    break;
            }
            Count = std::min(j, N - 1) - i + 1;
        }
        Terms.push_back({&T, Count});
        i += Count;
    }
    return Terms;
}

bool FunctionMatches(quint8 Kind, const TCSSToken& T)
{
    if (T.CType != ctFunction)
        return false;
    switch (Kind) {
    case pskLength:
    case pskNumber:
    case pskInteger:
    case pskPercentage:
    case pskLengthPercentage:
    case pskAngle:
    case pskTime:
    case pskResolution: return InList(T.Name, MathFunctions);
    case pskColor: return InList(T.Name, ColorFunctions);
    case pskUrl: return InList(T.Name, {u"url", u"src"});
    case pskImage:
    case pskTransformFunction:
    case pskTransformList: return true;
    default: return false;
    }
}

// A number written as a zero ("0", "-0.0").
bool IsZeroNumber(const TCSSToken& T)
{
    if (T.CType != ctNumber)
        return false;
    for (const QChar C : T.Name)
        if (C != u'0' && C != u'+' && C != u'-' && C != u'.')
            return false;
    return true;
}

bool IsHexColorHash(const TCSSToken& T)
{
    const qsizetype N = T.Name.size();
    if (T.CType != ctHash || (N != 3 && N != 4 && N != 6 && N != 8))
        return false;
    for (const QChar C : T.Name)
        if (!std::isxdigit(C.unicode() < 0x80 ? int(C.unicode()) : 0))
            return false;
    return true;
}

bool IsColorIdent(const QString& Name)
{
    return InList(Name, ColorKeywords) || NamedColorToARGB(Name) != 0 || SystemColorToARGB(Name) != 0;
}

bool IsLengthDimension(const TCSSToken& T)
{
    if (T.CType != ctDimension)
        return false;
    const QString Unit = DimensionUnit(T);
    return InList(Unit, AbsoluteLengthUnits) || InList(Unit, RelativeUnits);
}

bool DimensionIn(const TCSSToken& T, TNameList Units)
{
    return T.CType == ctDimension && InList(DimensionUnit(T), Units);
}

bool TokenMatches(const TCSSPropSynComp& Comp, const TCSSToken& T)
{
    switch (Comp.Kind) {
    case pskLiteral: return T.CType == ctIdent && T.Name == Comp.Ident;
    case pskCustomIdent: return T.CType == ctIdent && !IsCSSWideKeyword(T.Name);
    case pskLength: return IsLengthDimension(T) || IsZeroNumber(T);
    case pskLengthPercentage: return IsLengthDimension(T) || IsZeroNumber(T) || T.CType == ctPercentage;
    case pskNumber: return T.CType == ctNumber;
    case pskInteger:
        return T.CType == ctNumber && !T.Name.contains(u'.') && !T.Name.contains(u'e', Qt::CaseInsensitive)
               && std::trunc(T.AsFloat) == T.AsFloat;
    case pskPercentage: return T.CType == ctPercentage;
    case pskColor: return (T.CType == ctIdent && IsColorIdent(T.Name)) || IsHexColorHash(T);
    case pskAngle: return DimensionIn(T, {u"deg", u"grad", u"rad", u"turn"});
    case pskTime: return DimensionIn(T, {u"s", u"ms"});
    case pskResolution: return DimensionIn(T, {u"dpi", u"dpcm", u"dppx", u"x"});
    case pskString: return T.CType == ctString;
    case pskUrl:
    case pskImage: return T.CType == ctURI;
    default: return false;
    }
}

bool TermMatches(const TCSSPropSynComp& Comp, const TTerm& Term)
{
    return Term.Count > 1 ? FunctionMatches(Comp.Kind, *Term.First) : TokenMatches(Comp, *Term.First);
}

bool IsCommaTerm(const TTerm& Term)
{
    return Term.Count == 1 && Term.First->CType == ctComma;
}

bool ComponentMatches(const TCSSPropSynComp& Comp, const std::vector<TTerm>& Terms)
{
    if (Terms.empty())
        return false;
    if (Comp.Multiplier == u'#') {
        // term, ",", term, ... ending on a term
        if (Terms.size() % 2 == 0)
            return false;
        for (std::size_t i = 0; i < Terms.size(); ++i) {
            const bool Ok = i % 2 == 1 ? IsCommaTerm(Terms[i]) : TermMatches(Comp, Terms[i]);
            if (!Ok)
                return false;
        }
        return true;
    }
    if (Comp.Multiplier == u'+') {
        for (const TTerm& Term : Terms)
            if (!TermMatches(Comp, Term))
                return false;
        return true;
    }
    return Terms.size() == 1 && TermMatches(Comp, Terms.front());
}

// Reading of one @property rule.
class TPropertyRuleReader
{
public:
    TPropertyRuleReader(TCSSParser& AParser, TCSSPropRegRec& ARec) : Parser(AParser), Rec(ARec) {}

    // The custom property named by the prelude, without "--".
    QString Name() const { return Prelude.mid(2).toLower(); }

    bool Read()
    {
        if (!ReadPrelude())
            return Usable();
        ReadBlock();
        return Usable();
    }

private:
    bool Next()
    {
        Parser.Next();
        return !Parser.Eof();
    }

    bool Usable() const { return Idents == 1 && !Broken && Prelude.size() > 2 && Prelude.startsWith(u"--"); }

    // True when a block follows.
    bool ReadPrelude()
    {
        while (Next()) {
            const TCSSToken& T = Parser.Token();
            switch (T.CType) {
            case ctSpace:
            case ctComment: break;
            case ctIdent:
                Prelude = T.Name;
                ++Idents;
                break;
            case ctSemicolon: Next(); return false;
            case ctBlockEnd: return false;
            case ctBlockStart: return true;
            default: Broken = true;
            }
        }
        return false;
    }

    void ReadBlock()
    {
        int Level = 1;
        while (Next()) {
            const TCSSToken& T = Parser.Token();
            if (IsSpaceOrComment(T))
                continue;
            if (T.CType == ctBlockEnd && --Level == 0) {
                EndDescriptor();
                Next();
                return;
            }
            if (T.CType == ctBlockStart)
                ++Level;
            if (Level == 1 && T.CType == ctSemicolon) {
                EndDescriptor();
            } else if (Ignoring) {
                // the rest of a descriptor written with "!"
            } else if (Level == 1 && T.CType == ctDelimiter && T.Name == u"!") {
                Ignoring = true;
            } else if (InValue) {
                Value.append(T);
            } else if (Level == 1 && T.CType == ctColon) {
                InValue = true;
            } else if (Level == 1 && T.CType == ctIdent) {
                Descriptor = T.Name.toLower();
            }
        }
        EndDescriptor();
    }

    void EndDescriptor()
    {
        if (InValue && !Ignoring)
            StoreDescriptor();
        Descriptor.clear();
        Value.clear();
        InValue = false;
        Ignoring = false;
    }

    void StoreDescriptor()
    {
        const bool Single = Value.size() == 1;
        if (Descriptor == u"syntax") {
            Rec.SyntaxValid = Single && Value.front().CType == ctString;
            Rec.Syntax = Rec.SyntaxValid ? Value.front().Name : QString();
        } else if (Descriptor == u"inherits") {
            Rec.InheritsValid = Single && Value.front().CType == ctIdent;
            Rec.Inherits = Rec.InheritsValid ? Value.front().Name.toLower() : QString();
        } else if (Descriptor == u"initial-value") {
            Rec.HasInitial = true;
            Rec.Initial = Value;
        }
    }

    TCSSParser& Parser;
    TCSSPropRegRec& Rec;
    QString Prelude;
    int Idents = 0;
    bool Broken = false;
    QString Descriptor;
    TCSSTokens Value;
    bool InValue = false;
    bool Ignoring = false;
};

}  // namespace

TCSSPropReg::TCSSPropReg() = default;
TCSSPropReg::~TCSSPropReg() = default;

bool TCSSPropReg::ParseSyntax(const QString& Text)
{
    Components.clear();
    const QString Trimmed = Text.trimmed();
    Universal = Trimmed == u"*";
    if (Universal)
        return true;
    for (const QStringView Piece : QStringView(Trimmed).split(u'|')) {
        const QStringView Part = Piece.trimmed();
        TCSSPropSynComp Comp;
        const bool Ok = !Part.isEmpty()
                        && (Part.front() == u'<' ? ParseTypeComponent(Part, Comp) : ParseLiteralComponent(Part, Comp));
        if (!Ok)
            return false;
        Components.push_back(Comp);
    }
    return true;
}

bool TCSSPropReg::Matches(const TCSSTokens& Tokens) const
{
    if (Universal)
        return true;
    const std::vector<TTerm> Terms = CutTerms(Tokens);
    for (const TCSSPropSynComp& Comp : Components)
        if (ComponentMatches(Comp, Terms))
            return true;
    return false;
}

bool IsComputationallyDependent(const TCSSTokens& Tokens, bool CheckUnits)
{
    for (const TCSSToken& T : Tokens) {
        if (T.CType == ctFunction && InList(T.Name, {u"var", u"env", u"attr"}))
            return true;
        if (CheckUnits && DimensionIn(T, RelativeUnits))
            return true;
    }
    return false;
}

void ReadPropertyRule(TCSSParser& Parser)
{
    TCSSPropRegRec Rec;
    TPropertyRuleReader Reader(Parser, Rec);
    if (!Reader.Read())
        return;
    Rec.Name = Reader.Name();
    Rec.MediaSet = Parser.MediaSet;
    Parser.PropRegs.push_back(std::move(Rec));
}
