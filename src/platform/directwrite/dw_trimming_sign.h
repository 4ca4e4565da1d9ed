#pragma once
// The ellipsis sign trimming draws where text is cut.

#include "platform/directwrite/dw_format.h"

TDWInlineObjectRef DWMakeEllipsisSign(const TDWFormatProps& Props);
