// Moved to core, where the side programs find it too.
#pragma once
#include "core/SetupSecrets.h"
