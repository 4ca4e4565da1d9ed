#include "snippetry/wizard/wizard_box.h"

#include "platform/widgets/qt_colors.h"
#include "snippetry/foundation/utility_routines.h"
#include "snippetry/wizard/app_exceptions.h"

#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr TColor HighlightColor = 0xFFE6CC;
constexpr int MarkerWidth = 6;
constexpr int TextPadding = 8;
constexpr int ArrowSize = 4;

QString CategoryOf(const QString& Caption)
{
    const qsizetype Slash = Caption.indexOf(u'\\');
    return Slash < 0 ? QString() : Caption.left(Slash);
}

// A small triangle after a header's text: down for the open category.
void DrawArrow(QPainter& Painter, const QPoint& Centre, bool bDown, const QColor& Color)
{
    QPainterPath Path;
    if (bDown) {
        Path.moveTo(Centre.x() - ArrowSize, Centre.y() - ArrowSize / 2);
        Path.lineTo(Centre.x() + ArrowSize, Centre.y() - ArrowSize / 2);
        Path.lineTo(Centre.x(), Centre.y() + ArrowSize / 2 + 1);
    } else {
        Path.moveTo(Centre.x() - ArrowSize / 2, Centre.y() - ArrowSize);
        Path.lineTo(Centre.x() - ArrowSize / 2, Centre.y() + ArrowSize);
        Path.lineTo(Centre.x() + ArrowSize / 2 + 1, Centre.y());
    }
    Path.closeSubpath();
    Painter.fillPath(Path, Color);
}

struct TCursorTable
{
    QHash<int, QString> Resources;
    QHash<int, QCursor> Made;
};

TCursorTable& Cursors()
{
    static TCursorTable Table;
    return Table;
}

}  // namespace

