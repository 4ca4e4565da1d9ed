#include "pressbench/textformats/csv_document.h"

#include "pressbench/dom/ht_entities.h"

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
    // A row that ends at the end of the text read so far is not the last
    // while the source has more: the refill decides.
    const auto HasMore = [this] {
        Refill();
        return FCursor < FEnd;
    };
    while (HasMore()) {
        HTML.Add(QStringLiteral("<table class=\"csv\">"));
        for (int Row = 0; Row < Rows && HasMore(); ++Row)
            ParseRow();
    }
    HTML.Add(QStringLiteral("</table>"));
}

void TCSVDocument::Refill()
{
    // A row longer than the margin may run past the text read so far: read
    // on until its end is in the text, so that no field is cut in two.
    while (MoreToRead() && (FEnd - FCursor < RefillBelow || !RowEndInText()))
        if (!ReadBehind())
            return;
}

bool TCSVDocument::RowEndInText() const
{
    for (qsizetype I = FCursor; I < FEnd; ++I)
        if (!IsFieldChar(FText[I]))
            return true;
    return false;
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
    return Read;
}

bool TCSVDocument::ParseRow()
{
    Refill();
    if (FCursor >= FEnd)
        return false;
    BeginRow();
    while (FCursor < FEnd && IsFieldChar(FText[FCursor])) {
        const QChar C = FText[FCursor];
        if (C == FSeparator) {
            AddCell(QString());
        } else if (C == u'"') {
            QString Cell;
            ++FCursor;
            while (FCursor < FEnd && IsFieldChar(FText[FCursor])) {
                if (FText[FCursor] == u'"') {
                    if (FCursor + 1 < FEnd && FText[FCursor + 1] == u'"') {
                        Cell += u'"';
                        FCursor += 2;
                        continue;
                    }
                    break;
                }
                Cell += FText[FCursor++];
            }
            AddCell(Cell);
            if (FCursor < FEnd && FText[FCursor] == u'"')
                ++FCursor;
        } else {
            const qsizetype Start = FCursor;
            while (FCursor < FEnd && FText[FCursor] != FSeparator && IsFieldChar(FText[FCursor]))
                ++FCursor;
            AddCell(FText.mid(Start, FCursor - Start));
        }
        if (FCursor < FEnd && FText[FCursor] == FSeparator)
            ++FCursor;
    }
    while (FCursor < FEnd && FText[FCursor].unicode() < 32)
        ++FCursor;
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
