#include "pressbench/office/base/office_art_shapes.h"

TOfficeArtHooks& OfficeArtHooks()
{
    static TOfficeArtHooks Hooks;
    return Hooks;
}

std::unique_ptr<TOfficeArtShapeBase> NewOfficeArtShape(THtOfficeDocument& Owner)
{
    const TOfficeArtShapeFactory& Factory = OfficeArtHooks().NewShape;
    return Factory ? Factory(Owner) : nullptr;
}

bool ReadOfficeArtPicture(const QByteArray& Entry, QIODevice& Stream, TOfficeImage& Picture)
{
    const TOfficeArtPictureReader& Reader = OfficeArtHooks().ReadPicture;
    if (!Reader)
        return false;
    Reader(Entry, Stream, Picture);
    return true;
}
