#include <snippetry/foundation/xml_tree.h>
