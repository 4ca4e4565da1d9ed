#include "platform/pdfkit/pdf_kit_impl.h"

#include "platform/pdfkit/pdf_kit_canvas.h"

#include "platform/pdfkit/pdf_kit_isolation.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double MinDpi = 1;
constexpr double MaxDpi = 2400;

// Dpi lowered so that a page of PageSize points stays within the kit's
// pixel budget.
double BoundedDpi(const QSizeF& PageSize, double Dpi)
{
    double Result = std::isfinite(Dpi) ? std::clamp(Dpi, MinDpi, MaxDpi) : 72.0;
    const double Area = PageSize.width() * PageSize.height();
    const double Pixels = Area * (Result / 72) * (Result / 72);
    if (Pixels > double(TPdfKitDocument::MaxRenderPixels))
        Result = 72 * std::sqrt(double(TPdfKitDocument::MaxRenderPixels) / Area);
    return Result;
}

// The longest a page may take in the painter renderer.
constexpr int PainterRenderTimeoutMs = 60000;

EPdfKitError RenderError(int Page)
{
    return EPdfKitError(QStringLiteral("Page %1 could not be rendered").arg(Page));
}

}  // namespace

Poppler::Document& TPdfKitDocument::TImpl::PopplerView() const
{
    if (View)
        return *View;
    // Damaged input is reported through the kit; Poppler's own messages
    // would only clutter the error output.
    static const bool Silenced = [] {
        Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
        return true;
    }();
    Q_UNUSED(Silenced);
    std::unique_ptr<Poppler::Document> Doc;
    // An unchanged, unencrypted document is read from where it came from;
    // anything else from the current state, written without encryption.
    if (!Modified && !Pdf->isEncrypted()) {
        if (!Memory.isEmpty())
            Doc = Poppler::Document::loadFromData(Memory);
        else if (!FileName.isEmpty())
            Doc = Poppler::Document::load(FileName);
    }
    if (!Doc) {
        const QByteArray Data = Guard([&] {
            QPDFWriter Writer(*Pdf);
            Writer.setOutputMemory();
            Writer.setPreserveEncryption(false);
            Writer.write();
            const std::shared_ptr<Buffer> Output = Writer.getBufferSharedPointer();
            return QByteArray(reinterpret_cast<const char*>(Output->getBuffer()), qsizetype(Output->getSize()));
        });
        Doc = Poppler::Document::loadFromData(Data);
    }
    if (!Doc || Doc->isLocked()) {
        LastError = pkeDamaged;
        throw EPdfKitError(PdfKitErrorText(pkeDamaged));
    }
    Doc->setRenderHint(Poppler::Document::Antialiasing);
    Doc->setRenderHint(Poppler::Document::TextAntialiasing);
    View = std::move(Doc);
    return *View;
}

std::unique_ptr<Poppler::Page> TPdfKitDocument::TImpl::PopplerPage(int Page) const
{
    CheckPage(Page);
    std::unique_ptr<Poppler::Page> Result = PopplerView().page(Page - 1);
    if (!Result || Result->pageSizeF().isEmpty())
        throw RenderError(Page);
    return Result;
}

QImage TPdfKitDocument::RenderPageToImage(int Page, double Dpi) const
{
    const std::unique_ptr<Poppler::Page> Source = FImpl->PopplerPage(Page);
    FImpl->View->setRenderBackend(Poppler::Document::SplashBackend);
    const double Resolution = BoundedDpi(Source->pageSizeF(), Dpi);
    QImage Image = Source->renderToImage(Resolution, Resolution);
    if (Image.isNull())
        throw RenderError(Page);
    return Image;
}

void TPdfKitDocument::RenderPageToPainter(int Page, QPainter& Painter, double Dpi) const
{
    if (!Painter.isActive())
        throw RenderError(Page);
    // Poppler replaces the painter's transformation as it draws; played
    // back, a recording is drawn through it.
    const QPicture Picture = RenderPageToPicture(Page, Dpi);
    StretchDrawPicture(Painter, Picture, QRectF(Picture.boundingRect()));
}

QPicture TPdfKitDocument::RenderPageToPicture(int Page, double Dpi) const
{
    const std::unique_ptr<Poppler::Page> Source = FImpl->PopplerPage(Page);
    FImpl->View->setRenderBackend(Poppler::Document::QPainterBackend);
    const double Resolution = std::isfinite(Dpi) ? std::clamp(Dpi, MinDpi, MaxDpi) : 72.0;
    const QSizeF Size = Source->pageSizeF() * (Resolution / 72);
    // Poppler's painter renderer is far less hardened against broken fonts
    // and content than its raster renderer: a crash or a hang in it must
    // cost the page, not the program.
    QByteArray Data;
    const bool Rendered = RunIsolated(
        [&] {
            QPicture Recording;
            QPainter Painter(&Recording);
            if (!Source->renderToPainter(&Painter, Resolution, Resolution))
                throw RenderError(Page);
            Painter.end();
            return QByteArray(Recording.data(), qsizetype(Recording.size()));
        },
        PainterRenderTimeoutMs, Data);
    if (!Rendered || Data.isEmpty())
        throw RenderError(Page);
    QPicture Picture;
    Picture.setData(Data.constData(), uint(Data.size()));
    Picture.setBoundingRect(QRect(0, 0, qRound(Size.width()), qRound(Size.height())));
    return Picture;
}

QString TPdfKitDocument::PageText(int Page) const
{
    // Poppler lays the text out on the turned page but clips an empty
    // rectangle to the unturned one: ask for an area that holds both.
    const std::unique_ptr<Poppler::Page> Source = FImpl->PopplerPage(Page);
    const QSizeF Size = Source->pageSizeF();
    const double Side = std::max(Size.width(), Size.height()) + 1;
    return Source->text(QRectF(0, 0, Side, Side));
}

bool TPdfKitDocument::SaveToPostScript(const QString& FileName, const QList<int>& Pages, double Dpi, bool Eps) const
{
    if (Pages.isEmpty() || (Eps && Pages.size() > 1))
        return false;
    for (int Page : Pages)
        FImpl->CheckPage(Page);
    const QSizeF Paper = FImpl->PopplerPage(Pages.first())->pageSizeF();
    const std::unique_ptr<Poppler::PSConverter> Converter = FImpl->PopplerView().psConverter();
    Converter->setOutputFileName(FileName);
    Converter->setPageList(Pages);
    Converter->setPaperWidth(qRound(Paper.width()));
    Converter->setPaperHeight(qRound(Paper.height()));
    const double Resolution = std::isfinite(Dpi) ? std::clamp(Dpi, MinDpi, MaxDpi) : 300.0;
    Converter->setHDPI(Resolution);
    Converter->setVDPI(Resolution);
    Converter->setPSOptions(Eps ? Poppler::PSConverter::PrintToEPS : Poppler::PSConverter::Printing);
    if (Converter->convert())
        return true;
    QFile::remove(FileName);
    return false;
}
