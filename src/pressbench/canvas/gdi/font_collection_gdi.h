#pragma once
// The font collection of the GDI canvas: document fonts become private
// font resources of the device layer (files by name, streams from memory),
// kept while their face is registered; HasFamily asks the device layer
// whether a family name realises as itself.

#include "pressbench/canvas/font_collection.h"

#include <QtGlobal>

#include <vector>

class THtFontCollectionGDI : public THtFontCollection
{
public:
    using THtFontCollection::THtFontCollection;
    // Releases every face, then every memory font still held.
    ~THtFontCollectionGDI() override;

    // Registers the file once per family, style and content; a refused
    // file is forgotten again without an error.
    void AddFontFile(const QString& Family, const QString& FileName, THtFontStyles Style) override;
    // Raises EOSError when the device layer refuses the bytes (after
    // forgetting the registration).
    void AddFontStream(const QString& Family, QIODevice* Stream, THtFontStyles Style) override;
    // HasFamily.
    bool FamilyAvailable(const QString& Name) override { return HasFamily(Name); }
    // Faces of one family and style with other content are kept beside
    // each other.
    bool AllowFaceVariants() override { return true; }
    // Drops the face's private font resources.
    void UnregisterFace(THtFontFace* Face) override;

    // False for an empty name or one of 32 characters or more; else whether
    // a font of that face name realises as that name (ignoring case).
    static bool HasFamily(const QString& Name);

    // Memory-font handles added and not yet removed.
    const std::vector<quint32>& Handles() const { return FHandles; }

private:
    std::vector<quint32> FHandles;
};
