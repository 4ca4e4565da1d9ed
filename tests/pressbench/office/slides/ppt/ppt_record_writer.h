#pragma once
// Records of the Office drawing layer and of binary presentations written
// for tests: shape containers with property tables, picture-store entries,
// and whole "PowerPoint Document" streams with their persist directory,
// edits and "Current User" stream, put into compound files.

#include "common/cfb_builder.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <initializer_list>
#include <vector>

namespace pptw {

inline QByteArray U16(quint16 V)
{
    QByteArray B(2, '\0');
    qToLittleEndian(V, B.data());
    return B;
}

inline QByteArray U32(quint32 V)
{
    QByteArray B(4, '\0');
    qToLittleEndian(V, B.data());
    return B;
}

inline QByteArray Utf16(const QString& S)
{
    return QByteArray(reinterpret_cast<const char*>(S.utf16()), S.size() * 2);
}

// One record: the header (version, instance, type, length) and the payload.
inline QByteArray Rec(quint16 Type, const QByteArray& Payload, quint16 Instance = 0, quint16 Version = 0)
{
    return U16(quint16((Instance << 4) | (Version & 0xF))) + U16(Type) + U32(quint32(Payload.size())) + Payload;
}

inline QByteArray Container(quint16 Type, std::initializer_list<QByteArray> Children, quint16 Instance = 0)
{
    QByteArray Payload;
    for (const QByteArray& C : Children)
        Payload += C;
    return Rec(Type, Payload, Instance, 0xF);
}

struct TProp
{
    quint16 Id;
    quint32 Value;
    QByteArray Complex = {};
};

// An OPT record (or a secondary or tertiary one by Type).
inline QByteArray Opt(std::vector<TProp> Props, quint16 Type = 0xF00B)
{
    QByteArray Table, Data;
    for (const TProp& P : Props) {
        const bool Complex = !P.Complex.isEmpty();
        Table += U16(quint16(P.Id | (Complex ? 0x8000 : 0))) + U32(Complex ? quint32(P.Complex.size()) : P.Value);
        Data += P.Complex;
    }
    return Rec(Type, Table + Data, quint16(Props.size()), 3);
}

inline QByteArray Fsp(quint32 Id, quint32 Flags, quint16 ShapeType)
{
    return Rec(0xF00A, U32(Id) + U32(Flags), ShapeType, 2);
}

inline QByteArray Rect32(qint32 A, qint32 B, qint32 C, qint32 D)
{
    return U32(quint32(A)) + U32(quint32(B)) + U32(quint32(C)) + U32(quint32(D));
}

// Client anchor of 8 bytes: top, left, right, bottom in master units.
inline QByteArray Anchor8(qint16 Top, qint16 Left, qint16 Right, qint16 Bottom)
{
    return Rec(0xF010, U16(quint16(Top)) + U16(quint16(Left)) + U16(quint16(Right)) + U16(quint16(Bottom)));
}

inline QByteArray Shape(std::initializer_list<QByteArray> Records)
{
    return Container(0xF004, Records);
}

// Client data naming the shape a placeholder of the given kind.
inline QByteArray PlaceholderData(quint8 Kind)
{
    return Rec(0xF011, Rec(0x0BC3, U32(0) + QByteArray(1, char(Kind)) + QByteArray(3, '\0')));
}

// A HeadersFooters container: its atom's flags and the footer text.
inline QByteArray HeadersFooters(quint16 Flags, const QString& Footer = {}, quint16 Instance = 3)
{
    QByteArray Children = Rec(0x0FDA, U16(0) + U16(Flags));
    if (!Footer.isEmpty())
        Children += Rec(0x0FBA, Utf16(Footer), 2);
    return Rec(0x0FD9, Children, Instance, 0xF);
}

// A 6-byte array header and its elements.
inline QByteArray Array(quint16 Count, quint16 ElementSize, const QByteArray& Elements)
{
    return U16(Count) + U16(Count) + U16(ElementSize) + Elements;
}

// Text records of a client text box or a slide list.
inline QByteArray TextHeader(quint32 Type)
{
    return Rec(0x0F9F, U32(Type));
}

inline QByteArray TextChars(const QString& Text)
{
    return Rec(0x0FA0, Utf16(Text));
}

inline QByteArray TextBytes(const QByteArray& Latin1)
{
    return Rec(0x0FA8, Latin1);
}

// A paragraph exception with the given masks and fields after them.
inline QByteArray ParaRun(quint32 Count, quint16 Level, quint32 Masks, const QByteArray& Fields = {})
{
    return U32(Count) + U16(Level) + U32(Masks) + Fields;
}

inline QByteArray CharRun(quint32 Count, quint32 Masks, const QByteArray& Fields = {})
{
    return U32(Count) + U32(Masks) + Fields;
}

inline QByteArray StyleTextProp(const QByteArray& ParaRuns, const QByteArray& CharRuns)
{
    return Rec(0x0FA1, ParaRuns + CharRuns);
}

// A picture-store entry with its picture following it.
inline QByteArray Bse(const QByteArray& Blip, quint32 Delay = 0xFFFFFFFF)
{
    QByteArray Entry(36, '\0');
    qToLittleEndian(quint32(Blip.size()), Entry.data() + 20);
    qToLittleEndian(Delay, Entry.data() + 28);
    return Rec(0xF007, Entry + (Delay == 0xFFFFFFFF ? Blip : QByteArray()), 0, 2);
}

inline QByteArray PngBlip(const QByteArray& Png)
{
    return Rec(0xF01E, QByteArray(16, 'u') + QByteArray(1, '\xFF') + Png, 0x6E0);
}

// A slide of the written presentation.
struct TSlide
{
    std::vector<QByteArray> Shapes;       // shape containers, after the patriarch
    std::vector<QByteArray> ListRecords;  // text records in the slide list
    QByteArray Extra;                     // further records of the slide container
    quint16 Flags = 0;                    // slide flags of the slide atom
};

class TPptWriter
{
public:
    TSlide Master;
    std::vector<TSlide> Slides;
    QByteArray Environment;                // children of the Environment container
    QByteArray DrawingGroup;               // payload records of the drawing group's container
    QByteArray ExObjList;                  // children of the ExObjList
    std::vector<QByteArray> ExtraPersist;  // further persist objects (ids after the slides)
    QByteArray DocumentExtra;              // further records of the document container
    quint32 SlideWidth = 5760;             // 960 px
    quint32 SlideHeight = 4320;

