#pragma once
// The page list at the left of the wizard. Entries are the listed pages
// (caption and `page` element); a caption "Category\Page" puts the page in a
// category, which gets a header row of its own. Only the rows of the active
// category are drawn (the others are collapsed), indented and without their
// category prefix. Row n occupies y from 16 + 32 n to 48 + 32 n.

#include "platform/core/graphics_types.h"

#include <QCursor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class TxmlNode;
class TxWizardBox;

// Sender, OldIndex, var Allow, NewIndex.
using TWizardBoxChanging = std::function<void(TxWizardBox* Sender, int OldIndex, bool& Allow, int NewIndex)>;
// Raises to refuse the change; the previous selection then comes back.
using TWizardBoxChange = std::function<void(TxWizardBox* Sender)>;

class TxWizardBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RowTop = 16;
    static constexpr int RowHeight = 32;
    static constexpr int RowLeft = 24;
    static constexpr int CategoryIndent = 16;

    explicit TxWizardBox(QWidget* Parent = nullptr);

    // --- entries; changes between BeginUpdate and EndUpdate are arranged once
    void BeginUpdate();
    void EndUpdate();
    void Clear();
    void Add(const QString& Caption, TxmlNode* Node);
    int Count() const { return int(FPages.size()); }
    QString Caption(int Index) const { return FPages.at(Index).Caption; }
    // Null for a header row that the box inserted.
    TxmlNode* Node(int Index) const { return FPages.at(Index).Node; }
    bool IsHeader(int Index) const { return FPages.at(Index).Header; }
    // The entry of Node; -1 when it is not listed.
    int IndexOfNode(const TxmlNode* Node) const;

    // The selected entry, -1 for none. Setting it runs no events.
    int PageIndex() const { return FPageIndex; }
    void SetPageIndex(int Value);

    // Entry index of every drawn row, top to bottom.
    const QList<int>& Rows() const { return FIndexes; }
    // The active category with its trailing "\".
    QString ActiveCategory() const;

    // --- colours (0xBBGGRR)
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor Value);
    void SetActiveFontColor(TColor Value);
    void SetInactiveFontColor(TColor Value);

    TWizardBoxChanging OnChanging;
    TWizardBoxChange OnChange;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    struct TEntry
    {
        QString Caption;
        TxmlNode* Node = nullptr;
        bool Header = false;
    };

    // Header rows, the selection off a header row, the drawn rows.
    void Arrange();
    void InsertHeaderRows();
    void SelectRow(int Row);

    QList<TEntry> FPages;
    int FPageIndex = -1;
    QList<int> FIndexes;
    int FUpdateCount = 0;
    TColor FBackgroundColor = 0xFFFFFF;
    TColor FActiveFontColor = 0;
    TColor FInactiveFontColor = 0;
};

// The application's cursor table (negative indexes for the program's own
// cursors). The page list installs the drag-copy cursor of the resource
// ":/cursors/CAT_DRAG_COPY" as number crDragCopy.
inline constexpr int crDragCopy = -23;
inline constexpr char DragCopyCursorResource[] = ":/cursors/CAT_DRAG_COPY";
// The cursor of Index; the arrow for an index nobody installed.
QCursor ApplicationCursor(int Index);
// Installs the picture of ResourcePath as cursor Index; made when first used.
void SetApplicationCursor(int Index, const QString& ResourcePath);
