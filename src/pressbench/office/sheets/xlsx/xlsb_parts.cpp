/*
 * Reads the binary parts of an XLSB workbook, each a flat stream of typed and sized records.
 * ForEachXlsbRecord walks such a stream and hands out bounded records, whose reads past the end
 * give zeros. Workbook and style records become small XML trees with the element names that XLSX
 * uses, while shared strings and worksheet cells go straight into the document's own state. Order
 * matters across the parts: rich text takes its CSS from FFontList, and cells copy shared strings
 * by index, so fonts come first, then strings, then sheets. Row and cell reservations bound what a
 * worksheet may create.
 */
#include "pressbench/office/sheets/xlsx/xlsb_parts.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/office_colors.h"
#include "pressbench/office/base/sheet_guards.h"
#include "pressbench/office/base/sheet_number_format.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/base/zip_entries.h"
#include "pressbench/office/sheets/excel/excel_numbers.h"
#include "pressbench/office/sheets/xlsx/xlsx_document.h"
#include "pressbench/office/word/word_sections.h"

#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Record type numbers as XlsbReadRecordHeader decodes them. The values from XlsbBlank to
// XlsbFormulaError must stay contiguous, because ReadBinaryWorksheet recognises cell records by
// that range and tests XlsbRichString apart. The handlers ignore types that are not listed here.
enum : int
{
    XlsbRowHeader = 0,
    XlsbBlank = 1,
    XlsbRk = 2,
    XlsbError = 3,
    XlsbBool = 4,
    XlsbReal = 5,
    XlsbString = 6,
    XlsbSharedString = 7,
    XlsbFormulaString = 8,
    XlsbFormulaNumber = 9,
    XlsbFormulaBool = 10,
    XlsbFormulaError = 11,
    XlsbStringItem = 19,
    XlsbFont = 43,
    XlsbNumberFormat = 44,
    XlsbFill = 45,
    XlsbBorder = 46,
    XlsbXf = 47,
    XlsbColumnInfo = 60,
    XlsbRichString = 62,
    XlsbDimension = 148,
    XlsbSheet = 156,
    XlsbMergedCell = 176,
    XlsbSheetFormat = 485,
    XlsbBeginCellXfs = 617,
    XlsbBeginCellStyleXfs = 626,
};

QString Escaped(const QString& Text)
{
    QString Result;
    EscapeHTMLEntities(Text, -1, Result);
    return Result;
}

// Constant and formula numbers both get their text here, so equal values look alike whichever
// record carried them.
QString CellNumberText(double Value)
{
    return SheetGeneralText(Value, 6);
}

// The attributes of the 8-byte colour at At.
void SetColorAttributes(const TXlsbRecord& R, qsizetype At, THtXMLNode* Element)
{
    // The low bit of the first byte is not part of the type and is shifted out. Types other than
    // 1, 2 and 3 leave the element without any attribute, the tint included.
    const int Type = R.U8(At) >> 1;
    const int Index = R.U8(At + 1);
    if (Type == 1) {
        Element->SetAttr(QStringLiteral("indexed"), QString::number(Index));
    } else if (Type == 2) {
        QString Rgb;
        // The record stores red, green, blue, alpha, but the attribute wants alpha first. Bytes FF
        // 80 00 FF from At + 4 on become "FFFF8000".
        for (qsizetype Byte : {At + 7, At + 4, At + 5, At + 6})
            Rgb += QStringLiteral("%1").arg(R.U8(Byte), 2, 16, QLatin1Char('0')).toUpper();
        Element->SetAttr(QStringLiteral("rgb"), Rgb);
    } else if (Type == 3) {
        Element->SetAttr(QStringLiteral("theme"), QString::number(Index));
    } else {
        return;
    }
    // The tint is a signed fraction of 32767, so -32767 becomes -1. Zero means the colour is
    // unchanged and writes no attribute.
    const int Tint = R.I16(At + 2);
    if (Tint != 0)
        Element->SetAttr(QStringLiteral("tint"), FormatFloatDot(QStringLiteral("0.######"), Tint / 32767.0));
}

