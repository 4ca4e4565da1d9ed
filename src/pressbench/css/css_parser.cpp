/*
 * Turns style-sheet text into sections, one per ReadRule call, pulling tokens through Next and
 * looking at the current one through Token. An at-rule with a block pushes a frame holding the
 * state around it, and CloseFrames puts that state back once the tokenizer's block depth drops
 * below the frame's. In between, MediaSet, ContainerRule, NestPrefix and KeyframesName describe
 * the innermost block, and ReadRule stamps the first two on the section. Declarations go through
 * ReadDeclaration, StoreDeclaration and AddCompiled into the current Section, which therefore has
 * to exist before ReadDeclarations runs.
 */
#include "pressbench/css/css_parser.h"

#include "pressbench/css/css_media.h"
#include "pressbench/css/css_media_set.h"
#include "pressbench/css/css_property_rule.h"
#include "pressbench/css/css_selector.h"
#include "pressbench/css/css_selector_reader.h"
#include "pressbench/css/css_value_readers.h"

#include "pressbench/dom/container_queries.h"
#include "pressbench/dom/feature_queries.h"

namespace {

// A selector grown past this by @scope substitution is unreadable.
constexpr qsizetype MaxNestedTokens = 65536;

// Compares the name alone, not the token type, so a caller for whom a string "to" or "important"
// would be wrong has to test CType as well.
bool IsKeyword(const TCSSToken& T, QLatin1StringView Keyword)
{
    return T.Name.compare(Keyword, Qt::CaseInsensitive) == 0;
}

bool IsDelimiter(const TCSSToken& T, char16_t C)
{
    return T.CType == ctDelimiter && T.Name.size() == 1 && T.Name[0] == QChar(C);
}

// Reached from the default branch of the token switches, so a token type added to the tokenizer
// must be given a case in each of them or parsing throws.
[[noreturn]] void RaiseUnknownToken()
{
    throw ECSSParserError(QStringLiteral("Unknown token type"));
}

}  // namespace

// The tokenizer is built in the body, over the member copy FText, so the caller's string need not
// outlive the constructor.
TCSSParser::TCSSParser(const QString& Text, bool AParseNumbers) : ParseNumbers(AParseNumbers), FText(Text)
{
    if (!FText.isEmpty())
        Tokenizer = std::make_unique<TCSSTokenizer>(FText, ParseNumbers);
}

// Defaulted here because the header only forward-declares the media set, container prelude and
// property record types its vectors hold. Sections keep raw pointers to sets and preludes owned by
// those vectors, so the owners must be moved out or outlive the sections.
TCSSParser::~TCSSParser() = default;

// The reference is to a live slot: after Next it shows the new token. Code that needs a token
// beyond the next read has to copy it, as ReadDeclaration does with the property name.
TCSSToken& TCSSParser::Token()
{
    return Tokenizer ? Tokenizer->Token : FNoToken;
}

bool TCSSParser::Next()
{
    if (!Tokenizer)
        return false;
    Tokenizer->NextToken();
    return !Tokenizer->Eof;
}

bool TCSSParser::Eof() const
{
    return !Tokenizer || Tokenizer->Eof;
}

// ---------------------------------------------------------------------------
// Rules

