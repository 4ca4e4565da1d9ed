/*
 * Places the settings frame that belongs to an output format inside a host widget on a wizard
 * page. Frame classes are registered by format name in one shared table, and SetFrame looks up the
 * name the option set reports. It then creates and opens the frame, fits the host to its height
 * and shifts the controls below by the difference. Without a matching class the host is hidden and
 * its space closed.
 */
#include "snippetry/wizard/pages/format_frame_manager.h"

#include "snippetry/foundation/generic_hash.h"
#include "snippetry/options/custom_format_properties.h"
#include "snippetry/options/custom_properties.h"
#include "snippetry/wizard/common_wizard_frame.h"

#include <QPainter>

namespace {

THash<QString, TFileFormatFrameClass>& Frames()
{
    // Created on first use, so frames can register during static initialisation, whatever the
    // order of the source files.
    static THash<QString, TFileFormatFrameClass> Registry;
    return Registry;
}

}  // namespace

TCommonFileFormatFrame::TCommonFileFormatFrame(QWidget* AOwner) : QFrame(AOwner)
{}

void TCommonFileFormatFrame::paintEvent(QPaintEvent* Event)
{
    QWidget* Host = parentWidget();
    if (TCommonWizardFrame* Page = Host ? OwningWizardFrame(this) : nullptr) {
        QPainter Painter(this);
        // The host's rectangle in page coordinates tells the page which part of its background to
        // draw, so the frame blends in with it.
        const QRect HostBounds(Host->mapTo(Page, QPoint(0, 0)), Host->size());
        Page->DrawBackground(Painter, HostBounds, QRect(QPoint(0, 0), Host->size()));
    }
    QFrame::paintEvent(Event);
}

void TFileFormatFrameManager::RegisterFrame(const QString& FormatName, TFileFormatFrameClass FrameClass)
{
    Frames().Put(FormatName, FrameClass);
}

TFileFormatFrameClass TFileFormatFrameManager::Get(const QString& FormatName)
{
    return Frames().Get(FormatName);
}

void TFileFormatFrameManager::UnregisterFrame(const QString& FormatName)
{
    Frames().Remove(FormatName);
}

TCommonFileFormatFrame* TFileFormatFrameManager::SetFrame(TCustomProperties* Properties, QWidget* Parent)
{
    // A missing option set gives an empty name and so takes the same path as a format without a
    // frame.
    const QString FormatName = Properties ? Properties->GetConvertTypeCmd() : QString();
    const TFileFormatFrameClass FrameClass = FormatName.isEmpty() ? nullptr : Get(FormatName);
    if (!FrameClass) {
        Parent->hide();
        MoveControlsBelow(Parent, -Parent->height());
        return nullptr;
    }
    TCommonFileFormatFrame* Frame = FrameClass->Create(Parent);
    Frame->Open(qobject_cast<TCustomFormatProperties*>(Properties->FindProperty(FormatName)));
    // Read after Open, so a height that the frame sets while opening counts.
    const int NewHeight = Frame->height();
    // Must run before the resize, because the controls below are found by the host's old bottom
    // edge. A host at y 100 that grows from 50 to 80 moves controls from y 150 on down by 30.
    MoveControlsBelow(Parent, NewHeight - Parent->height());
    Parent->resize(Parent->width(), NewHeight);
    Parent->show();
    Frame->setGeometry(0, 0, Parent->width(), NewHeight);
    Frame->show();
    return Frame;
}

void MoveControlsBelow(const QWidget* Control, int Delta)
{
    QWidget* Host = Control->parentWidget();
    if (!Host || Delta == 0)
        return;
    const int Bottom = Control->y() + Control->height();
    // Direct children only: deeper widgets move along with their parents. Siblings that start
    // above the bottom edge stay in place.
    for (QWidget* Sibling : Host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (Sibling != Control && Sibling->y() >= Bottom)
            Sibling->move(Sibling->x(), Sibling->y() + Delta);
}

TCommonWizardFrame* OwningWizardFrame(const QWidget* Widget)
{
    // Starts at the parent, so a wizard page passed in does not find itself; the nearest page
    // wins.
    for (QWidget* Parent = Widget->parentWidget(); Parent; Parent = Parent->parentWidget())
        if (auto* Page = qobject_cast<TCommonWizardFrame*>(Parent))
            return Page;
    return nullptr;
}
