/*
 * Converts between Qt's alignment flags and the three-valued TAlignment, and builds the look of
 * labels and panels on that. A panel holds caption, bevel and border itself: its bevel and border
 * setters store the value and go through UpdateFrame, which derives one Qt frame style, while the
 * caption is drawn over the frame in paintEvent.
 */
#include "pressbench/layout/controls/vcl_controls.h"

#include <QPainter>

TVcl::TAlignment TVcl::AlignmentOf(Qt::Alignment Value)
{
    // Centre is tested first; a value with neither AlignHCenter nor AlignRight, such as
    // AlignJustify, reads as left.
    if (Value & Qt::AlignHCenter)
        return taCenter;
    return Value & Qt::AlignRight ? taRightJustify : taLeftJustify;
}

Qt::Alignment TVcl::QtAlignment(TAlignment Value)
{
    switch (Value) {
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

TVcl::TAlignment TLabel::Alignment() const
{
    return TVcl::AlignmentOf(alignment());
}

void TLabel::SetAlignment(TVcl::TAlignment Value)
{
    setAlignment(TVcl::QtAlignment(Value));
}

TPanel::TPanel(QWidget* Parent) : QFrame(Parent)
{
    UpdateFrame();
}

void TPanel::SetCaption(const QString& Value)
{
    FCaption = Value;
    update();
}

void TPanel::SetBevelOuter(TBevelCut Value)
{
    FBevelOuter = Value;
    UpdateFrame();
}

void TPanel::SetBorderStyle(TVcl::TBorderStyle Value)
{
    FBorderStyle = Value;
    UpdateFrame();
}

void TPanel::UpdateFrame()
{
    // A single border wins over the bevel: bsSingle with bvLowered gives a plain box. bvNone and
    // bvSpace both end without a frame.
    if (FBorderStyle == TVcl::bsSingle)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    else if (FBevelOuter == bvLowered)
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else if (FBevelOuter == bvRaised)
        setFrameStyle(QFrame::Panel | QFrame::Raised);
    else
        setFrameStyle(QFrame::NoFrame);
}

void TPanel::paintEvent(QPaintEvent* Event)
{
    QFrame::paintEvent(Event);
    if (FCaption.isEmpty())
        return;
    QPainter P(this);
    P.drawText(contentsRect(), Qt::AlignCenter, FCaption);
}
