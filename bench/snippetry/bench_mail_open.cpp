// Opening a generated 50 MB message (headers, a text and an HTML body and
// base64 attachments, one of them above the in-memory limit) through the
// EML reader (mail line list plus message model, attachments kept) against
// a plain GMime parse of the same file that decodes every leaf part into a
// null stream.

// GMime first: its headers name fields "signals", a keyword once Qt is in.
#include <gmime/gmime.h>

#include "bench_support.h"

#include "snippetry/mail/clever_mail_message.h"

#include <QFile>

#include <fcntl.h>

namespace {

// Times opening one large multipart message with the program's reader and with GMime. The message
// is generated once into a function-local static, and each benchmark touches it before its loop so
// that generation stays out of the timing. RunOurs builds the message model on an open file and
// asks for attachments and the HTML body, while RunReference parses and decodes each leaf part.
// Both return a small count that keeps the work from being optimized away, and both throw when the
// file cannot be opened.
constexpr qsizetype TargetSize = 50 * 1024 * 1024;
// Sizes before encoding. Base64 adds a third and the line ends 2 bytes per 76, so 14 MiB becomes
// about 19.2 MiB of text and 6 MiB about 8.2 MiB.
constexpr qsizetype LargeAttachment = 14 * 1024 * 1024;
constexpr qsizetype SmallAttachment = 6 * 1024 * 1024;

// The bytes depend only on index and seed, so each run gets the same attachments. The i / 4093
// term shifts the pattern, which would otherwise repeat every 256 bytes: index 4093 with seed 0
// gives (126883 + 0 + 1) & 0xFF = 164.
QByteArray Base64Lines(qsizetype RawSize, int Seed)
{
    QByteArray Raw(RawSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < RawSize; ++i)
        Raw[i] = char((i * 31 + Seed + i / 4093) & 0xFF);
    const QByteArray Text = Raw.toBase64();
    QByteArray Out;
    // Two bytes of line end per 76 characters are Text.size() / 38, and the last 2 cover a short
    // final line: 100 characters need 100 + 2 + 2 = 104.
    Out.reserve(Text.size() + Text.size() / 38 + 2);
    for (qsizetype i = 0; i < Text.size(); i += 76)
        Out += Text.mid(i, 76) + "\r\n";
    return Out;
}

QByteArray MakeMessageFileText()
{
    QByteArray Out = "From: \"Ann Smith\" <ann@example.com>\r\nTo: Bob <bob@example.com>\r\n"
                     "Subject: large message\r\nDate: Tue, 15 Nov 1994 08:12:31 -0500\r\n"
                     "Received: from host.example.org ([192.0.2.7]) by mx.example.org\r\n"
                     "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"MIX\"\r\n\r\n"
                     "--MIX\r\nContent-Type: multipart/alternative; boundary=\"ALT\"\r\n\r\n"
                     "--ALT\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n";
    for (int Line = 0; Line < 2000; ++Line)
        Out += "Text of the message, line " + QByteArray::number(Line) + " with \xc3\xa9t\xc3\xa9.\r\n";
    Out += "--ALT\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<html><body>\r\n";
    for (int Line = 0; Line < 2000; ++Line)
        Out += "<p>HTML line " + QByteArray::number(Line) + " with \xc3\xa9t\xc3\xa9.</p>\r\n";
    Out += "</body></html>\r\n--ALT--\r\n";
    // Part 0 is the large attachment and the rest are small. The total is about 44 MiB after three
    // small ones, so a fourth is added and the loop stops near 52 MiB with five attachments.
    for (int Part = 0; Out.size() < TargetSize; ++Part) {
        const QByteArray Name = "file" + QByteArray::number(Part) + ".bin";
        Out += "--MIX\r\nContent-Type: application/octet-stream; name=\"" + Name
               + "\"\r\nContent-Disposition: attachment; filename=\"" + Name
               + "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
               + Base64Lines(Part == 0 ? LargeAttachment : SmallAttachment, Part);
    }
    Out += "--MIX--\r\n";
    return Out;
}

const TBenchFile& MessageFile()
{
    static const TBenchFile File(QStringLiteral("message.eml"), MakeMessageFileText());
    return File;
}

// Owns the message and is also passed to it as its first argument. That happens while FMsg is
// still being initialized, so FMsg must not be used through the owner until the constructor is
// done.
class TOwner : public IInterface
{
public:
    explicit TOwner(QIODevice& Stream) : FMsg(std::make_unique<TCleverMailMessage>(*this, Stream, true)) {}
    std::unique_ptr<TCleverMailMessage> FMsg;
};

int RunOurs()
{
    // Declared before Owner because locals are destroyed in reverse order: the message goes away
    // before the device it was built on.
    QFile File(MessageFile().Name());
    if (!File.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open the message");
    auto Owner = std::make_shared<TOwner>(File);
    // Fetching the HTML body puts it into the timed work; a non-empty one adds 1 to the attachment
    // count.
    return Owner->FMsg->Attaches()->Count() + int(Owner->FMsg->Body(mbtHTML).size() > 0);
}

// Callback for g_mime_message_foreach, which also visits multipart containers; these are passed
// over. Count must point to an int. The content is borrowed from the part and not released here,
// unlike the null stream. The generated message has two bodies and five attachments, so seven
// leaves.
void DecodeLeaves(GMimeObject* Parent, GMimeObject* Part, gpointer Count)
{
    (void)Parent;
    if (!GMIME_IS_PART(Part))
        return;
    if (GMimeDataWrapper* Content = g_mime_part_get_content(GMIME_PART(Part))) {
        GMimeStream* Null = g_mime_stream_null_new();
        g_mime_data_wrapper_write_to_stream(Content, Null);
        g_object_unref(Null);
    }
    ++*static_cast<int*>(Count);
}

int RunReference()
{
    // The comma expression runs g_mime_init once, on the first call, before any other GMime call.
    static const bool Started = (g_mime_init(), true);
    benchmark::DoNotOptimize(Started);
    GMimeStream* Stream =
        g_mime_stream_fs_open(QFile::encodeName(MessageFile().Name()).constData(), O_RDONLY, 0, nullptr);
    if (!Stream)
        throw std::runtime_error("cannot open the message");
    GMimeParser* Parser = g_mime_parser_new_with_stream(Stream);
    GMimeMessage* Msg = g_mime_parser_construct_message(Parser, nullptr);
    int Count = 0;
    // The parser returns null when it cannot build a message; the count then stays 0 and only the
    // parser and stream are released.
    if (Msg) {
        g_mime_message_foreach(Msg, DecodeLeaves, &Count);
        g_object_unref(Msg);
    }
    g_object_unref(Parser);
    g_object_unref(Stream);
    return Count;
}

void BM_OpenOurs(benchmark::State& State)
{
    MessageFile();
    for (auto _ : State)
        benchmark::DoNotOptimize(RunOurs());
    State.SetBytesProcessed(State.iterations() * MessageFile().Size());
}

void BM_ParseGMime(benchmark::State& State)
{
    MessageFile();
    for (auto _ : State)
        benchmark::DoNotOptimize(RunReference());
    State.SetBytesProcessed(State.iterations() * MessageFile().Size());
}

// Ours per reference in time (below 1: faster).
void BM_Ratio(benchmark::State& State)
{
    MessageFile();
    double Ours = 0, Reference = 0;
    // Both readers run in each iteration, so a change in machine load affects both sums. The ratio
    // uses the totals: 3 s against 6 s gives 0.5.
    for (auto _ : State) {
        Ours += SecondsOf([&] { benchmark::DoNotOptimize(RunOurs()); });
        Reference += SecondsOf([&] { benchmark::DoNotOptimize(RunReference()); });
    }
    const double Runs = double(State.iterations());
    State.counters["ours_seconds"] = Ours / Runs;
    State.counters["reference_seconds"] = Reference / Runs;
    State.counters["ours_per_reference"] = Ours / Reference;
}

}  // namespace

BENCHMARK(BM_OpenOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseGMime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
