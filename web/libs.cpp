// Debian ships stb and tinyobjloader as headers that carry their own
// implementations; the Linux desktop links Debian's built libraries, the page
// and the Windows build compile the implementations here from the same headers.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
