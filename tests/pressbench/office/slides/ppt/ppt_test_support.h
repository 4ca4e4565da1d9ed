/*
 * Gives the slide text tests a shape parsed from bytes in memory, an owner that answers the
 * shape's lookups from plain fields, and a call that renders the two together to HTML. Tests fill
 * the owner's pictures and scheme first, since rendering asks for them through virtual calls.
 */
#pragma once
// Shapes loaded from written records, and an owner whose colours,
// pictures and texts the tests set.

#include "ppt_record_writer.h"

#include "pressbench/office/word/officeart_shape.h"

#include <QBuffer>

#include <memory>

inline std::unique_ptr<TOfficeArtShape> LoadShape(const QByteArray& Records,
                                                  THtOfficeBinaryDocument* Document = nullptr, bool DefaultLine = false)
{
    auto Shape = std::make_unique<TOfficeArtShape>(Document, DefaultLine);
    QBuffer In;
    In.setData(Records);
    In.open(QIODevice::ReadOnly);
    Shape->LoadfromStream(In, In.size());
    return Shape;
}

class TTestOwner : public TOfficeObject
{
public:
    std::vector<TOfficeImage> Pictures;
    std::array<quint32, 8> Scheme{};
    // The top byte picks the scheme entry and anything above seven is held at the last one, so
    // 0x08000001 gives index 8 and reads entry 7.
    quint32 GetSchemeColor(quint32 Value) override { return Scheme[std::min<quint32>(Value >> 24, 7)]; }
    const TOfficeImage* ImageData(int Index) override
    {
        return Index >= 0 && Index < int(Pictures.size()) ? &Pictures[std::size_t(Index)] : nullptr;
    }
    void GetFontName(int Index, QString& Name) override
    {
        Name = Index == 1 ? QStringLiteral("Symbol") : QStringLiteral("Arial");
    }
    // The presentation of embedded object Id, as the tests name it.
    void ObjectToHTML(int Id, int, int, const QString&, QString& HTML) override
    {
        HTML = QStringLiteral("<i>object %1</i>").arg(Id);
    }
};

inline QString Render(TOfficeArtShape& Shape, TOfficeObject* Owner,
                      const QString& Style = QStringLiteral("position: absolute;"), const QRect* Rect = nullptr,
                      const QPoint* Offset = nullptr)
{
    // Counting starts afresh on each call, so the HTML does not depend on earlier renderings.
    int Counter = 0;
    QString Html;
    Shape.ToHTML(Owner, &Counter, Style, Rect, Offset, Html);
    return Html;
}
