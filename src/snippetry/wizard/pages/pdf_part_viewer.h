#pragma once
// The page viewer of the "Select part" dialog: a rendered page in a
// graphics view with zoom steps and a rubber-band selection in pixels of
// the rendered page.

#include <QGraphicsView>
#include <QImage>
#include <QPoint>
#include <QRect>

class QGraphicsPixmapItem;
class QRubberBand;

class TPDFPartViewer : public QGraphicsView
{
    Q_OBJECT

public:
    explicit TPDFPartViewer(QWidget* Parent = nullptr);

    void SetImage(const QImage& Image);
    QSize ImageSize() const { return FImageSize; }
    // Percent of the image's own size.
    double Zoom() const { return FZoom; }
    void SetZoom(double Percent);
    void ZoomIn();
    void ZoomOut();
    void FitToWidth();
    void FitWhole();
    // The selected rectangle in image pixels; empty without selection.
    QRect Selection() const { return FSelection; }
    // Shows Rect (image pixels, kept within the image) as the selection.
    void SetSelection(const QRect& Rect);

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void scrollContentsBy(int DX, int DY) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    QRect ImageRect(const QPoint& A, const QPoint& B) const;
    void ShowSelection();

    QGraphicsPixmapItem* FPage;
    QRubberBand* FBand;
    QSize FImageSize;
    double FZoom = 100;
    QPoint FOrigin;
    bool FDragging = false;
    QRect FSelection;
};
