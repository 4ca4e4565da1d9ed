#pragma once
// The class operations of a canvas that draws nothing on a device (the
// recording and the SVG canvases): measuring and the drawing objects come
// from a reference canvas class, so that a document laid out on it measures
// and breaks text exactly as on that back-end and the objects a painter
// creates are that back-end's.

#include "pressbench/canvas/canvas.h"

#include <atomic>

struct THtRefCanvasClassInfo : THtCanvasClassInfo
{
    // The reference class; DefaultCanvasClass here. A descendant names
    // another back-end by overriding it.
    virtual THtCanvasClass RefCanvas() const;

    THtStringList<>& AllFonts() const override;
    THtBrushClass BrushClass() const override;
    THtPenClass PenClass() const override;
    THtFontClass FontClass() const override;
    THtPathClass PathClass() const override;
    THtImageClass ImageClass() const override;
    THtBitmapClass BitmapClass() const override;
    THtFontCollection* SharedFontCollection() const override;
    std::unique_ptr<THtFontCollection> CreateFontCollection() const override;
    void GetFonts(QStringList& List) const override;
    bool HasFont(const QString& FontName) const override;
    QByteArray ImageListItemtoBytes(QObject* ImageList, qint32 Index) const override;
    float MeasureString(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle, float Scale,
                        qint32 AFirstChar, qint32 ALength) const override;
    bool PointInPath(float X, float Y, THtPath& Path) const override;
    bool PointOnPath(float X, float Y, THtPath& Path, float w) const override;

protected:
    // RefCanvas, or the base canvas class when there is none or when it is
    // itself a class that forwards (which would forward in a circle).
    THtCanvasClass Ref() const;

private:
    mutable std::atomic<THtCanvasClass> FLastRef{nullptr};
};