TxWizardBox::TxWizardBox(QWidget* Parent) : QWidget(Parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// ------------------------------------------------------------ entries

void TxWizardBox::BeginUpdate()
{
    ++FUpdateCount;
}

void TxWizardBox::EndUpdate()
{
    if (--FUpdateCount == 0)
        Arrange();
}

void TxWizardBox::Clear()
{
    FPages.clear();
    FPageIndex = -1;
    Arrange();
}

void TxWizardBox::Add(const QString& Caption, TxmlNode* Node)
{
    FPages.append({Caption, Node, false});
    Arrange();
}

int TxWizardBox::IndexOfNode(const TxmlNode* Node) const
{
    for (int I = 0; I < Count(); ++I)
        if (Node && FPages[I].Node == Node)
            return I;
    return -1;
}

void TxWizardBox::SetPageIndex(int Value)
{
    FPageIndex = Value >= 0 && Value < Count() ? Value : -1;
    Arrange();
}

QString TxWizardBox::ActiveCategory() const
{
    const QString Caption = FPageIndex >= 0 ? FPages[FPageIndex].Caption : QString();
    const qsizetype Slash = Caption.indexOf(u'\\');
    return (Slash < 0 ? Caption : Caption.left(Slash)) + u'\\';
}

void TxWizardBox::InsertHeaderRows()
{
    QString Previous;
    for (int I = 0; I < Count(); ++I) {
        const QString Category = CategoryOf(FPages[I].Caption);
        if (FPages[I].Caption.contains(u'\\') && Category != Previous) {
            int Found = -1;
            for (int J = 0; J < Count() && Found < 0; ++J)
                if (FPages[J].Caption.compare(Category, Qt::CaseInsensitive) == 0)
                    Found = J;
            if (Found < 0) {
                FPages.insert(I, {Category, nullptr, true});
                if (FPageIndex >= I)
                    ++FPageIndex;
                ++I;
            } else if (Found < I) {
                FPages[Found].Header = true;
            }
        }
        Previous = Category;
    }
}

void TxWizardBox::Arrange()
{
    if (FUpdateCount > 0)
        return;
    InsertHeaderRows();
    if (FPageIndex >= 0 && FPages[FPageIndex].Header && FPageIndex + 1 < Count())
        ++FPageIndex;
    const QString Active = ActiveCategory();
    FIndexes.clear();
    for (int I = 0; I < Count(); ++I) {
        const QString& Caption = FPages[I].Caption;
        if (!Caption.contains(u'\\') || Caption.startsWith(Active))
            FIndexes.append(I);
    }
    update();
}

// ------------------------------------------------------------ colours

void TxWizardBox::SetBackgroundColor(TColor Value)
{
    FBackgroundColor = Value;
    update();
}

void TxWizardBox::SetActiveFontColor(TColor Value)
{
    FActiveFontColor = Value;
    update();
}

void TxWizardBox::SetInactiveFontColor(TColor Value)
{
    FInactiveFontColor = Value;
    update();
}

// ------------------------------------------------------------ drawing and mouse

void TxWizardBox::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    Painter.fillRect(rect(), ToQColor(FBackgroundColor));
    const QString Active = ActiveCategory();
    for (int Row = 0; Row < FIndexes.size(); ++Row) {
        const TEntry& Entry = FPages[FIndexes[Row]];
        const bool bSelected = FIndexes[Row] == FPageIndex;
        const QRect RowRect(QPoint(RowLeft, RowTop + RowHeight * Row),
                            QPoint(width() - 1, RowTop + RowHeight * (Row + 1)));
        if (bSelected) {
            const QRect Highlight = RowRect.adjusted(-8, 1, 1, -1);
            Painter.fillRect(Highlight, ToQColor(HighlightColor));
            Painter.fillRect(QRect(Highlight.topLeft(), QSize(MarkerWidth, Highlight.height())),
                             ToQColor(AdjustColorLightness(HighlightColor, 0.8)));
        }
        QString Text = Entry.Caption;
        QRect TextRect = RowRect.adjusted(TextPadding, 0, -TextPadding, 0);
        if (const qsizetype Slash = Text.indexOf(u'\\'); Slash >= 0) {
            Text = Text.mid(Slash + 1);
            TextRect.setLeft(TextRect.left() + CategoryIndent);
        }
        QFont RowFont = font();
        RowFont.setBold(Entry.Header);
        Painter.setFont(RowFont);
        const QColor TextColor = ToQColor(bSelected ? FActiveFontColor : FInactiveFontColor);
        Painter.setPen(TextColor);
        Painter.drawText(TextRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Text);
        if (Entry.Header) {
            const int TextEnd = TextRect.left() + QFontMetrics(RowFont).horizontalAdvance(Text);
            const bool bOpen = Active.compare(Entry.Caption + u'\\', Qt::CaseInsensitive) == 0;
            DrawArrow(Painter, QPoint(TextEnd + 3 * ArrowSize, RowRect.center().y()), bOpen, TextColor);
        }
    }
}

void TxWizardBox::mousePressEvent(QMouseEvent* Event)
{
    // truncating division: a press just above the first row still hits it
    const int Row = (int(Event->position().y()) - RowTop) / RowHeight;
    if (Row >= 0 && Row < FIndexes.size())
        SelectRow(Row);
}

void TxWizardBox::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    update();
}

void TxWizardBox::SelectRow(int Row)
{
    int New = FIndexes[Row];
    if (FPages[New].Header)
        ++New;
    if (New >= Count() || New == FPageIndex)
        return;
    bool bAllow = true;
    if (OnChanging)
        OnChanging(this, FPageIndex, bAllow, New);
    if (!bAllow)
        return;
    const int Old = FPageIndex;
    FPageIndex = New;
    Arrange();
    if (OnChange && !RunGuarded([this] { OnChange(this); }))
        SetPageIndex(Old);
}

// ------------------------------------------------------------ cursors

QCursor ApplicationCursor(int Index)
{
    TCursorTable& Table = Cursors();
    if (const auto Made = Table.Made.constFind(Index); Made != Table.Made.constEnd())
        return *Made;
    const QPixmap Picture(Table.Resources.value(Index));
    if (Picture.isNull())
        return QCursor(Qt::ArrowCursor);
    const QCursor Cursor(Picture);
    Table.Made.insert(Index, Cursor);
    return Cursor;
}

void SetApplicationCursor(int Index, const QString& ResourcePath)
{
    Cursors().Resources.insert(Index, ResourcePath);
    Cursors().Made.remove(Index);
}
