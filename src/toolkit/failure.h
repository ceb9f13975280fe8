// The run-time failure of the file layer; see platform/services/runtime_failure.h.
#pragma once

#include "platform/services/runtime_failure.h"
