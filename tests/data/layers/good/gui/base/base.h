#pragma once
#include "core/app/help_contexts.h"
#include "core/platform/platform_post.h"
