#pragma once
// The image cache of a document: URL (or a key the document derives from a
// data URL) to image, kept sorted. The cache owns its images except those
// flagged External.

#include "pressbench/canvas/canvas_image.h"
#include "pressbench/dom/ht_lists.h"

#include <QStringView>

class THtImages : public TFastStringList<THtImage>
{
public:
    THtImages();
    // Frees every image whose External flag is clear.
    ~THtImages();
    THtImages(const THtImages&) = delete;
    THtImages& operator=(const THtImages&) = delete;

    // The image stored under exactly Url; null when absent.
    THtImage* FindImage(QStringView Url) const;
};