void AddValueChild(THtXMLNode* Parent, const QString& Tag, const QString& Value)
{
    Parent->AddElement(Tag)->SetAttr(QStringLiteral("val"), Value);
}

// Appends one font element per record, so an element's position in the list is the number that
// fontId and the text runs refer to. The b and i elements exist only when set, because RunFontCss
// tests for their presence and not for a value.
void AddFont(const TXlsbRecord& R, THtXMLNode* Fonts)
{
    THtXMLNode* Font = Fonts->AddElement(QStringLiteral("font"));
    const int Flags = R.U16(2);
    if (R.U16(4) > 400)
        Font->AddElement(QStringLiteral("b"));
    if (Flags & 0x02)
        Font->AddElement(QStringLiteral("i"));
    if (Flags & 0x08)
        Font->AddElement(QStringLiteral("strike"));
    // Every underline kind other than zero becomes the same plain u element.
    if (R.U8(8) != 0)
        Font->AddElement(QStringLiteral("u"));
    // The height is in twentieths of a point: 220 gives a size of 11.
    AddValueChild(Font, QStringLiteral("sz"), FormatFloatDot(QStringLiteral("0.##"), R.U16(0) / 20.0));
    SetColorAttributes(R, 12, Font->AddElement(QStringLiteral("color")));
    // The colour fills bytes 12 to 19 and byte 20 is not read, so the length-prefixed name starts
    // at 21.
    qsizetype Pos = 21;
    AddValueChild(Font, QStringLiteral("name"), XlsbReadWideString(R, Pos));
    AddValueChild(Font, QStringLiteral("family"), QString::number(R.U8(9)));
    AddValueChild(Font, QStringLiteral("charset"), QString::number(R.U8(10)));
}

// The fill element is added before the kind is looked at, so a record without a pattern still
// takes its place in the list and later fillId values keep pointing at the right entry.
void AddFill(const TXlsbRecord& R, THtXMLNode* Fills)
{
    THtXMLNode* Pattern = Fills->AddElement(QStringLiteral("fill"))->AddElement(QStringLiteral("patternFill"));
    const quint32 Kind = R.U32(0);
    // Kinds above 1 get no patternType, yet their two colours are still written below.
    if (Kind <= 1)
        Pattern->SetAttr(QStringLiteral("patternType"), Kind == 0 ? QStringLiteral("none") : QStringLiteral("solid"));
    if (Kind == 0)
        return;
    SetColorAttributes(R, 4, Pattern->AddElement(QStringLiteral("fgColor")));
    SetColorAttributes(R, 12, Pattern->AddElement(QStringLiteral("bgColor")));
}

// After one leading byte the record holds five blocks of 10 bytes in the order of Sides: style at
// the block's start, colour from its third byte. The blocks start at 1, 11, 21, 31 and 41, so
// reordering Sides would assign styles to the wrong edges.
void AddBorder(const TXlsbRecord& R, THtXMLNode* Borders)
{
    static const char* const Sides[] = {"top", "bottom", "left", "right", "diagonal"};
    static const char* const Styles[] = {
        "thin",    "medium",        "dashed",     "dotted",           "thick",       "double", "hair", "mediumDashed",
        "dashDot", "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot"};
    THtXMLNode* Border = Borders->AddElement(QStringLiteral("border"));
    for (int i = 0; i < 5; ++i) {
        const qsizetype At = 1 + 10 * i;
        const int Style = R.U8(At);
        if (Style == 0)
            continue;
        THtXMLNode* Side = Border->AddElement(QLatin1String(Sides[i]));
        // Styles has no entry for 0, hence the shift by one: style 5 is Styles[4], "thick". A
        // number above 13 keeps the side but names no style.
        if (Style <= 13)
            Side->SetAttr(QStringLiteral("style"), QLatin1String(Styles[Style - 1]));
        if ((R.U8(At + 2) >> 1) != 0)
            SetColorAttributes(R, At + 2, Side->AddElement(QStringLiteral("color")));
    }
}

