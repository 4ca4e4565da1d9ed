#pragma once
// Quotation marks for the CSS quotes property and the open-quote and
// close-quote content keywords: the marks of a language, the parsed content
// value as a template of literal pieces and quote references, and its
// rendering while the quote nesting depth is tracked.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

enum THtQuoteKind
{
    qkOpen,
    qkClose,
    qkNoOpen,
    qkNoClose
};

struct THtQuotePiece
{
    bool IsQuote = false;
    THtQuoteKind Kind = qkOpen;
    QString Text;  // the literal text when IsQuote is false
};

using THtQuoteTemplate = std::vector<THtQuotePiece>;
// Element 2k opens and 2k + 1 closes nesting level k (0 outermost).
using THtQuotePairs = QStringList;

// The outer and inner pair of a language tag ("de-AT", "pt_PT"); a tag
// without a row of its own falls back to its shorter prefixes, then to
// the English marks.
THtQuotePairs QuotesForLanguage(QStringView Lang);
// "open-quote", "close-quote", "no-open-quote", "no-close-quote", without
// regard to ASCII case.
bool QuoteKindFromName(QStringView Name, THtQuoteKind& Kind);
// While the content text accumulates in Text (Pos starting at 1): appends
// the literal text from the 1-based Pos, when there is any, then a quote
// piece of Kind, and moves Pos past the end of Text.
void AddQuotePiece(THtQuoteTemplate& Pieces, const QString& Text, int& Pos, THtQuoteKind Kind);
// Appends the literal rest of Text from the 1-based Pos, when there is any.
void AddQuoteTail(THtQuoteTemplate& Pieces, const QString& Text, int Pos);
// The text of one quote piece; Depth is the nesting depth before and after.
QString QuoteStep(THtQuoteKind Kind, const THtQuotePairs& Pairs, int& Depth);

// The generated content of one element; counts its live instances.
class THtQuoteData
{
public:
    THtQuoteData();
    ~THtQuoteData();
    THtQuoteData(const THtQuoteData&) = delete;
    THtQuoteData& operator=(const THtQuoteData&) = delete;

    // The pieces in order, quote pieces through QuoteStep with Pairs.
    QString Render(int& ADepth) const;
    static int Live();

    THtQuoteTemplate Pieces;
    THtQuotePairs Pairs;
    int Depth = 0;
    QString Applied;
};