bool TCSSParser::ReadRule()
{
    // Steps off the "}" on which the previous rule's declarations ended.
    if (!Next())
        return false;
    Tokens.clear();
    Section = std::make_unique<TCSSSection>(true);
    InvalidSelector = false;
    Section->BlockStartPos = Token().StartPos;
    while (!Eof()) {
        int Closed = 0;
        CloseFrames(Closed);
        const TCSSToken& T = Token();
        // Branches that continue leave reading to the method they call; a reader that returned
        // without advancing would keep this loop on the same token for ever.
        switch (T.CType) {
        case ctAtKeyword: ReadAtRule(); continue;
        case ctString:
        case ctURI:
        case ctSemicolon:
        case ctOpenPar:
        case ctClosePar:
        case ctCloseBr: SkipBlock(); continue;
        case ctBlockStart: break;
        case ctBlockEnd:
            // A "}" that closed no frame while none is open is a stray one, and the block state
            // starts afresh. Inside an open frame the state must stay, since the block goes on.
            if (Closed == 0 && Frames.empty())
                ResetBlockState();
            Next();
            continue;
        case ctCDO:
        case ctCDC:
        case ctComment:
        case ctComma:
        case ctSpace: Next(); continue;
        case ctDelimiter:
            // A rule may start with a combinator or "&" only inside @scope, where the prefix
            // supplies the left side: "> img" under ".card" becomes ".card > img".
            if (IsDelimiter(T, u'*') || IsDelimiter(T, u'.')
                || (!NestPrefix.isEmpty()
                    && (IsDelimiter(T, u'>') || IsDelimiter(T, u'+') || IsDelimiter(T, u'~') || IsDelimiter(T, u'&'))))
                ReadSelector(*this);
            else
                Next();
            continue;
        case ctIdent:
        case ctHash:
        case ctNumber:
        case ctPercentage:
        case ctDimension:
        case ctFunction:
        case ctColon:
        case ctOpenBr:
        case ctSlash: ReadSelector(*this); continue;
        default: RaiseUnknownToken();
        }
        break;
    }
    if (!Section->Selectors.IsEmpty())
        Section->Selectors.EndPos = Section->Selectors.Last()->EndPos;
    if (Token().CType == ctBlockStart)
        ReadDeclarations();
    Section->BlockEndPos = Token().EndPos;
    Section->MediaSet = MediaSet ? MediaSet : DefaultMediaSet();
    Section->ContainerRule = ContainerRule;
    // One unreadable selector voids the rule: the section is still handed out, but without
    // declarations, and is not compiled.
    if (InvalidSelector) {
        Section->Values.clear();
        Section->CompiledValues.clear();
    } else {
        Section->Compile();
    }
    // False needs all three: end of text, no selector and no value. A final rule cut off by the
    // end of the text is thus still delivered.
    return !(Eof() && Section->Selectors.IsEmpty() && Section->Values.empty());
}

void TCSSParser::ReadAllTokens(TCSSTokens& ATokens)
{
    while (Next())
        ATokens.append(Token());
}

// ---------------------------------------------------------------------------
// Block frames

void TCSSParser::ResetBlockState()
{
    // A set whose prelude named no medium is given the "all" bit when its block ends.
    if (MediaSet && MediaSet->Media == 0)
        MediaSet->Media = MediaBit(cmAll);
    // Only the pointer is dropped; the set lives on in OwnedMediaSets for the sections that refer
    // to it.
    MediaSet = nullptr;
    KeyframesName.clear();
    Frames.clear();
    GroupDepth = 0;
    NestPrefix.clear();
    ScopeSpecificity = 0;
    ContainerRule = nullptr;
}

void TCSSParser::CloseFrames(int& Closed)
{
    // With "@media print { p { } }" the frame's Depth is 1; the inner "}" brings the depth back to
    // 1 and the frame stays, the outer one brings it to 0 and the frame is popped. Frames is
    // tested first because only with a tokenizer can a frame have been pushed.
    while (!Frames.empty() && Tokenizer->BlockDepth < Frames.back().Depth) {
        if (MediaSet && MediaSet->Media == 0)
            MediaSet->Media = MediaBit(cmAll);
        // GroupDepth is not part of the saved state, so it is counted down by hand, and before the
        // frame is popped.
        if (Frames.back().Group)
            --GroupDepth;
        RestoreFrame(Frames.back());
        Frames.pop_back();
        ++Closed;
    }
}

// Has to be called before the at-rule's reader changes any state, or closing the block would bring
// back the inner values. Depth and Group are filled in by PushFrame.
TCSSBlockFrame TCSSParser::SaveFrame() const
{
    TCSSBlockFrame Frame;
    Frame.MediaSet = MediaSet;
    Frame.NestPrefix = NestPrefix;
    Frame.ScopeSpecificity = ScopeSpecificity;
    Frame.KeyframesName = KeyframesName;
    Frame.ContainerRule = ContainerRule;
    return Frame;
}

