#include "platform/fontsubset/font_package.h"

#include <hb-subset.h>

#include <memory>

namespace {

template <class T, void (*Destroy)(T*)>
struct THbDeleter
{
    void operator()(T* P) const { Destroy(P); }
};
using TBlob = std::unique_ptr<hb_blob_t, THbDeleter<hb_blob_t, hb_blob_destroy>>;
using TFace = std::unique_ptr<hb_face_t, THbDeleter<hb_face_t, hb_face_destroy>>;
using TInput = std::unique_ptr<hb_subset_input_t, THbDeleter<hb_subset_input_t, hb_subset_input_destroy>>;

}  // namespace

QByteArray CreateFontPackage(const QByteArray& FontData, quint16 Flags, quint16 TTCIndex,
                             const std::vector<quint16>& KeepList)
{
    if (FontData.isEmpty() || !(Flags & TTFCFP_FLAGS_SUBSET))
        return QByteArray();
    const unsigned Index = (Flags & TTFCFP_FLAGS_TTC) ? TTCIndex : 0;
    // The blob reads FontData in place; it lives only inside this call.
    TBlob Blob(
        hb_blob_create(FontData.constData(), unsigned(FontData.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    if (Index >= hb_face_count(Blob.get()))
        return QByteArray();
    TFace Face(hb_face_create(Blob.get(), Index));
    if (hb_face_get_glyph_count(Face.get()) == 0)
        return QByteArray();
    TInput Input(hb_subset_input_create_or_fail());
    if (!Input)
        return QByteArray();
    hb_subset_input_set_flags(Input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
    // An embedded font is drawn by glyph id and never shaped again: the
    // layout tables would only add the glyphs their rules reach (and the
    // time of the closure) to every subset.
    hb_set_t* Dropped = hb_subset_input_set(Input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* Tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "morx", "mort", "kerx"})
        hb_set_add(Dropped, hb_tag_from_string(Tag, 4));
    hb_set_t* Set = (Flags & TTFCFP_FLAGS_GLYPHLIST) ? hb_subset_input_glyph_set(Input.get())
                                                     : hb_subset_input_unicode_set(Input.get());
    for (quint16 Value : KeepList)
        hb_set_add(Set, Value);
    TFace Subset(hb_subset_or_fail(Face.get(), Input.get()));
    if (!Subset)
        return QByteArray();
    TBlob Out(hb_face_reference_blob(Subset.get()));
    unsigned Length = 0;
    const char* Data = hb_blob_get_data(Out.get(), &Length);
    return QByteArray(Data, qsizetype(Length));
}
