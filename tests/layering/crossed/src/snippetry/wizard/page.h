#include "pressbench/dom/node_model.h"