void TCSSParser::RestoreFrame(const TCSSBlockFrame& Frame)
{
    MediaSet = Frame.MediaSet;
    NestPrefix = Frame.NestPrefix;
    ScopeSpecificity = Frame.ScopeSpecificity;
    KeyframesName = Frame.KeyframesName;
    ContainerRule = Frame.ContainerRule;
}

// The current token is the block's "{": the frame opens and the token after
// it is read.
void TCSSParser::PushFrame(TCSSBlockFrame Frame, bool Group)
{
    Frame.Depth = Tokenizer->BlockDepth;
    Frame.Group = Group;
    if (Group)
        ++GroupDepth;
    Frames.push_back(std::move(Frame));
    Next();
}

// ---------------------------------------------------------------------------
// At-rules

void TCSSParser::ReadAtRule()
{
    // T changes with the first Next, so each branch finishes with the keyword before it reads on.
    const TCSSToken& T = Token();
    if (IsKeyword(T, QLatin1StringView("@charset"))) {
        while (Next() && Token().CType != ctSemicolon) {
        }
        Next();
    } else if (IsKeyword(T, QLatin1StringView("@font-face")) || IsKeyword(T, QLatin1StringView("@page"))) {
        Section->FontFace = IsKeyword(T, QLatin1StringView("@font-face"));
        ReadSelector(*this);
    } else if (IsKeyword(T, QLatin1StringView("@property"))) {
        ReadPropertyRule(*this);
    } else if (IsKeyword(T, QLatin1StringView("@import"))) {
        ReadImport();
    } else if (IsKeyword(T, QLatin1StringView("@keyframes"))) {
        ReadKeyframes(SaveFrame());
    } else if (IsKeyword(T, QLatin1StringView("@layer"))) {
        ReadLayer(SaveFrame());
    } else if (IsKeyword(T, QLatin1StringView("@media"))) {
        ReadMedia(SaveFrame());
    } else {
        // Unknown at-rules land here too; ReadGroupRule steps over their block or statement.
        ReadGroupRule(SaveFrame());
    }
}

void TCSSParser::ReadImport()
{
    if (GroupDepth > 0) {
        // Not allowed inside conditional group rules.
        while (Next()) {
            if (Token().CType == ctSemicolon) {
                Next();
                return;
            }
            // The "}" stays current so that ReadRule can close the enclosing frame on it.
            if (Token().CType == ctBlockEnd)
                return;
        }
        return;
    }
    while (Next() && Token().CType == ctSpace) {
    }
    if (Eof())
        return;
    TCSSImport Import;
    Import.Url = Token();
    while (Next()) {
        const TCSSToken& T = Token();
        if (T.CType == ctSemicolon) {
            Next();
            break;
        }
        // Commas and other tokens are left out: "screen, print" yields two entries.
        if (T.CType == ctIdent || T.CType == ctString || T.CType == ctFunction)
            Import.Media.append(T);
    }
    Imports.push_back(std::move(Import));
}

void TCSSParser::ReadKeyframes(TCSSBlockFrame Frame)
{
    while (Next()) {
        const TCSSToken& T = Token();
        if (T.CType == ctBlockStart) {
            PushFrame(std::move(Frame), false);
            return;
        }
        // The last identifier or string before "{" wins. While the name is set, ApplyNesting
        // leaves the step selectors alone.
        if (T.CType == ctIdent || T.CType == ctString)
            KeyframesName = T.Name;
    }
}

void TCSSParser::ReadLayer(TCSSBlockFrame Frame)
{
    // The layer name is not kept; rules in the block are read with the surrounding state
    // unchanged. The statement form "@layer a, b;" opens no frame.
    while (Next()) {
        const TCSSTokenType Type = Token().CType;
        if (Type == ctBlockStart) {
            PushFrame(std::move(Frame), false);
            return;
        }
        if (Type == ctSemicolon) {
            Next();
            return;
        }
    }
}

