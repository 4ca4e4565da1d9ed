#pragma once
// The binary workbook reader: the BIFF record streams of the "Workbook"
// (BIFF8) and "Book" (BIFF5) streams of a compound file, and bare BIFF2-4
// files. Parsing reads the records (decrypting RC4-protected workbooks),
// decodes the shared strings and replays the records into one sheet per
// worksheet; the sheets write the HTML, the cell formats the style sheet.

#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_document.h"
#include "pressbench/office/base/sheet_guards.h"
#include "pressbench/office/sheets/excel/excel_drawing.h"
#include "pressbench/office/sheets/excel/excel_rc4.h"
#include "pressbench/office/sheets/excel/excel_records.h"
#include "pressbench/office/sheets/excel/excel_sheet.h"

#include <QHash>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <vector>

struct TExcelSharedString
{
    QString Text;
    bool Rich = false;  // the text is HTML
};

class TExcelDocument : public THtOfficeBinaryDocument, public ISheetCellFormats
{
    HT_OFFICE_DOCUMENT_CLASS(TExcelDocument)

public:
    // Drawings are left out of text-only reads, so the text needs no image
    // converter.
    static constexpr bool TextOnlySupport = true;

    TExcelDocument();
    ~TExcelDocument() override;

    std::vector<quint32> Palette;  // colour indexes 8 and up
    std::array<quint32, 10> ThemeColors;
    std::vector<TExcelSharedString> SharedStrings;
    std::vector<int> FormatRecords;  // record indexes of the XF records
    bool IsBiff8 = true;
    std::vector<std::unique_ptr<TExcelSheet>> Sheets;
    bool Encrypted = false;
    TExcelRC4 Cipher;
    TExcelRecords Records;
    int DefaultColumnWidth = 0;
    TExcelSheet* CurrentSheet = nullptr;
    quint16 CodePage = 1252;
    int LabelCodePage = 0;
    // Days added to dates: 1462 when the workbook counts them from 1904.
    int DateBase = 0;
    std::map<int, QString> NumberFormats;  // the workbook's format records by index
    std::vector<TOfficeImage> Pictures;    // the drawing group's picture store
    // Blank cells that row records and merges may create in the whole
    // workbook, so that a small file cannot ask for work out of proportion.
    qint64 ExtendedCellBudget = qint64(1) << 19;
    qint64 MergedCellBudget = qint64(1) << 19;

    void Parse() override;
    void GetHTML(QString& HTML) override;
    void GetText(QString& Text, const THtTextCallback& OnText) override;
    void GetStyles(QString& CSS) override;
    int PartCount() override { return int(Sheets.size()); }
    TOfficeObject* GetPart(int Index) override;
    const TOfficeImage* ImageData(int Index) override;
    quint32 GetSchemeColor(quint32 Index) override;

    // The n-th FONT record, counting from 0 with index 4 skipped; null when
    // there is none.
    const TExcelRecord* FontRecord(int N) const;
    const TExcelRecord* XfRecord(int Index) const;
    const TExcelRecord* XfExtRecord(int Index) const;

    void CellFormatCss(int Xf, TCSSStyleSet& Set) override;
    bool ResolvesZeroXfTo15() const override { return true; }

private:
    void ReadRecords(const QByteArray& Stream);
    void ReadPalette(const TExcelRecord& Record);
    void ReadSharedStrings(const TExcelRecord& Sst);
    // The escaped inline style of a rich text run in font FontIndex (empty
    // for a font the workbook lacks).
    QString RunStyle(int FontIndex) const;
    // Styles holds the run style of each font met so far (fonts and palette
    // stay as they are while the string table is read).
    QString RichTextHtml(const QString& Text, const QByteArray& Runs, QHash<int, QString>& Styles) const;
    void FindLabelCodePage();
    void FindDateBase();
    void CollectSheetNames();
    void Replay();
    QString DecodeBytes(const QByteArray& Bytes) const;
    // A FORMAT record (0x041E, BIFF2-3 0x001E) into NumberFormats.
    void ReadNumberFormat(const TExcelRecord& Record);
    QString BoundSheetName(const TExcelRecord& Record) const;
    QString ReadStringRecord(const TExcelRecord& Record) const;
    void NewSheet();

    std::vector<int> FFontRecords;
    std::map<int, int> FXfExtRecords;
    const TExcelRecord* FSst = nullptr;
    std::map<int, QString> FBofNames;  // by record index
    bool FNamesKnown = false;

    friend class TExcelReplay;
};

// The converter registered for "XLS".
class TXLSConverterInt : public TOfficeConverterInt<TExcelDocument>
{};
