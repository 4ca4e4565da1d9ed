#pragma once
// The glyph analyser of the layer: HarfBuzz shaping of one run.

#include "platform/directwrite/dw_text.h"

TDWTextAnalyzerRef DWMakeTextAnalyzer();