// Writes one xf for either list. CellXfs tells which one is being filled, as it changes how the
// apply bits are read.
void AddXf(const TXlsbRecord& R, THtXMLNode* List, bool CellXfs)
{
    static const char* const Horizontal[] = {"left", "center", "right", "fill", "justify"};
    static const char* const Vertical[] = {"top", "center", "bottom", "justify", "distribute"};
    static const char* const Applies[] = {"applyNumberFormat", "applyFont", "applyAlignment", "applyBorder",
                                          "applyFill"};
    THtXMLNode* Xf = List->AddElement(QStringLiteral("xf"));
    Xf->SetAttr(QStringLiteral("numFmtId"), QString::number(R.U16(2)));
    Xf->SetAttr(QStringLiteral("fontId"), QString::number(R.U16(4)));
    Xf->SetAttr(QStringLiteral("fillId"), QString::number(R.U16(6)));
    Xf->SetAttr(QStringLiteral("borderId"), QString::number(R.U16(8)));
    const int Bits = R.U16(12);
    THtXMLNode* Alignment = Xf->AddElement(QStringLiteral("alignment"));
    // Horizontal alignment sits in bits 0 to 2, vertical in bits 3 to 5 and wrapping in bit 6.
    // Bits of 0x4A give H = 2 and V = 1, both "center", with wrapping on. Horizontal 0 has no name
    // and writes nothing, while vertical 0 is "top".
    const int H = Bits & 7, V = (Bits >> 3) & 7;
    if (H >= 1 && H <= 5)
        Alignment->SetAttr(QStringLiteral("horizontal"), QLatin1String(Horizontal[H - 1]));
    if (V <= 4)
        Alignment->SetAttr(QStringLiteral("vertical"), QLatin1String(Vertical[V]));
    if (Bits & 0x40)
        Alignment->SetAttr(QStringLiteral("wrapText"), QStringLiteral("true"));
    const int Apply = R.U8(14);
    // A cell xf gets all five attributes whatever its bits say. In a style xf a set bit leaves the
    // attribute out: Apply = 0x02 omits applyFont and writes the other four.
    for (int Bit = 0; Bit < 5; ++Bit)
        if (CellXfs || !(Apply & (1 << Bit)))
            Xf->SetAttr(QLatin1String(Applies[Bit]), QStringLiteral("1"));
}

}  // namespace

// Moves Pos past the header to the record's data. Returns false when no byte is left, or when the
// bytes end inside a two-byte type; a size cut short by the end keeps the bits read so far.
bool XlsbReadRecordHeader(const QByteArray& Bytes, qsizetype& Pos, TXlsbRecordHeader& Header)
{
    if (Pos >= Bytes.size())
        return false;
    const int First = quint8(Bytes[Pos++]);
    Header.Type = First;
    if (First & 0x80) {
        if (Pos >= Bytes.size())
            return false;
        // The high bit of the first byte announces a second one, which supplies bits 7 to 13.
        // Bytes 9C 01 give 28 + 128 = 156, the type of XlsbSheet. The mask drops the second byte's
        // own high bit.
        Header.Type = ((quint8(Bytes[Pos++]) << 7) & 0x3FFF) | (First & 0x7F);
    }
    Header.Size = 0;
    // The size comes in groups of seven bits, lowest first, with the high bit meaning that more
    // follow. Bytes 90 01 give 16 + 128 = 144. Four groups are the limit, so the size stays below
    // 2^28.
    for (int i = 0; i < 4 && Pos < Bytes.size(); ++i) {
        const int Byte = quint8(Bytes[Pos++]);
        Header.Size |= qint64(Byte & 0x7F) << (7 * i);
        if (!(Byte & 0x80))
            break;
    }
    return true;
}

