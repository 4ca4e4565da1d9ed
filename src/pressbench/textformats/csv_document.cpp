#include "pressbench/textformats/csv_document.h"

#include "platform/core/process_memory.h"
#include "pressbench/canvas/conversion_report.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/support/html_to_pdf_hook.h"

#include <algorithm>

namespace {

// Fewer characters than this between cursor and end make the text refill.
constexpr qsizetype RefillBelow = 16000;

bool IsFieldChar(QChar C)
{
    return C == u'\t' || C.unicode() >= 32;
}

}  // namespace

void TCSVDocument::Parse()
{
    TTextDocument::Parse();
    DetectSeparator();
}

void TCSVDocument::DetectSeparator()
{
    FCursor = 0;
    FEnd = FText.size();
    FQuoteAt = -1;
    FSeparator = u',';
    bool InQuotes = false;
    int Commas = 0;
    int Semicolons = 0;
    for (qsizetype I = 0; I < FEnd; ++I) {
        const QChar C = FText[I];
        if (C == u'"')
            InQuotes = !InQuotes;
        else if (!InQuotes && C == u',')
            ++Commas;
        else if (!InQuotes && C == u';')
            ++Semicolons;
        else if (C.unicode() < 32 && Commas + Semicolons > 0)
            break;
    }
    if (Semicolons > Commas)
        FSeparator = u';';
}

void TCSVDocument::BuildTable(int Rows)
{
    DetectSeparator();
    FRow = 0;
    FFieldCut = false;
    while (AtText()) {
        // The HTML grows with the table: the ceiling is looked at once a
        // table, a cheap read that a thousand rows outweigh.
        if (MemoryExceeded()) {
            ReportConversionCut(QStringLiteral("truncated at row %1: memory limit").arg(CutCount(FRow)));
            break;
        }
        HTML.Add(QStringLiteral("<table class=\"csv\">"));
        for (int Row = 0; Row < Rows && AtText(); ++Row) {
            if (FRow == Limits.MaxRows) {
                ReportConversionCut(QStringLiteral("truncated at row %1: sheet row limit").arg(CutCount(FRow)));
                break;
            }
            ParseRow();
        }
        if (FRow == Limits.MaxRows)
            break;
    }
    HTML.Add(QStringLiteral("</table>"));
}

bool TCSVDocument::MemoryExceeded() const
{
    const qint64 Ceiling = HtmlToPdfMemoryCeiling();
    return Ceiling > 0 && ProcessResidentBytes() > Ceiling;
}

void TCSVDocument::Refill()
{
    while (FEnd - FCursor < RefillBelow && MoreToRead())
        if (!ReadBehind())
            return;
}

bool TCSVDocument::AtText()
{
    Refill();
    return FCursor < FEnd;
}

bool TCSVDocument::ReadBehind()
{
    const qsizetype Tail = FEnd - FCursor;
    FText.remove(0, FCursor);
    // The parsed characters' room is what the next read fills; a text
    // shorter than a chunk grows to one.
    FText.resize(std::max(FText.size() + FCursor, Tail + ChunkSize), QChar());
    const bool Read = ReadChunk(Tail + 1);
    FCursor = 0;
    FEnd = FText.size();
    FQuoteAt = -1;
    return Read;
}

void TCSVDocument::Keep(QString& ACell, const QChar* AChars, qsizetype ACount)
{
    const qsizetype Room = std::max<qsizetype>(Limits.MaxFieldChars - ACell.size(), 0);
    if (ACount > Room && !FFieldCut) {
        FFieldCut = true;
        ReportConversionCut(
            QStringLiteral("field truncated at %1 characters: field length limit").arg(CutCount(Limits.MaxFieldChars)));
    }
    ACell.append(AChars, std::min(ACount, Room));
}

template <class TStop>
void TCSVDocument::TakeRun(QString& ACell, TStop AStop)
{
    // A field may run past the text read so far: it is taken in pieces,
    // so that neither the text nor the field holds more than its bound.
    do {
        const qsizetype Start = FCursor;
        while (FCursor < FEnd && !AStop(FText[FCursor]))
            ++FCursor;
        Keep(ACell, FText.constData() + Start, FCursor - Start);
    } while (FCursor == FEnd && AtText());
}

