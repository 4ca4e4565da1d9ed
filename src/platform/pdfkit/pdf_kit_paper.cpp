/*
 * Looks a page size up in a fixed table and returns the name of the first entry whose sides agree
 * exactly. Sizes are not rounded here: 595 x 842 is "A4", while 595 x 841 has no name.
 */
#include "platform/pdfkit/pdf_kit_paper.h"

#include <array>

namespace {

struct TPaperName
{
    const char* Name;
    int Width;
    int Height;
};

// In table order: the first match wins.
const std::array<TPaperName, 33> PaperNames{{
    {"A0", 2384, 3370},     {"A1", 1684, 2384},      {"A2", 1190, 1684},     {"A3", 842, 1190},
    {"A4", 595, 842},       {"A5", 420, 595},        {"A6", 298, 420},       {"A7", 210, 298},
    {"A8", 148, 210},       {"B0", 2835, 4008},      {"B1", 2004, 2835},     {"B2", 1417, 2004},
    {"B3", 1001, 1417},     {"B4", 709, 1001},       {"B5", 499, 709},       {"B6", 354, 499},
    {"B7", 249, 354},       {"B8", 176, 249},        {"B9", 125, 176},       {"B10", 88, 125},
    {"C2", 1298, 1837},     {"C3", 918, 1298},       {"C4", 919, 649},       {"C5", 649, 459},
    {"C6", 459, 323},       {"Letter", 612, 792},    {"Legal", 612, 1008},   {"Ledger", 792, 1224},
    {"Tabloid", 1224, 792}, {"Executive", 522, 756}, {"ANSI C", 1584, 1224}, {"ANSI D", 2448, 1584},
    {"ANSI E", 3168, 2448},
}};

}  // namespace

QString PdfKitPaperName(int Width, int Height)
{
    // Both orders of the sides are tried because the table mixes upright and sideways entries.
    // 1224 x 792 therefore already matches the earlier 792 x 1224 and is named "Ledger".
    for (const TPaperName& Paper : PaperNames)
        if ((Paper.Width == Width && Paper.Height == Height) || (Paper.Width == Height && Paper.Height == Width))
            return QString::fromLatin1(Paper.Name);
    return {};
}
