#pragma once
// Reading of @media preludes into a media set: the prelude tokens, the
// media types named, integer width bounds, the clauses of queries written
// with "not", and the full query that the set is matched with.

#include "pressbench/css/css_media_set.h"
#include "pressbench/css/css_tokenizer.h"

class TCSSParser;

// Reads the prelude after the parser's current token (the at-keyword
// "@media") into Set. Stops with the "{" or ";" that ends the prelude as
// the current token (or at the end of the text), so that the parser pushes
// its frame before it reads on; the caller also restores its media set
// after a ";". Media stays empty when nothing named a medium: the block's
// end gives it cmAll.
void ReadMediaPrelude(TCSSParser& Parser, TCSSMediaSet& Set);

// Pixels of a media feature value: a number must be 0; px, in, mm, pt, cm,
// em, pc and rem dimensions convert (em, pc and rem at 16 px); other units
// fail. Capped at 1000000; False for a negative value.
bool MediaLengthPx(const TCSSToken& Token, double& Px);
