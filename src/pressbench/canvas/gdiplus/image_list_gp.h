#pragma once
// The image list of the GUI as the canvas sees it: images of one size with
// the drawing style and colour depth of the list. An item is saved as an
// icon file.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>

class THtImageList : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    QList<QImage> Images;
    bool DrawTransparent = false;  // the list's drawing style is transparent
    qint32 ColorDepth = 24;        // bits per pixel of the list's bitmaps
};

// ImageList must be a THtImageList (else EHtInvalidCast "Invalid class
// typecast"). Item Index as an icon file (".ico" bytes); transparent when
// the list draws transparent or holds 32-bit images (its first image has an
// alpha channel, or, when it has none, ColorDepth is 32), else opaque.
// Empty bytes for an index out of range.
QByteArray ImageListItemToIconBytes(QObject* ImageList, qint32 Index);
