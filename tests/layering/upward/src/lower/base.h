#pragma once
#include "upper/reader.h"
