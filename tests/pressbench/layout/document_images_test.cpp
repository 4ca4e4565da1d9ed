/*
 * Follows an image request through the document: virtual sources, data URLs, host events, local
 * files and the background loader, with the cache that answers repeated requests. The helpers make
 * pictures whose width and height tell later which source supplied them. In the threaded tests
 * TGate holds a fetch on the loader thread, and DrainLoader sends one more request through the
 * same queue to learn that the earlier ones are finished.
 */
#include "laid_out_html.h"
#include "layout_test_support.h"
#include "paint_test_support.h"

#include "pressbench/canvas/image_cache.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/dom/html_tokenizer.h"
#include "pressbench/layout/global_services.h"
#include "pressbench/layout/host_control.h"
#include "pressbench/layout/image_element.h"
#include "pressbench/layout/image_loader.h"
#include "pressbench/layout/layout_services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>

namespace {

// Drops the 22 characters of "data:image/png;base64," and decodes the rest, giving the bytes of a
// PNG file.
QByteArray PngBytes(int W, int H)
{
    return QByteArray::fromBase64(PngDataUrl(W, H, qRgb(200, 30, 30)).mid(22).toLatin1());
}

// An empty document: the tests call GetImage on it directly, without markup or layout.
std::unique_ptr<THtDocument> ImageDocument()
{
    StartStyleUnits();
    return std::make_unique<THtDocument>(THtCanvasGP::StaticClass(), false);
}

// Holds a fetch on the loader thread until the test lets it go.
class TGate
{
public:
    // Runs on the loader thread. The waits test a flag, so neither a spurious wakeup nor an early
    // Open() can upset the order.
    void Enter()
    {
        std::unique_lock Lock(FMutex);
        FEntered = true;
        FChanged.notify_all();
        FChanged.wait(Lock, [this] { return FOpen; });
    }
    // Returns once a fetch is inside Enter(), so the test knows it has been started but not
    // finished.
    void WaitEntered()
    {
        std::unique_lock Lock(FMutex);
        FChanged.wait(Lock, [this] { return FEntered; });
    }
    void Open()
    {
        const std::lock_guard Lock(FMutex);
        // Never goes back to false: a later fetch passes Enter() without stopping.
        FOpen = true;
        FChanged.notify_all();
    }

private:
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FEntered = false;
    bool FOpen = false;
};

// Loads one picture of a second document in the background and waits for
// it: the loader serves in order, so every earlier request is done.
void DrainLoader()
{
    std::promise<void> Done;  // outlives the document, whose end waits for the loader
    auto Doc = ImageDocument();
    Doc->BackgroundImageLoading = true;
    Doc->OnGetImage = [](THtDocument*, const QString&, QByteArray& Data) { Data = PngBytes(2, 2); };
    // A promise takes one value only, and just one picture is requested here.
    Doc->AfterImageLoaded = [&Done](THtImage*) { Done.set_value(); };
    Doc->GetImage(QStringLiteral("drain.png"), nullptr, false);
    Done.get_future().wait();
}

// A virtual image source of one PNG.
class TPngSource final : public THtVirtualImageSource
{
public:
    // Gets the name behind the registered prefix. False passes the request on to the host's
    // events.
    bool GetImage(const QString& Url, QByteArray& ImageData, int /*DPI*/) override
    {
        if (Url != u"logo")
            return false;
        ImageData = PngBytes(9, 2);
        return true;
    }
};

// Counts the repaints queued from other threads.
class TRepaintHost final : public THtHostControl
{
public:
    std::unique_ptr<THtHostScrollBar> CreateScrollBar(bool) override { return nullptr; }
    bool CallOwnerMethod(const QString&, TElement*) override { return false; }
    void QueueRepaint() override { ++Queued; }
    bool Designing() const override { return false; }
    void ForgetDocument(THtDocument*) override {}
    // Raised on the loader thread and read by the test, hence atomic.
    std::atomic<int> Queued{0};
};

}  // namespace