// The one bounds check that the wider reads below rest on: a field partly or wholly outside the
// record reads its absent bytes as zero. Callers can therefore read fixed offsets without testing
// the record's size first.
quint8 TXlsbRecord::U8(qsizetype At) const
{
    return At >= 0 && At < FData.size() ? quint8(FData[At]) : 0;
}

quint16 TXlsbRecord::U16(qsizetype At) const
{
    return quint16(U8(At) | (U8(At + 1) << 8));
}

quint32 TXlsbRecord::U32(qsizetype At) const
{
    return quint32(U16(At)) | (quint32(U16(At + 2)) << 16);
}

// The bits are assembled from little-endian halves and copied into the double, which avoids both
// alignment and aliasing trouble.
double TXlsbRecord::F64(qsizetype At) const
{
    const quint64 Bits = quint64(U32(At)) | (quint64(U32(At + 4)) << 32);
    double Value;
    std::memcpy(&Value, &Bits, sizeof Value);
    return Value;
}

// Reads a 32-bit count of UTF-16 units followed by the units, and moves Pos behind them. A zero or
// negative count gives empty text and moves Pos by the four count bytes alone.
QString XlsbReadWideString(const TXlsbRecord& Record, qsizetype& Pos)
{
    const qint32 Length = Record.I32(Pos);
    Pos += 4;
    if (Length <= 0)
        return {};
    // The count comes from the file, so the allocation is held to the units that the record really
    // contains.
    const qsizetype Units = std::min<qsizetype>(Length, std::max<qsizetype>(0, (Record.Size() - Pos) / 2));
    QString Text(Units, Qt::Uninitialized);
    for (qsizetype i = 0; i < Units; ++i)
        Text[i] = QChar(Record.U16(Pos + 2 * i));
    // Pos moves by the declared length, not by the units read. After a truncated string it lies
    // past the end, so the next field reads as zero instead of as leftover text.
    Pos += 2 * qsizetype(Length);
    return Text;
}

// Calls Handle for the records in stream order. A record refers to the memory of Bytes without
// copying it, so a handler must copy whatever it wants to keep.
void ForEachXlsbRecord(const QByteArray& Bytes, const std::function<void(int Type, const TXlsbRecord& Record)>& Handle)
{
    qsizetype Pos = 0;
    TXlsbRecordHeader Header;
    while (XlsbReadRecordHeader(Bytes, Pos, Header)) {
        // A size larger than the bytes left is cut to them, so the last record may be shorter than
        // declared and the walk then ends.
        const qsizetype Size = qsizetype(std::min<qint64>(Header.Size, Bytes.size() - Pos));
        Handle(Header.Type, TXlsbRecord(QByteArrayView(Bytes.constData() + Pos, Size)));
        Pos += Size;
    }
}

// --- TXLSXDocument

std::unique_ptr<THtXMLNode> TXLSXDocument::LoadBinaryPart(const QString& FileName, const TBinaryConverter& Converter)
{
    // An absent part gives an empty dummy tree instead of null, so the caller has a root to search
    // either way.
    if (Package->IndexOf(FileName) < 0)
        return THtXMLNode::Create(QStringLiteral("<dummy/>"));
    QByteArray Bytes;
    ZipReadFile(*Package, FileName, Bytes);
    return Converter(*this, Bytes);
}

