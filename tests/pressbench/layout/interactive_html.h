#pragma once
// A laid-out and painted document for the interaction tests, optionally
// shown in a fake host window (the host outlives the document).

#include "fake_host_control.h"
#include "laid_out_html.h"

#include "platform/graphics/gfx_target.h"

#include <QImage>

#include <memory>

struct TInteractiveHtml
{
    explicit TInteractiveHtml(const QString& Html, bool WithHost = true, int Width = 400)
        : Doc(LaidOutHtml(Html, Width, [&](THtDocument& D) {
              if (WithHost)
                  D.Control = &Host;
          }))
    {
        Paint();
    }
    // One paint of the view; painting marks the elements drawn.
    void Paint()
    {
        QImage Image(Doc->ClientWidth > 0 ? Doc->ClientWidth : 400, 600, QImage::Format_ARGB32_Premultiplied);
        TGfxDeviceTarget Target(Image);
        Doc->Draw(&Target, TRect{0, 0, Image.width(), Image.height()});
    }
    TElement& E(const char* Id) const { return ById(*Doc, QString::fromLatin1(Id)); }

    TFakeHost Host;
    std::unique_ptr<THtDocument> Doc;
};
