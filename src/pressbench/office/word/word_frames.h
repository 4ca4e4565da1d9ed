#pragma once
// Objects of a Word story outside the text flow: shape anchors, text-box
// stories and inline pictures.

#include <QString>

class QIODevice;
class THtmlNode;

struct TWordFloatPic
{
    qint64 Cp = 0;
    qint32 ShapeId = 0;
    int WrapType = 0;
    int WrapSide = 0;
    qint32 Left = 0;  // twips
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;
    bool BelowText = false;
    int HorzRelation = 0;
    int VertRelation = 0;
};

struct TWordTextBox
{
    qint64 StartCp = 0;
    qint64 EndCp = 0;
    qint64 AnchorCp = 0;
    qint32 ShapeId = 0;
    QString Text;
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;
    int WrapType = 0;
    int WrapSide = 0;
    bool BelowText = false;
    int HorzRelation = 0;
    int VertRelation = 0;
};

struct TWordPicture
{
    QIODevice* Stream = nullptr;
    qint64 Position = 0;
};

// A picture record (a blip) of the drawing layer: its image bytes and type
// ("JPEG", "PNG", "EMF", "WMF", "PICT", "DIB", "TIFF"); empty bytes for a
// record of another kind or a damaged one.
struct TWordBlip
{
    QByteArray Bytes;
    QString Type;
};
TWordBlip ReadWordBlip(QIODevice& Stream, qint64 Position, qint64 End);

// The margin-left and padding-left of Node and its ancestors in px (an li
// without margin-left counting 40); 0 inside a table cell.
int AncestorLeftOffset(THtmlNode* Node);