std::unique_ptr<THtXMLNode> TXLSXDocument::ConvertBinaryWorkbook(TXLSXDocument&, const QByteArray& Bytes)
{
    auto Root = THtXMLNode::Create(QStringLiteral("<workbook><sheets/></workbook>"));
    THtXMLNode* Sheets = Root->NodebyName(u"sheets");
    ForEachXlsbRecord(Bytes, [Sheets](int Type, const TXlsbRecord& R) {
        if (Type != XlsbSheet)
            return;
        // The relationship id and the name lie one behind the other, so they must be read in this
        // order: the first read leaves Pos at the start of the second.
        qsizetype Pos = 8;
        const QString RelId = XlsbReadWideString(R, Pos);
        const QString Name = XlsbReadWideString(R, Pos);
        THtXMLNode* Sheet = Sheets->AddElement(QStringLiteral("sheet"));
        Sheet->SetAttr(QStringLiteral("sheetId"), QString::number(R.U32(4)));
        Sheet->SetAttr(QStringLiteral("r:id"), RelId);
        Sheet->SetAttr(QStringLiteral("name"), Name);
    });
    return Root;
}

std::unique_ptr<THtXMLNode> TXLSXDocument::ConvertBinaryStyles(TXLSXDocument&, const QByteArray& Bytes)
{
    auto Root = THtXMLNode::Create(QStringLiteral(
        "<styleSheet><numFmts/><fonts/><fills/><borders/><cellStyleXfs/><cellXfs/><cellStyles/></styleSheet>"));
    THtXMLNode* CellXfs = Root->NodebyName(u"cellXfs");
    THtXMLNode* StyleXfs = Root->NodebyName(u"cellStyleXfs");
    // Xf records look the same in both lists; only the begin record before them tells where they
    // belong. Current holds that choice between records and starts with the style list.
    THtXMLNode* Current = StyleXfs;
    ForEachXlsbRecord(Bytes, [&](int Type, const TXlsbRecord& R) {
        switch (Type) {
        case XlsbFont: AddFont(R, Root->NodebyName(u"fonts")); break;
        case XlsbNumberFormat: {
            qsizetype Pos = 2;
            THtXMLNode* Format = Root->NodebyName(u"numFmts")->AddElement(QStringLiteral("numFmt"));
            Format->SetAttr(QStringLiteral("formatCode"), XlsbReadWideString(R, Pos));
            Format->SetAttr(QStringLiteral("numFmtId"), QString::number(R.U16(0)));
            break;
        }
        case XlsbFill: AddFill(R, Root->NodebyName(u"fills")); break;
        case XlsbBorder: AddBorder(R, Root->NodebyName(u"borders")); break;
        case XlsbXf: AddXf(R, Current, Current == CellXfs); break;
        case XlsbBeginCellXfs: Current = CellXfs; break;
        case XlsbBeginCellStyleXfs: Current = StyleXfs; break;
        default: break;
        }
    });
    return Root;
}

