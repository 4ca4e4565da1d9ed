#pragma once
// Check-box and radio-button pictures drawn by the current widget style, for
// item views that paint check marks from an image list.

#include <QImage>
#include <QSize>

class QStyle;

enum class TCheckImageKind
{
    RadioUnchecked,
    RadioChecked,
    CheckUnchecked,
    CheckChecked,
    CheckMixed,
};

enum class TCheckImageState
{
    Normal,
    Hot,
    Pressed,
    Disabled,
};

// The style's indicator size grown by one pixel on every side.
QSize CheckImageSize(const QStyle* Style = nullptr);

// An indicator centred in an image of Size on a transparent background (the
// role white plays as the transparent colour of a masked image list).
// Style null: the application's style.
QImage DrawCheckImage(TCheckImageKind Kind, TCheckImageState State, const QSize& Size, const QStyle* Style = nullptr);
