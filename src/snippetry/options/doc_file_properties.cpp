// The document combine options have no behaviour of their own beyond the
// declaration; this unit gives the class its meta-object.
#include "snippetry/options/doc_file_properties.h"
