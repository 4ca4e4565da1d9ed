/*
 * Shows one image in a graphics scene, scales the view by a percentage and lets the left mouse
 * button mark a rectangle on it. The selection is kept in image pixels, which are also the scene's
 * coordinates, while the rubber band is a widget placed in viewport pixels. Zooming, scrolling and
 * resizing therefore end in ShowSelection, which maps the kept rectangle to the viewport again.
 * The zoom methods go through SetZoom, where the limits are applied.
 */
#include "snippetry/wizard/pages/pdf_part_viewer.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>

#include <algorithm>
#include <array>

namespace {

// Must stay in ascending order, since ZoomIn and ZoomOut search it by bisection.
constexpr std::array<double, 13> ZoomSteps{10, 25, 33, 50, 67, 75, 100, 150, 200, 300, 400, 600, 800};
constexpr double MinZoom = 5;
constexpr double MaxZoom = 800;

}  // namespace

TPDFPartViewer::TPDFPartViewer(QWidget* Parent)
    : QGraphicsView(Parent), FPage(new QGraphicsPixmapItem), FBand(new QRubberBand(QRubberBand::Rectangle, viewport()))
{
    // setScene does not take ownership, so the scene gets the view as its parent; addItem then
    // makes the scene the owner of FPage.
    setScene(new QGraphicsScene(this));
    scene()->addItem(FPage);
    setBackgroundBrush(Qt::white);
    setDragMode(QGraphicsView::NoDrag);
    FBand->hide();
}

void TPDFPartViewer::SetImage(const QImage& Image)
{
    FPage->setPixmap(QPixmap::fromImage(Image));
    FImageSize = Image.size();
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(FImageSize)));
    // The zoom itself stays; the call places the band anew over the new scene rectangle.
    SetZoom(FZoom);
}

void TPDFPartViewer::SetZoom(double Percent)
{
    // Fitting can ask for values outside the limits: a result of 3 percent becomes 5.
    FZoom = std::clamp(Percent, MinZoom, MaxZoom);
    setTransform(QTransform::fromScale(FZoom / 100, FZoom / 100));
    ShowSelection();
}

void TPDFPartViewer::ZoomIn()
{
    // Finds the first step strictly above the zoom: 100 goes to 150, and 80, which is no step,
    // goes to 100.
    const auto Next = std::upper_bound(ZoomSteps.begin(), ZoomSteps.end(), FZoom);
    SetZoom(Next == ZoomSteps.end() ? MaxZoom : *Next);
}

void TPDFPartViewer::ZoomOut()
{
    // Finds the first step not below the zoom and takes the one before it, so both 100 and 80 go
    // to 75. At 10 or less there is none before, and MinZoom is used.
    const auto Next = std::lower_bound(ZoomSteps.begin(), ZoomSteps.end(), FZoom);
    SetZoom(Next == ZoomSteps.begin() ? MinZoom : *(Next - 1));
}

void TPDFPartViewer::FitToWidth()
{
    if (FImageSize.width() > 0)
        SetZoom(100.0 * viewport()->width() / FImageSize.width());
}

void TPDFPartViewer::FitWhole()
{
    // Without an image both sizes would be divisors of zero.
    if (FImageSize.isEmpty())
        return;
    // The smaller ratio lets both sides fit: an 800 x 1000 image in a 400 x 300 viewport gives 50
    // and 30 percent, so 30 is set.
    SetZoom(100.0
            * std::min(double(viewport()->width()) / FImageSize.width(),
                       double(viewport()->height()) / FImageSize.height()));
}

void TPDFPartViewer::SetSelection(const QRect& Rect)
{
    FSelection = Rect.normalized().intersected(QRect(QPoint(0, 0), FImageSize));
    ShowSelection();
}

QRect TPDFPartViewer::ImageRect(const QPoint& A, const QPoint& B) const
{
    // mapToScene takes out scrolling and zoom. At 200 percent, unscrolled, a drag from 20,20 to
    // 60,40 gives the image rectangle at 10,10 of size 20 x 10.
    const QRectF Scene = QRectF(mapToScene(A), mapToScene(B)).normalized();
    return Scene.toRect().intersected(QRect(QPoint(0, 0), FImageSize));
}

void TPDFPartViewer::ShowSelection()
{
    if (FSelection.isEmpty()) {
        FBand->hide();
        return;
    }
    const QRect View = mapFromScene(QRectF(FSelection)).boundingRect();
    FBand->setGeometry(View);
    FBand->show();
}

void TPDFPartViewer::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton)
        return QGraphicsView::mousePressEvent(Event);
    FOrigin = Event->position().toPoint();
    FDragging = true;
    // Only the band restarts here; FSelection keeps its old value until the button is released.
    FBand->setGeometry(QRect(FOrigin, QSize()));
    FBand->show();
}

void TPDFPartViewer::mouseMoveEvent(QMouseEvent* Event)
{
    if (!FDragging)
        return QGraphicsView::mouseMoveEvent(Event);
    FBand->setGeometry(QRect(FOrigin, Event->position().toPoint()).normalized());
}

void TPDFPartViewer::mouseReleaseEvent(QMouseEvent* Event)
{
    if (!FDragging)
        return QGraphicsView::mouseReleaseEvent(Event);
    FDragging = false;
    // A click without movement yields an empty rectangle, which clears the selection and hides the
    // band.
    SetSelection(ImageRect(FOrigin, Event->position().toPoint()));
}

void TPDFPartViewer::scrollContentsBy(int DX, int DY)
{
    QGraphicsView::scrollContentsBy(DX, DY);
    // Comes after the base call because mapFromScene depends on the new scroll position.
    ShowSelection();
}

void TPDFPartViewer::resizeEvent(QResizeEvent* Event)
{
    QGraphicsView::resizeEvent(Event);
    ShowSelection();
}
