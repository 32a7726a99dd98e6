// Images (CPU), textures (GPU), textured quads and colour helpers.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "raylib.h"
#include "rinternal.h"
#include "rlgl.h"
#include "osfile.h"

// ---- Images ----

// Extensions stb_image decodes for us
static bool IsDecodableImage(const char *fileName)
{
    // Only these extensions reach stb_image; DecodeImage rejects the rest before reading any
    // header.
    static const char *const exts[] = { ".png", ".bmp", ".tga", ".jpg", ".jpeg", ".gif", ".psd", ".pic", ".ppm", ".pgm" };
    for (const char *ext : exts)
        if (IsFileExtension(fileName, ext)) return true;
    return false;
}

// Any count other than 1..3 maps to RGBA. DecodeImage has already rejected counts outside 1..4.
static int FormatFromChannels(int channels)
{
    switch (channels) {
    case 1: return PIXELFORMAT_UNCOMPRESSED_GRAYSCALE;
    case 2: return PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA;
    case 3: return PIXELFORMAT_UNCOMPRESSED_R8G8B8;
    default: return PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    }
}

// A file may declare any size in a few bytes; nothing this large is a
// picture we could use, so such files are refused before anything is decoded.
static const int kMaxImageSide = 16384;
// 2^26 = 67,108,864 pixels, which at 4 bytes each is 256 MiB.
static const long long kMaxFramePixels = 1LL << 26;  // 256 MiB as RGBA
// Example: a 1024x1024 GIF (2^20 pixels) may have up to 128 frames; 129 frames are refused.
static const long long kMaxAnimPixels = 1LL << 27;   // all frames of an animation together

// Image descriptors in a GIF's block stream (0 when the stream is cut or
// broken: the decoder then reports the fault itself).
static int CountGifFrames(const unsigned char *data, int size)
{
    // Files shorter than the 13 bytes read before the first block give 0, which SaneImageHeader
    // treats as one frame.
    if (size < 13) return 0;
    int at = 13;
    // The low three bits give the table size. Example: 7 gives 3 * (2 << 7) = 768 bytes and 0
    // gives 6.
    if (data[10] & 0x80) at += 3 * (2 << (data[10] & 7));  // global colour table
    // Sub-blocks: length bytes, each followed by that many bytes, up to a 0.
    auto skipBlocks = [&](int pos) {
        while (pos < size && data[pos] != 0) pos += data[pos] + 1;
        // Returns the position just past the zero-length terminator; a cut stream yields a
        // position at or past size, which ends the outer loop.
        return pos + 1;
    };
    int frames = 0;
    while (at < size) {
        if (data[at] == 0x3B) return frames;  // trailer
        if (data[at] == 0x21)                 // extension: label, then sub-blocks
        {
            // Steps over the introducer and label bytes, then the sub-blocks.
            at = skipBlocks(at + 2);
        } else if (data[at] == 0x2C)  // image: descriptor, local table, code size, sub-blocks
        {
            // The descriptor is 10 bytes and its flags byte is the last of them.
            if (at + 10 > size) return frames;
            int flags = data[at + 9];
            at += 10;
            if (flags & 0x80) at += 3 * (2 << (flags & 7));
            // The extra byte skipped is the code-size byte before the image's sub-blocks.
            at = skipBlocks(at + 1);
            frames++;
        } else return frames;
    }
    return frames;
}

// False (with a warning naming the file) when the declared size is beyond
// what the game could ever use; `frames` counts the pictures stored.
static bool SaneImageSize(const char *fileName, int width, int height, long long frames)
{
    // Computed in long long so that huge declared sides cannot overflow the product.
    long long pixels = (long long)width * height;
    // Every limit must hold. Example: 16384x16384 has allowed sides but 2^28 pixels, so it is
    // refused; 4096x4096 with 8 frames is exactly 2^27 and passes, but with 9 frames it does not.
    if (width <= kMaxImageSide && height <= kMaxImageSide && pixels <= kMaxFramePixels &&
        pixels * frames <= kMaxAnimPixels) return true;
    // The count is left empty for a single picture, so the warning reads naturally.
    char count[48] = "";
    if (frames > 1) snprintf(count, sizeof count, " in %lli frames", frames);
    TraceLog(LOG_WARNING,
             "IMAGE: [%s] Declares %ix%i pixels%s, beyond the limits (%i on a side, %lli pixels a frame, "
             "%lli in all); not loaded",
             fileName, width, height, count, kMaxImageSide, kMaxFramePixels, kMaxAnimPixels);
    return false;
}