TEST(DocumentImages, VirtualSourcesComeFirst)
{
    StartStyleUnits();
    // The registry is global and outlasts the test, so a repeated run in one process must not
    // register the prefix twice.
    if (!GetHtGlobal()->IsVirtualImage(QStringLiteral("pngsource/x")))
        GetHtGlobal()->RegisterVirtualImageSource(QStringLiteral("pngsource"), std::make_unique<TPngSource>());
    auto Doc = ImageDocument();
    int Asked = 0;
    Doc->OnGetImage = [&Asked](THtDocument*, const QString&, QByteArray&) { ++Asked; };
    // Registered in lower case, asked for in mixed case: the prefix is matched without regard to
    // it.
    THtImage* Logo = Doc->GetImage(QStringLiteral("PngSource/logo"), nullptr, false);
    ASSERT_NE(Logo, nullptr);
    EXPECT_EQ(Logo->Width, 9);
    EXPECT_EQ(Asked, 0);
    Doc->GetImage(QStringLiteral("pngsource/other"), nullptr, false);
    EXPECT_EQ(Asked, 1) << "a source without the image hands on to the host";
}

TEST(DocumentImages, DataUrlsShareOneImageByTheirContent)
{
    const QString Png = PngDataUrl(3, 2, qRgb(1, 2, 3));
    auto Doc = LaidOutHtml(QStringLiteral("<img id=a src='%1'><img id=b src='%1'>").arg(Png));
    auto* A = dynamic_cast<TImageElement*>(&ById(*Doc, QStringLiteral("a")));
    auto* B = dynamic_cast<TImageElement*>(&ById(*Doc, QStringLiteral("b")));
    ASSERT_TRUE(A && B);
    EXPECT_NE(A->HI, nullptr);
    EXPECT_EQ(A->HI, B->HI);
    // Same payload under another image type, and still the same image.
    EXPECT_EQ(Doc->GetImage(QStringLiteral("data:image/x;base64,") + Png.mid(22), nullptr, false), A->HI)
        << "the key is the payload's";
    // The key ends in the length of the text, here 10.
    EXPECT_TRUE(DataUrlCacheKey(QStringLiteral("0123456789")).endsWith(u"-10"));
}

TEST(DocumentImages, SvgDataUrlsKeepTheirWholeText)
{
    // The viewBox has commas of its own, so only the first comma of the URL may end its header.
    const QString Svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0,0,10,20'></svg>");
    const struct
    {
        QString Url;
    } Rows[] = {{QStringLiteral("data:image/svg+xml;utf8,") + Svg},
                {QStringLiteral("data:image/svg+xml,") + QString::fromLatin1(QUrl::toPercentEncoding(Svg))}};
    for (const auto& Row : Rows) {
        auto Doc = ImageDocument();
        THtImage* Image = Doc->GetImage(Row.Url, nullptr, false);
        ASSERT_NE(Image, nullptr) << Row.Url.toStdString();
        EXPECT_EQ(Image->ImageType, hitSVG) << Row.Url.toStdString();
        EXPECT_EQ(Image->AsBytes(), Svg.toLatin1()) << Row.Url.toStdString();
    }
}

TEST(DocumentImages, PercentEscapesInBase64AreDecodedFirst)
{
    QString Payload = PngDataUrl(5, 4, qRgb(9, 9, 9)).mid(22);
    // Escapes the first character whatever it is, so at least one escape is present even if the
    // payload has no + or /. A PNG in base64 starts with i, code 69 in hex, which becomes %69.
    Payload = QStringLiteral("%") + QString::number(Payload[0].unicode(), 16) + Payload.mid(1);
    Payload.replace(u'+', QStringLiteral("%2B")).replace(u'/', QStringLiteral("%2F"));
    auto Doc = ImageDocument();
    THtImage* Image = Doc->GetImage(QStringLiteral("data:image/png;base64,") + Payload, nullptr, false);
    ASSERT_NE(Image, nullptr);
    EXPECT_TRUE(Image->IsValid());
    EXPECT_EQ(Image->Width, 5);
    EXPECT_EQ(Image->Height, 4);
}

