#pragma once
// PDF colour spaces: colour values (components packed one byte each,
// component 0 lowest) to the engine's ARGB colours, one value at a time for
// the colour operators and pixel by pixel for images.

#include "pressbench/canvas/color_space.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TPDFArray;
class TPDFDocument;
class TPDFObject;
class TPSProcessor;
class IPSStackItem;

class TPDFColorSpace : public THtColorSpace
{
public:
    explicit TPDFColorSpace(TPDFDocument* ADocument) : Document(ADocument) {}

    // The elements of an array x 255, rounded, packed in component order
    // and converted; too short arrays give 0.
    virtual quint32 ColorFromArray(TPDFArray* Array) const;
    // Created on first use by the component count: 1 gray, 4 CMYK, else RGB.
    THtColorSpace& AlternateSpace() const;
    // Four values already on the 0 .. 255 scale.
    virtual quint32 ColorFromComponents(const double (&C)[4]) const;

    TPDFDocument* Document;

protected:
    static quint32 PackComponents(const double (&C)[4]);

private:
    mutable std::unique_ptr<THtColorSpace> FAlternate;
};

class TPDFDeviceGrayColorSpace : public TPDFColorSpace
{
public:
    using TPDFColorSpace::TPDFColorSpace;
    quint32 ConvertColor(quint32 c) const override;
    qint32 InComponentCount() const override { return 1; }
    qint32 OutComponentCount() const override { return 1; }
};

class TPDFDeviceRGBColorSpace : public TPDFColorSpace
{
public:
    using TPDFColorSpace::TPDFColorSpace;
    quint32 ConvertColor(quint32 c) const override;
    quint32 ColorFromComponents(const double (&C)[4]) const override;
};

class TPDFDeviceCMYKColorSpace : public TPDFColorSpace
{
public:
    using TPDFColorSpace::TPDFColorSpace;
    quint32 ConvertColor(quint32 c) const override;
    qint32 InComponentCount() const override { return 4; }
    bool IsIdentity() const override { return false; }

private:
    mutable quint32 FLastInput = 0;
    mutable quint32 FLastResult = 0;
};

class TPDFCalRGBColorSpace : public TPDFColorSpace
{
public:
    // Object: the parameter dictionary.
    TPDFCalRGBColorSpace(TPDFObject* Object, TPDFDocument* ADocument);
    quint32 ConvertColor(quint32 c) const override;
    bool IsIdentity() const override { return false; }

    double WhitePoint[4] = {0.9505, 1, 1.089, 0};  // D65 when the file gives none
    double BlackPoint[4] = {0, 0, 0, 0};
    double Gamma[4] = {1, 1, 1, 0};
    double Matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

class TPDFCalGrayColorSpace : public TPDFCalRGBColorSpace
{
public:
    using TPDFCalRGBColorSpace::TPDFCalRGBColorSpace;
    quint32 ConvertColor(quint32 c) const override;
    qint32 InComponentCount() const override { return 1; }
};

class TPDFICCColorSpace : public TPDFColorSpace
{
public:
    // Stream: the profile stream (only N is read), or null.
    TPDFICCColorSpace(TPDFObject* Stream, TPDFDocument* ADocument);
    quint32 ConvertColor(quint32 c) const override;
    qint32 InComponentCount() const override { return N; }
    qint32 OutComponentCount() const override { return N; }
    bool IsIdentity() const override;

    int N = 3;
};

class TPDFIndexedColorSpace : public TPDFColorSpace
{
public:
    TPDFIndexedColorSpace(TPDFArray* Array, TPDFDocument* ADocument);
    quint32 ConvertColor(quint32 c) const override;
    qint32 InComponentCount() const override { return 1; }
    qint32 OutComponentCount() const override;
    bool IsIdentity() const override { return false; }
    bool Convert8to32(const uchar* SourceData, quint32* DestData, qint32 SourceWidth, qint32 SourceHeight,
                      qint32 SourceStride) const override;

    QString BaseName;
    std::unique_ptr<TPDFColorSpace> Base;
    std::vector<quint32> Palette;
};

class TPDFPatternColorSpace : public TPDFColorSpace
{
public:
    using TPDFColorSpace::TPDFColorSpace;
    quint32 ConvertColor(quint32) const override { return 0; }
    qint32 InComponentCount() const override { return 1; }
};

// The tint transform of Separation and DeviceN spaces: calculator (type 4),
// sampled (type 0) and exponential (type 2) functions.
class TPDFTintColorSpace : public TPDFColorSpace
{
public:
    using TPDFColorSpace::TPDFColorSpace;
    ~TPDFTintColorSpace() override;

    void LoadTintTransform(TPDFObject* Function);
    // The function's colour of four components on the 0 .. 255 scale.
    quint32 TintToRGB(const double (&C)[4]) const;
    bool HasTintTransform() const { return TintFunction != nullptr; }

    TPDFObject* TintFunction = nullptr;
    std::vector<std::pair<double, double>> Range;
    int InputCount = 0;

private:
    quint32 RunCalculator(const double (&C)[4]) const;
    quint32 RunSampled(const double (&C)[4]) const;

    std::unique_ptr<TPSProcessor> FCalculator;
    std::shared_ptr<IPSStackItem> FProcedure;
    QByteArray FSamples;
    mutable double FLastInput[4] = {0, 0, 0, 0};
    mutable quint32 FLastResult = 0;
};

class TPDFSeparationColorSpace : public TPDFTintColorSpace
{
public:
    TPDFSeparationColorSpace(TPDFArray* Array, TPDFDocument* ADocument);
    quint32 ConvertColor(quint32 c) const override;
    qint32 InComponentCount() const override { return 1; }
    bool IsIdentity() const override { return false; }

    QString Colorant;

private:
    mutable quint32 FLastInput = 0xFFFFFF;
    mutable quint32 FLastResult = 0;
};

class TPDFDeviceNColorSpace : public TPDFTintColorSpace
{
public:
    TPDFDeviceNColorSpace(TPDFArray* Array, TPDFDocument* ADocument);
    quint32 ConvertColor(quint32 c) const override;
    quint32 ColorFromComponents(const double (&C)[4]) const override;
    qint32 InComponentCount() const override { return qint32(Names.size()); }
    bool IsIdentity() const override { return false; }

    QStringList Names;
    std::vector<int> Shifts;
};

// Round to nearest, ties to even; non-finite values give 0.
qint64 PDFRound(double Value);
// The four bytes of a packed value as doubles.
void PDFUnpackComponents(quint32 Value, double (&C)[4]);
