#pragma once
#include "app/help_contexts.h"
#include "platform/platform_post.h"
