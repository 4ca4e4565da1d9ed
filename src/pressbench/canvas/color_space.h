#pragma once
// The abstract colour conversion of bitmap data: the base is the identity
// RGB space; the PDF reader derives its colour spaces from it.

#include <QtGlobal>

class THtColorSpace
{
public:
    THtColorSpace() = default;
    virtual ~THtColorSpace() = default;
    THtColorSpace(const THtColorSpace&) = delete;
    THtColorSpace& operator=(const THtColorSpace&) = delete;

    // c unchanged in the base.
    virtual quint32 ConvertColor(quint32 c) const { return c; }
    // Opaque; c in red, b in green, a in blue, each trunc(x * 255 + 0.5); d
    // is ignored in the base.
    virtual quint32 ConvertFloat(double a, double b, double c, double d) const;
    virtual qint32 InComponentCount() const { return 3; }
    virtual qint32 OutComponentCount() const { return 3; }
    virtual bool IsIdentity() const { return true; }
    // Converts a whole 8-bit image into 32-bit pixels of SourceWidth per
    // row; false when the space leaves it to value-by-value conversion.
    virtual bool Convert8to32(const uchar* /*SourceData*/, quint32* /*DestData*/, qint32 /*SourceWidth*/,
                              qint32 /*SourceHeight*/, qint32 /*SourceStride*/) const
    {
        return false;
    }
};

// True for no colour space or an identity one.
inline bool IsIdentitySpace(const THtColorSpace* Space)
{
    return !Space || Space->IsIdentity();
}
