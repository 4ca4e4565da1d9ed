#pragma once
// Page headers and footers of a Word document: the six stories of each
// section, the page selectors that say where each one shows, and the
// header/footer set each section marker names.

#include <QString>

#include <array>
#include <vector>

class TWordPageHeaderFooter;

struct TWordSectionSlot
{
    bool IsHeader = false;
    QString Ref;  // a RefName, or "-" for a blank slot
    QString PageSelector;
};
using TWordSectionSlots = std::vector<TWordSectionSlot>;

// One story slot of one section: 0 even header, 1 odd header, 2 even
// footer, 3 odd footer, 4 first-page header, 5 first-page footer.
struct TWordStorySlot
{
    qint64 StartCp = 0;
    qint64 EndCp = 0;
    qint64 Length = 0;
    bool Content = false;
    bool EmptyText = false;
    TWordPageHeaderFooter* Object = nullptr;
};
using TWordSectionStories = std::array<TWordStorySlot, 6>;
