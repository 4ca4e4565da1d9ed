#pragma once
// Plays an enhanced metafile onto the PDF canvas's current page: every
// record is answered with canvas operators while the player keeps its own
// copy of the device-context state (mapping, world transform, clip boxes,
// pens, brushes, fonts). Records arrive through the metafile layer's
// bounded reader; a record whose fields do not fit is skipped.

#include "platform/metafile/mf_file.h"
#include "pressbench/pdfexport/pdf_errors.h"

class TPdfCanvas;

enum TPdfCanvasRenderMetaFileTextPositioning
{
    tpKerningFromAveragePosition,
    tpSetTextJustification,
    tpExactTextCharacterPositining
};

enum TPdfCanvasRenderMetaFileTextClipping
{
    tcClipReference,
    tcClipExplicit,
    tcAlwaysClip,
    tcNeverClip
};

// First data byte of the writer's own comment records.
enum TPdfGDIComment : quint8
{
    pgcOutline,
    pgcBookmark,
    pgcLink,
    pgcLinkNoBorder,
    pgcJpegDirect
};

// A metafile whose playback cannot go on (its saved states overflow or a
// restore has nothing to return to).
DECLARE_EXCEPTION(EPdfMetafileError, Exception)

struct TPdfMetafileOptions
{
    float ScaleX = 1;
    float ScaleY = 0;  // 0: as ScaleX
    float XOff = 0, YOff = 0;
    TPdfCanvasRenderMetaFileTextPositioning TextPositioning = tpSetTextJustification;
    float KerningHScaleBottom = 99, KerningHScaleTop = 101;
    TPdfCanvasRenderMetaFileTextClipping TextClipping = tcClipReference;
    // Comments that name files (pgcJpegDirect) are read only from metafiles
    // this program recorded itself.
    bool OwnMetafile = false;
};

// Plays an EMF onto the canvas's page; raises EPdfMetafileError when the
// saved states go wrong. A WMF draws nothing.
void RenderMetaFile(TPdfCanvas& Canvas, const TMetafile& MF, const TPdfMetafileOptions& Options = {});
