/*
 * Looks up standard papers and trays in two constant tables, by id or by keyword. Both directions
 * scan a table from its start through a shared template. An id leads to one row, but a keyword may
 * stand in several, so converting an id to its keyword and back can end at another id. The
 * pointers and spans returned refer to the tables themselves and stay valid while the program
 * runs.
 */
#include "platform/printing/paper_keywords.h"

#include <algorithm>
#include <array>

namespace {

// Several ids share one paper (Letter, Letter Small, Note): the first of
// them answers for the keyword.
const std::array<TStandardPaper, 44> Papers{{
    {1, "Letter", {2159, 2794}, "na_letter_8.5x11in"},
    {2, "Letter Small", {2159, 2794}, "na_letter_8.5x11in"},
    {3, "Tabloid", {2794, 4318}, "na_ledger_11x17in"},
    {4, "Ledger", {4318, 2794}, "na_ledger_11x17in"},
    {5, "Legal", {2159, 3556}, "na_legal_8.5x14in"},
    {6, "Statement", {1397, 2159}, "na_invoice_5.5x8.5in"},
    {7, "Executive", {1842, 2667}, "na_executive_7.25x10.5in"},
    {8, "A3", {2970, 4200}, "iso_a3_297x420mm"},
    {9, "A4", {2100, 2970}, "iso_a4_210x297mm"},
    {10, "A4 Small", {2100, 2970}, "iso_a4_210x297mm"},
    {11, "A5", {1480, 2100}, "iso_a5_148x210mm"},
    {12, "B4 (JIS)", {2570, 3640}, "jis_b4_257x364mm"},
    {13, "B5 (JIS)", {1820, 2570}, "jis_b5_182x257mm"},
    {14, "Folio", {2159, 3302}, "na_foolscap_8.5x13in"},
    {15, "Quarto", {2150, 2750}, "na_quarto_8.5x10.83in"},
    {16, "10x14", {2540, 3556}, "na_10x14_10x14in"},
    {17, "11x17", {2794, 4318}, "na_ledger_11x17in"},
    {18, "Note", {2159, 2794}, "na_letter_8.5x11in"},
    {19, "Envelope #9", {984, 2254}, "na_number-9_3.875x8.875in"},
    {20, "Envelope #10", {1048, 2413}, "na_number-10_4.125x9.5in"},
    {21, "Envelope #11", {1143, 2635}, "na_number-11_4.5x10.375in"},
    {22, "Envelope #12", {1206, 2794}, "na_number-12_4.75x11in"},
    {23, "Envelope #14", {1270, 2921}, "na_number-14_5x11.5in"},
    {24, "C size sheet", {4318, 5588}, "na_c_17x22in"},
    {25, "D size sheet", {5588, 8636}, "na_d_22x34in"},
    {26, "E size sheet", {8636, 11176}, "na_e_34x44in"},
    {27, "Envelope DL", {1100, 2200}, "iso_dl_110x220mm"},
    {28, "Envelope C5", {1620, 2290}, "iso_c5_162x229mm"},
    {29, "Envelope C3", {3240, 4580}, "iso_c3_324x458mm"},
    {30, "Envelope C4", {2290, 3240}, "iso_c4_229x324mm"},
    {31, "Envelope C6", {1140, 1620}, "iso_c6_114x162mm"},
    {32, "Envelope C65", {1140, 2290}, "iso_c6c5_114x229mm"},
    {33, "Envelope B4", {2500, 3530}, "iso_b4_250x353mm"},
    {34, "Envelope B5", {1760, 2500}, "iso_b5_176x250mm"},
    {35, "Envelope B6", {1760, 1250}, "iso_b6_125x176mm"},
    {36, "Envelope Italy", {1100, 2300}, "om_italian_110x230mm"},
    {37, "Envelope Monarch", {984, 1905}, "na_monarch_3.875x7.5in"},
    {38, "Envelope Personal", {921, 1651}, "na_personal_3.625x6.5in"},
    {39, "US Std Fanfold", {3778, 2794}, "na_fanfold-us_11x14.875in"},
    {40, "German Std Fanfold", {2159, 3048}, "na_fanfold-eur_8.5x12in"},
    {41, "German Legal Fanfold", {2159, 3302}, "na_foolscap_8.5x13in"},
    {42, "B4 (ISO)", {2500, 3530}, "iso_b4_250x353mm"},
    {43, "Japanese Postcard", {1000, 1480}, "jpn_hagaki_100x148mm"},
    {70, "A6", {1050, 1480}, "iso_a6_105x148mm"},
}};

// The ids have gaps: 6 and 8 to 10 have no row, so StandardBin returns null for them, as it does
// for driver ids such as 257.
const std::array<TStandardBin, 7> Bins{{
    {1, "Upper Tray", "top"},
    {2, "Lower Tray", "bottom"},
    {3, "Middle Tray", "middle"},
    {4, "Manual Feed", "manual"},
    {5, "Envelope", "envelope"},
    {7, "Automatically Select", "auto"},
    {11, "Large Capacity", "large-capacity"},
}};

template <class T, std::size_t N>
const T* FindById(const std::array<T, N>& Table, int Id)
{
    const auto Found = std::find_if(Table.begin(), Table.end(), [Id](const T& Item) { return Item.Id == Id; });
    // The iterator of a std::array need not be a pointer, hence the dereference before taking the
    // address.
    return Found == Table.end() ? nullptr : &*Found;
}

// The order of the rows decides between equal keywords, so a new row that shares one must come
// after the row that is to answer for it. "na_ledger_11x17in" stands at 3, 4 and 17 and gives 3;
// "iso_b4_250x353mm" stands at 33 and 42 and gives 33. 0 can mean "none" because no row has that
// id.
template <class T, std::size_t N>
int IdOfKeyword(const std::array<T, N>& Table, const QByteArray& Keyword)
{
    // QByteArray compares the characters, not the addresses, and case counts.
    const auto Found = std::find_if(Table.begin(), Table.end(), [&](const T& Item) { return Keyword == Item.Keyword; });
    return Found == Table.end() ? 0 : Found->Id;
}

}  // namespace

std::span<const TStandardPaper> StandardPapers()
{
    return Papers;
}

std::span<const TStandardBin> StandardBins()
{
    return Bins;
}

// The ids run from 1 to 43 and then jump to 70, so 44 gives null. Callers must check before they
// use the result.
const TStandardPaper* StandardPaper(int Id)
{
    return FindById(Papers, Id);
}

const TStandardBin* StandardBin(int Id)
{
    return FindById(Bins, Id);
}

// The size may differ from that of the paper the keyword came from: Ledger (4) is 4318 by 2794,
// but its keyword leads to Tabloid (3), 2794 by 4318.
int PaperIdOfKeyword(const QByteArray& Keyword)
{
    return IdOfKeyword(Papers, Keyword);
}

// "auto" gives 7, while a keyword outside the table, such as "tray-1", gives 0 and needs a driver
// id.
int BinIdOfKeyword(const QByteArray& Keyword)
{
    return IdOfKeyword(Bins, Keyword);
}
