/*
 * Loads document fonts as private GDI font resources and ties each one to its THtFontFace. Both
 * add methods register the face first, load only when RegisterFace returns true, and then store on
 * the face what UnregisterFace needs to undo the load: a file name or a memory handle. FHandles
 * repeats the memory handles, so that the destructor can release those still left after the faces
 * are gone.
 */
#include "pressbench/canvas/gdi/font_collection_gdi.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_errors.h"
#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_objects.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>

namespace {

// The whole stream from position 0; a byte-array buffer hands over its
// bytes.
QByteArray StreamBytes(QIODevice* Stream)
{
    if (auto* Buffer = dynamic_cast<QBuffer*>(Stream))
        return Buffer->data();
    if (!Stream->seek(0))
        return QByteArray();
    return Stream->readAll();
}

}  // namespace

THtFontCollectionGDI::~THtFontCollectionGDI()
{
    // Has to run here: virtual calls made from the base destructor would no longer reach this
    // class's UnregisterFace.
    UnregisterAllFaces();
    for (quint32 Handle : FHandles)
        RemoveFontMemResourceEx(Handle);
    FHandles.clear();
}

void THtFontCollectionGDI::AddFontFile(const QString& Family, const QString& FileName, THtFontStyles Style)
{
    if (!QFile::exists(FileName))
        return;
    THtFontFace* Face = nullptr;
    try {
        QFile File(FileName);
        if (!File.open(QIODevice::ReadOnly))
            return;
        const bool New = RegisterFace(Family, Style, Face, &File);
        File.close();
        if (!New)
            return;
        Win32Check(AddFontResourceExW(FileName, FR_PRIVATE, Family) != 0);
        // Set only once the load has succeeded, since UnregisterFace takes a non-empty name as a
        // resource to remove.
        Face->FileName = FileName;
    } catch (const std::exception&) {
        if (Face) {
            UnregisterFaceWithExtras(Face);
            RemoveFace(Face);
        }
    }
}

void THtFontCollectionGDI::AddFontStream(const QString& Family, QIODevice* Stream, THtFontStyles Style)
{
    THtFontFace* Face = nullptr;
    if (!Stream || !RegisterFace(Family, Style, Face, Stream))
        return;
    try {
        quint32 Faces = 0;
        const quint32 Handle = AddFontMemResourceEx(StreamBytes(Stream), Faces, Family);
        Win32Check(Handle != 0);
        FHandles.push_back(Handle);
        Face->Handle = Handle;
    } catch (...) {
        UnregisterFaceWithExtras(Face);
        RemoveFace(Face);
        throw;
    }
}

void THtFontCollectionGDI::UnregisterFace(THtFontFace* Face)
{
    if (!Face)
        return;
    if (Face->Handle != 0) {
        RemoveFontMemResourceEx(Face->Handle);
        const auto It = std::find(FHandles.begin(), FHandles.end(), Face->Handle);
        // The order of the list carries no meaning, so the last handle fills the gap: {5, 7, 9}
        // without 5 becomes {9, 7}.
        if (It != FHandles.end()) {
            *It = FHandles.back();
            FHandles.pop_back();
        }
        Face->Handle = 0;
    }
    if (!Face->FileName.isEmpty()) {
        RemoveFontResourceExW(Face->FileName, FR_PRIVATE);
        Face->FileName.clear();
    }
}

bool THtFontCollectionGDI::HasFamily(const QString& Name)
{
    if (Name.isEmpty() || Name.size() >= LF_FACESIZE)
        return false;
    const HDC DC = CreateCompatibleDC(HDC());
    if (!DC)
        return false;
    const HFONT Font = CreateFontW(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0, 0, 0, Name);
    QString Face;
    bool Same = false;
    if (Font) {
        SelectObject(DC, Font);
        // GDI substitutes another font for an unknown name instead of failing, so only the
        // realised face name tells whether the family exists.
        Same = GetTextFaceW(DC, LF_FACESIZE, Face) > 0 && Face.compare(Name, Qt::CaseInsensitive) == 0;
    }
    DeleteDC(DC);
    if (Font)
        ::DeleteObject(Font);
    return Same;
}
