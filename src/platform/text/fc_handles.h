#pragma once
// Owning handles and small readers of fontconfig objects, shared by the
// font matching files.

#include <QByteArray>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <memory>

struct TPatternFree
{
    void operator()(FcPattern* P) const { FcPatternDestroy(P); }
};
using TFcPattern = std::unique_ptr<FcPattern, TPatternFree>;

struct TFontSetFree
{
    void operator()(FcFontSet* S) const { FcFontSetDestroy(S); }
};
using TFcFontSet = std::unique_ptr<FcFontSet, TFontSetFree>;

struct TObjectSetFree
{
    void operator()(FcObjectSet* S) const { FcObjectSetDestroy(S); }
};
using TFcObjectSet = std::unique_ptr<FcObjectSet, TObjectSetFree>;

inline const FcChar8* FcUtf8(const QByteArray& Bytes)
{
    return reinterpret_cast<const FcChar8*>(Bytes.constData());
}

// The string value Id of Object, empty when there is none.
inline QString FcStringOf(const FcPattern* P, const char* Object, int Id = 0)
{
    FcChar8* Value = nullptr;
    if (FcPatternGetString(P, Object, Id, &Value) != FcResultMatch || !Value)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(Value));
}

// A pattern for Family with the weight (0: any) and slant of MatchFontFile.
TFcPattern FcStylePattern(const QString& Family, int Weight, bool Italic);