// A PNG chunk that claims more bytes than the file holds would have the
// decoder reserve that much (up to gigabytes) before it finds the file short.
static bool SanePngChunks(const char *fileName, const unsigned char *data, int size)
{
    static const unsigned char signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    // Data without the PNG signature passes here, leaving the other checks to judge it.
    if (size < 8 || memcmp(data, signature, 8) != 0) return true;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so the next chunk
    // starts 12 + length bytes on. The walk ends when fewer than 8 bytes are left.
    for (long long at = 8; at + 8 <= size;) {
        unsigned int length = (unsigned int)data[at] << 24 | (unsigned int)data[at + 1] << 16 |
                              (unsigned int)data[at + 2] << 8 | data[at + 3];
        // long long arithmetic keeps a length near 4 GiB from wrapping around.
        if (at + 12 + (long long)length > size) {
            TraceLog(LOG_WARNING, "IMAGE: [%s] Declares a PNG chunk of %u bytes, beyond the file's end; not loaded",
                     fileName, length);
            return false;
        }
        // Bytes after IEND are not examined.
        if (memcmp(data + at + 4, "IEND", 4) == 0) break;
        at += 12 + (long long)length;
    }
    return true;
}

// The size stb_image reads from the header, checked before any decoding.
static bool SaneImageHeader(const char *fileName, const unsigned char *fileData, int dataSize, bool animation)
{
    if (!SanePngChunks(fileName, fileData, dataSize)) return false;
    int width = 0, height = 0, channels = 0;
    // Headers stb_image cannot read pass here; the decode that follows then fails and logs stb's
    // reason.
    if (!stbi_info_from_memory(fileData, dataSize, &width, &height, &channels)) return true;  // the decoder reports it
    // Only animations count frames; a count of 0 is raised to 1 so the per-frame limits still
    // apply.
    long long frames = animation ? CountGifFrames(fileData, dataSize) : 1;
    return SaneImageSize(fileName, width, height, frames < 1 ? 1 : frames);
}

// 8 bits per channel, as many channels as the file has (palette files come out
// as RGB, or RGBA when they carry transparency); 16-bit channels keep their high byte.
static Image DecodeImage(const char *fileName, const unsigned char *fileData, int dataSize)
{
    Image image = {};

    // The check runs on the name, so data from memory needs a name like "memory.png" (see
    // LoadImageFromMemory).
    if (!IsDecodableImage(fileName)) {
        TraceLog(LOG_WARNING, "IMAGE: [%s] Data format not supported", fileName);
        return image;
    }

    if (!SaneImageHeader(fileName, fileData, dataSize, false)) return image;

    int width = 0, height = 0, channels = 0;
    // Requesting 0 channels keeps the file's own channel count.
    unsigned char *pixels = stbi_load_from_memory(fileData, dataSize, &width, &height, &channels, 0);
    // Channel counts outside 1..4 are refused along with failed decodes, because
    // FormatFromChannels has no format for them.
    if (pixels == nullptr || channels < 1 || channels > 4) {
        stbi_image_free(pixels);
        TraceLog(LOG_WARNING, "IMAGE: [%s] Failed to load image data (%s)", fileName, pixels ? "bad channel count" : stbi_failure_reason());
        return image;
    }

    image.data = pixels;
    image.width = width;
    image.height = height;
    // Decoded images never carry mipmaps.
    image.mipmaps = 1;
    image.format = FormatFromChannels(channels);
    return image;
}

static void LogImageLoaded(const Image &image)
{
    // Failed loads log nothing here; the earlier steps have already warned.
    if (image.data != nullptr)
        TraceLog(LOG_INFO, "IMAGE: Data loaded successfully (%ix%i | %s | %i mipmaps)", image.width, image.height,
                 rlGetPixelFormatName(image.format), image.mipmaps);
}

Image LoadImage(const char *fileName)
{
    Image image = {};

    int dataSize = 0;
    unsigned char *fileData = LoadFileData(fileName, &dataSize);
    // An unreadable file gives an empty image without an IMAGE warning from this function.
    if (fileData == nullptr) return image;

    image = DecodeImage(fileName, fileData, dataSize);
    UnloadFileData(fileData);

    LogImageLoaded(image);
    return image;
}

