#pragma once
#include "host/blender/BL_DNA.h"
#include "hair/hair卍.h"