TEST(DocumentImages, BrokenDataUrlsGiveACachedEmptyImage)
{
    // Characters outside base64, no comma at all, and an empty payload.
    for (const char* Url : {"data:image/png;base64,!!!!", "data:image/png", "data:image/png;base64,"}) {
        auto Doc = ImageDocument();
        THtImage* Image = Doc->GetImage(QString::fromLatin1(Url), nullptr, false);
        ASSERT_NE(Image, nullptr) << Url;
        EXPECT_FALSE(Image->IsValid()) << Url;
        EXPECT_EQ(Doc->GetImage(QString::fromLatin1(Url), nullptr, false), Image) << Url;
    }
}

TEST(DocumentImages, LocalNamesAreReadBesideTheCurrentFile)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    WriteFile(Dir.filePath(QStringLiteral("pic.png")), PngBytes(7, 3));
    // A folder with a picture's name must not be taken for a file.
    QDir().mkdir(Dir.filePath(QStringLiteral("folder.png")));
    // In the last row /dev/zero exists and can be opened but has no end, so reading it like a file
    // would never finish.
    const struct
    {
        QString Url;
        bool Found;
    } Rows[] = {{QStringLiteral("pic.png"), true},
                {Dir.filePath(QStringLiteral("pic.png")), true},
                {QStringLiteral("file://") + Dir.filePath(QStringLiteral("pic.png")), true},
                {QStringLiteral("missing.png"), false},
                {QStringLiteral("folder.png"), false},
                {QStringLiteral("/dev/zero"), false}};
    for (const auto& Row : Rows) {
        auto Doc = ImageDocument();
        // Only the folder of this path matters; page.html itself is never written.
        Doc->CurrentFile = Dir.filePath(QStringLiteral("page.html"));
        THtImage* Image = Doc->GetImage(Row.Url, nullptr, false);
        // Null and an invalid image both count as not found.
        EXPECT_EQ(Image && Image->IsValid(), Row.Found) << Row.Url.toStdString();
        if (Row.Found) {
            EXPECT_EQ(Image->Width, 7) << Row.Url.toStdString();
        }
    }
}

TEST(DocumentImages, HostEventsAreAskedOncePerAddress)
{
    auto Doc = ImageDocument();
    int Asked = 0;
    Doc->OnGetImage = [&Asked](THtDocument*, const QString&, QByteArray&) { ++Asked; };
    Doc->OnGetUrl = [](THtDocument*, const QString&, QString& Result, TElement*) { Result.clear(); };
    EXPECT_EQ(Doc->GetImage(QStringLiteral("missing.png"), nullptr, false), nullptr);
    EXPECT_EQ(Doc->GetImage(QStringLiteral("missing.png"), nullptr, false), nullptr);
    EXPECT_EQ(Asked, 1) << "a missing image is remembered";

    int Objects = 0;
    // Hands over a finished image object, where OnGetImage would give bytes to decode.
    Doc->OnGetImageObject = [&Objects](THtDocument*, const QString&, TElement*) {
        ++Objects;
        return THtImage::CreateFromBytes(THtCanvasGP::StaticClass()->ImageClass(), PngBytes(4, 4));
    };
    THtImage* Object = Doc->GetImage(QStringLiteral("host.png"), nullptr, false);
    ASSERT_NE(Object, nullptr);
    EXPECT_EQ(Object->LoadState, hisLoaded);
    EXPECT_EQ(Doc->GetImage(QStringLiteral("host.png"), nullptr, false), Object);
    EXPECT_EQ(Objects, 1);
    EXPECT_EQ(Asked, 1) << "the host's object comes before the bytes";

    // Taken away, so that it can't supply later.png. The true in the next call asks for the
    // address only.
    Doc->OnGetImageObject = nullptr;
    THtImage* ByAddress = Doc->GetImage(QStringLiteral("later.png"), nullptr, true);
    ASSERT_NE(ByAddress, nullptr);
    EXPECT_EQ(ByAddress->SourceUrl, u"later.png");
    EXPECT_FALSE(ByAddress->IsValid());
    EXPECT_EQ(Asked, 1) << "nothing is loaded for an address-only image";
}

