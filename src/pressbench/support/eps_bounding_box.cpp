/*
 * Looks for the first bounding box comment in the head of an EPS file and answers whether its box
 * has no area; a file without a usable box counts as not empty.
 */
#include "pressbench/support/eps_bounding_box.h"

#include "pressbench/support/file_util.h"

#include <QByteArray>
#include <QList>

#include <cmath>

namespace {

constexpr qint64 HeadSize = 16384;

bool ReadNumber(const QByteArray& Text, double& Value)
{
    bool Ok = false;
    Value = Text.toDouble(&Ok);
    return Ok && std::isfinite(Value);
}

}  // namespace

bool EpsHasEmptyBoundingBox(const QString& FileName)
{
    QByteArray Head;
    try {
        ReadFileBytes(FileName, Head, HeadSize);
    } catch (const Exception&) {
        return false;
    }
    static const QByteArray Key = QByteArrayLiteral("%%BoundingBox:");
    const qsizetype At = Head.indexOf(Key);
    if (At < 0)
        return false;
    const qsizetype From = At + Key.size();
    qsizetype To = From;
    while (To < Head.size() && Head[To] != '\r' && Head[To] != '\n')
        ++To;
    // Spaces and control characters around the value are not part of it.
    qsizetype First = From, Last = To;
    while (First < Last && uchar(Head[First]) <= ' ')
        ++First;
    while (Last > First && uchar(Head[Last - 1]) <= ' ')
        --Last;
    const QByteArray Box = Head.mid(First, Last - First);
    if (Box.isEmpty() || Box.startsWith('('))
        return false;
    const QList<QByteArray> Parts = Box.simplified().split(' ');
    if (Parts.size() < 4)
        return false;
    double Left, Bottom, Right, Top;
    if (!ReadNumber(Parts[0], Left) || !ReadNumber(Parts[1], Bottom) || !ReadNumber(Parts[2], Right)
        || !ReadNumber(Parts[3], Top))
        return false;
    // "0 0 0 792" has a width of 0 and gives true; so does a reversed box such as "10 10 5 20",
    // with a width of -5.
    return Right - Left <= 0 || Top - Bottom <= 0;
}