void TCSSParser::ReadMedia(TCSSBlockFrame Frame)
{
    auto Set = std::make_unique<TCSSMediaSet>();
    // Without an open frame nothing encloses this rule, whatever MediaSet still points to.
    if (!Frames.empty())
        Set->Next = MediaSet;
    MediaSet = Set.get();
    // Growth of the vector moves the owning pointers, not the sets, so MediaSet and the Next links
    // stay valid.
    OwnedMediaSets.push_back(std::move(Set));
    ReadMediaPrelude(*this, *MediaSet);
    if (Token().CType == ctBlockStart) {
        PushFrame(std::move(Frame), false);
    } else if (Token().CType == ctSemicolon) {
        // "@media print;" has no block, so the new set must not apply to the rules that follow.
        MediaSet = Frame.MediaSet;
        Next();
    }
}

void TCSSParser::ReadGroupRule(TCSSBlockFrame Frame)
{
    const QString Keyword = Token().Name.toLower();
    const qint32 PreludeStart = Token().EndPos;  // 0-based index after the keyword
    // Inside parentheses or brackets ";", "{" and "}" do not end the prelude.
    int Nesting = 0;
    for (;;) {
        if (!Next())
            return;
        const TCSSTokenType Type = Token().CType;
        if (Type == ctOpenPar || Type == ctOpenBr)
            ++Nesting;
        else if ((Type == ctClosePar || Type == ctCloseBr) && Nesting > 0)
            --Nesting;
        else if (Nesting == 0 && Type == ctSemicolon) {
            Next();
            return;
        } else if (Nesting == 0 && Type == ctBlockEnd)
            return;
        else if (Nesting == 0 && Type == ctBlockStart)
            break;
    }
    // Token positions count from 1. For "@supports (gap: 1px) {" the keyword ends at 9 and "{" is
    // at 22, so mid(9, 12) gives " (gap: 1px) ".
    const QString Prelude = FText.mid(PreludeStart, Token().StartPos - 1 - PreludeStart);
    // The 65th nested group finds GroupDepth at 64 and is skipped, whatever its condition.
    if (GroupDepth < MaxGroupDepth) {
        if (Keyword == QLatin1StringView("@supports")) {
            if (SupportsConditionMatches(Prelude)) {
                PushFrame(std::move(Frame), true);
                return;
            }
        } else if (Keyword == QLatin1StringView("@scope")) {
            if (OpenScope(Prelude)) {
                PushFrame(std::move(Frame), true);
                return;
            }
        } else if (Keyword == QLatin1StringView("@container")) {
            if (std::unique_ptr<THtContainerPrelude> Container = ParseContainerPrelude(Prelude)) {
                // Linked before ContainerRule is replaced, or the prelude would name itself as its
                // outer one. The condition is not decided here; the rules carry the prelude.
                Container->Outer = ContainerRule;
                ContainerRule = Container.get();
                ContainerPreludes.push_back(std::move(Container));
                PushFrame(std::move(Frame), true);
                return;
            }
        }
    }
    SkipGroupBlock();
}

// The current token is a block's "{": on past its "}", nested blocks
// included, and the token after it is read.
void TCSSParser::SkipGroupBlock()
{
    int Level = 1;
    while (Next()) {
        const TCSSTokenType Type = Token().CType;
        if (Type == ctBlockStart) {
            ++Level;
        } else if (Type == ctBlockEnd && --Level == 0) {
            Next();
            return;
        }
    }
}

void TCSSParser::SkipBlock()
{
    // Nested blocks are not counted: the first "}" ends the skip, and if it is already current
    // only the token after it is read.
    if (Token().CType != ctBlockEnd)
        while (Next() && Token().CType != ctBlockEnd) {
        }
    Next();
}

void TCSSParser::SkipDeclaration()
{
    while (Next()) {
        const TCSSTokenType Type = Token().CType;
        if (Type == ctSemicolon || Type == ctBlockEnd)
            return;
    }
}

// ---------------------------------------------------------------------------
// @scope