void TXLSXDocument::LoadBinarySharedStrings()
{
    const QString Name = QStringLiteral("xl/sharedStrings.bin");
    if (Package->IndexOf(Name) < 0)
        return;
    QByteArray Bytes;
    ZipReadFile(*Package, Name, Bytes);
    std::map<int, QString> FontCss;
    // Builds the CSS of one font and caches it by index, since many runs share few fonts. An index
    // outside FFontList, such as the -1 used for text before the first run, gives empty CSS.
    auto RunFontCss = [&](int Font) -> QString {
        if (Font < 0 || Font >= int(FFontList.size()))
            return {};
        auto Found = FontCss.find(Font);
        if (Found != FontCss.end())
            return Found->second;
        const THtXMLNode* F = FFontList[std::size_t(Font)];
        QString Css;
        const bool Bold = F->NodebyName(u"b"), Italic = F->NodebyName(u"i");
        if (Bold)
            Css += QStringLiteral("font-weight:bold;");
        if (Italic)
            Css += QStringLiteral("font-style:italic;");
        const THtXMLNode* Size = F->NodebyName(u"sz");
        if (Size && IsSafeCssValue(Size->GetAttribute(u"val")))
            Css += QStringLiteral("font-size:") + Size->GetAttribute(u"val") + QStringLiteral("pt;");
        const QString Color = XlsxColorFromNode(*this, F->NodebyName(u"color"));
        if (!Color.isEmpty())
            Css += QStringLiteral("color:") + Color + u';';
        if (const THtXMLNode* FontName = F->NodebyName(u"name"))
            Css += QStringLiteral("font-family:'") + CssEscapeFontFamily(FontName->GetAttribute(u"val"), false)
                   + QStringLiteral("';");
        // Black, normal weight and normal style are written out, because a span would otherwise
        // inherit a colour, bold or italic from the elements around it.
        if (Color.isEmpty())
            Css += QStringLiteral("color:#000000;");
        if (!Bold)
            Css += QStringLiteral("font-weight:normal;");
        if (!Italic)
            Css += QStringLiteral("font-style:normal;");
        return FontCss.emplace(Font, Css).first->second;
    };
    ForEachXlsbRecord(Bytes, [&](int Type, const TXlsbRecord& R) {
        if (Type != XlsbStringItem)
            return;
        const bool RichBit = R.U8(0) & 1;
        qsizetype Pos = 1;
        TExcelSharedString Entry{XlsbReadWideString(R, Pos), false};
        // The text is cut before the runs are read, so run positions are checked against the text
        // that is really kept.
        CutCellText(*this, Entry.Text);
        if (RichBit && !TextOnly && R.Size() - Pos >= 4) {
            const QString& Text = Entry.Text;
            // Each run takes four bytes, a position and a font index. The declared count is held
            // to the runs that fit behind it.
            const qint64 Count = std::min<qint64>(R.U32(Pos), (R.Size() - Pos - 4) / 4);
            QString Html;
            int Previous = 0, PreviousFont = -1;
            bool Any = false;
            // Closes the run that began at Previous, in that run's font. For "abcdef" with a
            // single run at 3, "abc" gets a span with empty CSS and "def" one with the run's font.
            // A run at 0 emits nothing first, and of two runs at one position the later one wins.
            auto Emit = [&](int To) {
                if (To > Previous)
                    Html += QStringLiteral("<span style=\"") + RunFontCss(PreviousFont) + QStringLiteral("\">")
                            + Escaped(Text.mid(Previous, To - Previous)) + QStringLiteral("</span>");
            };
            for (qint64 k = 0; k < Count; ++k) {
                const qsizetype At = Pos + 4 + 4 * k;
                int Position = R.U16(At);
                // A position between the halves of a surrogate pair moves behind the pair, as
                // splitting it would leave two invalid characters in separate spans.
                if (Position > 0 && Position < Text.size() && Text[Position].isLowSurrogate()
                    && Text[Position - 1].isHighSurrogate())
                    ++Position;
                // Runs past the text or behind an earlier run are dropped, so the pieces stay in
                // order and no text is repeated.
                if (Position >= Text.size() || Position < Previous)
                    continue;
                Emit(Position);
                Previous = Position;
                PreviousFont = R.U16(At + 2);
                Any = true;
            }
            if (Any) {
                Emit(int(Text.size()));
                // Text refers to Entry.Text, so the HTML is built apart and assigned only after
                // the last piece is taken. From here the entry holds escaped markup, which Rich
                // records; an entry without usable runs stays plain and unescaped.
                Entry.Text = Html;
                Entry.Rich = true;
            }
        }
        // Empty strings are added too, because cells refer to entries by position.
        FSharedStrings.push_back(std::move(Entry));
    });
}