// fileType is the extension the data would have in a file (".png")
Image LoadImageFromMemory(const char *fileType, const unsigned char *fileData, int dataSize)
{
    if (fileType == nullptr || fileData == nullptr || dataSize <= 0) {
        TraceLog(LOG_WARNING, "IMAGE: Invalid file data");
        return Image{};
    }
    // fileType must include the dot: ".png" makes "memory.png", while "png" makes "memorypng",
    // which fails the extension check.
    const std::string name = std::string("memory") + fileType;
    Image image = DecodeImage(name.c_str(), fileData, dataSize);
    LogImageLoaded(image);
    return image;
}

// A GIF gives every frame as RGBA8, one after another; anything else is one frame
Image LoadImageAnim(const char *fileName, int *frames)
{
    Image image = {};
    int frameCount = 0;

    // Animation is decided by extension alone.
    if (IsFileExtension(fileName, ".gif")) {
        int dataSize = 0;
        unsigned char *fileData = LoadFileData(fileName, &dataSize);
        // A GIF whose header fails the size checks is freed and gives an empty image with 0
        // frames.
        if (fileData != nullptr && !SaneImageHeader(fileName, fileData, dataSize, true)) {
            UnloadFileData(fileData);
        } else if (fileData != nullptr) {
            int width = 0, height = 0, layers = 0, comp = 0;
            int *delays = nullptr;
            // The 4 forces RGBA. The frames are stored back to back, each width * height * 4
            // bytes, layers of them.
            unsigned char *pixels = stbi_load_gif_from_memory(fileData, dataSize, &delays, &width, &height, &layers, &comp, 4);
            // stb keeps the frames before a cut; the missing trailer byte tells of it
            if (pixels != nullptr && dataSize > 0 && fileData[dataSize - 1] != 0x3B)
                TraceLog(LOG_WARNING, "IMAGE: [%s] GIF data ends without its trailer, the file may be truncated", fileName);
            UnloadFileData(fileData);
            // Frame delays are read but discarded.
            stbi_image_free(delays);

            if (pixels != nullptr && layers > 0) {
                image.data = pixels;
                image.width = width;
                image.height = height;
                image.mipmaps = 1;
                image.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
                frameCount = layers;
            } else {
                stbi_image_free(pixels);
                TraceLog(LOG_WARNING, "IMAGE: [%s] Failed to load animated image data (%s)", fileName, stbi_failure_reason());
            }
        }
    } else {
        // Non-GIF files report 1 frame even when loading failed.
        image = LoadImage(fileName);
        frameCount = 1;
    }

    // A null frames pointer is allowed when the caller does not need the count.
    if (frames != nullptr) *frames = frameCount;
    return image;
}

Image LoadImageFromTexture(Texture2D texture)
{
    if (!rlCheckContext(__func__)) return Image{};
    Image image = {};

    // Every format from DXT1_RGB onward is treated as compressed and refused.
    if (texture.format >= PIXELFORMAT_COMPRESSED_DXT1_RGB) {
        TraceLog(LOG_WARNING, "TEXTURE: [ID %i] Failed to retrieve compressed pixel data", texture.id);
        return image;
    }

    image.data = rlReadTexturePixels(texture.id, texture.width, texture.height, texture.format);
    if (image.data != nullptr) {
        image.width = texture.width;
        image.height = texture.height;
        image.format = texture.format;
        // Only the base level is read back, so the image has one mipmap whatever the texture had.
        image.mipmaps = 1;
        TraceLog(LOG_INFO, "TEXTURE: [ID %i] Pixel data retrieved successfully", texture.id);
    } else TraceLog(LOG_WARNING, "TEXTURE: [ID %i] Failed to retrieve pixel data", texture.id);

    return image;
}

Image GenImageColor(int width, int height, Color color)
{
    Image image = {};
    // Zero or negative sizes give an empty image.
    if (width <= 0 || height <= 0) return image;

    // The size is multiplied in size_t so large dimensions do not overflow int.
    Color *pixels = (Color *)malloc((size_t)width * (size_t)height * sizeof(Color));
    if (pixels == nullptr) return image;
    for (size_t i = 0; i < (size_t)width * (size_t)height; i++) pixels[i] = color;

    image.data = pixels;
    image.width = width;
    image.height = height;
    image.mipmaps = 1;
    image.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    return image;
}

bool IsImageValid(Image image)
{
    // Format 0 counts as invalid, as does a zero mipmap count.
    return (image.data != nullptr) && (image.width > 0) && (image.height > 0) && (image.format > 0) && (image.mipmaps > 0);
}

void UnloadImage(Image image)
{
    free(image.data);
}

