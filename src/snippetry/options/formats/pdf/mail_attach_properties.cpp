// The attachment naming options have no behaviour beyond the declaration;
// this unit gives the class its meta-object.
#include "snippetry/options/formats/pdf/mail_attach_properties.h"
