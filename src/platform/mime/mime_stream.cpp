// GMime first: its headers name fields "signals", a keyword once Qt is in.
#include <gmime/gmime.h>

#include "platform/mime/mime_stream.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Where a TQtStream reads from or writes to.
struct TStreamEnds
{
    const IMimeLineSource* Source = nullptr;
    qsizetype Line = 0;  // next line to take
    QByteArray Pending;  // rest of the current line with its LF
    qsizetype PendingPos = 0;
    QIODevice* Sink = nullptr;
};

struct TQtStream
{
    GMimeStream Parent;
    TStreamEnds* Ends;
};

struct TQtStreamClass
{
    GMimeStreamClass Parent;
};

TStreamEnds& EndsOf(GMimeStream* Stream)
{
    return *reinterpret_cast<TQtStream*>(Stream)->Ends;
}

ssize_t StreamRead(GMimeStream* Stream, char* Buf, size_t Len)
{
    TStreamEnds& E = EndsOf(Stream);
    size_t Done = 0;
    while (Done < Len && E.Source) {
        if (E.PendingPos >= E.Pending.size()) {
            if (E.Line >= E.Source->LineCount())
                break;
            E.Pending = E.Source->Line(E.Line++);
            E.Pending += '\n';
            E.PendingPos = 0;
        }
        const size_t N = std::min(Len - Done, size_t(E.Pending.size() - E.PendingPos));
        std::memcpy(Buf + Done, E.Pending.constData() + E.PendingPos, N);
        E.PendingPos += qsizetype(N);
        Done += N;
    }
    Stream->position += gint64(Done);
    return ssize_t(Done);
}

ssize_t StreamWrite(GMimeStream* Stream, const char* Buf, size_t Len)
{
    TStreamEnds& E = EndsOf(Stream);
    if (!E.Sink)
        return -1;
    const qint64 N = E.Sink->write(Buf, qint64(Len));
    if (N > 0)
        Stream->position += N;
    return ssize_t(N);
}

gboolean StreamEos(GMimeStream* Stream)
{
    const TStreamEnds& E = EndsOf(Stream);
    return !E.Source || (E.PendingPos >= E.Pending.size() && E.Line >= E.Source->LineCount());
}

int StreamNoop(GMimeStream*)
{
    return 0;
}

int StreamReset(GMimeStream*)
{
    return -1;
}

gint64 StreamSeek(GMimeStream*, gint64, GMimeSeekWhence)
{
    return -1;
}

gint64 StreamTell(GMimeStream* Stream)
{
    return Stream->position;
}

gint64 StreamLength(GMimeStream*)
{
    return -1;
}

GMimeStream* StreamSubstream(GMimeStream*, gint64, gint64)
{
    return nullptr;
}

void StreamFinalize(GObject* Obj)
{
    delete reinterpret_cast<TQtStream*>(Obj)->Ends;
    G_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(Obj)))->finalize(Obj);
}

void QtStreamClassInit(gpointer Class, gpointer)
{
    auto* C = static_cast<GMimeStreamClass*>(Class);
    G_OBJECT_CLASS(Class)->finalize = StreamFinalize;
    C->read = StreamRead;
    C->write = StreamWrite;
    C->flush = StreamNoop;
    C->close = StreamNoop;
    C->eos = StreamEos;
    C->reset = StreamReset;
    C->seek = StreamSeek;
    C->tell = StreamTell;
    C->length = StreamLength;
    C->substream = StreamSubstream;
}

GType QtStreamType()
{
    static const GType Type =
        g_type_register_static_simple(GMIME_TYPE_STREAM, "TQtMimeStream", sizeof(TQtStreamClass), QtStreamClassInit,
                                      sizeof(TQtStream), nullptr, GTypeFlags(0));
    return Type;
}

TGObjectPtr<GMimeStream> NewQtStream(TStreamEnds* Ends)
{
    EnsureGMime();
    auto* Stream = static_cast<TQtStream*>(g_object_new(QtStreamType(), nullptr));
    Stream->Ends = Ends;
    g_mime_stream_construct(&Stream->Parent, 0, -1);
    return TGObjectPtr<GMimeStream>(&Stream->Parent);
}

}  // namespace

TMimeByteLines::TMimeByteLines(const QByteArray& Text) : FText(Text)
{
    qsizetype Start = 0;
    while (Start < FText.size()) {
        FStarts.append(Start);
        const qsizetype Lf = FText.indexOf('\n', Start);
        if (Lf < 0)
            break;
        Start = Lf + 1;
    }
}

QByteArray TMimeByteLines::Line(qsizetype Index) const
{
    const qsizetype Start = FStarts[Index];
    qsizetype End = Index + 1 < FStarts.size() ? FStarts[Index + 1] - 1 : FText.size();
    if (End == FText.size() && FText.endsWith('\n'))
        --End;
    // End is at the LF when the line has one: a CR before it belongs to it.
    if (End < FText.size() && End > Start && FText[End - 1] == '\r')
        --End;
    return FText.mid(Start, End - Start);
}

void TGObjectUnref::operator()(void* Obj) const
{
    if (Obj)
        g_object_unref(Obj);
}

void EnsureGMime()
{
    static std::once_flag Once;
    std::call_once(Once, [] { g_mime_init(); });
}

TGObjectPtr<GMimeStream> NewLineSourceStream(const IMimeLineSource& Source)
{
    auto* Ends = new TStreamEnds;
    Ends->Source = &Source;
    return NewQtStream(Ends);
}

TGObjectPtr<GMimeStream> NewDeviceSinkStream(QIODevice& Device)
{
    auto* Ends = new TStreamEnds;
    Ends->Sink = &Device;
    return NewQtStream(Ends);
}

TGObjectPtr<GMimeMessage> ParseMimeMessage(GMimeStream& Stream)
{
    TGObjectPtr<GMimeParser> Parser(g_mime_parser_new_with_stream(&Stream));
    // The source cannot seek back: parts keep their own copies.
    g_mime_parser_set_persist_stream(Parser.get(), FALSE);
    GMimeMessage* Msg = g_mime_parser_construct_message(Parser.get(), nullptr);
    if (!Msg)
        Msg = g_mime_message_new(FALSE);
    return TGObjectPtr<GMimeMessage>(Msg);
}
