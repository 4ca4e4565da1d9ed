#pragma once
// Comma- or semicolon-separated text as HTML tables. The text is walked with
// a cursor and refilled chunk by chunk, so a large file is never held whole.

#include "pressbench/textformats/text_document.h"

class TCSVDocument : public TTextDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TCSVDocument)

public:
    // Rows per table: a long file becomes a run of tables.
    static constexpr int RowsPerTable = 1000;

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
    // Reads behind the unparsed tail when little is left or when the row at
    // the cursor does not end in the text.
    void Refill();
    bool RowEndInText() const;
    // Moves the unparsed tail to the text's start and reads the next chunk
    // behind it; False when nothing came.
    bool ReadBehind();

    qsizetype FCursor = 0;  // 0-based index into the text
    qsizetype FEnd = 0;
    QChar FSeparator = u',';
};

using TCSVConverterInt = TOfficeConverterInt<TCSVDocument>;
