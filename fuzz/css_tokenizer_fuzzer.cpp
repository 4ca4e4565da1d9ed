// Style-sheet text from documents: the CSS scanner over the whole input
// (UTF-8, or raw UTF-16 after a 0x01 byte), then the token-sequence readers
// over its tokens: the colour reader from every token, the colour-value
// reader, the dark-theme rewrites, the declaration text and its hash.

#include "fuzz_support.h"

#include "pressbench/css/css_color_functions.h"
#include "pressbench/css/css_token_sequence.h"
#include "pressbench/css/css_tokenizer.h"
#include "pressbench/dom/colour_text.h"

namespace {

// Colour readers start at every token; their walks are bounded by the
// tokens after them, so the starts are limited to keep a run short.
constexpr qsizetype MaxColorStarts = 2048;

TCSSTokens Tokenize(const QString& Text)
{
    TCSSTokenizer Tokenizer(Text, true);
    TCSSTokens Tokens;
    for (;;) {
        const bool More = Tokenizer.NextToken();
        if (Tokenizer.Eof)
            break;
        TCSSToken& T = Tokens.emplace_back(Tokenizer.Token);
        // Hash colours are cached as compiled values have them.
        if (T.CType == ctHash) {
            const quint32 Color = ParseColor(u'#' + T.Name);
            if (Color != HtInvalidColor)
                T.Color = Color;
        }
        if (!More)
            break;
    }
    return Tokens;
}

void ReadColors(TCSSTokens& Tokens)
{
    for (qsizetype Start = 0; Start < Tokens.size() && Start < MaxColorStarts; ++Start) {
        TCSSTokenSequence Seq;
        Seq.Init(&Tokens);
        Seq.Next(qint32(Start));
        quint32 Color = 0;
        Seq.ReadColor(Color);
        Seq.Init(&Tokens);
        Seq.Next(qint32(Start));
        TCSSColorValue Value;
        ReadColorValue(Seq, Value, 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    fuzz::EnsureApp();
    TCSSTokens Tokens = Tokenize(fuzz::Text(Data, Size));
    ReadColors(Tokens);
    CSSDeclarationText(u"p", Tokens, false);
    CSSTokensHash(Tokens);
    for (TCSSToken T : Tokens) {
        TCSSToken Dark = T;
        LightenColorToken(T);
        DarkenColorToken(Dark);
    }
    return 0;
}