static void AppendToBuffer(void *context, void *data, int size)
{
    // context is the vector passed to stbi_write_png_to_func, so each chunk stb writes is appended
    // to it.
    std::vector<unsigned char> *bytes = (std::vector<unsigned char> *)context;
    bytes->insert(bytes->end(), (unsigned char *)data, (unsigned char *)data + size);
}

// PNG only; formats other than 8-bit grey/grey-alpha/RGB/RGBA are written as RGBA
bool EncodeImagePNG(Image image, const char *fileName, std::vector<unsigned char> *png)
{
    if (image.width <= 0 || image.height <= 0 || image.data == nullptr) return false;

    // The name is only checked for its extension; nothing is written here.
    if (!IsFileExtension(fileName, ".png")) {
        TraceLog(LOG_WARNING, "FILEIO: [%s] Failed to export image (only PNG is supported)", fileName);
        return false;
    }

    int channels = 0;
    switch (image.format) {
    case PIXELFORMAT_UNCOMPRESSED_GRAYSCALE: channels = 1; break;
    case PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA: channels = 2; break;
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8: channels = 3; break;
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8A8: channels = 4; break;
    default: break;
    }

    const unsigned char *pixels = (const unsigned char *)image.data;
    Color *converted = nullptr;
    // Other uncompressed formats are converted pixel by pixel to RGBA. Example: an R5G6B5 pixel of
    // 2 bytes becomes a 4-byte Color.
    if (channels == 0) {
        if (image.format >= PIXELFORMAT_COMPRESSED_DXT1_RGB) {
            TraceLog(LOG_WARNING, "FILEIO: [%s] Failed to export image (compressed format)", fileName);
            return false;
        }
        size_t count = (size_t)image.width * (size_t)image.height;
        // Bytes per pixel of the source format, used as the stride of the conversion.
        int bytesPerPixel = GetPixelDataSize(1, 1, image.format);
        converted = (Color *)malloc(count * sizeof(Color));
        if (converted == nullptr) return false;
        for (size_t i = 0; i < count; i++) converted[i] = GetPixelColor((unsigned char *)image.data + i * bytesPerPixel, image.format);
        pixels = (const unsigned char *)converted;
        channels = 4;
    }

    // The buffer is cleared so that it ends up holding only this PNG.
    png->clear();
    // Rows are tightly packed, so the stride is width * channels.
    bool encoded = stbi_write_png_to_func(AppendToBuffer, png, image.width, image.height, channels, pixels, image.width * channels) != 0;
    // converted is null when no conversion was needed.
    free(converted);
    if (!encoded) TraceLog(LOG_WARNING, "FILEIO: [%s] Failed to export image", fileName);
    return encoded;
}

void LogImageExported(const char *fileName, const char *failure)
{
    if (failure == nullptr) {
        TraceLog(LOG_INFO, "FILEIO: [%s] File saved successfully", fileName);
        // Two lines on success: one for the save and one for the export.
        TraceLog(LOG_INFO, "FILEIO: [%s] Image exported successfully", fileName);
    } else TraceLog(LOG_WARNING, "FILEIO: [%s] Failed to export image (%s)", fileName, failure);
}

// Written beside the file and renamed over it: a failure leaves the old file
// whole, and a link planted at the name is replaced rather than written through.
bool ExportImage(Image image, const char *fileName)
{
    std::vector<unsigned char> png;
    if (!EncodeImagePNG(image, fileName, &png)) return false;
    osfile::result r = osfile::writewhole(fileName, png.data(), png.size(), osfile::target::replacelink, false);
    // The result converts to true on success; on failure its reason is logged.
    LogImageExported(fileName, r ? nullptr : r.reason.c_str());
    return (bool)r;
}

// ---- Textures ----

Texture2D LoadTexture(const char *fileName)
{
    if (!rlCheckContext(__func__)) return Texture2D{};
    Texture2D texture = {};

    // The CPU copy is freed right after the upload; a failed load gives a zero texture.
    Image image = LoadImage(fileName);
    if (image.data != nullptr) {
        texture = LoadTextureFromImage(image);
        UnloadImage(image);
    }
    return texture;
}

// Uploads the first width x height pixels (the first frame of an animation)
Texture2D LoadTextureFromImage(Image image)
{
    if (!rlCheckContext(__func__)) return Texture2D{};
    Texture2D texture = {};

    // A zero width or height is refused and the id stays 0.
    if (image.width != 0 && image.height != 0)
        texture.id = rlLoadTexture(image.data, image.width, image.height, image.format, image.mipmaps);
    else TraceLog(LOG_WARNING, "IMAGE: Data is not valid to load texture");

    // Size and format are copied even when the upload failed, so check id or IsTextureValid rather
    // than width.
    texture.width = image.width;
    texture.height = image.height;
    texture.mipmaps = image.mipmaps;
    texture.format = image.format;
    return texture;
}

