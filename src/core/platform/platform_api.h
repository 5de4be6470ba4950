#pragma once
// Export macro of the shared platform layer (libvorbel_platform.so).
#if defined(VORBEL_PLATFORM_BUILD)
#define VPLAT_API __attribute__((visibility("default")))
#else
#define VPLAT_API
#endif
