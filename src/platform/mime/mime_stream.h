#pragma once
// GMime streams over our own sources and sinks: the parser reads message
// lines as they are asked for, and decoded content is written straight into
// a Qt device, so no second copy of a large message or part is made.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <memory>

class QIODevice;
typedef struct _GMimeStream GMimeStream;
typedef struct _GMimeObject GMimeObject;
typedef struct _GMimeMessage GMimeMessage;

// A source of message lines: 8-bit, without their line ends.
class IMimeLineSource
{
public:
    virtual ~IMimeLineSource() = default;
    virtual qsizetype LineCount() const = 0;
    virtual QByteArray Line(qsizetype Index) const = 0;
};

// Lines of a byte text, split at LF with a CR before it dropped.
class TMimeByteLines : public IMimeLineSource
{
public:
    explicit TMimeByteLines(const QByteArray& Text);
    qsizetype LineCount() const override { return FStarts.size(); }
    QByteArray Line(qsizetype Index) const override;

private:
    QByteArray FText;
    QList<qsizetype> FStarts;
};

// Frees a GObject reference.
struct TGObjectUnref
{
    void operator()(void* Obj) const;
};
template <class T>
using TGObjectPtr = std::unique_ptr<T, TGObjectUnref>;

// Starts GMime once per process.
void EnsureGMime();
// A read-only stream of the lines, each followed by LF. Source must outlive
// the stream.
TGObjectPtr<GMimeStream> NewLineSourceStream(const IMimeLineSource& Source);
// A write-only stream into Device (not owned).
TGObjectPtr<GMimeStream> NewDeviceSinkStream(QIODevice& Device);
// Parses a message; never null (GMime recovers what it can).
TGObjectPtr<GMimeMessage> ParseMimeMessage(GMimeStream& Stream);