bool IsTextureValid(Texture2D texture)
{
    return (texture.id > 0) && (texture.width > 0) && (texture.height > 0) && (texture.format > 0) && (texture.mipmaps > 0);
}

void UnloadTexture(Texture2D texture)
{
    // Id 0 is ignored without checking the context.
    if (texture.id > 0) {
        if (!rlCheckContext(__func__)) return;
        rlUnloadTexture(texture.id);
        TraceLog(LOG_INFO, "TEXTURE: [ID %i] Unloaded texture data from VRAM (GPU)", texture.id);
    }
}

void UpdateTexture(Texture2D texture, const void *pixels)
{
    if (!rlCheckContext(__func__)) return;
    // pixels must cover the whole texture (width x height in texture.format); only level 0 is
    // updated.
    rlUpdateTexture(texture.id, 0, 0, texture.width, texture.height, texture.format, pixels);
}

void SetTextureFilter(Texture2D texture, int filter)
{
    if (!rlCheckContext(__func__)) return;
    // Textures with more than one level take the mipmap-aware minification filters.
    bool mipmapped = texture.mipmaps > 1;
    switch (filter) {
    case TEXTURE_FILTER_POINT:
        rlTextureParameters(texture.id, RL_TEXTURE_MIN_FILTER, mipmapped ? RL_TEXTURE_FILTER_MIP_NEAREST : RL_TEXTURE_FILTER_NEAREST);
        rlTextureParameters(texture.id, RL_TEXTURE_MAG_FILTER, RL_TEXTURE_FILTER_NEAREST);
        break;
    case TEXTURE_FILTER_TRILINEAR:
        // Trilinear needs mipmaps; without them it warns and falls through to bilinear.
        if (mipmapped) {
            rlTextureParameters(texture.id, RL_TEXTURE_MIN_FILTER, RL_TEXTURE_FILTER_MIP_LINEAR);
            rlTextureParameters(texture.id, RL_TEXTURE_MAG_FILTER, RL_TEXTURE_FILTER_LINEAR);
            break;
        }
        TraceLog(LOG_WARNING, "TEXTURE: [ID %i] No mipmaps available for TRILINEAR texture filtering", texture.id);
        [[fallthrough]];
    case TEXTURE_FILTER_BILINEAR:
    default:  // anisotropic filtering is not offered: plain bilinear
        rlTextureParameters(texture.id, RL_TEXTURE_MIN_FILTER, mipmapped ? RL_TEXTURE_FILTER_LINEAR_MIP_NEAREST : RL_TEXTURE_FILTER_LINEAR);
        rlTextureParameters(texture.id, RL_TEXTURE_MAG_FILTER, RL_TEXTURE_FILTER_LINEAR);
        break;
    }
}

void SetTextureWrap(Texture2D texture, int wrap)
{
    if (!rlCheckContext(__func__)) return;
    // Unknown wrap values keep REPEAT.
    int mode = RL_TEXTURE_WRAP_REPEAT;
    switch (wrap) {
    case TEXTURE_WRAP_CLAMP: mode = RL_TEXTURE_WRAP_CLAMP; break;
    case TEXTURE_WRAP_MIRROR_REPEAT: mode = RL_TEXTURE_WRAP_MIRROR_REPEAT; break;
    case TEXTURE_WRAP_MIRROR_CLAMP: mode = RL_TEXTURE_WRAP_MIRROR_CLAMP; break;
    default: break;
    }
    // Both axes always get the same mode.
    rlTextureParameters(texture.id, RL_TEXTURE_WRAP_S, mode);
    rlTextureParameters(texture.id, RL_TEXTURE_WRAP_T, mode);
}

// ---- Textured quads (batched) ----

void DrawTexture(Texture2D texture, int posX, int posY, Color tint)
{
    if (!rlCheckContext(__func__)) return;
    // The whole texture is drawn at its natural size with no pivot or rotation.
    Rectangle source = { 0.0f, 0.0f, (float)texture.width, (float)texture.height };
    Rectangle dest = { (float)posX, (float)posY, (float)texture.width, (float)texture.height };
    DrawTexturePro(texture, source, dest, Vector2{ 0.0f, 0.0f }, 0.0f, tint);
}

