// The run-time failure of the file layer; see platform/runtime_failure.h.
#pragma once

#include "platform/runtime_failure.h"
