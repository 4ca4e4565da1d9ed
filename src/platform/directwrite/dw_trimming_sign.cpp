/*
 * Builds the ellipsis as a small text layout of its own, measured once on construction and drawn
 * through the same renderer as the text it ends.
 */
#include "platform/directwrite/dw_trimming_sign.h"

#include "platform/directwrite/dw_layout.h"

namespace {

// The ellipsis sign: a one-character layout in the format's font.
class TDWEllipsisSign : public IDWriteInlineObject
{
public:
    explicit TDWEllipsisSign(const TDWFormatProps& Props)
    {
        TDWFormatProps P = Props;
        // The layout gets width 0, so inherited trimming could cut the sign itself, and an
        // inherited alignment could shift it from the origin it is given.
        P.Trimming = DWRITE_TRIMMING();
        P.TrimmingSign = nullptr;
        P.Alignment = DWRITE_TEXT_ALIGNMENT::Leading;
        FLayout = std::make_shared<TDWTextLayout>(QString(QChar(0x2026)), P, 0, 0);
        DWRITE_TEXT_METRICS M;
        FLayout->GetMetrics(M);
        FWidth = M.widthIncludingTrailingWhitespace;
    }
    HRESULT Draw(void* Context, IDWriteTextRenderer& Renderer, float OriginX, float OriginY, bool, bool,
                 const TDWDrawingEffect&) override
    {
        return FLayout->Draw(Context, Renderer, OriginX, OriginY);
    }
    float Width() const override { return FWidth; }

private:
    std::shared_ptr<TDWTextLayout> FLayout;
    float FWidth = 0;
};

}  // namespace

TDWInlineObjectRef DWMakeEllipsisSign(const TDWFormatProps& Props)
{
    return std::make_shared<TDWEllipsisSign>(Props);
}
