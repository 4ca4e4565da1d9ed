// Only qpdf's own smart pointers are used; its transition aid stays off.
#define POINTERHOLDER_TRANSITION 4

#include "pressbench/support/part_files.h"

#include "pressbench/support/file_util.h"

#include <QFile>
#include <QFileInfo>

#include <qpdf/QPDFObjectHandle.hh>

#include <cmath>
#include <cstdio>

namespace {

const QString PartSuffix = QStringLiteral(".part");

constexpr qint64 EndRecordSize = 22;
constexpr qint64 MaxCommentSize = 65535;
const QByteArray EndRecordSignature = QByteArrayLiteral("PK\x05\x06");

// Keys of annotation arrays that hold x, y pairs.
const char* const CoordinateKeys[] = {"/QuadPoints", "/L", "/Vertices", "/CL"};

bool IsShiftableRect(QPDFObjectHandle Rect)
{
    if (!Rect.isArray() || Rect.getArrayNItems() != 4)
        return false;
    for (int I = 0; I < 4; ++I) {
        QPDFObjectHandle Item = Rect.getArrayItem(I);
        if (!Item.isNumber() || Item.getNumericValue() != 0)
            return true;
    }
    return false;
}

void ShiftCoordinates(QPDFObjectHandle Array, double DX, double DY)
{
    const int Count = Array.getArrayNItems();
    for (int I = 0; I < Count; ++I) {
        QPDFObjectHandle Item = Array.getArrayItem(I);
        if (Item.isNumber())
            Array.setArrayItem(I, QPDFObjectHandle::newReal(Item.getNumericValue() + (I % 2 == 0 ? DX : DY)));
    }
}

}  // namespace

QString PartName(const QString& FileName)
{
    return FileName.isEmpty() ? FileName : FileName + PartSuffix;
}

bool CommitPart(const QString& PartFile, const QString& FinalFile)
{
    if (PartFile.isEmpty() || PartFile.compare(FinalFile, Qt::CaseInsensitive) == 0)
        return !FinalFile.isEmpty();
    if (!QFileInfo(PartFile).isFile())
        return false;
    if (std::rename(QFile::encodeName(PartFile).constData(), QFile::encodeName(FinalFile).constData()) == 0)
        return true;
    QFile::remove(PartFile);
    return false;
}

void DiscardPart(const QString& FileName)
{
    if (FileName.size() > PartSuffix.size() && FileName.endsWith(PartSuffix, Qt::CaseInsensitive)
        && QFileInfo(FileName).isFile())
        QFile::remove(FileName);
}

bool IsCompleteZip(const QString& FileName)
{
    const qint64 Size = GetFileSize64(FileName);
    if (Size < EndRecordSize || !QFileInfo(FileName).isFile())
        return false;
    QByteArray Tail;
    try {
        const auto Stream = OpenNoAtimeStream(FileName);
        const qint64 Count = std::min(Size, EndRecordSize + MaxCommentSize);
        if (!Stream->seek(Size - Count))
            return false;
        Tail = Stream->read(Count);
    } catch (const EStreamError&) {
        return false;
    }
    const qint64 Length = Tail.size();
    for (qint64 At = Length - EndRecordSize; At >= 0; --At) {
        if (Tail.at(At) != 'P' || Tail.mid(At, 4) != EndRecordSignature)
            continue;
        const qint64 Comment = quint8(Tail.at(At + 20)) | (quint8(Tail.at(At + 21)) << 8);
        if (At + EndRecordSize + Comment == Length)
            return true;
    }
    return false;
}

bool ShiftPageAnnotations(const QPDFObjectHandle& Page, double DX, double DY, double Scale)
{
    QPDFObjectHandle Dict = Page;  // qpdf's queries are not const
    if (!Dict.isDictionary() || !(Scale > 0) || !std::isfinite(DX / Scale) || !std::isfinite(DY / Scale))
        return false;
    QPDFObjectHandle Annots = Dict.getKey("/Annots");
    if (!Annots.isArray())
        return false;
    const double ShiftX = DX / Scale;
    const double ShiftY = DY / Scale;
    bool MovedWidget = false;
    const int Count = Annots.getArrayNItems();
    for (int I = 0; I < Count; ++I) {
        QPDFObjectHandle Annot = Annots.getArrayItem(I);
        if (!Annot.isDictionary() || !IsShiftableRect(Annot.getKey("/Rect")))
            continue;
        ShiftCoordinates(Annot.getKey("/Rect"), ShiftX, ShiftY);
        for (const char* Key : CoordinateKeys) {
            QPDFObjectHandle Array = Annot.getKey(Key);
            if (Array.isArray())
                ShiftCoordinates(Array, ShiftX, ShiftY);
        }
        QPDFObjectHandle Ink = Annot.getKey("/InkList");
        if (Ink.isArray()) {
            const int Strokes = Ink.getArrayNItems();
            for (int S = 0; S < Strokes; ++S) {
                QPDFObjectHandle Stroke = Ink.getArrayItem(S);
                if (Stroke.isArray())
                    ShiftCoordinates(Stroke, ShiftX, ShiftY);
            }
        }
        if (Annot.getKey("/Subtype").isNameAndEquals("/Widget"))
            MovedWidget = true;
    }
    return MovedWidget;
}
