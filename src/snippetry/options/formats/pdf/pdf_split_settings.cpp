// The split settings are plain option objects; this unit carries their
// meta-object code.
#include "snippetry/options/formats/pdf/pdf_split_settings.h"
