#pragma once
// Reading the selectors of a rule's prelude: the tokens of one selector (up
// to a top-level "," or the rule's "{") become a chain of compounds linked by
// combinators, with classes, pseudo-classes, the attribute text and the :not
// argument lists.

#include "pressbench/css/css_tokenizer.h"

#include <memory>

class TCSSParser;
class TCSSSelector;

// Reads one selector at the parser's current token and adds it to the
// parser's Section. A prelude broken by "}", ";", a url, "<!--" or "-->" is
// skipped to the end of its block and adds nothing; a selector that cannot be
// read marks the parser's InvalidSelector, which drops the rule's
// declarations.
void ReadSelector(TCSSParser& Parser);

// The chain of one selector from its collected tokens (@scope substitution
// done, trailing white space removed), compiled; null for no tokens. Sets
// Invalid when a condition is unreadable; a selector of more than
// CSSMaxCompounds compounds sets Invalid and answers null. UserAgent allows
// the "s" flag and number values in attribute conditions.
std::unique_ptr<TCSSSelector> BuildSelector(const TCSSTokens& Tokens, bool UserAgent, bool& Invalid);
