#pragma once
// Comma- or semicolon-separated text as HTML tables. The text is walked with
// a cursor and refilled chunk by chunk, so a large file is never held whole:
// not even a row, which may run for the whole file.

#include "pressbench/textformats/text_document.h"

// What one table may hold. Rows and cells past them, and the characters of a
// field past its length, are left out and reported as a cut.
struct TCSVLimits
{
    int MaxRows = 1048576;
    int MaxColumns = 16384;
    qsizetype MaxFieldChars = qsizetype(1) << 20;
};

class TCSVDocument : public TTextDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TCSVDocument)

public:
    // Rows per table: a long file becomes a run of tables.
    static constexpr int RowsPerTable = 1000;

    TCSVLimits Limits;

    void Parse() override;
    void GetHTML(QString& AHTML) override;

    // "," unless the first line with a separator outside quotes holds more
    // semicolons than commas. Puts the cursor at the text's start.
    void DetectSeparator();
    void BuildTable(int Rows);
    // Parses the row at the cursor; False at the end of the text.
    bool ParseRow();

    QChar Separator() const { return FSeparator; }

protected:
    virtual void BeginRow();
    virtual void AddCell(const QString& Cell);
    virtual void EndRow();

private:
    // Reads behind the unparsed tail while little of it is left.
    void Refill();
    // Whether a character is at the cursor, after a refill.
    bool AtText();
    // Moves the unparsed tail to the text's start and reads the next chunk
    // behind it; False when nothing came.
    bool ReadBehind();
    // Adds the characters from the cursor up to the first that AStop
    // answers True for, or up to the end of the source, to ACell.
    template <class TStop>
    void TakeRun(QString& ACell, TStop AStop);
    void TakeQuoted(QString& ACell);
    // Whether a double quote lies between the cursor and the end of the
    // text read ahead (after a refill).
    bool QuoteCloses();
    // Adds the line break at the cursor (CR, LF or CR LF) to ACell as LF.
    void TakeLineBreak(QString& ACell);
    // Appends within the field length limit.
    void Keep(QString& ACell, const QChar* AChars, qsizetype ACount);
    // Whether the memory the process holds is past the conversion's ceiling.
    bool MemoryExceeded() const;

    qsizetype FCursor = 0;  // 0-based index into the text
    qsizetype FEnd = 0;
    // The index of the next double quote at or after the cursor as last
    // found, FEnd when there was none; -1: to be looked for.
    qsizetype FQuoteAt = -1;
    QChar FSeparator = u',';
    int FRow = 0;  // rows parsed so far
    bool FFieldCut = false;
};

using TCSVConverterInt = TOfficeConverterInt<TCSVDocument>;
