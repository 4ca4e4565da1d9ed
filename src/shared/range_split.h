#pragma once
// Page-range texts such as "1,3-5,^0" turned into a selection over the pages
// of a document, and the selection written back as range texts in chunks of
// N selected pages. Both programs carry this one parser.

#include <QString>
#include <QStringList>

#include <vector>

class TRangeSplit
{
public:
    // Pages 1 to MaxPages, none selected.
    explicit TRangeSplit(int MaxPages);

    // Selects the pages S names; marks set before stay. Items are separated
    // by ","; an item is a page or two pages joined by "-" (either order).
    // Pages below 1 count as 1, above MaxPages as MaxPages; "^n" is MaxPages
    // minus n. A number that is not an integer raises EConvertError, and the
    // marks set before it stay.
    void Analize(const QString& S);
    // Flips every page's mark.
    void Inverse();
    // Clears List and fills it with the selected pages among 1 to MaxPages,
    // N pages per item (N below 1 counts as 1), consecutive pages written as
    // first-last and runs joined by ",". Returns the number of selected pages.
    int Generate(QStringList& List, int N, int MaxPages) const;

private:
    qint64 ReadNumber(const QString& Text) const;
    // Marks First to Last, limited to the pages of the document.
    void Mark(qint64 First, qint64 Last);

    int FMaxPages;
    std::vector<bool> FSelection;  // index 0 is page 1
};