TEST(DocumentImages, BackgroundLoadsFillTheImageOnTheLoaderThread)
{
    // All that the loader thread touches outlives the document.
    TRepaintHost Host;
    QString ThreadName;
    std::promise<THtImage*> Loaded;
    std::promise<THtImage*> Failed;
    auto Doc = ImageDocument();
    Doc->BackgroundImageLoading = true;
    Doc->OnGetImage = [&ThreadName](THtDocument*, const QString& Url, QByteArray& Data) {
        char Name[32] = {};
        pthread_getname_np(pthread_self(), Name, sizeof Name);
        // Written on the loader thread. The test reads it only after both futures are ready, which
        // orders the accesses without a lock.
        ThreadName = QString::fromLatin1(Name);
        // The request for bad.png leaves Data empty, which counts as a failed load.
        if (Url == u"good.png")
            Data = PngBytes(6, 5);
    };
    Doc->AfterImageLoaded = [&Loaded](THtImage* Image) { Loaded.set_value(Image); };
    Doc->OnImageLoadedFailed = [&Failed](THtImage* Image) { Failed.set_value(Image); };
    Doc->Control = &Host;
    Doc->NeedRepaint = false;
    THtImage* Good = Doc->GetImage(QStringLiteral("good.png"), nullptr, false);
    THtImage* Bad = Doc->GetImage(QStringLiteral("bad.png"), nullptr, false);
    ASSERT_TRUE(Good && Bad);
    EXPECT_EQ(Loaded.get_future().get(), Good);
    EXPECT_EQ(Failed.get_future().get(), Bad);
    EXPECT_EQ(ThreadName, u"HtImageLoader");
    EXPECT_TRUE(Good->IsValid());
    EXPECT_EQ(Good->Width, 6);
    EXPECT_EQ(Good->LoadState, hisLoaded);
    EXPECT_EQ(Bad->LoadState, hisFailed);
    EXPECT_TRUE(Doc->NeedRepaint);
    EXPECT_EQ(Host.Queued, 1) << "the host repaints on its own thread";
}

TEST(DocumentImages, UnsubscribingDuringASlowFetchDropsTheResult)
{
    for (const bool Destroy : {false, true}) {
        TGate Gate;
        int Events = 0;
        auto Doc = ImageDocument();
        Doc->BackgroundImageLoading = true;
        Doc->OnGetImage = [&Gate](THtDocument*, const QString&, QByteArray& Data) {
            Gate.Enter();
            Data = PngBytes(3, 3);
        };
        Doc->AfterImageLoaded = [&Events](THtImage*) { ++Events; };
        Doc->OnImageLoadedFailed = [&Events](THtImage*) { ++Events; };
        THtImage* Queued = Doc->GetImage(QStringLiteral("slow.png"), nullptr, false);
        THtImage* Waiting = Doc->GetImage(QStringLiteral("next.png"), nullptr, false);
        ASSERT_TRUE(Queued && Waiting);
        // From here slow.png is held inside its fetch and next.png waits behind it.
        Gate.WaitEntered();
        EXPECT_EQ(Queued->LoadState, hisLoading);
        EXPECT_FALSE(Doc->AllImagesLoaded());
        // The canvas class can't be changed while images are loading.
        EXPECT_THROW(Doc->SetCanvasClass(THtMetaCanvas::StaticClass()), EHtmlParserException);
        // The gate is still closed and this thread opens it later, so neither branch may wait for
        // the held fetch; the test would hang.
        if (Destroy) {
            Doc.reset();
        } else {
            GetHtGlobal()->UnsubscribeLoads(Doc.get());
            EXPECT_EQ(Queued->LoadState, hisNone);
            EXPECT_EQ(Waiting->LoadState, hisNone) << "queued requests go too";
            EXPECT_TRUE(Doc->AllImagesLoaded());
        }
        Gate.Open();
        // Lets the held fetch run to its end first; without this, zero events could just mean that
        // it was still busy.
        DrainLoader();
        EXPECT_EQ(Events, 0) << Destroy;
        if (!Destroy) {
            EXPECT_EQ(Queued->LoadState, hisNone);
            EXPECT_FALSE(Queued->IsValid());
        }
    }
}