bool TCSVDocument::QuoteCloses()
{
    Refill();
    // The quote found last serves until the cursor passes it, and "none
    // before the end" until the next refill: lines of unclosed quotes
    // scan the text once, not once a line.
    if (FQuoteAt < FCursor) {
        const auto Begin = FText.constBegin();
        FQuoteAt = std::find(Begin + FCursor, Begin + FEnd, u'"') - Begin;
    }
    return FQuoteAt < FEnd;
}

void TCSVDocument::TakeLineBreak(QString& ACell)
{
    const QChar Break = u'\n';
    Keep(ACell, &Break, 1);
    // CR LF is one break.
    if (FText[FCursor] == u'\r' && FCursor + 1 < FEnd && FText[FCursor + 1] == u'\n')
        ++FCursor;
    ++FCursor;
}

void TCSVDocument::TakeQuoted(QString& ACell)
{
    ++FCursor;
    for (;;) {
        TakeRun(ACell, [](QChar C) { return C == u'"' || !IsFieldChar(C); });
        // A quoted field holds the line breaks before its closing quote
        // (a cell of several lines); a quote that never closes within the
        // text read ahead ends its field at the line end.
        if (FCursor < FEnd && (FText[FCursor] == u'\r' || FText[FCursor] == u'\n') && QuoteCloses()) {
            TakeLineBreak(ACell);
            continue;
        }
        if (FCursor == FEnd || FText[FCursor] != u'"')
            return;
        // The refill keeps a margin behind the cursor: the quote's
        // neighbour is in the text unless the source ends.
        Refill();
        if (FCursor + 1 < FEnd && FText[FCursor + 1] == u'"') {
            const QChar Quote = u'"';
            Keep(ACell, &Quote, 1);
            FCursor += 2;
            continue;
        }
        ++FCursor;
        return;
    }
}

bool TCSVDocument::ParseRow()
{
    if (!AtText())
        return false;
    BeginRow();
    qint64 Cells = 0;  // a line of separators may hold more than an int counts
    while (AtText() && IsFieldChar(FText[FCursor])) {
        QString Cell;
        if (FText[FCursor] == u'"')
            TakeQuoted(Cell);
        else
            TakeRun(Cell, [this](QChar C) { return C == FSeparator || !IsFieldChar(C); });
        if (Cells < Limits.MaxColumns)
            AddCell(Cell);
        else if (Cells == Limits.MaxColumns)
            ReportConversionCut(
                QStringLiteral("truncated at column %1: sheet column limit").arg(CutCount(Limits.MaxColumns)));
        ++Cells;
        if (AtText() && FText[FCursor] == FSeparator)
            ++FCursor;
    }
    while (AtText() && FText[FCursor].unicode() < 32)
        ++FCursor;
    ++FRow;
    EndRow();
    return true;
}

void TCSVDocument::BeginRow()
{
    HTML.Add(QStringLiteral("<tr>"));
}

void TCSVDocument::AddCell(const QString& Cell)
{
    QString Escaped;
    EscapeHTMLEntities(Cell, -1, Escaped);
    // The lines of a quoted field stay lines.
    Escaped.replace(u'\n', QStringLiteral("<br>"));
    HTML.Add(QStringLiteral("<td>")).Add(Escaped).Add(QStringLiteral("</td>"));
}

void TCSVDocument::EndRow()
{
    HTML.Add(QStringLiteral("</tr>"));
}

void TCSVDocument::GetHTML(QString& AHTML)
{
    if (HTML.TotalLength() == 0) {
        HTML.Add(QStringLiteral("<style>.csv {border-collapse:collapse} .csv td {padding: 3px; border: solid #eee 1px}"
                                "</style><div class=\"part docbody\">"));
        BuildTable(RowsPerTable);
        HTML.Add(QStringLiteral("</div>"));
    }
    THtOfficeDocument::GetHTML(AHTML);
}
