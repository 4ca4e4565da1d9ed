#include "platform/widgets/check_images.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

const QStyle* StyleOrDefault(const QStyle* Style)
{
    return Style ? Style : QApplication::style();
}

QStyle::State StateFlags(TCheckImageState State)
{
    switch (State) {
    case TCheckImageState::Normal: return QStyle::State_Enabled;
    case TCheckImageState::Hot: return QStyle::State_Enabled | QStyle::State_MouseOver;
    case TCheckImageState::Pressed: return QStyle::State_Enabled | QStyle::State_Sunken;
    case TCheckImageState::Disabled: break;
    }
    return QStyle::State_None;
}

QStyle::State CheckFlags(TCheckImageKind Kind)
{
    switch (Kind) {
    case TCheckImageKind::RadioChecked:
    case TCheckImageKind::CheckChecked: return QStyle::State_On;
    case TCheckImageKind::CheckMixed: return QStyle::State_NoChange;
    case TCheckImageKind::RadioUnchecked:
    case TCheckImageKind::CheckUnchecked: break;
    }
    return QStyle::State_Off;
}

bool IsRadio(TCheckImageKind Kind)
{
    return Kind == TCheckImageKind::RadioUnchecked || Kind == TCheckImageKind::RadioChecked;
}

}  // namespace

QSize CheckImageSize(const QStyle* Style)
{
    const QStyle* S = StyleOrDefault(Style);
    return {S->pixelMetric(QStyle::PM_IndicatorWidth) + 2, S->pixelMetric(QStyle::PM_IndicatorHeight) + 2};
}

QImage DrawCheckImage(TCheckImageKind Kind, TCheckImageState State, const QSize& Size, const QStyle* Style)
{
    const QStyle* S = StyleOrDefault(Style);
    QImage Image(Size, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::transparent);

    QStyleOptionButton Option;
    Option.state = StateFlags(State) | CheckFlags(Kind);
    Option.palette = QApplication::palette();
    if (State == TCheckImageState::Disabled)
        Option.palette.setCurrentColorGroup(QPalette::Disabled);
    const bool Radio = IsRadio(Kind);
    const QSize Indicator(S->pixelMetric(Radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth),
                          S->pixelMetric(Radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight));
    Option.rect =
        QRect(QPoint((Size.width() - Indicator.width()) / 2, (Size.height() - Indicator.height()) / 2), Indicator);

    QPainter Painter(&Image);
    S->drawPrimitive(Radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &Option, &Painter);
    return Image;
}
