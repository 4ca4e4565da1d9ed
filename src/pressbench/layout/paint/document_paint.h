#pragma once
// Document painting beyond the THtDocument members (Draw, PaintScene,
// RawPaint, AsBitmap in document.h): markup rendered into a vector picture
// and hit tests on recorded pages.

#include <QByteArray>
#include <QString>

class THtDocument;
class THtImage;
class THtMetaTextRec;

// Lays Text (else Data read as text) out in a document of the recording
// canvas class and hands the recorded drawing to Image as its picture,
// sized to the content; empty markup gives an image of 0 x 0.
void RenderHtmlPicture(THtImage& Image, const QByteArray& Data, const QString& Text);

// The first text record of page Page of a recording surface whose
// rectangle, mapped through the matrices recorded before it, contains
// (X, Y); null for other surfaces, pages past the end and misses.
const THtMetaTextRec* GetMetaTextRecAt(const THtDocument& Doc, int Page, float X, float Y);