TEST(DocumentImages, EmbeddingAndClearingTheCache)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    WriteFile(Dir.filePath(QStringLiteral("pic.png")), PngBytes(8, 6));
    // CurrentFile goes in through the callback because pic.png is looked up during LaidOutHtml,
    // before Doc is available here.
    auto Doc = LaidOutHtml(QStringLiteral("<img id=a src='pic.png'><img id=b src='none.png'>"), 400,
                           [&Dir](THtDocument& D) { D.CurrentFile = Dir.filePath(QStringLiteral("page.html")); });
    auto& A = dynamic_cast<TImageElement&>(ById(*Doc, QStringLiteral("a")));
    auto& B = dynamic_cast<TImageElement&>(ById(*Doc, QStringLiteral("b")));
    ASSERT_TRUE(A.Loaded());
    Doc->EmbedAllImages();
    EXPECT_EQ(A.InlinePrefix, u"data:image/png;base64,");
    // Skips the same 22 characters of prefix; the file's bytes are embedded unchanged.
    EXPECT_EQ(QByteArray::fromBase64(A.GetAttribute(u"src").mid(22).toLatin1()), PngBytes(8, 6));
    EXPECT_TRUE(B.InlinePrefix.isEmpty());
    EXPECT_EQ(B.GetAttribute(u"src"), u"none.png");

    Doc->ClearSharedImages();
    // Elements point into the shared cache, so clearing it has to reset their pointers too.
    EXPECT_EQ(A.HI, nullptr);
    EXPECT_EQ(Doc->ImageList().Count(), 0);
}

TEST(DocumentImages, ImageFilesAsBytesAndText)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    QImage Bitmap(4, 3, QImage::Format_ARGB32);
    Bitmap.fill(qRgb(10, 200, 30));
    const QString Bmp = Dir.filePath(QStringLiteral("pic.BMP"));
    ASSERT_TRUE(Bitmap.save(Bmp, "BMP"));
    const QByteArray Saved = THtDocument::ImageFiletoBytes(Bmp);
    EXPECT_EQ(QImage::fromData(Saved, "BMP").size(), QSize(4, 3));
    // Guards the index below: ASSERT ends the test, where EXPECT would go on to read.
    ASSERT_GT(Saved.size(), 30);
    // Offset 28 is 14 bytes of file header plus 14 into the info header, where the low byte of the
    // field stands.
    EXPECT_EQ(int(quint8(Saved[28])), 24) << "bits per pixel of the bitmap header";
    EXPECT_TRUE(THtDocument::ImageFiletoBytes(Dir.filePath(QStringLiteral("none.png"))).isEmpty());
    EXPECT_TRUE(THtDocument::ImageFiletoBytes(QStringLiteral("  ")).isEmpty());
    // The byte E9 alone is no valid UTF-8, so the text has to be read in a single-byte encoding,
    // where it is é.
    WriteFile(Dir.filePath(QStringLiteral("t.txt")), QByteArray("caf\xE9"));
    EXPECT_EQ(THtDocument::ImageFiletoString(Dir.filePath(QStringLiteral("t.txt"))), QStringLiteral(u"café"));
    EXPECT_TRUE(THtDocument::ImageFiletoString(QString()).isEmpty());
}