    static QByteArray Drawing(const std::vector<QByteArray>& Shapes)
    {
        QByteArray Group = Shape({Rec(0xF009, Rect32(0, 0, 0, 0), 0, 1), Fsp(1024, 0x5, 0)});
        for (const QByteArray& S : Shapes)
            Group += S;
        const QByteArray Dg =
            Container(0xF002, {Rec(0xF008, U32(quint32(Shapes.size() + 1)) + U32(1024)), Rec(0xF003, Group, 0, 0xF)});
        return Rec(0x040C, Dg, 0, 0xF);
    }

    static QByteArray SlideContainer(quint16 Type, quint32 MasterId, const TSlide& S)
    {
        QByteArray Atom = U32(0) + QByteArray(8, '\0') + U32(MasterId) + U32(0) + U16(S.Flags) + U16(0);
        return Container(Type, {Rec(0x03EF, Atom, 0, 2), Drawing(S.Shapes), S.Extra});
    }

    // The stream and the offset of its newest edit.
    QByteArray Document(quint32& EditOffset) const
    {
        const quint32 SlideCount = quint32(Slides.size());
        QByteArray SlideList;
        for (quint32 i = 0; i < SlideCount; ++i) {
            SlideList += Rec(0x03F3, U32(3 + i) + U32(0) + U32(0) + U32(256 + i) + U32(0));
            for (const QByteArray& R : Slides[i].ListRecords)
                SlideList += R;
        }
        const QByteArray MasterList = Rec(0x03F3, U32(2) + U32(0) + U32(0) + U32(0x80000000) + U32(0));
        // Slides are numbered from 1.
        QByteArray Atom = U32(SlideWidth) + U32(SlideHeight) + QByteArray(24, '\0') + U16(1) + QByteArray(6, '\0');
        QByteArray Children = Rec(0x03E9, Atom, 0, 1) + Rec(0x03F2, Environment, 0, 0xF);
        if (!ExObjList.isEmpty())
            Children += Rec(0x0409, ExObjList, 0, 0xF);
        if (!DrawingGroup.isEmpty())
            Children += Rec(0x040B, DrawingGroup, 0, 0xF);
        Children += DocumentExtra + Rec(0x0FF0, MasterList, 1, 0xF) + Rec(0x0FF0, SlideList, 0, 0xF);
        QByteArray Stream = Rec(0x03E8, Children, 0, 0xF);
        std::vector<quint32> Offsets{0};
        Offsets.push_back(quint32(Stream.size()));
        Stream += SlideContainer(0x03F8, 0, Master);
        for (const TSlide& S : Slides) {
            Offsets.push_back(quint32(Stream.size()));
            Stream += SlideContainer(0x03EE, 0x80000000, S);
        }
        for (const QByteArray& P : ExtraPersist) {
            Offsets.push_back(quint32(Stream.size()));
            Stream += P;
        }
        const quint32 Directory = quint32(Stream.size());
        QByteArray Runs = U32(1 | (quint32(Offsets.size()) << 20));
        for (quint32 O : Offsets)
            Runs += U32(O);
        Stream += Rec(0x1772, Runs);
        EditOffset = quint32(Stream.size());
        Stream += UserEdit(0, Directory, 1);
        return Stream;
    }

    static QByteArray UserEdit(quint32 LastEdit, quint32 Directory, quint32 DocPersist)
    {
        return Rec(0x0FF5, U32(0) + U16(0) + U16(0x0300) + U32(LastEdit) + U32(Directory) + U32(DocPersist) + U32(9)
                               + U16(1) + U16(0));
    }

    // Token 0xE391C05F marks a plain presentation, 0xF3D1C4DF one saved
    // with a password.
    static QByteArray CurrentUser(quint32 EditOffset, quint32 Token = 0xE391C05F)
    {
        return Rec(0x0FF6, U32(20) + U32(Token) + U32(EditOffset) + U16(0) + U16(3) + U16(0) + U16(0x0300), 0, 0);
    }

    QByteArray Build() const
    {
        quint32 Edit = 0;
        const QByteArray Stream = Document(Edit);
        return TCfbBuilder()
            .Stream(QStringLiteral("Current User"), CurrentUser(Edit))
            .Stream(QStringLiteral("PowerPoint Document"), Stream)
            .Build();
    }
};

}  // namespace pptw