void DrawTextureRec(Texture2D texture, Rectangle source, Vector2 position, Color tint)
{
    if (!rlCheckContext(__func__)) return;
    // The destination uses the absolute size, so a negative source width mirrors the image without
    // moving it.
    Rectangle dest = { position.x, position.y, fabsf(source.width), fabsf(source.height) };
    DrawTexturePro(texture, source, dest, Vector2{ 0.0f, 0.0f }, 0.0f, tint);
}

// source.width < 0 mirrors horizontally, source.height < 0 vertically; origin is
// the pivot in dest pixels and rotation turns clockwise on screen (degrees).
void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin, float rotation, Color tint)
{
    // A zero texture is skipped before the context check, silently.
    if (texture.id == 0) return;
    if (!rlCheckContext(__func__)) return;

    float width = (float)texture.width;
    float height = (float)texture.height;

    bool flipX = false;
    if (source.width < 0) {
        flipX = true;
        source.width *= -1;
    }
    // Moves y to the far edge while the height stays negative, which swaps the top and bottom
    // coordinates. Example: y 0, height -32 gives top 32/H and bottom 0.
    if (source.height < 0) source.y -= source.height;
    // Negative destination sizes are made positive, so they never mirror the image.
    if (dest.width < 0) dest.width *= -1;
    if (dest.height < 0) dest.height *= -1;

    Vector2 topLeft, topRight, bottomLeft, bottomRight;
    // Without rotation the quad is dest shifted up and left by origin.
    if (rotation == 0.0f) {
        float x = dest.x - origin.x;
        float y = dest.y - origin.y;
        topLeft = Vector2{ x, y };
        topRight = Vector2{ x + dest.width, y };
        bottomLeft = Vector2{ x, y + dest.height };
        bottomRight = Vector2{ x + dest.width, y + dest.height };
    } else {
        float sinRotation = sinf(rotation * DEG2RAD);
        float cosRotation = cosf(rotation * DEG2RAD);
        float x = dest.x;
        float y = dest.y;
        // Corners are taken relative to the pivot, rotated, then placed so that the pivot lands on
        // dest.x and dest.y.
        float dx = -origin.x;
        float dy = -origin.y;

        topLeft.x = x + dx * cosRotation - dy * sinRotation;
        topLeft.y = y + dx * sinRotation + dy * cosRotation;
        // Example: at 90 degrees with no origin and dest width 10, the top-right corner lands at
        // (x, y + 10), below the top-left corner, which is a clockwise turn with y pointing down.
        topRight.x = x + (dx + dest.width) * cosRotation - dy * sinRotation;
        topRight.y = y + (dx + dest.width) * sinRotation + dy * cosRotation;
        bottomLeft.x = x + dx * cosRotation - (dy + dest.height) * sinRotation;
        bottomLeft.y = y + dx * sinRotation + (dy + dest.height) * cosRotation;
        bottomRight.x = x + (dx + dest.width) * cosRotation - (dy + dest.height) * sinRotation;
        bottomRight.y = y + (dx + dest.width) * sinRotation + (dy + dest.height) * cosRotation;
    }

    // Texture coordinates are normalised by the texture size. Example: a 32-pixel source at x 16
    // in a 64-wide texture spans 0.25 to 0.75.
    float left = source.x / width;
    float right = (source.x + source.width) / width;
    if (flipX) {
        float t = left;
        left = right;
        right = t;
    }
    float top = source.y / height;
    float bottom = (source.y + source.height) / height;

    rlSetTexture(texture.id);
    rlBegin(RL_QUADS);
    // Each vertex takes the colour, normal and texture coordinate set before it.
    rlColor4ub(tint.r, tint.g, tint.b, tint.a);
    rlNormal3f(0.0f, 0.0f, 1.0f);

    // Vertices follow the same order as DrawRectangleRec: top-left, bottom-left, bottom-right,
    // top-right.
    rlTexCoord2f(left, top);
    rlVertex2f(topLeft.x, topLeft.y);
    rlTexCoord2f(left, bottom);
    rlVertex2f(bottomLeft.x, bottomLeft.y);
    rlTexCoord2f(right, bottom);
    rlVertex2f(bottomRight.x, bottomRight.y);
    rlTexCoord2f(right, top);
    rlVertex2f(topRight.x, topRight.y);
    rlEnd();
    rlSetTexture(0);
}

// ---- Colours and pixels ----

