/*
 * Builds the five option groups in the constructor's initializer list, handing each a pointer to
 * the set that owns it.
 */
#include "image_groups_fixture.h"

TImageGroupsProperties::TImageGroupsProperties(TPropertiesCreateMode Mode)
    : TCustomProperties(Mode), FTIFF(std::make_unique<TTIFFileProperties>(this)),
      FJPEG(std::make_unique<TJPEGFileProperties>(this)), FImage(std::make_unique<TImageFormatProperties>(this)),
      FPicture(std::make_unique<TPictureProperties>(this)), FWatermark(std::make_unique<TWatermarkProperties>(this))
{}