namespace {

struct TScopePrelude
{
    TCSSTokens Root;
    QString RootText;
    bool RootComma = false;
};

// Reads "(root) [to (limit)]"; False when the prelude is unacceptable.
bool ReadScopePrelude(const QString& Text, bool ParseNumbers, TScopePrelude& Scope)
{
    TCSSTokens All;
    TCSSTokenizer Tokenizer(Text, ParseNumbers);
    int Parens = 0;
    while (Tokenizer.NextToken() || !Tokenizer.Eof) {
        TCSSToken T = Tokenizer.Token;
        switch (T.CType) {
        case ctAtKeyword:
        case ctBlockStart:
        case ctBlockEnd:
        case ctURI:
        case ctCDO:
        case ctCDC:
        case ctSemicolon: return false;
        case ctComment: continue;
        case ctSpace:
            // Spaces outside the groups are dropped so that "to" and "(" can be found by index;
            // inside them a space can be a descendant combinator, so it stays, as a single blank.
            if (Parens == 0)
                continue;
            T.Name = QStringLiteral(" ");
            break;
        case ctOpenPar: ++Parens; break;
        case ctClosePar: Parens = std::max(Parens - 1, 0); break;
        default: break;
        }
        All.append(T);
    }
    // The index of the ")" closing the "(" or function at Open; -1 when none.
    const auto CloseOf = [&All](qsizetype Open) {
        int Level = 0;
        for (qsizetype i = Open; i < All.size(); ++i) {
            const TCSSTokenType Type = All[i].CType;
            if (Type == ctOpenPar)
                ++Level;
            else if (Type == ctClosePar && --Level == 0)
                return i;
        }
        return qsizetype(-1);
    };
    if (All.isEmpty() || All[0].CType != ctOpenPar)
        return false;
    const qsizetype RootEnd = CloseOf(0);
    if (RootEnd < 0)
        return false;
    qsizetype First = 1;
    qsizetype Last = RootEnd - 1;
    while (First <= Last && All[First].CType == ctSpace)
        ++First;
    while (Last >= First && All[Last].CType == ctSpace)
        --Last;
    if (First > Last)
        return false;
    // The opening "(" lies before First, so level 0 is the root list itself: "(.a, .b)" sets
    // RootComma, a comma in nested parentheses does not.
    int Level = 0;
    for (qsizetype i = First; i <= Last; ++i) {
        const TCSSTokenType Type = All[i].CType;
        if (Type == ctOpenPar)
            ++Level;
        else if (Type == ctClosePar)
            --Level;
        else if (Type == ctComma && Level == 0)
            Scope.RootComma = true;
        Scope.Root.append(All[i]);
    }
    // For "(.card)" the root runs from position 2 to 6, so mid(1, 5) gives ".card".
    Scope.RootText = Text.mid(All[First].StartPos - 1, All[Last].EndPos - All[First].StartPos + 1);
    // Nothing more, or "to" and a non-empty group closing at the last token.
    qsizetype i = RootEnd + 1;
    if (i == All.size())
        return true;
    if (All[i].CType != ctIdent || !IsKeyword(All[i], QLatin1StringView("to")) || i + 1 >= All.size()
        || All[i + 1].CType != ctOpenPar)
        return false;
    const qsizetype LimitEnd = CloseOf(i + 1);
    if (LimitEnd != All.size() - 1)
        return false;
    // The limit must hold something besides spaces, but only the root is returned in Scope.
    for (qsizetype k = i + 2; k < LimitEnd; ++k)
        if (All[k].CType != ctSpace)
            return true;
    return false;
}

}  // namespace

bool TCSSParser::OpenScope(const QString& Prelude)
{
    TScopePrelude Scope;
    if (!ReadScopePrelude(Prelude, ParseNumbers, Scope))
        return false;
    // A root list cannot be joined into one prefix, so the block opens with the enclosing prefix
    // and specificity. Nested single roots add up: ".a" around ".b" gives ".a .b".
    if (!Scope.RootComma) {
        if (!NestPrefix.isEmpty()) {
            TCSSToken Space;
            Space.CType = ctSpace;
            Space.Name = QStringLiteral(" ");
            NestPrefix.append(Space);
        }
        NestPrefix.append(Scope.Root);
        ScopeSpecificity += ScopeRootSpecificity(Scope.RootText, ParseNumbers);
    }
    return true;
}

