#pragma once
// Builds QuickDraw picture bytes for the picture reader tests: big-endian
// values, opcodes at even offsets, a picture start with frame and version.

#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/office_test_support.h"
#include "pressbench/office/metafile/pict_image.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>

class TPictWriter
{
public:
    QByteArray Bytes;

    // Picture size, frame and, unless Version1, the version 2 opcodes.
    static TPictWriter Picture(int Top = 0, int Left = 0, int Bottom = 100, int Right = 200)
    {
        TPictWriter W;
        W.U16(0).Rect(Top, Left, Bottom, Right).Op(0x0011).U16(0x02FF);
        return W;
    }

    TPictWriter& U8(int V)
    {
        Bytes.append(char(V & 0xFF));
        return *this;
    }
    TPictWriter& U16(int V) { return U8(V >> 8).U8(V); }
    TPictWriter& U32(quint32 V) { return U16(int(V >> 16)).U16(int(V & 0xFFFF)); }
    TPictWriter& Words(std::initializer_list<int> Values)
    {
        for (const int V : Values)
            U16(V);
        return *this;
    }
    TPictWriter& Rect(int Top, int Left, int Bottom, int Right) { return Words({Top, Left, Bottom, Right}); }
    TPictWriter& Raw(const QByteArray& Data)
    {
        Bytes.append(Data);
        return *this;
    }
    TPictWriter& Zeros(int Count) { return Raw(QByteArray(Count, '\0')); }
    // Pads to an even offset first, as the reader expects.
    TPictWriter& Op(int Opcode)
    {
        if (Bytes.size() & 1)
            U8(0);
        return U16(Opcode);
    }
    TPictWriter& Rgb(int Opcode, int R, int G, int B) { return Op(Opcode).Words({R, G, B}); }
    // A count byte and the text.
    TPictWriter& Text(const QByteArray& Text) { return U8(int(Text.size())).Raw(Text); }
    QByteArray End() { return Op(0x00FF).Bytes; }
};

inline QString PictSvg(const QByteArray& Bytes, const TPictRect& Rect = {}, bool NoImages = false,
                       const QString& Style = {})
{
    QString Html;
    TPictImage::PictBytesToHTML(Bytes, Rect, Html, NoImages, Style);
    return Html;
}

// Entity tables ready and an image converter registered, as loading
// from a stream requires one.
class TPictFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitHtUtilities();
        THtDocumentConverter::RegisterPictova(std::make_shared<::testing::NiceMock<TMockImageConverter>>());
    }
    void TearDown() override { THtDocumentConverter::UnRegisterPictova(); }
};