// Fills FCurrentSheet, which must be set beforehand. Cell records carry a column but no row, so
// they belong to the last row header accepted.
void TXLSXDocument::ReadBinaryWorksheet(const QByteArray& Bytes)
{
    TExcelSheet& S = *FCurrentSheet;
    // CurrentRow is -1 while cells have no row to go to. CapRow is the first row refused by the
    // preview cap or the budget, INT_MAX until then. The two counters hold the accepted rows that
    // RowBeyondPreviewCap judges the next one by.
    int CurrentRow = -1, CapRow = INT_MAX, HiddenSeen = 0, VisibleSeen = 0;
    bool SkipCells = false;
    ForEachXlsbRecord(Bytes, [&](int Type, const TXlsbRecord& R) {
        if (Type == XlsbRowHeader) {
            const int Row = R.I32(0);
            const bool Hidden = R.U8(11) & 0x10;
            // Cleared before any check, so the cells of a refused row are dropped instead of
            // landing in the row before it.
            CurrentRow = -1;
            if (IsBadRef(Row, 0)) {
                // A row that fails only the first test is reported as beyond the sheet, with its
                // one-based number; one that fails both is skipped silently.
                if (!IsBadCellRef(Row, 0))
                    ReportBeyondSheetOnce(QStringLiteral("row ") + CutCount(qint64(Row) + 1));
                return;
            }
            // Asked only until a cap is set, so the row cap is reported once at most.
            if (CapRow == INT_MAX
                && RowBeyondPreviewCap(Row, MaxItems, HiddenSeen, S.RowsHiddenByDefault, Hidden, VisibleSeen)) {
                CapRow = Row;
                ReportRowCapCut(*this, Row, S.Name, MaxItems);
            }
            // ReserveRow reports the cell budget's cut.
            if (Row >= CapRow || !ReserveRow(Row)) {
                // Rows at or past the cap are refused before ReserveRow is called and so use no
                // budget. The minimum keeps the earliest cut.
                CapRow = std::min(CapRow, Row);
                return;
            }
            FUsedRows = std::max(FUsedRows, Row + 1);
            if (Row >= S.RowCount)
                S.SetRowCount(Row + 1);
            CurrentRow = Row;
            TExcelRow& Rec = S.Rows[std::size_t(Row)];
            Rec.Present = true;
            if (Hidden)
                Rec.Flags |= 0x20;
            Hidden ? ++HiddenSeen : ++VisibleSeen;
            // A hidden row past the item limit keeps its record and height, but its cells are not
            // created.
            SkipCells = Hidden && Row >= MaxItems;
            S.SetRowHeightPixels(Row, TwipsToPixels(R.U16(8)));
            Rec.HasFormat = R.U8(11) & 0x40;
            Rec.Xf = std::clamp<qint32>(R.I32(4), 0, 0xFFFF);
            return;
        }
        const bool CellRecord = (Type >= XlsbBlank && Type <= XlsbFormulaError) || Type == XlsbRichString;
        if (CellRecord) {
            if (CurrentRow < 0 || SkipCells)
                return;
            const int Column = R.I32(0);
            if (IsBadRef(CurrentRow, Column)) {
                if (!IsBadCellRef(CurrentRow, Column))
                    ReportBeyondSheetOnce(QStringLiteral("cell ") + SheetCellName(CurrentRow, Column));
                return;
            }
            if (!ReserveCell(CurrentRow, Column)) {
                // When the budget runs out within a row, the cells already made stay, the rest of
                // the row is dropped, and this row becomes the cap for later rows and merges.
                CapRow = CurrentRow;
                CurrentRow = -1;
                return;
            }
            TExcelCell& Cell = EnsureCell(CurrentRow, Column);
            Cell.Xf = R.U16(4);
            // The cell's value starts at byte 8, behind the column and the format index. Blank
            // records end there and leave just the format.
            qsizetype Pos = 8;
            switch (Type) {
            case XlsbRk: {
                const double Value = ExcelRkValue(R.U32(8));
                Cell.Kind = 1;
                Cell.General = true;
                Cell.Value = Value;
                Cell.Text = CellNumberText(Value);
                break;
            }
            case XlsbReal:
            case XlsbFormulaNumber:
                Cell.Kind = 1;
                Cell.General = true;
                Cell.Value = R.F64(8);
                Cell.Text = CellNumberText(Cell.Value);
                break;
            case XlsbError:
            case XlsbFormulaError:
                Cell.Kind = 3;
                Cell.Text = ExcelErrorText(R.U8(8));
                break;
            case XlsbBool:
            case XlsbFormulaBool:
                Cell.Kind = 2;
                // A value other than 0 or 1 sets the kind but no text.
                if (R.U8(8) <= 1)
                    Cell.Text = R.U8(8) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                break;
            case XlsbString:
            case XlsbFormulaString:
                Cell.Text = XlsbReadWideString(R, Pos);
                CutCellText(*this, Cell.Text);
                break;
            case XlsbRichString:
                // A flag byte precedes the text here, so it starts one byte later than in the
                // plain string records. The formatting runs behind it are not read.
                Pos = 9;
                Cell.Text = XlsbReadWideString(R, Pos);
                CutCellText(*this, Cell.Text);
                break;
            case XlsbSharedString: {
                const qint32 Index = R.I32(8);
                // Text and Rich must be copied together, since Rich tells whether the text is
                // already HTML. An index outside the list leaves the cell without text.
                if (Index >= 0 && Index < qint64(FSharedStrings.size())) {
                    Cell.Text = FSharedStrings[std::size_t(Index)].Text;
                    Cell.Rich = FSharedStrings[std::size_t(Index)].Rich;
                }
                break;
            }
            default: break;
            }
            return;
        }
        switch (Type) {
        case XlsbColumnInfo:
            // The width is in 256ths of a character, at seven pixels each: 2560 gives 10
            // characters and 70 pixels. The cap of one million holds back absurd widths.
            S.ColumnRanges.push_back(
                {R.I32(0), R.I32(4), R.I32(12), float(std::min(R.U32(8) / 256.0 * 7, 1e6)), bool(R.U16(16) & 1)});
            break;
        case XlsbDimension: {
            // The announced size is taken whole or not at all, and only the columns grow from it.
            // The product needs 64 bits: 1048576 rows by 16384 columns do not fit an int.
            const int LastRow = R.I32(4), LastColumn = R.I32(12);
            // The announced size is taken only as far as the budget allows.
            if (!IsBadRef(LastRow, LastColumn) && (qint64(LastRow) + 1) * (LastColumn + 1) <= FCellsLeft
                && S.Columns.size() < std::size_t(LastColumn) + 1)
                S.Columns.resize(std::size_t(LastColumn) + 1, TExcelCol{64, false, 0});
            break;
        }
        case XlsbMergedCell: {
            // The range is judged by the rows and columns filled so far, so merge records take
            // effect only behind the cells they cover. With 10 rows and a last used column of 3, a
            // merge of rows 2 to 1048575 and columns 1 to 16383 shrinks to rows 2 to 9 and columns
            // 1 to 3.
            const TXlsxCellRange Range{R.I32(0), R.I32(4), R.I32(8), R.I32(12)};
            if (IsBadRef(Range.FirstRow, Range.FirstColumn) || IsBadRef(Range.LastRow, Range.LastColumn)
                || Range.FirstRow >= CapRow || Range.FirstRow >= S.RowCount || Range.FirstColumn > S.MaxColumnUsed)
                break;
            // Merges cover only the used range, so they never grow the grid.
            const TXlsxCellRange Used{Range.FirstRow, std::min({Range.LastRow, CapRow - 1, S.RowCount - 1}),
                                      Range.FirstColumn, std::min(Range.LastColumn, S.MaxColumnUsed)};
            // Also drops ranges whose last row or column lies before the first.
            if (Used.LastRow >= Used.FirstRow && Used.LastColumn >= Used.FirstColumn)
                ApplyMerge(Used);
            break;
        }
        case XlsbSheetFormat:
            // RowBeyondPreviewCap is given the hidden default, so this record affects only the row
            // headers that follow it.
            S.DefaultRowHeight = TwipsToPixels(R.U16(6));
            S.RowsHiddenByDefault = R.U16(8) & 0x02;
            break;
        default: break;
        }
    });
}