qint32 ScopeRootSpecificity(const QString& Root, bool ParseNumbers)
{
    TCSSParser Parser(Root + QStringLiteral(" {}"), ParseNumbers);
    Parser.ReadRule();
    if (!Parser.Section || Parser.Section->Selectors.IsEmpty())
        return 0;
    return qint32(Parser.Section->Selectors.First()->Specificity());
}

void TCSSParser::ApplyNesting()
{
    NestRefs = 0;
    ScopeRefs = 0;
    // Keyframe steps and preludes such as "@font-face" also come through the selector reader but
    // select no elements, so they get no prefix.
    if (NestPrefix.isEmpty() || Tokens.isEmpty() || !KeyframesName.isEmpty() || Tokens[0].CType == ctAtKeyword)
        return;
    const auto IsScopeAt = [this](qsizetype i) {
        return Tokens[i].CType == ctColon && i + 1 < Tokens.size() && Tokens[i + 1].CType == ctIdent
               && IsKeyword(Tokens[i + 1], QLatin1StringView("scope"));
    };
    bool HasRefs = false;
    for (qsizetype i = 0; i < Tokens.size() && !HasRefs; ++i)
        HasRefs = IsDelimiter(Tokens[i], u'&') || IsScopeAt(i);
    TCSSTokens Result;
    // Without "&" or ":scope" the prefix goes in front as an ancestor: "p" under ".card" becomes
    // ".card p", counted as one reference.
    if (!HasRefs) {
        TCSSToken Space;
        Space.CType = ctSpace;
        Space.Name = QStringLiteral(" ");
        Result = NestPrefix;
        Result.append(Space);
        Result.append(Tokens);
        NestRefs = 1;
        Tokens = std::move(Result);
        return;
    }
    TCSSTokens Prefix = NestPrefix;
    // The prefix tokens carry positions within the @scope prelude; here they take those of the
    // selector's first token.
    for (TCSSToken& T : Prefix) {
        T.StartPos = Tokens[0].StartPos;
        T.EndPos = Tokens[0].EndPos;
    }
    for (qsizetype i = 0; i < Tokens.size(); ++i) {
        const bool Scope = IsScopeAt(i);
        if (!Scope && !IsDelimiter(Tokens[i], u'&')) {
            Result.append(Tokens[i]);
            continue;
        }
        // Tested before each insertion: a prefix of 100 tokens is refused at its 656th "&".
        // Setting InvalidSelector makes ReadRule drop the rule's declarations.
        if (Result.size() + Prefix.size() > MaxNestedTokens) {
            InvalidSelector = true;
            Tokens.clear();
            return;
        }
        Result.append(Prefix);
        ++NestRefs;
        // ":scope" is two tokens, so the identifier after the colon is passed over.
        if (Scope) {
            ++ScopeRefs;
            ++i;
        }
    }
    Tokens = std::move(Result);
}

// ---------------------------------------------------------------------------
// Declarations

void TCSSParser::ReadDeclarations()
{
    // False means that the current token still has to be looked at. ReadDeclaration may stop on
    // "}", and reading on from there would run into the next rule.
    bool ReadNext = true;
    for (;;) {
        if (ReadNext && !Next())
            return;
        ReadNext = true;
        const TCSSToken& T = Token();
        switch (T.CType) {
        case ctIdent:
            ReadDeclaration();
            ReadNext = false;
            break;
        case ctBlockEnd: return;
        case ctCDO:
        case ctCDC:
        case ctComment:
        case ctSemicolon:
        case ctSlash:
        case ctSpace: break;
        case ctDelimiter:
            // "*width: 5px" is skipped whole; any other delimiter is passed over alone and what
            // follows may still be a declaration.
            if (IsDelimiter(T, u'*')) {
                SkipDeclaration();
                ReadNext = false;
            }
            break;
        case ctAtKeyword:
        case ctString:
        case ctBlockStart:
        case ctHash:
        case ctNumber:
        case ctPercentage:
        case ctDimension:
        case ctURI:
        case ctFunction:
        case ctColon:
        case ctComma:
        case ctOpenPar:
        case ctClosePar:
        case ctOpenBr:
        case ctCloseBr:
            SkipDeclaration();
            ReadNext = false;
            break;
        default: RaiseUnknownToken();
        }
        if (Eof())
            return;
    }
}

