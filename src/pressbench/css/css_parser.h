#pragma once
// The style-sheet parser: reads CSS text rule by rule into TCSSSection
// records for the style sheet, and collects on the way what the sheet keeps
// besides rules (imports, @property records, the media sets of @media and
// the preludes of @container). Conditional group rules are a stack of block
// frames, so rules inside them are read as ordinary rules that carry the
// block's media set, container rule, @scope prefix or keyframes name.
//
// Readers of other units plug in here: ReadSelector (css_selector_reader.h)
// reads one selector from Token() into Section, using Tokens as its buffer,
// ApplyNesting for the @scope prefix and SkipBlock for a broken prelude;
// ReadMediaPrelude (css_media.h) reads an @media prelude into a set with
// TCSSMediaSet::AddToken; ReadPropertyRule (css_property_rule.h) reads an
// @property rule and appends its record to PropRegs.

#include "pressbench/css/css_section.h"
#include "pressbench/css/css_tokenizer.h"

#include "platform/core/errors.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class TCSSMediaSet;
class THtContainerPrelude;
struct TCSSPropRegRec;

// "Unknown token type": the only failure the parser raises.
DECLARE_EXCEPTION(ECSSParserError, Exception)

// One open at-rule block and the state to restore when it closes.
struct TCSSBlockFrame
{
    TCSSMediaSet* MediaSet = nullptr;
    TCSSTokens NestPrefix;
    qint32 ScopeSpecificity = 0;
    QString KeyframesName;
    THtContainerPrelude* ContainerRule = nullptr;
    qint32 Depth = 0;    // the tokenizer's BlockDepth after the block's "{"
    bool Group = false;  // @supports, @scope or @container
};

struct TCSSImport
{
    TCSSToken Url;     // the first token after "@import": string or url
    TCSSTokens Media;  // identifiers, strings and functions up to ";"
};

// Conditional group rules nested deeper than this are skipped whole.
constexpr qint32 MaxGroupDepth = 64;

class TCSSParser
{
public:
    TCSSParser(const QString& Text, bool AParseNumbers);
    ~TCSSParser();
    TCSSParser(const TCSSParser&) = delete;
    TCSSParser& operator=(const TCSSParser&) = delete;

    // Reads the next rule into a fresh Section. True while there is more to
    // read or the rule has selectors or declarations. The caller takes
    // Section (and may leave it, to be freed by the next call).
    bool ReadRule();
    // A declaration list into Section->Values, up to "}" or the end; for a
    // style attribute the caller sets Section first.
    void ReadDeclarations();
    // Every remaining token, appended.
    void ReadAllTokens(TCSSTokens& ATokens);

    // The current token (cleared at the end or for an empty text).
    TCSSToken& Token();
    // Reads the next token; False at the end of the text.
    bool Next();
    bool Eof() const;
    const QString& Text() const { return FText; }
    // Skips a broken prelude: on to the next "}", then reads the token after it.
    void SkipBlock();
    // The @scope substitution on Tokens, counting NestRefs and ScopeRefs.
    void ApplyNesting();

    std::unique_ptr<TCSSTokenizer> Tokenizer;  // null for an empty text
    TCSSTokens Tokens;                         // the prelude or value being read
    TCSSMediaSet* MediaSet = nullptr;          // innermost open @media, else null
    const bool ParseNumbers;
    std::vector<TCSSBlockFrame> Frames;
    qint32 GroupDepth = 0;                         // open @supports, @scope and @container frames
    TCSSTokens NestPrefix;                         // the enclosing @scope roots
    qint32 ScopeSpecificity = 0;                   // their summed specificity
    qint32 NestRefs = 0;                           // prefix substitutions in the selector being read
    qint32 ScopeRefs = 0;                          // of those, for ":scope"
    THtContainerPrelude* ContainerRule = nullptr;  // innermost open @container
    bool InvalidSelector = false;                  // a selector of the current rule was unreadable
    bool UserAgent = false;                        // allows the "s" attribute flag and number values
    std::unique_ptr<TCSSSection> Section;
    std::vector<TCSSImport> Imports;
    std::vector<TCSSPropRegRec> PropRegs;
    QString KeyframesName;  // innermost open @keyframes, else empty
    std::vector<std::unique_ptr<TCSSMediaSet>> OwnedMediaSets;
    std::vector<std::unique_ptr<THtContainerPrelude>> ContainerPreludes;

private:
    void ResetBlockState();
    void CloseFrames(int& Closed);
    TCSSBlockFrame SaveFrame() const;
    void RestoreFrame(const TCSSBlockFrame& Frame);
    void PushFrame(TCSSBlockFrame Frame, bool Group);
    void ReadAtRule();
    void ReadImport();
    void ReadKeyframes(TCSSBlockFrame Frame);
    void ReadLayer(TCSSBlockFrame Frame);
    void ReadMedia(TCSSBlockFrame Frame);
    void ReadGroupRule(TCSSBlockFrame Frame);
    bool OpenScope(const QString& Prelude);
    void ReadDeclaration();
    void StoreDeclaration(const TCSSToken& Name, bool Important);
    void AddCompiled(TCSSValue V);
    // Skips a broken declaration: on to the next ";" or "}", which stays current.
    void SkipDeclaration();
    void SkipGroupBlock();

    QString FText;
    TCSSToken FNoToken;  // the current token without a tokenizer
};

// The specificity of the first selector of "Root {}"; 0 without one.
qint32 ScopeRootSpecificity(const QString& Root, bool ParseNumbers);
