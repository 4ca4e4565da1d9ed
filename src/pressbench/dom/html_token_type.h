#pragma once
// THTMLTokenType apart from the tokenizer, so the node model carries the
// kind without the tokenizer's headers.

// Token kinds of the tokenizer; the node model keeps the kind a node came from.
enum THTMLTokenType
{
    htUnknown,
    htIdent,
    htSpace,
    htString,
    htTagStart,
    htTagEnd,
    htTagClose,
    htEq,
    htScript,
    htStyle,
    htComment,
    htDirective,
    htCData,
    htCustom
};