// The current token is the property name; stops on the token that ended
// the declaration, which stays current.
void TCSSParser::ReadDeclaration()
{
    const TCSSToken Name = Token();
    while (Next() && Token().CType == ctSpace) {
    }
    // The token found in place of the colon stays current, and ReadDeclarations judges it afresh.
    if (Token().CType != ctColon)
        return;
    Tokens.clear();
    bool Important = false;
    bool ReadNext = true;
    for (;;) {
        if (ReadNext && !Next())
            break;
        ReadNext = true;
        const TCSSToken& T = Token();
        // Allows blanks and comments, as in "! important". At the end of the text the value
        // gathered so far is still stored.
        if (IsDelimiter(T, u'!')) {
            while (Next() && (Token().CType == ctSpace || Token().CType == ctComment)) {
            }
            if (Eof())
                break;
            if (Token().CType == ctIdent && IsKeyword(Token(), QLatin1StringView("important")))
                Important = true;
            else
                ReadNext = false;  // anything else is read as part of the value
            continue;
        }
        switch (T.CType) {
        case ctIdent:
        case ctString:
        case ctHash:
        case ctNumber:
        case ctPercentage:
        case ctDimension:
        case ctURI:
        case ctFunction:
        case ctColon:
        case ctComma:
        case ctOpenPar:
        case ctClosePar:
        case ctOpenBr:
        case ctCloseBr:
        case ctSlash:
        case ctDelimiter: Tokens.append(T); continue;
        case ctComment:
        case ctSpace: continue;
        case ctBlockEnd:
        case ctCDO:
        case ctSemicolon: break;
        // These make the value unreadable: nothing is stored and reading resumes after the
        // declaration.
        case ctAtKeyword:
        case ctBlockStart:
        case ctCDC: SkipDeclaration(); return;
        default: RaiseUnknownToken();
        }
        break;
    }
    if (!Tokens.isEmpty())
        StoreDeclaration(Name, Important);
}

void TCSSParser::StoreDeclaration(const TCSSToken& Name, bool Important)
{
    TCSSValue V;
    V.NameToken = Name;
    V.Tokens = Tokens;
    V.Important = Important;
    V.Section = Section.get();
    // Worked out before V is moved away. Kind 1 writes the companion as "yes", any other non-zero
    // kind as "no".
    const int DisplayKind =
        Name.Name.compare(QLatin1StringView("display"), Qt::CaseInsensitive) == 0 ? DisplayValueKind(Tokens) : 0;
    AddCompiled(std::move(V));
    if (DisplayKind == 0)
        return;
    // Layout reads the old flexible-box model from a companion property.
    TCSSValue Companion;
    Companion.NameToken = Name;
    Companion.NameToken.Name = QStringLiteral("dud-webkit-box");
    TCSSToken Flag;
    Flag.CType = ctIdent;
    Flag.Name = DisplayKind == 1 ? QStringLiteral("yes") : QStringLiteral("no");
    Flag.StartPos = Name.StartPos;
    Flag.EndPos = Name.EndPos;
    Companion.Tokens.append(Flag);
    Companion.Important = Important;
    Companion.Section = Section.get();
    AddCompiled(std::move(Companion));
}

// Compiles V and appends it in place of the earlier declarations of its
// written name (an important one survives a normal newcomer).
void TCSSParser::AddCompiled(TCSSValue V)
{
    // A value that does not compile leaves the earlier declarations of that name in force.
    if (!CompileValue(V, Section.get()))
        return;
    const QString& Written = V.NameToken.Name;
    const bool Important = V.Important;
    // After "color: red !important; color: blue" both entries remain; with "!important" on the
    // second, only that one does. Written refers into V, so the erasing has to come before the
    // move.
    std::erase_if(Section->Values,
                  [&](const TCSSValue& Old) { return Old.NameToken.Name == Written && (Important || !Old.Important); });
    Section->Values.push_back(std::move(V));
}