// factor is clamped to [0, 1]; channels are blended in float and truncated
Color ColorLerp(Color color1, Color color2, float factor)
{
    if (factor < 0.0f) factor = 0.0f;
    else if (factor > 1.0f) factor = 1.0f;

    Color color = {};
    // Example: 0 to 255 at factor 0.5 gives 127.5, truncated to 127.
    color.r = (unsigned char)((1.0f - factor) * color1.r + factor * color2.r);
    color.g = (unsigned char)((1.0f - factor) * color1.g + factor * color2.g);
    color.b = (unsigned char)((1.0f - factor) * color1.b + factor * color2.b);
    color.a = (unsigned char)((1.0f - factor) * color1.a + factor * color2.a);
    return color;
}

Color Fade(Color color, float alpha)
{
    if (alpha < 0.0f) alpha = 0.0f;
    else if (alpha > 1.0f) alpha = 1.0f;

    // The alpha channel is replaced, not multiplied: Fade(c, 0.5) gives alpha 127 whatever c's
    // alpha was.
    Color result = { color.r, color.g, color.b, (unsigned char)(255.0f * alpha) };
    return result;
}

// IEEE half to float (R16 formats)
static float HalfToFloat(unsigned short x)
{
    int sign = (x >> 15) & 1;
    int exponent = (x >> 10) & 0x1F;
    int mantissa = x & 0x3FF;
    float value;
    // Exponent 0 is the subnormal range (mantissa * 2^-24) and exponent 31 is infinity or NaN.
    // Otherwise, for example, 0x3C00 is 1024 * 2^(15-25) = 1.0.
    if (exponent == 0) value = ldexpf((float)mantissa, -24);
    else if (exponent == 31) value = mantissa ? NAN : INFINITY;
    else value = ldexpf((float)(mantissa | 0x400), exponent - 25);
    return sign ? -value : value;
}

static unsigned char UnitToByte(float v)
{
    // The negated test also maps NaN to 0.
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    // Truncates: 0.5 gives 127.
    return (unsigned char)(v * 255.0f);
}

Color GetPixelColor(void *srcPtr, int format)
{
    Color color = {};
    const unsigned char *p = (const unsigned char *)srcPtr;
    unsigned short pixel = 0;
    float f[4] = {};

    switch (format) {
    case PIXELFORMAT_UNCOMPRESSED_GRAYSCALE: color = Color{ p[0], p[0], p[0], 255 }; break;
    case PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA: color = Color{ p[0], p[0], p[0], p[1] }; break;
    case PIXELFORMAT_UNCOMPRESSED_R5G6B5:
        // memcpy avoids an unaligned read; the 16-bit value is read in host byte order.
        memcpy(&pixel, p, 2);
        // Each field is scaled to 0..255. Example: 0xF800 gives red 31 * 255 / 31 = 255, with
        // green and blue 0.
        color.r = (unsigned char)(((pixel >> 11) * 255) / 31);
        color.g = (unsigned char)((((pixel >> 5) & 0x3F) * 255) / 63);
        color.b = (unsigned char)(((pixel & 0x1F) * 255) / 31);
        color.a = 255;
        break;
    case PIXELFORMAT_UNCOMPRESSED_R5G5B5A1:
        memcpy(&pixel, p, 2);
        color.r = (unsigned char)(((pixel >> 11) * 255) / 31);
        color.g = (unsigned char)((((pixel >> 6) & 0x1F) * 255) / 31);
        color.b = (unsigned char)((((pixel >> 1) & 0x1F) * 255) / 31);
        // The one-bit alpha becomes 0 or 255.
        color.a = (unsigned char)((pixel & 0x1) * 255);
        break;
    case PIXELFORMAT_UNCOMPRESSED_R4G4B4A4:
        memcpy(&pixel, p, 2);
        color.r = (unsigned char)(((pixel >> 12) * 255) / 15);
        color.g = (unsigned char)((((pixel >> 8) & 0xF) * 255) / 15);
        color.b = (unsigned char)((((pixel >> 4) & 0xF) * 255) / 15);
        color.a = (unsigned char)(((pixel & 0xF) * 255) / 15);
        break;
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8A8: color = Color{ p[0], p[1], p[2], p[3] }; break;
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8: color = Color{ p[0], p[1], p[2], 255 }; break;
    case PIXELFORMAT_UNCOMPRESSED_R32:
        memcpy(f, p, 4);
        // Single-channel float gives red only, opaque.
        color = Color{ UnitToByte(f[0]), 0, 0, 255 };
        break;
    case PIXELFORMAT_UNCOMPRESSED_R32G32B32:
        memcpy(f, p, 12);
        color = Color{ UnitToByte(f[0]), UnitToByte(f[1]), UnitToByte(f[2]), 255 };
        break;
    case PIXELFORMAT_UNCOMPRESSED_R32G32B32A32:
        memcpy(f, p, 16);
        color = Color{ UnitToByte(f[0]), UnitToByte(f[1]), UnitToByte(f[2]), UnitToByte(f[3]) };
        break;
    case PIXELFORMAT_UNCOMPRESSED_R16:
    case PIXELFORMAT_UNCOMPRESSED_R16G16B16:
    case PIXELFORMAT_UNCOMPRESSED_R16G16B16A16: {
        // R16 fills only red, so green and blue stay 0 from the zeroed f array. Alpha is opaque
        // unless there are four channels.
        int n = (format == PIXELFORMAT_UNCOMPRESSED_R16) ? 1 : (format == PIXELFORMAT_UNCOMPRESSED_R16G16B16) ? 3
                                                                                                              : 4;
        unsigned short h[4] = {};
        memcpy(h, p, (size_t)n * 2);
        for (int i = 0; i < n; i++) f[i] = HalfToFloat(h[i]);
        color = Color{ UnitToByte(f[0]), UnitToByte(f[1]), UnitToByte(f[2]), (n == 4) ? UnitToByte(f[3]) : (unsigned char)255 };
        break;
    }
    // Unknown and compressed formats give transparent black.
    default: break;
    }
    return color;
}

