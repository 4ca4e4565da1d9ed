#include "pressbench/office/sheets/excel/excel_workbook.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/cdf_container.h"
#include "pressbench/office/base/office_colors.h"
#include "pressbench/office/base/office_settings.h"
#include "pressbench/office/base/sheet_number_format.h"
#include "pressbench/office/base/text_decoders.h"
#include "pressbench/office/sheets/excel/excel_formats_css.h"
#include "pressbench/office/sheets/excel/excel_numbers.h"
#include "pressbench/office/word/word_sections.h"
#include "pressbench/office/word/word_w95_codepages.h"

#include <QBuffer>

#include <cstring>

#include <algorithm>
#include <climits>

namespace {

constexpr int MaxBiffColumn = 255;
// Characters of drawing markup that the sheets of a workbook may hold.
constexpr qint64 MaxDrawingMarkup = qint64(1) << 26;

QString Escaped(const QString& Text)
{
    QString Result;
    EscapeHTMLEntities(Text, -1, Result);
    return Result;
}

const char* const PaperSizes[] = {
    "8.5in 11in",  "8.5in 11in",  "11in 17in",   "17in 11in",   "8.5in 14in",      "5.5in 8.5in",   "7.25in 10.5in",
    "A3",          "A4",          "A4",          "A5",          "250mm 354mm",     "182mm 257mm",   "8.5in 13in",
    "215mm 275mm", "10in 14in",   "11in 17in",   "8.5in 11in",  "3.875in 8.875in", "4.125in 9.5in", "4.5in 10.375in",
    "4in 11in",    "5in 11.5in",  "432mm 559mm", "559mm 864mm", "864mm 1118mm",    "110mm 220mm",   "162mm 229mm",
    "324mm 458mm", "229mm 324mm", "114mm 162mm", "114mm 229mm", "250mm 353mm",     "176mm 250mm",   "176mm 125mm",
    "110mm 230mm",
};

// The code page a font's character set names; the Western and OEM sets
// name none, so that they do not outvote the others.
int CharsetCodePage(int Charset)
{
    return Charset == 0 || Charset == 255 ? 0 : std::max(CodePageOfCharset(Charset), 0);
}

bool IsSheetRecordOfChart(quint16 Type)
{
    switch (Type) {
    case 0x0003:
    case 0x0004:
    case 0x0006:
    case 0x002A:
    case 0x002B:
    case 0x0055:
    case 0x007D:
    case 0x00BD:
    case 0x00BE:
    case 0x00D6:
    case 0x00E5:
    case 0x00FD:
    case 0x0201:
    case 0x0203:
    case 0x0204:
    case 0x0205:
    case 0x0208:
    case 0x0225:
    case 0x027E:
    case 0x04BC:
    case 0x00A1: return true;
    default: return false;
    }
}

bool IsCellRecord(quint16 Type)
{
    switch (Type) {
    case 0x0003:
    case 0x0004:
    case 0x0006:
    case 0x00BD:
    case 0x00BE:
    case 0x00D6:
    case 0x00FD:
    case 0x0201:
    case 0x0203:
    case 0x0204:
    case 0x0205:
    case 0x027E: return true;
    default: return false;
    }
}

// A boolean or error value as its cell shows it.
QString BoolOrErrorText(quint8 Value, bool Error)
{
    if (Error)
        return ExcelErrorText(Value);
    return Value ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace

// One pass over the records into the sheets: chart substreams kept out,
// the row cap applied per sheet.
class TExcelReplay
{
public:
    explicit TExcelReplay(TExcelDocument& ADoc) : Doc(ADoc) {}
    void Run();

private:
    void Record(int Index);
    bool BeyondRowCap(const TExcelRecord& R, bool IsRow);
    void Row(const TExcelRecord& R);
    TExcelCell* Cell(int Row, int Column, int Xf);
    TExcelCell* Cell(const TExcelRecord& R) { return Cell(R.U16(0), R.U16(2), R.U16(4)); }
    void SetNumber(TExcelCell& C, double Value, int XfIndex, bool FromRk, bool LowerFormat);
    void Formula(int Index);
    void SetText(TExcelCell& C, QString Text);
    void Label(const TExcelRecord& R);
    void ColumnInfo(const TExcelRecord& R);
    void Setup(const TExcelRecord& R);
    void SheetChanged();
    void DrawSheet();

    TExcelDocument& Doc;
    std::vector<bool> ChartStack;
    bool InChart = false;
    int Threshold = INT_MAX;
    int HiddenSeen = 0;
    int VisibleSeen = 0;
    qint64 ExtendedCells = 0;
    qint64 MergeBudget = Doc.MergedCellBudget;
    bool FirstSheetChange = true;
    bool FirstNamedByBof = false;
    // Drawings are read from binary workbooks when pictures are wanted.
    const bool ReadDrawings = Doc.IsBiff8 && Doc.GetImagesEnabled();
    TExcelSheetDrawing Drawing;
    qint64 DrawingBudget = MaxDrawingMarkup;
};

void TExcelReplay::Run()
{
    for (int i = 0; i < int(Doc.Records.size()); ++i)
        Record(i);
    DrawSheet();
    if (Doc.FNamesKnown)
        for (std::size_t s = 1; s < Doc.Sheets.size(); ++s)
            if (Doc.Sheets[s]->Rows.empty())
                Doc.Sheets[s]->Name.clear();
}

void TExcelReplay::SheetChanged()
{
    Threshold = INT_MAX;
    HiddenSeen = 0;
    VisibleSeen = 0;
}

void TExcelReplay::DrawSheet()
{
    if (!Drawing.Empty())
        Drawing.Draw(Doc, *Doc.CurrentSheet, std::min(Threshold, Doc.MaxItems), DrawingBudget);
}

bool TExcelReplay::BeyondRowCap(const TExcelRecord& R, bool IsRow)
{
    if (R.Size() < 2)
        return false;
    const int Row = R.U16(0);
    TExcelSheet& S = *Doc.CurrentSheet;
    // Past the cap, which was reported where it was reached.
    if (Row >= Threshold)
        return true;
    const bool Present = std::size_t(Row) < S.Rows.size() && S.Rows[std::size_t(Row)].Present;
    if (!IsRow && Present)
        return S.IsRowFlagHidden(Row) && Row >= Doc.MaxItems;
    if (!IsRow && S.RowsHiddenByDefault)
        return Row >= Doc.MaxItems;
    const bool Hidden = IsRow && R.Size() >= 14 && (R.U8(12) & 0x20);
    if (RowBeyondPreviewCap(Row, Doc.MaxItems, HiddenSeen, S.RowsHiddenByDefault, Hidden, VisibleSeen)) {
        Threshold = Row;
        ReportRowCapCut(Doc, Row, S.Name, Doc.MaxItems);
        return true;
    }
    return false;
}

void TExcelReplay::Row(const TExcelRecord& R)
{
    TExcelSheet& S = *Doc.CurrentSheet;
    const int Index = R.U16(0);
    if (S.Rows.size() < std::size_t(Index) + 1)
        S.Rows.resize(std::size_t(Index) + 16);
    S.RowCount = std::max(S.RowCount, Index + 1);
    TExcelRow& Row = S.Rows[std::size_t(Index)];
    Row.Height = R.U16(6);
    Row.RawXf = R.U16(14);
    Row.HasFormat = R.U8(12) & 0x80;
    Row.Xf = Row.RawXf & 0x0FFF;
    const std::size_t Through = std::min<std::size_t>(R.U16(4), MaxBiffColumn + 1);
    // Blank cells that row records announce stay within a budget, so that a
    // small file cannot make a huge grid.
    if (Row.Cells.size() < Through && ExtendedCells + qint64(Through) <= Doc.ExtendedCellBudget) {
        ExtendedCells += qint64(Through - Row.Cells.size());
        Row.Cells.resize(Through);
    }
    if (R.Size() > 13)
        Row.Flags = R.U16(12);
    Row.Present = true;
    const bool Hidden = Row.Flags & 0x20;
    if (Hidden) {
        ++HiddenSeen;
        if (Index >= Doc.MaxItems)
            Row.Cells.clear();
    } else {
        ++VisibleSeen;
    }
}

TExcelCell* TExcelReplay::Cell(int Row, int Column, int Xf)
{
    // Columns past the format's last one would only grow the grid.
    if (Column > MaxBiffColumn)
        return nullptr;
    TExcelSheet& S = *Doc.CurrentSheet;
    TExcelCell& C = S.GetCell(Row, Column);
    // Streams without ROW records still show the rows of their cells.
    S.RowCount = std::max(S.RowCount, Row + 1);
    C.Xf = quint16(Xf);
    return &C;
}

void TExcelReplay::SetNumber(TExcelCell& C, double Value, int XfIndex, bool FromRk, bool LowerFormat)
{
    C.Value = Value;
    const TExcelRecord* Xf = Doc.XfRecord(XfIndex);
    if (!Xf) {
        C.Text = ExcelGeneralText(Value);
        C.Kind = FromRk ? 1 : 0;
        C.General = true;
        return;
    }
    const int FormatIndex = Xf->U16(2);
    C.Kind = quint8(FormatIndex > 70 ? 0 : BuiltinNumberFormat(FormatIndex).Kind);
    // The workbook's own format records replace built-in ones of their index.
    const auto Own = Doc.NumberFormats.find(FormatIndex);
    if (Own != Doc.NumberFormats.end()) {
        C.Format = Own->second;
        if (FormatIndex > 70)
            C.Kind = quint8(NumberFormatCodeKind(C.Format));
    } else {
        C.Format = BuiltinFormattingCode(FormatIndex);
        if (LowerFormat)
            C.Format = C.Format.toLower();
    }
    // A number in the General format is a number too: it stands at the right.
    C.General = C.Format.isEmpty() || IsGeneralFormatCode(C.Format);
    if (C.Kind == 0 && C.General)
        C.Kind = 1;
    C.Text = FormatExcelValue(C.Format, Value, Doc.DateBase);
}

void TExcelReplay::Formula(int Index)
{
    const TExcelRecord& R = *Doc.Records[std::size_t(Index)];
    TExcelCell* C = Cell(R);
    if (!C)
        return;
    if (R.U8(12) == 0xFF && R.U8(13) == 0xFF) {
        C->Text.clear();
        // Cached booleans and errors read as the cells that hold them.
        if (R.U8(6) == 1 || R.U8(6) == 2)
            C->Text = BoolOrErrorText(R.U8(8), R.U8(6) == 2);
        if (R.U8(6) != 0)
            return;
        for (int k = Index + 1; k <= Index + 2 && k < int(Doc.Records.size()); ++k)
            if (Doc.Records[std::size_t(k)]->RecordType == XlsString) {
                SetText(*C, Doc.ReadStringRecord(*Doc.Records[std::size_t(k)]));
                break;
            }
        return;
    }
    SetNumber(*C, R.F64(6), R.U16(4), false, true);
}

void TExcelReplay::SetText(TExcelCell& C, QString Text)
{
    CutCellText(Doc, Text);
    C.Text = std::move(Text);
}

void TExcelReplay::Label(const TExcelRecord& R)
{
    TExcelCell* C = Cell(R);
    if (!C)
        return;
    const int Length = R.U16(6);
    SetText(*C, Doc.IsBiff8 ? R.Biff8Chars(8, Length) : Doc.DecodeBytes(R.Data.mid(8, Length)));
}

void TExcelReplay::ColumnInfo(const TExcelRecord& R)
{
    TExcelSheet& S = *Doc.CurrentSheet;
    const int First = R.U16(0);
    const int Last = std::min<int>(R.U16(2), MaxBiffColumn);
    if (Last < First)
        return;
    if (S.Columns.size() < std::size_t(Last) + 1)
        S.Columns.resize(std::size_t(Last) + 1, TExcelCol{float(S.DefaultColumnWidth), false, 0});
    for (int c = First; c <= Last; ++c)
        S.Columns[std::size_t(c)] = TExcelCol{float(R.U16(4)) / 256.0f * 7.0f, bool(R.U16(8) & 1), R.U16(6)};
}

void TExcelReplay::Setup(const TExcelRecord& R)
{
    const int Flags = R.U16(10);
    if (Flags & 0x04)
        return;
    const int Paper = R.U16(0);
    if (Paper < 1 || Paper > 36)
        return;
    Doc.CurrentSheet->PageSize = QLatin1String(PaperSizes[Paper - 1])
                                 + (Flags & 0x42 ? QStringLiteral(" portrait") : QStringLiteral(" landscape"));
}

void TExcelReplay::Record(int Index)
{
    const TExcelRecord& R = *Doc.Records[std::size_t(Index)];
    const quint16 Type = R.RecordType;
    if (Type == XlsBof) {
        const int SubType = R.Size() >= 3 ? R.U8(2) : 0;
        if (SubType != 0x20)
            ChartStack.clear();
        ChartStack.push_back(SubType == 0x20);
        InChart = ChartStack.back();
    } else if (Type == XlsEof) {
        if (!ChartStack.empty())
            ChartStack.pop_back();
        InChart = !ChartStack.empty() && ChartStack.back();
        if (ChartStack.empty())
            DrawSheet();
    }
    if (InChart && IsSheetRecordOfChart(Type))
        return;
    if ((IsCellRecord(Type) || Type == 0x0208) && BeyondRowCap(R, Type == 0x0208))
        return;
    TExcelSheet& S = *Doc.CurrentSheet;
    switch (Type) {
    case 0x0003:
        if (TExcelCell* C = Cell(R))
            C->Text = ExcelGeneralText(R.F64(7));
        break;
    case 0x0004:
        if (TExcelCell* C = Cell(R)) {
            const QByteArray Bytes = R.Data.mid(8, R.U8(7));
            const unsigned CodePage = Doc.LabelCodePage ? unsigned(Doc.LabelCodePage) : Doc.CodePage;
            SetText(*C, CodePage ? BytesToUnicode(Bytes, CodePage) : AsciiBytesToString(Bytes, 0, Bytes.size()));
        }
        break;
    case 0x0006: Formula(Index); break;
    case 0x002A: S.ShowHeadings = R.U8(0) != 0; break;
    case 0x002B: S.Gridlines = R.U8(0) != 0; break;
    case 0x0055:
        Doc.DefaultColumnWidth = R.U16(0) * 8;
        S.DefaultColumnWidth = Doc.DefaultColumnWidth;
        break;
    case 0x007D: ColumnInfo(R); break;
    case 0x0085: S.Name = Doc.BoundSheetName(R); break;
    case 0x0092: Doc.ReadPalette(R); break;
    case 0x00A1: Setup(R); break;
    case 0x00BD: {
        const int Count = (R.Size() - 6) / 6;
        for (int i = 0; i < Count; ++i)
            if (TExcelCell* C = Cell(R.U16(0), R.U16(2) + i, R.U16(4 + 6 * i)))
                SetNumber(*C, ExcelRkValue(R.U32(6 + 6 * i)), C->Xf, false, true);
        break;
    }
    case 0x00BE: {
        const int Count = (R.Size() - 6) / 2;
        for (int i = 0; i < Count; ++i)
            Cell(R.U16(0), R.U16(2) + i, R.U16(4 + 2 * i));
        break;
    }
    case 0x00D6:
        if (!Doc.IsBiff8)
            if (TExcelCell* C = Cell(R))
                SetText(*C, BytesToUnicode(R.Data.mid(8, R.U16(6)), unsigned(Doc.LabelCodePage)));
        break;
    case 0x00E5: S.ApplyMerges(R.Data, Threshold, MergeBudget); break;
    case 0x00FD:
        if (TExcelCell* C = Cell(R)) {
            const quint32 StringIndex = R.U32(6);
            if (StringIndex < Doc.SharedStrings.size()) {
                C->Text = Doc.SharedStrings[StringIndex].Text;
                C->Rich = Doc.SharedStrings[StringIndex].Rich;
            }
        }
        break;
    case 0x0201: Cell(R); break;
    case 0x0203:
        if (TExcelCell* C = Cell(R))
            SetNumber(*C, R.F64(6), C->Xf, false, false);
        break;
    case 0x001E:
    case 0x041E: Doc.ReadNumberFormat(R); break;
    case 0x0204: Label(R); break;
    case 0x0205:
        if (TExcelCell* C = Cell(R))
            C->Text = BoolOrErrorText(R.U8(6), R.U8(7) != 0);
        break;
    case 0x0208: Row(R); break;
    case 0x00EC:
        if (ReadDrawings && !InChart)
            Drawing.AddDrawing(R);
        break;
    case 0x005D:
        if (ReadDrawings && !InChart)
            Drawing.AddObject(R);
        break;
    case 0x01B6:
        if (ReadDrawings && !InChart)
            Drawing.AddText(R);
        break;
    case 0x0225:
        if (R.Size() >= 2)
            S.RowsHiddenByDefault = R.U16(0) & 0x02;
        // Rows without a row record are drawn this high, so drawings
        // anchored to them keep their place.
        if (R.Size() >= 4)
            S.DefaultRowHeight = TwipsToPixels(R.U16(2));
        break;
    case 0x027E:
        if (TExcelCell* C = Cell(R))
            SetNumber(*C, ExcelRkValue(R.U32(6)), C->Xf, true, false);
        break;
    case XlsBof:
        if (R.Size() > 2 && R.U8(2) == 0x10) {
            DrawSheet();
            if (!S.Rows.empty()) {
                if (FirstSheetChange && Doc.FNamesKnown && !FirstNamedByBof)
                    Doc.Sheets.front()->Name.clear();
                FirstSheetChange = false;
                Doc.NewSheet();
                SheetChanged();
            }
            auto Name = Doc.FBofNames.find(Index);
            if (Name != Doc.FBofNames.end()) {
                Doc.CurrentSheet->Name = Name->second;
                if (Doc.CurrentSheet == Doc.Sheets.front().get())
                    FirstNamedByBof = true;
            }
        }
        break;
    default: break;
    }
}

// --- TExcelDocument

TExcelDocument::TExcelDocument()
    : ThemeColors{0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D, 0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646}
{}

TExcelDocument::~TExcelDocument() = default;

TOfficeObject* TExcelDocument::GetPart(int Index)
{
    if (Index < 0 || std::size_t(Index) >= Sheets.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return Sheets[std::size_t(Index)].get();
}

void TExcelDocument::NewSheet()
{
    Sheets.push_back(std::make_unique<TExcelSheet>(this));
    CurrentSheet = Sheets.back().get();
    CurrentSheet->DefaultColumnWidth = DefaultColumnWidth;
}

void TExcelDocument::Parse()
{
    IsBiff8 = true;
    const qint64 Start = InputStream->pos();
    QByteArray WorkbookStream;
    try {
        THtOfficeBinaryDocument::Parse();
    } catch (const EHtOfficeFileCorrupted&) {
        Container.reset();
    }
    if (Container) {
        if (Container->IndexOf(QStringLiteral("Workbook")) < 0) {
            IsBiff8 = false;
            WorkbookStream = Container->GetStreamByName(QStringLiteral("Book"));
        } else {
            WorkbookStream = Container->GetStreamByName(QStringLiteral("Workbook"));
        }
    } else {
        InputStream->seek(Start);
        const QByteArray Header = InputStream->peek(512);
        if (Header.isEmpty() || quint8(Header[0]) != 0x09)
            throw EHtOfficeFileCorrupted(QStringLiteral("Excel file is corrupted"));
        IsBiff8 = false;
        WorkbookStream = InputStream->readAll();
    }
    NewSheet();
    ReadRecords(WorkbookStream);
    FindLabelCodePage();
    FindDateBase();
    if (FSst)
        ReadSharedStrings(*FSst);
    CollectSheetNames();
    if (IsBiff8 && GetImagesEnabled())
        Pictures = ReadExcelPictureStore(*this);
    TExcelReplay(*this).Run();
    for (std::size_t i = 0; i < Sheets.size(); ++i) {
        Sheets[i]->LiftAnchorsFromHiddenRows();
        Sheets[i]->Number = int(i);
    }
}

void TExcelDocument::ReadRecords(const QByteArray& Stream)
{
    const qint64 Size = Stream.size();
    qint64 Pos = 0;
    TExcelRecord* Tail = nullptr;  // the last record of the current chain
    while (Pos < Size) {
        auto R = std::make_unique<TExcelRecord>();
        R->Offset = qint32(Pos);
        QByteArray Header = Stream.mid(Pos, 4);
        Header.append(QByteArray(4 - Header.size(), '\0'));
        R->RecordType = quint16(quint8(Header[0]) | (quint8(Header[1]) << 8));
        R->Length = quint16(quint8(Header[2]) | (quint8(Header[3]) << 8));
        R->Data = Stream.mid(Pos + 4, R->Length);
        if (R->Data.size() < R->Length)
            R->Data.append(QByteArray(R->Length - R->Data.size(), '\0'));
        if (Encrypted && R->RecordType != XlsBof && R->Length > 0)
            Cipher.Decrypt(Pos + 4, R->Data.data(), R->Length);
        Pos += 4 + R->Length;
        R->Index = int(Records.size());
        TExcelRecord* Current = R.get();
        Records.push_back(std::move(R));
        switch (Current->RecordType) {
        case XlsFilePass:
            Cipher.Setup(Current->Data, OfficeDefaultPassword());
            Encrypted = true;
            break;
        case XlsContinue:
            if (Tail)
                Tail->Continuation = Current;
            Tail = Current;
            continue;
        case XlsXf: FormatRecords.push_back(Current->Index); break;
        case XlsFont: FFontRecords.push_back(Current->Index); break;
        case XlsXfExt: FXfExtRecords.emplace(Current->U16(14), Current->Index); break;
        case XlsSst: FSst = Current; break;
        case 0x0142:
            if (Current->Size() >= 2)
                CodePage = Current->U16(0);
            break;
        default: break;
        }
        Tail = Current;
    }
}

void TExcelDocument::ReadPalette(const TExcelRecord& Record)
{
    const int Count = std::min<int>(Record.U16(0), (Record.Size() - 2) / 4);
    Palette.clear();
    for (int i = 0; i < Count; ++i) {
        const int At = 2 + 4 * i;
        Palette.push_back(0xFF000000u | PackRGB(Record.U8(At), Record.U8(At + 1), Record.U8(At + 2)));
    }
}

QString TExcelDocument::DecodeBytes(const QByteArray& Bytes) const
{
    return BytesToUnicode(Bytes, unsigned(LabelCodePage));
}

void TExcelDocument::ReadNumberFormat(const TExcelRecord& Record)
{
    // BIFF2-3 formats are numbered in file order; later ones carry their index.
    if (Record.RecordType == 0x001E) {
        NumberFormats[int(NumberFormats.size())] = DecodeBytes(Record.Data.mid(1, Record.U8(0)));
        return;
    }
    const int Index = Record.U16(0);
    NumberFormats[Index] =
        IsBiff8 ? Record.Biff8Chars(4, Record.U16(2)) : DecodeBytes(Record.Data.mid(3, Record.U8(2)));
}

void TExcelDocument::FindDateBase()
{
    DateBase = 0;
    for (const auto& R : Records) {
        if (R->RecordType == XlsEof)
            break;
        // DATEMODE: 1 for a workbook whose dates count from 1904.
        if (R->RecordType == 0x0022 && R->Size() >= 2) {
            DateBase = R->U16(0) == 1 ? 1462 : 0;
            break;
        }
    }
}

void TExcelDocument::FindLabelCodePage()
{
    LabelCodePage = 0;
    if (IsBiff8)
        return;
    for (const auto& R : Records) {
        if (R->RecordType == XlsEof)
            break;
        if (R->RecordType == 0x0042 && R->Size() >= 2) {
            const int Value = R->U16(0);
            LabelCodePage = Value == 0x8000 ? 10000 : Value == 0x8001 ? 1252 : Value;
            break;
        }
    }
    if (LabelCodePage != 0 || Records.empty())
        return;
    const TExcelRecord& First = *Records.front();
    if (First.RecordType != XlsBof || (First.U16(0) != 0x0500 && First.U16(0) != 0x0600))
        return;
    std::map<int, int> Counts;
    for (const auto& R : Records) {
        if (R->RecordType == XlsEof)
            break;
        if (R->RecordType == XlsFont && R->Size() > 12 && CharsetCodePage(R->U8(12)))
            ++Counts[R->U8(12)];
    }
    int Best = -1, BestCount = 0;
    for (const auto& [Charset, Count] : Counts)
        if (Count > BestCount) {
            Best = Charset;
            BestCount = Count;
        }
    if (Best >= 0)
        LabelCodePage = CharsetCodePage(Best);
}

void TExcelDocument::ReadSharedStrings(const TExcelRecord& Sst)
{
    if (Palette.empty())
        for (auto It = Records.rbegin(); It != Records.rend(); ++It)
            if ((*It)->RecordType == XlsPalette) {
                ReadPalette(**It);
                break;
            }
    qint64 Total = 0;
    for (const TExcelRecord* R = &Sst; R; R = R->Continuation)
        Total += R->Size();
    const qint64 Count = Sst.Size() > 8 ? std::min<qint64>(Sst.U32(4), std::max<qint64>(Total - 8, 0) / 3) : 0;
    SharedStrings.assign(std::size_t(Count), {});
    TExcelChainReader Reader(&Sst, 8, QStringLiteral("The shared string table ends inside a string"));
    QHash<int, QString> RunStyles;
    try {
        for (qint64 i = 0; i < Count; ++i) {
            const int Chars = Reader.U16();
            const int Flags = Reader.U8();
            const int Runs = Flags & 0x08 ? Reader.U16() : 0;
            const qint64 Extended = Flags & 0x04 ? Reader.U32() : 0;
            QString Text = Reader.Chars(Chars, Flags & 0x01, CodePage);
            CutCellText(*this, Text);
            if (Runs > 0) {
                QByteArray RunBytes;
                RunBytes.reserve(Runs * 4);
                for (int k = 0; k < Runs * 4; ++k)
                    RunBytes.append(char(Reader.U8()));
                SharedStrings[std::size_t(i)] = {RichTextHtml(Text, RunBytes, RunStyles), true};
            } else {
                SharedStrings[std::size_t(i)] = {Text, false};
            }
            Reader.Skip(Extended);
        }
    } catch (const EHtOfficeFileCorrupted&) {
        // The table keeps the strings read so far.
    }
}

QString TExcelDocument::RunStyle(int FontIndex) const
{
    QString Style;
    if (const TExcelRecord* Font = FontRecord(FontIndex)) {
        TCSSStyleSet Set;
        FontToCss(*this, *Font, Set);
        const std::pair<const char*, const char*> Defaults[] = {
            {"font-weight", "normal"}, {"font-style", "normal"}, {"text-decoration", "none"}, {"color", "#000000"}};
        for (const auto& [Name, Value] : Defaults)
            if (Set.GetValue(QString::fromLatin1(Name)).isEmpty())
                Set.SetValue(QLatin1String(Name), QLatin1String(Value));
        EscapeHTMLText(Set.AsString(), -1, Style);
    }
    return Style;
}

QString TExcelDocument::RichTextHtml(const QString& Text, const QByteArray& Runs, QHash<int, QString>& Styles) const
{
    struct TRun
    {
        int Position;
        int Font;
    };
    std::vector<TRun> List;
    for (int i = 0; i + 4 <= Runs.size(); i += 4)
        List.push_back(
            {quint8(Runs[i]) | (quint8(Runs[i + 1]) << 8), quint8(Runs[i + 2]) | (quint8(Runs[i + 3]) << 8)});
    if (List.empty())
        return Escaped(Text);
    QString Html = Escaped(Text.left(List.front().Position));
    for (std::size_t k = 0; k < List.size(); ++k) {
        const int From = std::min<int>(List[k].Position, int(Text.size()));
        const int To = k + 1 < List.size() ? std::min<int>(List[k + 1].Position, int(Text.size())) : int(Text.size());
        auto Style = Styles.constFind(List[k].Font);
        if (Style == Styles.constEnd())
            Style = Styles.insert(List[k].Font, RunStyle(List[k].Font));
        Html += QStringLiteral("<span style=\"") + *Style + QStringLiteral("\">")
                + Escaped(Text.mid(From, std::max(To - From, 0))) + QStringLiteral("</span>");
    }
    return Html;
}

QString TExcelDocument::BoundSheetName(const TExcelRecord& Record) const
{
    if (Record.Size() <= 7)
        return {};
    const int Length = Record.U8(6);
    if (!IsBiff8)
        return BytesToUnicode(Record.Data.mid(7, Length), unsigned(LabelCodePage));
    if (Record.U8(7) & 1) {
        QString Name;
        for (int i = 0; i < Length && 8 + 2 * i + 1 < Record.Size(); ++i)
            Name += QChar(Record.U16(8 + 2 * i));
        return Name;
    }
    return QString::fromLatin1(Record.Data.mid(8, Length));
}

void TExcelDocument::CollectSheetNames()
{
    struct TBound
    {
        quint32 Offset;
        QString Name;
        bool Used;
    };
    std::vector<TBound> Bounds;
    std::vector<int> Bofs;
    for (const auto& R : Records) {
        if (R->RecordType == 0x0085 && R->Size() > 5 && R->U8(5) == 0)
            Bounds.push_back({R->U32(0), BoundSheetName(*R), false});
        else if (R->RecordType == XlsBof && R->Size() > 2 && R->U8(2) == 0x10)
            Bofs.push_back(R->Index);
    }
    FNamesKnown = !Bounds.empty();
    // The unused sheet records by stream offset, first ones first.
    std::multimap<quint32, std::size_t> ByOffset;
    for (std::size_t i = 0; i < Bounds.size(); ++i)
        ByOffset.emplace(Bounds[i].Offset, i);
    std::vector<int> Left;
    for (int Bof : Bofs) {
        const quint32 Offset = quint32(Records[std::size_t(Bof)]->Offset);
        auto It = ByOffset.lower_bound(Offset);
        if (It == ByOffset.end() || It->first != Offset) {
            Left.push_back(Bof);
            continue;
        }
        TBound& Bound = Bounds[It->second];
        ByOffset.erase(It);
        Bound.Used = true;
        FBofNames[Bof] = Bound.Name;
    }
    auto Next = Bounds.begin();
    for (int Bof : Left) {
        Next = std::find_if(Next, Bounds.end(), [](const TBound& B) { return !B.Used; });
        if (Next == Bounds.end())
            break;
        Next->Used = true;
        FBofNames[Bof] = Next->Name;
    }
}

QString TExcelDocument::ReadStringRecord(const TExcelRecord& Record) const
{
    if (!IsBiff8)
        return BytesToUnicode(Record.Data.mid(2, Record.U16(0)), unsigned(LabelCodePage));
    QString Text;
    const int Count = Record.U16(0);
    bool Wide = Record.U8(2) & 1;
    const TExcelRecord* R = &Record;
    int Pos = 3;
    // A string cut short by its last continuation keeps what it holds.
    while (int(Text.size()) < Count && R) {
        if (Pos >= R->Size()) {
            R = R->Continuation;
            if (!R)
                break;
            Wide = R->U8(0) & 1;
            Pos = 1;
            continue;
        }
        if (Wide) {
            if (Pos + 1 >= R->Size()) {
                Pos = R->Size();
                continue;
            }
            Text += QChar(R->U16(Pos));
            Pos += 2;
        } else {
            Text += QChar(R->U8(Pos));
            Pos += 1;
        }
    }
    return Text;
}

const TExcelRecord* TExcelDocument::FontRecord(int N) const
{
    if (N > 4)
        --N;
    return N >= 0 && std::size_t(N) < FFontRecords.size() ? Records[std::size_t(FFontRecords[std::size_t(N)])].get()
                                                          : nullptr;
}

const TExcelRecord* TExcelDocument::XfRecord(int Index) const
{
    return Index >= 0 && std::size_t(Index) < FormatRecords.size()
               ? Records[std::size_t(FormatRecords[std::size_t(Index)])].get()
               : nullptr;
}

const TExcelRecord* TExcelDocument::XfExtRecord(int Index) const
{
    auto It = FXfExtRecords.find(Index);
    return It != FXfExtRecords.end() ? Records[std::size_t(It->second)].get() : nullptr;
}

void TExcelDocument::CellFormatCss(int Xf, TCSSStyleSet& Set)
{
    XfToCss(*this, Xf, Set);
}

void TExcelDocument::GetStyles(QString& CSS)
{
    CSS = ExcelStyleSheet(*this);
}

void TExcelDocument::GetHTML(QString& Result)
{
    SheetsToHTML(*this, Sheets, Result);
}

void TExcelDocument::GetText(QString& Result, const THtTextCallback& OnText)
{
    SheetsToText(Sheets, OnText, Result);
}
