#include "pressbench/office/base/sheet_guards.h"

#include "pressbench/office/base/office_document.h"

bool IsBadCellRef(int Row, int Column)
{
    return Row < 0 || Column < 0;
}

void CheckHtmlSizeLimit(long long Length, long long Extra)
{
    if (Length + Extra > MaxHtmlCharacters)
        throw EHtOfficeTooLarge(
            QStringLiteral("The document is too large to be converted to HTML: more than %1 characters")
                .arg(MaxHtmlCharacters));
}

void CheckHtmlLength(long long Length)
{
    CheckHtmlSizeLimit(Length, 0);
}

bool SheetPreviewCapReached(THtOfficeDocument& Document, long long Length, long long Extra)
{
    if (Length >= 1 && Length + Extra > Document.MaxHtmlLength) {
        Document.Truncated = true;
        return true;
    }
    return false;
}

bool RowBeyondPreviewCap(int Row, int Limit, int HiddenRowsSeen, bool RowsHiddenByDefault, bool RowHidden,
                         int VisibleRowsSeen)
{
    if (RowHidden)
        return false;
    if (RowsHiddenByDefault)
        return VisibleRowsSeen >= Limit;
    return Row - HiddenRowsSeen >= Limit;
}