int GetPixelDataSize(int width, int height, int format)
{
    // bpp is in bits, so compressed formats can have fractional bytes per pixel.
    int bpp = 0;
    switch (format) {
    case PIXELFORMAT_UNCOMPRESSED_GRAYSCALE: bpp = 8; break;
    case PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA:
    case PIXELFORMAT_UNCOMPRESSED_R5G6B5:
    case PIXELFORMAT_UNCOMPRESSED_R5G5B5A1:
    case PIXELFORMAT_UNCOMPRESSED_R4G4B4A4:
    case PIXELFORMAT_UNCOMPRESSED_R16: bpp = 16; break;
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8: bpp = 24; break;
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8A8:
    case PIXELFORMAT_UNCOMPRESSED_R32: bpp = 32; break;
    case PIXELFORMAT_UNCOMPRESSED_R16G16B16: bpp = 48; break;
    case PIXELFORMAT_UNCOMPRESSED_R16G16B16A16: bpp = 64; break;
    case PIXELFORMAT_UNCOMPRESSED_R32G32B32: bpp = 96; break;
    case PIXELFORMAT_UNCOMPRESSED_R32G32B32A32: bpp = 128; break;
    case PIXELFORMAT_COMPRESSED_DXT1_RGB:
    case PIXELFORMAT_COMPRESSED_DXT1_RGBA:
    case PIXELFORMAT_COMPRESSED_ETC1_RGB:
    case PIXELFORMAT_COMPRESSED_ETC2_RGB:
    case PIXELFORMAT_COMPRESSED_PVRT_RGB:
    case PIXELFORMAT_COMPRESSED_PVRT_RGBA: bpp = 4; break;
    case PIXELFORMAT_COMPRESSED_DXT3_RGBA:
    case PIXELFORMAT_COMPRESSED_DXT5_RGBA:
    case PIXELFORMAT_COMPRESSED_ETC2_EAC_RGBA:
    case PIXELFORMAT_COMPRESSED_ASTC_4x4_RGBA: bpp = 8; break;
    case PIXELFORMAT_COMPRESSED_ASTC_8x8_RGBA: bpp = 2; break;
    default: break;
    }

    // Computed in double to avoid int overflow. Example: 1024x1024 RGBA gives 4,194,304 bytes.
    double bytes = (double)width * height * bpp / 8.0;
    int dataSize = (int)bytes;

    // A compressed image is at least one 4x4 block
    if (width < 4 && height < 4) {
        // Relies on enum order: formats from DXT1_RGB up to DXT3_RGBA get one 8-byte block, and
        // those up to ETC1_RGB get 16 bytes. Example: a 2x2 DXT1 image would compute to 2 bytes
        // and is raised to 8.
        if (format >= PIXELFORMAT_COMPRESSED_DXT1_RGB && format < PIXELFORMAT_COMPRESSED_DXT3_RGBA) dataSize = 8;
        else if (format >= PIXELFORMAT_COMPRESSED_DXT3_RGBA && format < PIXELFORMAT_COMPRESSED_ETC1_RGB) dataSize = 16;
    }
    // Unknown formats give 0.
    return dataSize;
}
